// The source files of folders dropped on the window: a folder dropped on
// the exa source list stands for every source file beneath it, found as
// the open dialogs find source files, in path order.

#ifndef DOVRIN_UI_SOURCE_FOLDERS_H_
#define DOVRIN_UI_SOURCE_FOLDERS_H_

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace dovrin {

// The masks of a source file's name, as OD and OD97 filter their file
// lists: without regard to letter case.
QStringList SourceMasks();

// How long, in milliseconds, a search of dropped folders runs before its
// progress dialog shows (QProgressDialog's minimumDuration): a small folder
// is added without a flash of the dialog. The tests set 0.
inline int folderSearchDelayMs = 500;

// The first local folder among `urls`, absolute and clean; empty when there
// is none.
QString FirstLocalFolder(const QList<QUrl>& urls);

// The source paths a drop of `urls` on the exa source list adds, in drop
// order, named as a pick in OD97 names them: a file as itself, whatever its
// name; a folder as every source file beneath it (SourceMasks), in path
// order (ComparePaths of the paths as named). As in the dialog, hidden
// files and folders are left out, and a link to a folder is not followed,
// so a link back up the tree ends nothing. Missing files and items that are
// not local are left out.
//
// Nothing, and no change anywhere, when the user cancels the search in its
// progress dialog (modal over `parent`), or after the warning when a path
// cannot be named (DialogPathsOrWarn).
std::optional<QStringList> DroppedSources(const QList<QUrl>& urls,
                                          QWidget* parent);

}  // namespace dovrin

#endif  // DOVRIN_UI_SOURCE_FOLDERS_H_
