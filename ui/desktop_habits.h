// The habits of a Windows desktop that Qt does not have by itself: Enter
// presses the focused button, files dropped from a file manager go where a
// pick in the open dialog would put them, and every field has a name for
// screen readers.

#ifndef DOVRIN_UI_DESKTOP_HABITS_H_
#define DOVRIN_UI_DESKTOP_HABITS_H_

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace dovrin {

class TForm1;

// Sets the habits up on the window's controls, once, after they are made.
void FollowDesktopHabits(TForm1* form);

// The local files among `urls`, in their order, as the open dialogs name a
// picked file: absolute, with the platform's separators. Folders, missing
// files and items that are not local files are left out. Nothing, after a
// warning, when one of them cannot be named so (DialogPathsOrWarn).
std::optional<QStringList> DroppedFiles(const QList<QUrl>& urls);

}  // namespace dovrin

#endif  // DOVRIN_UI_DESKTOP_HABITS_H_
