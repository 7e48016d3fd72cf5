// The page "綾織": the out-file table (names from OE, sources from OD or
// typed into CL) and its "作成" action.

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QUndoCommand>
#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

#include "core/out_job.h"
#include "ui/form1.h"
#include "ui/list_rows.h"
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

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// What CL shows while several entries are selected: it is empty and
// disabled then, as no one source is theirs.
const QString kSeveralEntries = QStringLiteral(u"複数の行が選択されています");

using OutRows = std::vector<TForm1::OutRow>;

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

void TForm1::WireOutPage() {
  connect(add, &QPushButton::clicked, this, Guarded(&TForm1::addClick));
  connect(OE, &TOneLineMemo::keyDown, this,
          [this](int key, Qt::KeyboardModifiers shift) {
            RunGuarded([&] { OEKeyDown(key, shift); });
          });
  WireSelection(OL, dell1, &TForm1::OLClick);
  OL->installEventFilter(this);
  OL->viewport()->installEventFilter(this);
  connect(hiraku, &QPushButton::clicked, this, Guarded(&TForm1::hirakuClick));
  // Every change the user makes (typing, pasting, dropping, cutting,
  // deleting, undoing) stores the text; setText by the program does not.
  connect(CL, &QLineEdit::textEdited, this, Guarded(&TForm1::CLKeyUp));
  connect(dell2, &QPushButton::clicked, this, Guarded(&TForm1::dell2Click));
  connect(dell1, &QPushButton::clicked, this, Guarded(&TForm1::dell1Click));
  connect(sakusei1, &QPushButton::clicked, this,
          Guarded(&TForm1::sakusei1Click));
  outSteps_ = new QUndoStack(this);
}

void TForm1::PushOutStep(std::vector<OutRow> before, TRows touchedBefore,
                         TRows touchedAfter) {
  outSteps_->push(new TOutStep(
      &outTable_,
      [this](const OutRows& rows, const TRows& touched) {
        PutOutRows(rows, touched);
      },
      std::move(before), std::move(touchedBefore), std::move(touchedAfter)));
}

void TForm1::PutOutRows(const std::vector<OutRow>& rows, const TRows& touched) {
  dell1->setEnabled(false);
  hiraku->setEnabled(false);
  {
    const QSignalBlocker blocker(OL->selectionModel());
    OL->clearSelection();
    outTable_ = rows;
    if (OL->count() == static_cast<int>(rows.size())) {
      for (int i = 0; i < OL->count(); ++i) {
        OL->item(i)->setText(rows[static_cast<std::size_t>(i)].OutputName);
      }
    } else {
      QStringList names;
      for (const OutRow& row : rows) names << row.OutputName;
      OL->clear();
      OL->addItems(names);
    }
  }
  ShowOutRows(touched);
}

