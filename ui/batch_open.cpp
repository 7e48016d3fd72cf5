// Opening a batch file in the window: dropped on it, named as the program's
// argument, or chosen with Ctrl+O. The file is read piece by piece back into
// its job (core/batch_reader.h), no further than a line that cannot belong
// to a batch, and the job is put on the page of its kind as the user would
// have set it.

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QShortcut>
#include <QSignalBlocker>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/batch_reader.h"
#include "core/env.h"
#include "core/messages.h"
#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/message_boxes.h"
#include "ui/platform.h"
#include "ui/source_folders.h"
#include "ui/text_boundary.h"

namespace dovrin {

namespace {

bool IsBatchName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.compare(QLatin1String("bat"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String("cmd"), Qt::CaseInsensitive) == 0;
}

// The job the file at `path` holds, read through the file layer as
// dovrin-batch reads, so that a failure comes with the system's reason,
// and no further than its first line that cannot belong to a batch.
Status ReadBatch(const QString& path, TBatchReading* reading) {
  std::unique_ptr<SequentialFile> file;
  if (Status s = Env::Default()->OpenForReading(FileLayerPath(path), &file);
      !s.ok()) {
    return s;
  }
  return ReadJob(file.get(), reading);
}

QString PageCaption(TJobKind kind) {
  return kind == TJobKind::kOut ? QStringLiteral("綾織")
                                : QStringLiteral("綾織 0.97");
}

QString Named(std::string_view text, const QString& path) {
  return QString::fromStdString(msg::Format(text, path.toStdString()));
}

// Takes a drag that holds a batch file, wherever on the window it is over,
// before any control sees it: a .bat dropped where sources are dropped
// opens as a job instead. A drag without one is left to the controls.
// Watching the application sees the drag also over controls that take
// drops of their own and over disabled ones.
class TBatchDrops : public QObject {
 public:
  explicit TBatchDrops(TForm1* form) : QObject(form), form_(form) {
    form->setAcceptDrops(true);
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove &&
        type != QEvent::Drop) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != form_) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (data == nullptr || !data->hasUrls()) return false;
    const QStringList files = LocalFiles(data->urls());
    bool batch = false;
    for (const QString& file : files) batch = batch || IsBatchName(file);
    if (!batch) return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
      // Opened once the drop is over: the file manager waits for the drop
      // to end, and the boxes of opening run loops of their own.
      QMetaObject::invokeMethod(
          form_,
          [form = form_, files] {
            RunGuarded([&] {
              if (files.size() == 1) {
                form->OpenBatchFile(QDir::toNativeSeparators(files.front()));
              } else {
                ShowWarning(Utf8(msg::kBatchOneAtATime));
              }
            });
          },
          Qt::QueuedConnection);
    }
    return true;
  }

 private:
  TForm1* form_;
};

}  // namespace

void TForm1::WireBatchOpening() {
  auto* open = new QShortcut(QKeySequence::Open, this);
  connect(open, &QShortcut::activated, this, Guarded(&TForm1::OpenKeyDown));
  new TBatchDrops(this);
}

void TForm1::OpenKeyDown() {
  const std::optional<QString> path = RunOpenBatchDialog();
  if (path) OpenBatchFile(*path);
}

void TForm1::OpenArguments(const QStringList& arguments) {
  // A source is named *.aya or *.綾織 (SourceMasks); anything else given
  // is taken for a batch file, as it always was.
  const auto isSource = [masks = SourceMasks()](const QString& name) {
    for (const QString& mask : masks) {
      if (name.endsWith(mask.mid(1), Qt::CaseInsensitive)) return true;
    }
    return false;
  };
  QList<QUrl> sources;
  QStringList batches;
  for (const QString& argument : arguments) {
    const QString path = QFileInfo(argument).absoluteFilePath();
    if (isSource(QFileInfo(path).fileName())) {
      sources << QUrl::fromLocalFile(path);
    } else {
      batches << path;
    }
  }
  if (batches.size() > 1) {
    ShowWarning(Utf8(msg::kBatchOneAtATime));
    return;
  }
  if (!batches.isEmpty()) {
    OpenBatchFile(QDir::toNativeSeparators(batches.front()));
  }
  if (sources.isEmpty()) return;
  const std::optional<QStringList> files = DroppedSources(sources, this);
  if (!files || files->isEmpty()) return;
  PC->setCurrentWidget(TabSheet1);
  AppendExaSources(*files);
}

