#include "ui/dialog_paths.h"

#include <QCoreApplication>
#include <QDir>

#include "core/wine_paths.h"

namespace dovrin {

QStringList DialogPaths(QStringList picked) {
#ifdef _WIN32
  for (QString& p : picked) p = QDir::toNativeSeparators(p);
#else
  const std::vector<WineDrive> drives = ReadWineDrives(DefaultWinePrefix());
  for (QString& p : picked) {
    p = QString::fromStdString(WinePathOf(p.toStdString(), drives));
  }
#endif
  return picked;
}

QString DialogPath(const QString& picked) {
  return DialogPaths({picked}).front();
}

bool UsesSystemDialogs() {
#ifdef _WIN32
  return !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
#else
  return false;
#endif
}

QFileDialog::Options DialogOptions(QFileDialog::Options options) {
  if (!UsesSystemDialogs()) options |= QFileDialog::DontUseNativeDialog;
  return options;
}

}  // namespace dovrin
