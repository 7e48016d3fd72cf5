#include "ui/source_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/path_helpers.h"
#include "text/cp932.h"
#include "text/utf8.h"
#include "ui/dialog_paths.h"
#include "ui/text_boundary.h"

namespace dovrin {

QStringList SourceMasks() {
  return {QStringLiteral("*.aya"), QStringLiteral("*.綾織")};
}

namespace {

// The search lets the dialog show, redraw and take a cancel after every
// this many entries: often enough for a flat folder of many files, and
// cheap when nothing waits.
constexpr int kEntriesPerLook = 64;
// The count in the dialog changes no more often than this.
constexpr qint64 kCountEveryMs = 100;

// The masks as the dialogs' file list applies them (QFileSystemModel): a
// wildcard over the whole name, letter case ignored.
std::vector<QRegularExpression> MaskPatterns() {
  std::vector<QRegularExpression> patterns;
  for (const QString& mask : SourceMasks()) {
    patterns.emplace_back(QRegularExpression::wildcardToRegularExpression(mask),
                          QRegularExpression::CaseInsensitiveOption);
  }
  return patterns;
}

// The search of the dropped folders, behind a progress dialog that shows
// only once the search has run for folderSearchDelayMs. Nothing is
// counted in advance, so the dialog shows a busy bar and the count found.
class TFolderSearch {
 public:
  explicit TFolderSearch(QWidget* parent)
      : patterns_(MaskPatterns()), dialog_(parent) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setWindowTitle(Utf8(msg::kFolderSearchTitle));
    dialog_.setCancelButtonText(Utf8(msg::kCancelButton));
    ShowCount(0);
    dialog_.setRange(0, 0);
    // Value and maximum are both 0: an automatic reset would stop the
    // dialog's wait before it starts.
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    dialog_.setMinimumDuration(folderSearchDelayMs);
    dialog_.setValue(0);  // starts the wait
    sinceCount_.start();
  }

  // Appends the source files beneath `folder` to `found`, in no particular
  // order; false once the user has cancelled.
  bool Collect(const QString& folder, QStringList* found) {
    std::vector<QString> pending = {folder};
    while (!pending.empty()) {
      const QString dir = std::move(pending.back());
      pending.pop_back();
      // Without QDir::Hidden, as the dialog lists a folder.
      QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
      while (it.hasNext()) {
        it.next();
        const QFileInfo& info = it.fileInfo();
        if (info.isDir()) {
          // A link to a folder is not followed: one that points back up
          // would never end.
          if (!info.isSymLink() && !info.isJunction() && !info.isShortcut()) {
            pending.push_back(info.filePath());
          }
        } else if (IsSource(info.fileName())) {
          found->append(info.filePath());
        }
        if (++entries_ % kEntriesPerLook == 0 && !Look(found->size())) {
          return false;
        }
      }
    }
    return Look(found->size());
  }

 private:
  bool IsSource(const QString& name) const {
    return std::any_of(
        patterns_.begin(), patterns_.end(),
        [&](const QRegularExpression& p) { return p.match(name).hasMatch(); });
  }

  void ShowCount(qsizetype found) {
    dialog_.setLabelText(QString::fromUtf8(
        msg::Fill(msg::kFolderSearchLabel, {std::to_string(found)})));
  }

  // Runs what waits: the dialog's own timer shows it, and once it shows,
  // its cancel button. Until then the window takes no input, as in any
  // other handler.
  bool Look(qsizetype found) {
    const bool shown = dialog_.isVisible();
    if (shown && sinceCount_.elapsed() >= kCountEveryMs) {
      ShowCount(found);
      sinceCount_.restart();
    }
    QCoreApplication::processEvents(shown ? QEventLoop::AllEvents
                                          : QEventLoop::ExcludeUserInputEvents);
    return !dialog_.wasCanceled();
  }

  const std::vector<QRegularExpression> patterns_;
  QProgressDialog dialog_;
  QElapsedTimer sinceCount_;
  qint64 entries_ = 0;
};

// The bytes ComparePaths orders `path` by: its code page 932 form, with "?"
// for a character code page 932 cannot hold ("作成" refuses such a path,
// naming the character; until then it still needs a place).
std::string OrderKey(Cp932Codec* codec, const QString& path) {
  const std::string utf8 = path.toStdString();
  std::string key;
  std::string_view rest = utf8;
  for (;;) {
    std::string part;
    ConversionError error;
    if (codec->FromUtf8(rest, &part, &error)) return key + part;
    codec->FromUtf8(rest.substr(0, error.offset), &part);
    key += part;
    key += '?';
    const std::size_t length = Utf8CharLength(rest.substr(error.offset));
    rest.remove_prefix(error.offset + std::max<std::size_t>(length, 1));
  }
}

// Puts `paths` in path order. Paths that ComparePaths finds the same (on
// Linux two names may differ in case alone) keep a fixed order by their
// bytes, so the same folder always gives the same list.
void SortInPathOrder(QStringList* paths) {
  Cp932Codec codec;
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(paths->size()));
  for (const QString& path : *paths) keys.push_back(OrderKey(&codec, path));
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (const int c = ComparePaths(keys[a], keys[b]); c != 0) return c < 0;
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    return paths->at(static_cast<qsizetype>(a)) <
           paths->at(static_cast<qsizetype>(b));
  });
  QStringList sorted;
  sorted.reserve(paths->size());
  for (const std::size_t i : order) {
    sorted.append(paths->at(static_cast<qsizetype>(i)));
  }
  *paths = std::move(sorted);
}

}  // namespace

QString FirstLocalFolder(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    if (info.isDir()) return QDir::cleanPath(info.absoluteFilePath());
  }
  return {};
}

std::optional<QStringList> DroppedSources(const QList<QUrl>& urls,
                                          QWidget* parent) {
  // One run of paths per dropped item: a file alone, or a folder's sources.
  QStringList found;
  std::vector<std::pair<qsizetype, qsizetype>> folderRuns;
  std::optional<TFolderSearch> search;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (info.isDir()) {
      if (!search) search.emplace(parent);
      const qsizetype start = found.size();
      if (!search->Collect(path, &found)) return std::nullopt;
      folderRuns.emplace_back(start, found.size());
    } else if (info.exists()) {
      found.append(path);
    }
  }
  search.reset();
  std::optional<QStringList> named = DialogPathsOrWarn(found);
  if (!named) return std::nullopt;
  // Ordered as named: "\" and "/" do not sort alike.
  for (const auto& [start, end] : folderRuns) {
    QStringList run = named->mid(start, end - start);
    SortInPathOrder(&run);
    std::move(run.begin(), run.end(), named->begin() + start);
  }
  return named;
}

}  // namespace dovrin
