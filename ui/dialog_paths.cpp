/*
 * Turns paths picked in file dialogs or dropped from a file manager into the names the batch file
 * uses, through BatchPathsOf. A drop goes through LocalFiles, then DialogPathsOrWarn, then
 * DialogPaths. Any path that BatchCanName refuses stops the whole pick with a single warning.
 * Dialog options add DontUseNativeDialog unless system dialogs are in use.
 */
#include "ui/dialog_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/wine_paths.h"
#include "ui/message_boxes.h"
#include "ui/platform.h"

namespace dovrin {

QStringList DialogPaths(QStringList picked) {
  return BatchPathsOf(std::move(picked));
}

QString DialogPath(const QString& picked) {
  return DialogPaths({picked}).front();
}

bool UsesSystemDialogs() {
  return HasSystemDialogs() &&
         !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
}

QFileDialog::Options DialogOptions(QFileDialog::Options options) {
  if (!UsesSystemDialogs()) options |= QFileDialog::DontUseNativeDialog;
  return options;
}

std::optional<QStringList> DialogPathsOrWarn(const QStringList& picked) {
  // Every path is checked before any is mapped, so one bad path voids the whole pick, and only the
  // first gets a warning.
  for (const QString& p : picked) {
    if (!BatchCanName(p)) {
      ShowWarning(UnnamablePathMessage(p));
      return std::nullopt;
    }
  }
  return DialogPaths(picked);
}

std::optional<QString> DialogPathOrWarn(const QString& picked) {
  const std::optional<QStringList> paths = DialogPathsOrWarn({picked});
  if (!paths) return std::nullopt;
  return paths->front();
}

QString UnnamablePathMessage(const QString& path) {
  const std::string utf8 = path.toStdString();
  // If no byte is reported, at is 0. If at lies past the end, c falls back to '\\' and the
  // character form of the message is used.
  const std::size_t at = FirstUnnamableByte(utf8).value_or(0);
  const char c = at < utf8.size() ? utf8[at] : '\\';
  if (c != ' ' && c != '.') {
    return QStringLiteral(
               u"「%1」に Windows のパスに書けない"
               u"文字「%2」があります。")
        .arg(path, QChar(c));
  }
  // The name that ends there, so that its blank or dot shows in the quotes.
  const std::size_t start = utf8.rfind('/', at) + 1;
  const QString name =
      QString::fromStdString(utf8.substr(start, at + 1 - start));
  const QString text = c == ' ' ? QStringLiteral(
                                      u"「%1」に Windows のパスに"
                                      u"書けない、空白で終わる"
                                      u"名前「%2」があります。")
                                : QStringLiteral(
                                      u"「%1」に Windows のパスに"
                                      u"書けない、ピリオドで終わる"
                                      u"名前「%2」があります。");
  return text.arg(path, name);
}

QStringList LocalFiles(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    // Folders and missing files are skipped.
    if (!info.exists() || info.isDir()) continue;
    files << QDir::cleanPath(info.absoluteFilePath());
  }
  return files;
}

std::optional<QStringList> DroppedFiles(const QList<QUrl>& urls) {
  return DialogPathsOrWarn(LocalFiles(urls));
}

}  // namespace dovrin
