#include "ui/widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace dovrin {

TOneLineMemo::TOneLineMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Paths have no blanks to break at; wrap them anywhere.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  // The box is only one text line high; the default margin would hide it.
  document()->setDocumentMargin(1);
}

void TOneLineMemo::keyPressEvent(QKeyEvent* e) {
  emit keyDown(e->key(), e->modifiers());
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // No line break from the keyboard, whatever the modifiers.
    e->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items,
                         QWidget* parent)
    : QGroupBox(caption, parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 0, 4, 0);
  column->setSpacing(0);
  for (const QString& item : items) {
    auto* button = new QRadioButton(item, this);
    column->addWidget(button);
    buttons_.append(button);
  }
}

int TRadioGroup::itemIndex() const {
  for (int i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->isChecked()) return i;
  }
  return -1;
}

void TRadioGroup::setItemIndex(int index) {
  if (index >= 0 && index < buttons_.size()) {
    buttons_[index]->setChecked(true);
    return;
  }
  // Exclusive buttons cannot be unchecked one by one.
  for (QRadioButton* button : buttons_) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
}

QString MemoText(const TOneLineMemo* memo) {
  return memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int SelectedRow(const QListWidget* list) {
  const QList<QListWidgetItem*> items = list->selectedItems();
  return items.isEmpty() ? -1 : list->row(items.first());
}

void SetFieldEnabled(QWidget* field, bool enabled) {
  field->setEnabled(enabled);
  const QPalette standard = QApplication::palette(field);
  const QColor colour = standard.color(
      QPalette::Active, enabled ? QPalette::Base : QPalette::Button);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, colour);  // every colour group
  field->setPalette(palette);
}

}  // namespace dovrin