void TForm1::OpenBatchFile(const QString& path) {
  // Everything that can refuse the file comes before any question and any
  // change.
  TBatchReading reading{TBatchRefusal()};
  if (const Status read = ReadBatch(path, &reading); !read.ok()) {
    // As the file layer's failures to write are shown.
    ShowErrorBox(FileFailureMessage(read, path));
    return;
  }
  if (!reading.ok()) {
    ShowWarning(
        Named(msg::kBatchNotAJob, path) + QLatin1Char('\n') +
        Utf8(msg::DescribeBatchRefusal(reading.error(), TLanguage::kJapanese)));
    return;
  }
  TJob& job = reading.value();
  if (job.Kind == TJobKind::kOut &&
      job.Entries.size() > static_cast<std::size_t>(kMaxOutEntries)) {
    ShowWarning(Named(msg::kBatchNotAJob, path) + QLatin1Char('\n') +
                Utf8(msg::kBatchTooManyEntries));
    return;
  }
  if (PageHoldsAnything(job.Kind) &&
      !AskYesNo(Utf8(msg::kOpenBatchTitle),
                QString::fromStdString(
                    msg::Format(msg::kReplacePage, path.toStdString(),
                                PageCaption(job.Kind).toStdString())))) {
    return;
  }
  // The page first: a list filled while it is shown is laid out once,
  // when the window is next painted, not again when its page comes up.
  const TJobKind kind = job.Kind;
  if (kind == TJobKind::kOut) {
    PC->setCurrentWidget(P1);
    PutOutJob(job);
  } else {
    PC->setCurrentWidget(TabSheet1);
    PutExaJob(std::move(job));
  }
  TakeDocument(kind, path);
}

bool TForm1::PageHoldsAnything(TJobKind kind) const {
  if (kind == TJobKind::kOut) {
    return !outTable_.empty() || nameCounter_ != 0 ||
           OE->text() != QLatin1String("aya00.out") || !CL->text().isEmpty() ||
           outOptions.HoldsAnything();
  }
  return !exaSources_->IsEmpty() || keychk->isChecked() ||
         !keyedit->text().isEmpty() || exaOptions.HoldsAnything();
}

void TForm1::PutOutJob(const TJob& job) {
  // The table goes as the last removal leaves it (no row selected, the
  // row buttons disabled), CL empty; one step that Ctrl+Z undoes.
  std::vector<OutRow> rows;
  rows.reserve(job.Entries.size());
  for (const TJobEntry& entry : job.Entries) {
    rows.push_back(OutRow{QString::fromStdString(entry.OutputName),
                          QString::fromStdString(entry.SourcePath)});
  }
  ReplaceOutTable(std::move(rows));
  CL->setText(QString());
  OfferNextName();
  outOptions.PutOptions(QString::fromStdString(job.CompilerDir), job.StopEvery,
                        job.Copy);
}

void TForm1::PutExaJob(TJob&& job) {
  ReplaceExaSources(std::move(job.Sources));
  // Through their signals, as a click and typing: keychkClick switches the
  // passphrase controls, keyeditChange counts the bytes.
  keychk->setChecked(job.Encrypt);
  keyedit->setText(QString::fromStdString(job.Passphrase));
  exaOptions.PutOptions(QString::fromStdString(job.CompilerDir), job.StopEvery,
                        job.Copy);
}

}  // namespace dovrin
