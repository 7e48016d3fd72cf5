#include "ui/batch_open.h"

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <memory>
#include <string>
#include <utility>

#include "core/batch_reader.h"
#include "core/messages.h"
#include "ui/dialog_paths.h"
#include "ui/message_boxes.h"
#include "ui/out_page.h"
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
Status ReadBatch(Env* env, const QString& path, TBatchReading* reading) {
  std::unique_ptr<SequentialFile> file;
  if (Status s = env->OpenForReading(FileLayerPath(path), &file); !s.ok()) {
    return s;
  }
  return ReadJob(file.get(), reading);
}

QString PageCaption(TJobKind kind) {
  return kind == TJobKind::kOut ? QStringLiteral("綾織")
                                : QStringLiteral("綾織 0.97");
}

QString Named(std::string_view text, const QString& path) {
  return QString::fromStdString(msg::Fill(text, {path.toStdString()}));
}

// Takes a drag that holds a batch file, wherever on the window it is over,
// before any control sees it: a .bat dropped where sources are dropped
// opens as a job instead. A drag without one is left to the controls.
// Watching the application sees the drag also over controls that take
// drops of their own and over disabled ones.
class TBatchDrops : public QObject {
 public:
  TBatchDrops(QWidget* window, TBatchOpening::Open open)
      : QObject(window), window_(window), open_(std::move(open)) {
    window->setAcceptDrops(true);
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove &&
        type != QEvent::Drop) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) return false;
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
          window_,
          [open = open_, files] {
            RunGuarded([&] {
              if (files.size() == 1) {
                open(QDir::toNativeSeparators(files.front()));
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
  QWidget* window_;
  TBatchOpening::Open open_;
};

}  // namespace

TBatchOpening::TBatchOpening(Env* env, QWidget* window, Open open) : env_(env) {
  new TBatchDrops(window, std::move(open));
}

std::optional<TJob> TBatchOpening::Read(
    const QString& path, const HoldsAnything& holdsAnything) const {
  TBatchReading reading{TBatchRefusal()};
  if (const Status read = ReadBatch(env_, path, &reading); !read.ok()) {
    // As the file layer's failures to write are shown.
    ShowErrorBox(FileFailureMessage(read, path));
    return std::nullopt;
  }
  if (!reading.ok()) {
    ShowWarning(
        Named(msg::kBatchNotAJob, path) + QLatin1Char('\n') +
        Utf8(msg::DescribeBatchRefusal(reading.error(), TLanguage::kJapanese)));
    return std::nullopt;
  }
  TJob& job = reading.value();
  if (job.Kind == TJobKind::kOut &&
      job.Entries.size() > static_cast<std::size_t>(kMaxOutEntries)) {
    ShowWarning(Named(msg::kBatchNotAJob, path) + QLatin1Char('\n') +
                Utf8(msg::kTooManyOutEntries));
    return std::nullopt;
  }
  if (holdsAnything(job.Kind) &&
      !AskYesNo(
          Utf8(msg::kOpenBatchTitle),
          QString::fromStdString(msg::Fill(
              msg::kReplacePage,
              {path.toStdString(), PageCaption(job.Kind).toStdString()})))) {
    return std::nullopt;
  }
  return std::move(job);
}

std::optional<TBatchOpening::Arguments> TBatchOpening::SortArguments(
    const QStringList& arguments) {
  // A source is named *.aya or *.綾織 (SourceMasks); anything else given
  // is taken for a batch file, as it always was.
  const auto isSource = [masks = SourceMasks()](const QString& name) {
    for (const QString& mask : masks) {
      if (name.endsWith(mask.mid(1), Qt::CaseInsensitive)) return true;
    }
    return false;
  };
  Arguments sorted;
  QStringList batches;
  for (const QString& argument : arguments) {
    const QString path = QFileInfo(argument).absoluteFilePath();
    if (isSource(QFileInfo(path).fileName())) {
      sorted.sources << QUrl::fromLocalFile(path);
    } else {
      batches << path;
    }
  }
  if (batches.size() > 1) {
    ShowWarning(Utf8(msg::kBatchOneAtATime));
    return std::nullopt;
  }
  if (!batches.isEmpty()) {
    sorted.batch = QDir::toNativeSeparators(batches.front());
  }
  return sorted;
}

}  // namespace dovrin
