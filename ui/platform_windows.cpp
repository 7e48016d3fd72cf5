#include "ui/platform.h"

namespace dovrin {

std::string FileLayerPath(const QString& path) { return path.toStdString(); }

QString FromFileLayerPath(const std::string& path) {
  return QString::fromStdString(path);
}

QString QtTranslationsFolder() { return QStringLiteral(":/qt-translations"); }

bool HasSystemDialogs() { return true; }

bool NoDisplay() { return false; }

}  // namespace dovrin
