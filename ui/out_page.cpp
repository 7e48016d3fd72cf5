// The page "綾織": the out-file table (names from OE, sources from OD or
// typed into CL) and its "作成" action.

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>

#include "core/out_job.h"
#include "ui/form1.h"
#include "ui/message_boxes.h"
#include "ui/text_boundary.h"

namespace dovrin {
namespace {

const QString kTableFullMessage =
    QStringLiteral(u"アウトファイルは100個までしか追加できません");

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
  OL->addItem(name);
  OE->setText(QString());
  outTable_.push_back(OutRow{name, QString()});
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
  const int row = SelectedRow(OL);
  if (row < 0 || row >= static_cast<int>(outTable_.size())) return;
  hiraku->setEnabled(true);
  dell1->setEnabled(true);
  CL->setText(outTable_[row].SourcePath);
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
  if (SelectedRow(OL) < 0) return;
  const std::optional<QString> path = RunOpenDialog();
  if (!path) return;
  SetSelectedSource(*path);
}

void TForm1::SetSelectedSource(const QString& path) {
  const int row = SelectedRow(OL);
  if (row < 0) return;
  outTable_[row].SourcePath = path;
  CL->setText(path);
}

void TForm1::CLKeyUp() {
  const int row = SelectedRow(OL);
  if (row < 0) return;
  outTable_[row].SourcePath = CL->text();
}

void TForm1::dell2Click() {
  const int row = SelectedRow(OL);
  if (row < 0) return;
  CL->setText(QString());
  outTable_[row].SourcePath.clear();
}

void TForm1::dell1Click() {
  const int row = SelectedRow(OL);
  if (outTable_.empty() || row < 0) return;
  // Disabled first, and the list's signals held back while its row goes:
  // the list moves its current row meanwhile, and nothing of that may reach
  // OLClick or the reselection above.
  dell1->setEnabled(false);
  hiraku->setEnabled(false);
  outTable_.erase(outTable_.begin() + row);
  {
    const QSignalBlocker blocker(OL->selectionModel());
    delete OL->takeItem(row);
    OL->clearSelection();
  }
}

void TForm1::FormClose() {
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
