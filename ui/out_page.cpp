#include "ui/out_page.h"

#include <QSignalBlocker>
#include <QUndoCommand>
#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

#include "ui/message_boxes.h"
#include "ui/text_boundary.h"

namespace dovrin {
namespace {

const QString kTableFullMessage = Utf8(msg::kTooManyOutEntries);

// The name counter's name for n: "aya" and at least two digits, ".out".
QString CounterName(int n) { return QString::asprintf("aya%02d.out", n); }

// n when `name` is the counter's name for n, else -1.
int CounterNumber(const QString& name) {
  if (!name.startsWith(QLatin1String("aya")) ||
      !name.endsWith(QLatin1String(".out"))) {
    return -1;
  }
  bool ok = false;
  const int n = name.mid(3, name.size() - 7).toInt(&ok);
  return ok && n >= 0 && CounterName(n) == name ? n : -1;
}

// What CL shows while several entries are selected: it is empty and
// disabled then, as no one source is theirs.
const QString kSeveralEntries = QStringLiteral(u"複数の行が選択されています");

using OutRows = std::vector<TOutRow>;

QStringList NamesOf(const OutRows& rows) {
  QStringList names;
  names.reserve(static_cast<qsizetype>(rows.size()));
  for (const TOutRow& row : rows) names << row.OutputName;
  return names;
}

// The counter after the highest counter name (aya00.out, aya01.out, ...)
// in `rows`; the first when there is none.
int CounterAfter(const OutRows& rows) {
  int highest = -1;
  for (const TOutRow& row : rows) {
    highest = std::max(highest, CounterNumber(row.OutputName));
  }
  return highest == INT_MAX ? INT_MAX : highest + 1;
}

// One change of the out-file table. The table holds at most 100 entries of
// shared texts, so a step keeps the whole table as it stood before and
// after the change, with the rows it touched on each side. The change is
// made before the step is pushed.
class TOutStep : public QUndoCommand {
 public:
  using Put = std::function<void(const OutRows&, const TRows&)>;

  TOutStep(const OutRows* table, Put put, OutRows before, TRows touchedBefore,
           TRows touchedAfter)
      : table_(table),
        put_(std::move(put)),
        before_(std::move(before)),
        after_(*table),
        touchedBefore_(std::move(touchedBefore)),
        touchedAfter_(std::move(touchedAfter)) {}

  void undo() override {
    // Sources typed into CL since are no step of their own: redoing
    // brings them back with the rest.
    after_ = *table_;
    put_(before_, touchedBefore_);
  }
  void redo() override {
    if (first_) {
      first_ = false;
      return;
    }
    put_(after_, touchedAfter_);
  }

