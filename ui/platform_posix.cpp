#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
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

std::optional<QString> PickSystemFolder(const QString&) { return std::nullopt; }

void KeepNoSettings() {
  // QSettings' files go to a folder that cannot exist, beneath a device:
  // nothing is read there, and a write fails before it makes a file or a
  // folder (QSettings makes the folder first).
  const QString nowhere = QStringLiteral("/dev/null/dovrin-keeps-nothing");
  for (QSettings::Format format :
       {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (QSettings::Scope scope :
         {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, nowhere);
    }
  }
}

void LeaveToTheEnd(QObject* dialog) { delete dialog; }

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
