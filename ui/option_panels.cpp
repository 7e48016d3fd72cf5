// The option panels of both pages, the compiler-folder rows and the folder
// choosers behind the six "参照" buttons.

#include <QPlainTextEdit>

#include "ui/browse_folder.h"
#include "ui/main.h"
#include "ui/message_boxes.h"
#include "ui/text_boundary.h"

namespace dovrin {

std::function<void()> TForm1::Guarded(void (TForm1::*handler)()) {
  return
      [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
}

void TForm1::WireSelection(QListWidget* list, QPushButton* removeButton,
                           void (TForm1::*onSelect)()) {
  connect(list, &QListWidget::itemSelectionChanged, this,
          [this, list, removeButton, onSelect] {
            RunGuarded([&] {
              if (SelectedRow(list) < 0 && removeButton->isEnabled() &&
                  list->currentRow() >= 0) {
                list->setCurrentRow(list->currentRow(),
                                    QItemSelectionModel::Select);
                return;
              }
              (this->*onSelect)();
            });
          });
}

void TForm1::WireOptionPanels() {
  const auto on = [this](QAbstractButton* control, void (TForm1::*handler)()) {
    connect(control, &QAbstractButton::clicked, this, Guarded(handler));
  };
  on(stopchk, &TForm1::stopchkClick);
  on(stopchk97, &TForm1::stopchk97Click);
  on(dirchk, &TForm1::dirchkClick);
  on(dirchk97, &TForm1::dirchk97Click);
  on(ayaopen, &TForm1::ayaopenClick);
  on(diropen, &TForm1::diropenClick);
  on(diropen2, &TForm1::diropen2Click);
  on(ayaopen97, &TForm1::ayaopen97Click);
  on(diropen97, &TForm1::diropen97Click);
  on(diropen297, &TForm1::diropen297Click);
}

// The combo box keeps its item and its field text; only its state changes.
void TForm1::stopchkClick() { stopcombo->setEnabled(stopchk->isChecked()); }

void TForm1::stopchk97Click() {
  stopcombo97->setEnabled(stopchk97->isChecked());
}

void TForm1::dirchkClick() {
  const bool on = dirchk->isChecked();
  diropen->setEnabled(on);
  SetFieldEnabled(diredit, on);
  diropen2->setEnabled(on);
  SetFieldEnabled(diredit2, on);
  dirgr->setEnabled(on);
}

void TForm1::dirchk97Click() {
  const bool on = dirchk97->isChecked();
  diropen97->setEnabled(on);
  SetFieldEnabled(diredit97, on);
  diropen297->setEnabled(on);
  SetFieldEnabled(diredit297, on);
  dirgr97->setEnabled(on);
}

void TForm1::ayaopenClick() { BrowseInto(ayaedit); }
void TForm1::diropenClick() { BrowseInto(diredit); }
void TForm1::diropen2Click() { BrowseInto(diredit2); }
void TForm1::ayaopen97Click() { BrowseInto(ayaedit97); }
void TForm1::diropen97Click() { BrowseInto(diredit97); }
void TForm1::diropen297Click() { BrowseInto(diredit297); }

// The window stays enabled while a chooser is open, so several may be open
// at once: each one fills only its own target, when its own dialog closes.
// The chooser goes as soon as it has answered.
void TForm1::BrowseInto(QWidget* target) {
  auto* picker = new TBrowseFolder(nullptr);
  openPickers_.append(picker);
  QPointer<QWidget> field(target);
  picker->ExecuteAsync([this, picker, field](bool chosen) {
    RunGuarded([&] {
      if (chosen && !picker->FolderPath.isEmpty() && field) {
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
          edit->setText(picker->FolderPath);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
          memo->setPlainText(picker->FolderPath);
        }
      }
    });
    openPickers_.removeAll(picker);
    picker->deleteLater();
  });
}

QString TForm1::CompilerDirText(bool exaPage) const {
  return (exaPage ? ayaedit97 : ayaedit)->text();
}

int TForm1::StopEvery(bool exaPage) const {
  const QCheckBox* check = exaPage ? stopchk97 : stopchk;
  const QComboBox* combo = exaPage ? stopcombo97 : stopcombo;
  // No item selected is index -1 and so 0; the field text is never read.
  return check->isChecked() ? combo->currentIndex() + 1 : 0;
}

TForm1::CopyTexts TForm1::CopyOptionTexts(bool exaPage) const {
  CopyTexts copy;
  copy.Enabled = (exaPage ? dirchk97 : dirchk)->isChecked();
  copy.Dest1 = MemoText(exaPage ? diredit97 : diredit);
  copy.Dest2 = MemoText(exaPage ? diredit297 : diredit2);
  copy.AllFiles = (exaPage ? dirgr97 : dirgr)->itemIndex() != 0;
  return copy;
}

TForm1::JobUtf8 TForm1::CommonTexts(bool exaPage) const {
  const CopyTexts texts = CopyOptionTexts(exaPage);
  JobUtf8 utf8;
  utf8.CompilerDir = CompilerDirText(exaPage).toStdString();
  utf8.CopyEnabled = texts.Enabled;
  utf8.AllFiles = texts.AllFiles;
  // The destinations do not count while copying is off.
  if (utf8.CopyEnabled) {
    utf8.Dest1 = texts.Dest1.toStdString();
    utf8.Dest2 = texts.Dest2.toStdString();
  }
  return utf8;
}

}  // namespace dovrin
