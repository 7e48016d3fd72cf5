#include <QByteArray>
#include <QFile>
#include <QLibraryInfo>
#include <QtGlobal>
#include <vector>

#include "core/wine_paths.h"
#include "ui/platform.h"

namespace dovrin {

std::string FileLayerPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString FromFileLayerPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

QString QtTranslationsFolder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool HasSystemDialogs() { return false; }

QStringList BatchPathsOf(QStringList picked) {
  const std::vector<WineDrive> drives = ReadWineDrives(DefaultWinePrefix());
  for (QString& p : picked) {
    p = QString::fromStdString(WinePathOf(p.toStdString(), drives));
  }
  return picked;
}

bool BatchCanName(const QString& picked) {
  return WineCanName(picked.toStdString());
}

bool NoDisplay() {
#ifdef __APPLE__
  return false;
#else
  return qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#endif
}

}  // namespace dovrin
