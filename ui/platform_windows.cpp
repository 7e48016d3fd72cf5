#include <QDir>
#include <QWidget>
#include <string>

// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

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

std::optional<QString> PickSystemFolder(const QString& title) {
  // The classic dialog of folders only: no edit box, no button for a new
  // folder. Qt's thread has COM set up already.
  wchar_t name[MAX_PATH] = {};
  const std::wstring instruction = title.toStdWString();
  BROWSEINFOW info = {};
  info.hwndOwner = nullptr;
  info.pszDisplayName = name;
  info.lpszTitle = instruction.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  if (item == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool named = SHGetPathFromIDListW(item, path) != FALSE;
  CoTaskMemFree(item);
  return named ? QString::fromWCharArray(path) : QString();
}

// QSettings' native format is the registry here, which no path changes:
// the dialogs are kept from saving instead (LeaveToTheEnd), and the folder
// chooser is the shell's, which is no QFileDialog.
void KeepNoSettings() {}

void LeaveToTheEnd(QObject* dialog) {
  if (dialog == nullptr) return;
  // Hidden and without a parent, it is no part of any window; the program's
  // end frees its memory without running its destructor.
  if (auto* widget = qobject_cast<QWidget*>(dialog)) {
    widget->hide();
    widget->setParent(nullptr);
  } else {
    dialog->setParent(nullptr);
  }
}

bool NoDisplay() { return false; }

}  // namespace dovrin