 private:
  const OutRows* table_;
  Put put_;
  OutRows before_;
  OutRows after_;
  TRows touchedBefore_;
  TRows touchedAfter_;
  bool first_ = true;
};

}  // namespace

TOutPage::TOutPage(const Controls& controls) : c_(controls) {}

bool TOutPage::HasSelection() const {
  return c_.OL->selectionModel()->hasSelection();
}

void TOutPage::PushStep(std::vector<TOutRow> before, TRows touchedBefore,
                        TRows touchedAfter) {
  steps_.push(new TOutStep(
      &table_,
      [this](const OutRows& rows, const TRows& touched) {
        PutRows(rows, touched);
      },
      std::move(before), std::move(touchedBefore), std::move(touchedAfter)));
}

void TOutPage::DisableRowButtons() {
  c_.dell1->setEnabled(false);
  c_.hiraku->setEnabled(false);
}

void TOutPage::PutRows(const std::vector<TOutRow>& rows, const TRows& touched) {
  DisableRowButtons();
  QListWidget* OL = c_.OL;
  {
    const QSignalBlocker blocker(OL->selectionModel());
    OL->clearSelection();
    table_ = rows;
    if (OL->count() == static_cast<int>(rows.size())) {
      for (int i = 0; i < OL->count(); ++i) {
        OL->item(i)->setText(rows[static_cast<std::size_t>(i)].OutputName);
      }
    } else {
      OL->clear();
      OL->addItems(NamesOf(rows));
    }
  }
  ShowRows(touched);
}

void TOutPage::ShowRows(const TRows& rows) {
  if (!rows.empty()) {
    SelectRows(c_.OL, rows);  // through OLClick
    return;
  }
  // No entry selected: CL takes typing again; what it shows of one entry
  // stays, as after a removal.
  QLineEdit* CL = c_.CL;
  if (!CL->isEnabled()) {
    SetFieldEnabled(CL, true);
    CL->setPlaceholderText(QString());
    CL->setText(QString());
  }
}

void TOutPage::Add() {
  const QString text = c_.OE->text();
  if (text.isEmpty()) return;
  if (table_.size() >= static_cast<std::size_t>(kMaxOutEntries)) {
    ShowWarning(kTableFullMessage);
    return;
  }
  // The first line: up to the first CR or LF.
  qsizetype lineEnd = 0;
  while (lineEnd < text.size() && text[lineEnd] != u'\r' &&
         text[lineEnd] != u'\n') {
    ++lineEnd;
  }
  QString name = text.left(lineEnd);
  if (!name.contains(QStringLiteral(".out"), Qt::CaseSensitive)) {
    name += QStringLiteral(".out");
  }
  // A name no file can have is refused here, as "作成" would refuse it.
  Cp932Codec codec;
  const std::string utf8 = name.toStdString();
  if (const auto fault = NameFaultOf(utf8, TJobField::kOutputName, codec)) {
    ShowWarning(NameFaultMessage(*fault, utf8, /*numbered=*/false));
    return;
  }
  OutRows before = table_;
  c_.OL->addItem(name);
  c_.OE->setText(QString());
  table_.push_back(TOutRow{name, QString()});
  PushStep(std::move(before), {}, {static_cast<int>(table_.size()) - 1});
}

void TOutPage::OfferCounterName(int step) {
  if (step > 0 ? nameCounter_ == INT_MAX : nameCounter_ == 0) return;
  nameCounter_ += step > 0 ? 1 : -1;
  c_.OE->setText(CounterName(nameCounter_));
}

void TOutPage::ShowSelection() {
  const TRows rows = SelectedRows(c_.OL);
  if (rows.empty() || rows.back() >= static_cast<int>(table_.size())) {
    return;
  }
  c_.hiraku->setEnabled(true);
  c_.dell1->setEnabled(true);
  QLineEdit* CL = c_.CL;
  const bool one = rows.size() == 1;
  if (CL->isEnabled() != one) SetFieldEnabled(CL, one);
  CL->setPlaceholderText(one ? QString() : kSeveralEntries);
  CL->setText(one ? table_[static_cast<std::size_t>(rows.front())].SourcePath
                  : QString());
}

void TOutPage::SetSelectedSource(const QString& path) {
  const TRows rows = SelectedRows(c_.OL);
  if (rows.empty()) return;
  SetSources(rows, path);
  if (rows.size() == 1) c_.CL->setText(path);
}

void TOutPage::SetSources(const TRows& rows, const QString& path) {
  OutRows before = table_;
  bool changed = false;
  for (const int row : rows) {
    QString& source = table_[static_cast<std::size_t>(row)].SourcePath;
    changed = changed || source != path;
    source = path;
  }
  if (changed) PushStep(std::move(before), rows, rows);
}

void TOutPage::TakeTypedSource() {
  // CL takes typing only while no entry or one entry is selected.
  const TRows rows = SelectedRows(c_.OL);
  if (rows.size() != 1) return;
  table_[static_cast<std::size_t>(rows.front())].SourcePath = c_.CL->text();
}

void TOutPage::ClearSelectedSources() {
  const TRows rows = SelectedRows(c_.OL);
  if (rows.empty()) return;
  c_.CL->setText(QString());
  SetSources(rows, QString());
}

void TOutPage::RemoveSelected() {
  QListWidget* OL = c_.OL;
  const TRows rows = SelectedRows(OL);
  if (table_.empty() || rows.empty()) return;
  // Disabled first, and the list's signals held back while its rows go:
  // the list moves its current row meanwhile, and nothing of that may reach
  // OLClick or the window's reselection.
  DisableRowButtons();
  OutRows before = table_;
  {
    const QSignalBlocker blocker(OL->selectionModel());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      table_.erase(table_.begin() + *row);
      delete OL->takeItem(*row);
    }
    OL->clearSelection();
  }
  ShowRows({});
  PushStep(std::move(before), rows, {});
}

