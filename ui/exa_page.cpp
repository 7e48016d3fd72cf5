#include "ui/exa_page.h"

#include <QSignalBlocker>
#include <utility>

#include "core/exa_job.h"
#include "ui/message_boxes.h"
#include "ui/text_boundary.h"
#include "ui/widgets.h"

namespace dovrin {
namespace {

// The length of `text` in code page 932 bytes. A character that code page
// 932 cannot hold counts nothing: it never reaches a batch file, since
// "作成" refuses it with a warning that names it.
qsizetype Cp932Length(const QString& text) {
  if (const std::optional<std::string> bytes = ToCp932(text)) {
    return static_cast<qsizetype>(bytes->size());
  }
  qsizetype total = 0;
  for (qsizetype i = 0; i < text.size();) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() &&
                      text[i + 1].isLowSurrogate();
    const qsizetype units = pair ? 2 : 1;
    if (const std::optional<std::string> bytes = ToCp932(text.mid(i, units))) {
      total += static_cast<qsizetype>(bytes->size());
    }
    i += units;
  }
  return total;
}

}  // namespace

TExaPage::TExaPage(QObject* owner, const Controls& controls)
    : c_(controls), sources_(new TSourceList(owner)) {
  QListView* CL97 = c_.CL97;
  CL97->setModel(sources_);
  // Every row is one line of text in the one font: the list then lays out a
  // pick of many thousand files without measuring each row.
  CL97->setUniformItemSizes(true);
  // A step undone or redone selects the rows it brought: through
  // CL97Click, which enables dell97.
  QObject::connect(sources_, &TSourceList::rowsShown, CL97,
                   [CL97](const TRows& rows) {
                     RunGuarded([&] { SelectRows(CL97, rows); });
                   });
}

bool TExaPage::HasSelection() const {
  return c_.CL97->selectionModel()->hasSelection();
}

void TExaPage::Append(const QStringList& paths) { sources_->AppendStep(paths); }

void TExaPage::ShowSelection() {
  if (!HasSelection()) return;
  c_.dell97->setEnabled(true);
}

void TExaPage::RemoveSelected() {
  if (sources_->IsEmpty() || !HasSelection()) return;
  const TRows rows = SelectedRows(c_.CL97);
  c_.dell97->setEnabled(false);  // first, as on the other page
  {
    // As on the other page: nothing of the removal reaches CL97Click, and
    // afterwards no row is selected.
    const QSignalBlocker blocker(c_.CL97->selectionModel());
    sources_->RemoveStep(rows);
    c_.CL97->clearSelection();
  }
}

void TExaPage::Move(const TRows& from, const TRows& to) {
  if (from.empty() || from == to) return;
  const int current = c_.CL97->currentIndex().row();
  sources_->MoveStep(from, to);
  SelectRows(c_.CL97, to, MovedRow(from, to, current));
}

void TExaPage::Step(bool redo) {
  QUndoStack* steps = sources_->Steps();
  if (redo ? !steps->canRedo() : !steps->canUndo()) return;
  // As a removal leaves the list: no row selected, dell97 disabled; the
  // step then selects the rows it brought.
  c_.dell97->setEnabled(false);
  {
    const QSignalBlocker blocker(c_.CL97->selectionModel());
    c_.CL97->clearSelection();
  }
  if (redo) {
    steps->redo();
  } else {
    steps->undo();
  }
}

void TExaPage::ShowEncryption() {
  const bool on = c_.keychk->isChecked();
  SetFieldEnabled(c_.keyedit, on);
  SetFieldEnabled(c_.keylen, on);
  c_.blabel->setEnabled(on);
  c_.path16label->setEnabled(on);
}

void TExaPage::CountPassphrase() {
  c_.keylen->setText(QString::number(Cp932Length(c_.keyedit->text())));
}

TJob TExaPage::Gather() const {
  TJob job;
  job.Kind = TJobKind::kExa;
  job.CompilerDir = c_.options->CompilerDirText().toStdString();
  job.Sources = sources_->Paths();
  job.Encrypt = c_.keychk->isChecked();
  if (CountsPassphrase(job)) job.Passphrase = c_.keyedit->text().toStdString();
  job.StopEvery = c_.options->StopEvery();
  job.Copy = c_.options->CopyOptionTexts();
  return job;
}

void TExaPage::Put(TJob&& job) {
  c_.dell97->setEnabled(false);
  {
    const QSignalBlocker blocker(c_.CL97->selectionModel());
    sources_->ReplaceStep(std::move(job.Sources));
  }
  // Through their signals, as a click and typing: keychkClick switches the
  // passphrase controls, keyeditChange counts the bytes.
  c_.keychk->setChecked(job.Encrypt);
  c_.keyedit->setText(QString::fromStdString(job.Passphrase));
  c_.options->PutOptions(QString::fromStdString(job.CompilerDir), job.StopEvery,
                         job.Copy);
}

bool TExaPage::HoldsAnything() const {
  return !sources_->IsEmpty() || c_.keychk->isChecked() ||
         !c_.keyedit->text().isEmpty() || c_.options->HoldsAnything();
}

}  // namespace dovrin
