// The page "綾織 0.97": the exa source list, the encryption controls with
// their byte counter, and the page's "作成" action.

#include <QSignalBlocker>

#include "core/exa_job.h"
#include "ui/form1.h"
#include "ui/list_rows.h"
#include "ui/message_boxes.h"
#include "ui/text_boundary.h"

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

void TForm1::WireExaPage() {
  connect(add97, &QPushButton::clicked, this, Guarded(&TForm1::add97Click));
  // Every row is one line of text in the one font: the list then lays out a
  // pick of many thousand files without measuring each row.
  CL97->setUniformItemSizes(true);
  WireSelection(CL97, dell97, &TForm1::CL97Click);
  connect(dell97, &QPushButton::clicked, this, Guarded(&TForm1::dell97Click));
  // A step undone or redone selects the rows it brought: through
  // CL97Click, which enables dell97.
  connect(exaSources_, &TSourceList::rowsShown, this,
          [this](const TRows& rows) {
            RunGuarded([&] { SelectRows(CL97, rows); });
          });
  connect(keychk, &QCheckBox::toggled, this, Guarded(&TForm1::keychkClick));
  connect(keyedit, &QLineEdit::textChanged, this,
          Guarded(&TForm1::keyeditChange));
  connect(sakusei97, &QPushButton::clicked, this,
          Guarded(&TForm1::sakusei97Click));
}

void TForm1::add97Click() {
  const QStringList paths = RunOpenDialog97();
  if (paths.isEmpty()) return;
  AppendExaSources(paths);
}

void TForm1::AppendExaSources(const QStringList& paths) {
  // One insertion for the whole pick keeps a large pick linear.
  exaSources_->AppendStep(paths);
}

void TForm1::CL97Click() {
  if (!CL97->selectionModel()->hasSelection()) return;
  dell97->setEnabled(true);
}

void TForm1::dell97Click() {
  if (exaSources_->IsEmpty() || !CL97->selectionModel()->hasSelection()) {
    return;
  }
  const TRows rows = SelectedRows(CL97);
  dell97->setEnabled(false);  // first, as dell1Click does
  {
    // As on the other page: nothing of the removal reaches CL97Click, and
    // afterwards no row is selected.
    const QSignalBlocker blocker(CL97->selectionModel());
    exaSources_->RemoveStep(rows);
    CL97->clearSelection();
  }
}

void TForm1::MoveExaRows(const TRows& from, const TRows& to) {
  if (from.empty() || from == to) return;
  const int current = CL97->currentIndex().row();
  exaSources_->MoveStep(from, to);
  SelectRows(CL97, to, MovedRow(from, to, current));
}

void TForm1::ReplaceExaSources(std::vector<std::string>&& paths) {
  dell97->setEnabled(false);
  const QSignalBlocker blocker(CL97->selectionModel());
  exaSources_->ReplaceStep(std::move(paths));
}

void TForm1::keychkClick() {
  const bool on = keychk->isChecked();
  SetFieldEnabled(keyedit, on);
  SetFieldEnabled(keylen, on);
  blabel->setEnabled(on);
  path16label->setEnabled(on);
}

void TForm1::keyeditChange() {
  keylen->setText(QString::number(Cp932Length(keyedit->text())));
}

TJob TForm1::GatherExaJob() const {
  TJob job;
  job.Kind = TJobKind::kExa;
  job.CompilerDir = exaOptions.CompilerDirText().toStdString();
  job.Sources = exaSources_->Paths();
  job.Encrypt = keychk->isChecked();
  if (CountsPassphrase(job)) job.Passphrase = keyedit->text().toStdString();
  job.StopEvery = exaOptions.StopEvery();
  job.Copy = exaOptions.CopyOptionTexts();
  return job;
}

void TForm1::sakusei97Click() { Make(GatherExaJob()); }

}  // namespace dovrin