void TOutPage::Move(const TRows& from, const TRows& to) {
  if (from.empty() || from == to) return;
  QListWidget* OL = c_.OL;
  OutRows before = table_;
  const int current = OL->currentRow();
  MoveRows(table_, from, to);
  for (int row = std::min(from.front(), to.front());
       row <= std::max(from.back(), to.back()); ++row) {
    OL->item(row)->setText(table_[static_cast<std::size_t>(row)].OutputName);
  }
  SelectRows(OL, to, MovedRow(from, to, current));
  PushStep(std::move(before), from, to);
}

void TOutPage::Step(bool redo) {
  if (redo ? !steps_.canRedo() : !steps_.canUndo()) return;
  // As a removal leaves the table: no row selected, the row buttons
  // disabled; the step then selects the rows it brought.
  DisableRowButtons();
  {
    const QSignalBlocker blocker(c_.OL->selectionModel());
    c_.OL->clearSelection();
  }
  if (redo) {
    steps_.redo();
  } else {
    steps_.undo();
  }
}

void TOutPage::Clear() {
  steps_.clear();
  table_.clear();
  table_.shrink_to_fit();
  const QSignalBlocker blocker(c_.OL->selectionModel());
  c_.OL->clear();
}

TJob TOutPage::Gather() const {
  TJob job;
  job.Kind = TJobKind::kOut;
  job.CompilerDir = c_.options->CompilerDirText().toStdString();
  job.Entries.reserve(table_.size());
  for (const TOutRow& row : table_) {
    job.Entries.push_back(
        {row.OutputName.toStdString(), row.SourcePath.toStdString()});
  }
  job.StopEvery = c_.options->StopEvery();
  job.Copy = c_.options->CopyOptionTexts();
  return job;
}

void TOutPage::Put(const TJob& job) {
  // The table goes as the last removal leaves it: no row selected, the
  // row buttons disabled; one step that Ctrl+Z undoes.
  DisableRowButtons();
  OutRows before = table_;
  OutRows rows;
  rows.reserve(job.Entries.size());
  for (const TJobEntry& entry : job.Entries) {
    rows.push_back(TOutRow{QString::fromStdString(entry.OutputName),
                           QString::fromStdString(entry.SourcePath)});
  }
  {
    const QSignalBlocker blocker(c_.OL->selectionModel());
    c_.OL->clear();
    table_ = std::move(rows);
    c_.OL->addItems(NamesOf(table_));
  }
  ShowRows({});
  PushStep(std::move(before), {}, {});
  c_.CL->setText(QString());
  nameCounter_ = CounterAfter(table_);
  c_.OE->setText(CounterName(nameCounter_));
  c_.options->PutOptions(QString::fromStdString(job.CompilerDir), job.StopEvery,
                         job.Copy);
}

bool TOutPage::HoldsAnything() const {
  return !table_.empty() || nameCounter_ != 0 ||
         c_.OE->text() != QLatin1String("aya00.out") ||
         !c_.CL->text().isEmpty() || c_.options->HoldsAnything();
}

}  // namespace dovrin
