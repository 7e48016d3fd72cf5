// What the window does differently on each platform, in one place:
// platform_posix.cpp and platform_windows.cpp, which CMake chooses.

#ifndef DOVRIN_UI_PLATFORM_H_
#define DOVRIN_UI_PLATFORM_H_

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace dovrin {

// A file name as the core's file layer takes it, and back: UTF-8 on
// Windows, whose file layer goes through the wide-character API; the
// system's own encoding of file names (QFile) elsewhere.
std::string FileLayerPath(const QString& path);
QString FromFileLayerPath(const std::string& path);

// Where Qt's own Japanese texts are: inside the program on Windows, which
// is handed out alone, with Qt linked in; Qt's folder elsewhere.
QString QtTranslationsFolder();

// Whether the platform has file dialogs of its own that the window uses
// (Windows), rather than Qt's.
bool HasSystemDialogs();

// Paths from a dialog or a drop as the batch file names them: with Windows
// separators on Windows; on Linux as Wine names them, through the drives
// of the Wine prefix, read once for all of them.
QStringList BatchPathsOf(QStringList picked);
// Whether the batch file can name `picked` at all: always on Windows; on
// Linux not when Wine would show the file under a made-up name.
bool BatchCanName(const QString& picked);

// The system's own folder chooser (Windows: the shell's "フォルダーの参照"),
// shown with no owner, so the window stays enabled, and waited for in its
// own loop; `title` is its instruction text. The chosen folder's path, an
// empty text for a choice that is no file-system folder, or nothing when
// it was cancelled. Where HasSystemDialogs() is false, nothing at once.
std::optional<QString> PickSystemFolder(const QString& title);

// Keeps Qt's own file and folder dialogs from keeping anything after the
// program: they save their history and last folder through QSettings
// ("QtProject") when they go. Called once, at start.
void KeepNoSettings();
// `dialog`, one of the window's, is left to the end of the program rather
// than destroyed where settings could not be kept from it (Windows, whose
// QSettings is the registry): a dialog saves them when destroyed, and the
// program's end destroys no widget object.
void LeaveToTheEnd(QObject* dialog);

// Whether there is no display to show the window on, where Qt would abort.
// Windows and macOS always have one; elsewhere it takes an X or Wayland
// display, or a Qt platform named by the user.
bool NoDisplay();

}  // namespace dovrin

#endif  // DOVRIN_UI_PLATFORM_H_