void TForm1::ShowOutRows(const TRows& rows) {
  if (!rows.empty()) {
    SelectRows(OL, rows);  // through OLClick
    return;
  }
  // No entry selected: CL takes typing again; what it shows of one entry
  // stays, as after a removal.
  if (!CL->isEnabled()) {
    SetFieldEnabled(CL, true);
    CL->setPlaceholderText(QString());
    CL->setText(QString());
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (OL != nullptr && watched == OL->viewport() &&
      event->type() == QEvent::MouseButtonDblClick) {
    const auto* e = static_cast<QMouseEvent*>(event);
    RunGuarded([&] {
      OLMouseDown(e->button(), e->modifiers(), e->position().toPoint(), true);
    });
  } else if (OL != nullptr && watched == OL &&
             event->type() == QEvent::KeyPress) {
    const auto* e = static_cast<QKeyEvent*>(event);
    RunGuarded([&] { OLKeyDown(e->key(), e->modifiers()); });
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::addClick() {
  const QString text = OE->text();
  if (text.isEmpty()) return;
  if (outTable_.size() >= static_cast<std::size_t>(kMaxOutEntries)) {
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
  OutRows before = outTable_;
  OL->addItem(name);
  OE->setText(QString());
  outTable_.push_back(OutRow{name, QString()});
  PushOutStep(std::move(before), {}, {static_cast<int>(outTable_.size()) - 1});
}

void TForm1::OEKeyDown(int key, Qt::KeyboardModifiers /*shift*/) {
  if (IsEnter(key)) {
    addClick();
  } else if (key == Qt::Key_Down) {
    if (nameCounter_ == INT_MAX) return;
    ++nameCounter_;
    OE->setText(CounterName(nameCounter_));
  } else if (key == Qt::Key_Up) {
    if (nameCounter_ == 0) return;
    --nameCounter_;
    OE->setText(CounterName(nameCounter_));
  }
}

void TForm1::OLClick() {
  const TRows rows = SelectedRows(OL);
  if (rows.empty() || rows.back() >= static_cast<int>(outTable_.size())) {
    return;
  }
  hiraku->setEnabled(true);
  dell1->setEnabled(true);
  const bool one = rows.size() == 1;
  if (CL->isEnabled() != one) SetFieldEnabled(CL, one);
  CL->setPlaceholderText(one ? QString() : kSeveralEntries);
  CL->setText(one ? outTable_[static_cast<std::size_t>(rows.front())].SourcePath
                  : QString());
}

void TForm1::OLMouseDown(Qt::MouseButton /*button*/,
                         Qt::KeyboardModifiers /*shift*/, const QPoint& /*pos*/,
                         bool doubleClick) {
  if (doubleClick) hirakuClick();
}

void TForm1::OLKeyDown(int key, Qt::KeyboardModifiers /*shift*/) {
  if (IsEnter(key)) hirakuClick();
}

void TForm1::hirakuClick() {
  if (!OL->selectionModel()->hasSelection()) return;
  const std::optional<QString> path = RunOpenDialog();
  if (!path) return;
  SetSelectedSource(*path);
}

void TForm1::SetSelectedSource(const QString& path) {
  const TRows rows = SelectedRows(OL);
  if (rows.empty()) return;
  SetSources(rows, path);
  if (rows.size() == 1) CL->setText(path);
}

void TForm1::SetSources(const TRows& rows, const QString& path) {
  OutRows before = outTable_;
  bool changed = false;
  for (const int row : rows) {
    QString& source = outTable_[static_cast<std::size_t>(row)].SourcePath;
    changed = changed || source != path;
    source = path;
  }
  if (changed) PushOutStep(std::move(before), rows, rows);
}

void TForm1::CLKeyUp() {
  // CL takes typing only while no entry or one entry is selected.
  const TRows rows = SelectedRows(OL);
  if (rows.size() != 1) return;
  outTable_[static_cast<std::size_t>(rows.front())].SourcePath = CL->text();
}

void TForm1::dell2Click() {
  const TRows rows = SelectedRows(OL);
  if (rows.empty()) return;
  CL->setText(QString());
  SetSources(rows, QString());
}

void TForm1::dell1Click() {
  const TRows rows = SelectedRows(OL);
  if (outTable_.empty() || rows.empty()) return;
  // Disabled first, and the list's signals held back while its rows go:
  // the list moves its current row meanwhile, and nothing of that may reach
  // OLClick or the reselection above.
  dell1->setEnabled(false);
  hiraku->setEnabled(false);
  OutRows before = outTable_;
  {
    const QSignalBlocker blocker(OL->selectionModel());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      outTable_.erase(outTable_.begin() + *row);
      delete OL->takeItem(*row);
    }
    OL->clearSelection();
  }
  ShowOutRows({});
  PushOutStep(std::move(before), rows, {});
}

void TForm1::MoveOutRows(const TRows& from, const TRows& to) {
  if (from.empty() || from == to) return;
  OutRows before = outTable_;
  const int current = OL->currentRow();
  MoveRows(outTable_, from, to);
  for (int row = std::min(from.front(), to.front());
       row <= std::max(from.back(), to.back()); ++row) {
    OL->item(row)->setText(outTable_[static_cast<std::size_t>(row)].OutputName);
  }
  SelectRows(OL, to, MovedRow(from, to, current));
  PushOutStep(std::move(before), from, to);
}

void TForm1::ReplaceOutTable(std::vector<OutRow>&& rows) {
  // The table goes as the last removal leaves it: no row selected, the
  // row buttons disabled.
  dell1->setEnabled(false);
  hiraku->setEnabled(false);
  OutRows before = outTable_;
  QStringList names;
  for (const OutRow& row : rows) names << row.OutputName;
  {
    const QSignalBlocker blocker(OL->selectionModel());
    OL->clear();
    outTable_ = std::move(rows);
    OL->addItems(names);
  }
  ShowOutRows({});
  PushOutStep(std::move(before), {}, {});
}

void TForm1::FormClose() {
  outSteps_->clear();
  outTable_.clear();
  outTable_.shrink_to_fit();
  const QSignalBlocker blocker(OL->selectionModel());
  OL->clear();
}

void TForm1::OfferNextName() {
  int highest = -1;
  for (const OutRow& row : outTable_) {
    highest = std::max(highest, CounterNumber(row.OutputName));
  }
  nameCounter_ = highest == INT_MAX ? INT_MAX : highest + 1;
  OE->setText(CounterName(nameCounter_));
}

TJob TForm1::GatherOutJob() const {
  TJob job;
  job.Kind = TJobKind::kOut;
  job.CompilerDir = outOptions.CompilerDirText().toStdString();
  job.Entries.reserve(outTable_.size());
  for (const OutRow& row : outTable_) {
    job.Entries.push_back(
        {row.OutputName.toStdString(), row.SourcePath.toStdString()});
  }
  job.StopEvery = outOptions.StopEvery();
  job.Copy = outOptions.CopyOptionTexts();
  return job;
}

void TForm1::sakusei1Click() { Make(GatherOutJob()); }

}  // namespace dovrin
