#include <QDir>

#include "ui/platform.h"

namespace dovrin {

std::string FileLayerPath(const QString& path) { return path.toStdString(); }

QString FromFileLayerPath(const std::string& path) {
  return QString::fromStdString(path);
}

QString QtTranslationsFolder() { return QStringLiteral(":/qt-translations"); }

bool HasSystemDialogs() { return true; }

QStringList BatchPathsOf(QStringList picked) {
  for (QString& p : picked) p = QDir::toNativeSeparators(p);
  return picked;
}

bool BatchCanName(const QString&) { return true; }

bool NoDisplay() { return false; }

}  // namespace dovrin
