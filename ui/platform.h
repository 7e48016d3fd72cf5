// What the window does differently on each platform, in one place:
// platform_posix.cpp and platform_windows.cpp, which CMake chooses.

#ifndef DOVRIN_UI_PLATFORM_H_
#define DOVRIN_UI_PLATFORM_H_

#include <QString>
#include <QStringList>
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

// Whether there is no display to show the window on, where Qt would abort.
// Windows and macOS always have one; elsewhere it takes an X or Wayland
// display, or a Qt platform named by the user.
bool NoDisplay();

}  // namespace dovrin

#endif  // DOVRIN_UI_PLATFORM_H_
