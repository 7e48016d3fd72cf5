#include "ui/widgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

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
  for (const QString& item : items) {
    auto* button = new QRadioButton(item, this);
    button->installEventFilter(this);
    buttons_.append(button);
  }
  LayOutItems();
}

// The items share the height under the caption evenly, one slot each: a box
// layout would keep its margin under the caption and squeeze two items into
// what is left until their circles touch.
void TRadioGroup::LayOutItems() {
  if (buttons_.isEmpty()) return;
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option,
                                              QStyle::SC_GroupBoxLabel, this);
  const QRect inside = style()->subControlRect(
      QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  const int top = std::min(label.bottom() + 1, inside.top());
  const int left = inside.left() + 8;
  const int width = std::max(0, inside.width() - 12);
  const int count = static_cast<int>(buttons_.size());
  const int slot = std::max(1, (inside.bottom() + 1 - top) / count);
  for (int i = 0; i < count; ++i) {
    buttons_[i]->setGeometry(left, top + i * slot, width, slot);
  }
}

void TRadioGroup::resizeEvent(QResizeEvent* e) {
  QGroupBox::resizeEvent(e);
  LayOutItems();
}

void TRadioGroup::changeEvent(QEvent* e) {
  QGroupBox::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
    LayOutItems();
  }
}

QRadioButton* TRadioGroup::tabStop() const {
  const int index = itemIndex();
  return buttons_.value(index < 0 ? 0 : index);
}

// Tab comes into the group on its selected item, as on Windows; the arrow
// keys move between the items.
bool TRadioGroup::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn && !leaving_) {
    const auto* focus = static_cast<QFocusEvent*>(e);
    QRadioButton* stop = tabStop();
    if ((focus->reason() == Qt::TabFocusReason ||
         focus->reason() == Qt::BacktabFocusReason) &&
        stop != nullptr && watched != stop && stop->isEnabled()) {
      stop->setFocus(focus->reason());
      return true;
    }
  }
  return QGroupBox::eventFilter(watched, e);
}

// Tab on an item leaves the group, past its other items.
bool TRadioGroup::focusNextPrevChild(bool next) {
  leaving_ = true;
  bool moved = QGroupBox::focusNextPrevChild(next);
  for (qsizetype i = 0; moved && i < buttons_.size(); ++i) {
    QWidget* focus = window()->focusWidget();
    if (focus == nullptr || !isAncestorOf(focus)) break;
    moved = QGroupBox::focusNextPrevChild(next);
  }
  leaving_ = false;
  return moved;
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

int SelectedRow(const QAbstractItemView* list) {
  // From the selection's ranges: a list of many thousand rows all selected
  // is one range, not as many indexes.
  int first = -1;
  for (const QItemSelectionRange& range : list->selectionModel()->selection()) {
    if (first < 0 || range.top() < first) first = range.top();
  }
  return first;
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

QLabel* PlaceLabel(const QString& text, QWidget* parent, const QString& name,
                   const QRect& place) {
  auto* label = new QLabel(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, parent, name, place);
  label->resize(label->size().expandedTo(label->sizeHint()));
  return label;
}

}  // namespace dovrin
