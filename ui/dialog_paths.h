// The paths the window takes from its file and folder dialogs, as the batch
// file must name them: with Windows separators on Windows; elsewhere as
// Wine names them, since a batch file for cmd.exe runs there only under
// Wine (the drives of $WINEPREFIX, else ~/.wine; "/" is Z:\). Typed texts
// never pass through here.

#ifndef DOVRIN_UI_DIALOG_PATHS_H_
#define DOVRIN_UI_DIALOG_PATHS_H_

#include <QFileDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace dovrin {

// The mapping alone, for paths that Wine can name (WineCanName).
QString DialogPath(const QString& picked);
// The same for many; the prefix's drives are read once.
QStringList DialogPaths(QStringList picked);

// Which file dialogs the window shows: on Windows the system's own, as
// every program there does (unless the application asks for Qt's, as the
// tests do, with Qt::AA_DontUseNativeDialogs); elsewhere Qt's own, which
// the window translates and fits to the desktop's habits.
bool UsesSystemDialogs();
// `options` for one of the window's file dialogs, with that choice.
QFileDialog::Options DialogOptions(QFileDialog::Options options = {});

// DialogPaths(picked), or nothing when a Linux path among them has a name
// that no Windows name can be (WineCanName: one holding \ : * ? " < > |, or
// ending in a blank or a dot): then a warning box names the first such
// path and its fault, and the pick counts for nothing.
std::optional<QStringList> DialogPathsOrWarn(const QStringList& picked);
std::optional<QString> DialogPathOrWarn(const QString& picked);

// The text of that warning for `path`, which WineCanName refuses: the
// character, or the name that ends in a blank or a dot.
QString UnnamablePathMessage(const QString& path);

// The local files among `urls` (a drop from a file manager), in their
// order, named as a pick of them in an open dialog would be. Folders,
// missing files and items that are not local files are left out. Nothing,
// after the warning, when one of them cannot be named (DialogPathsOrWarn).
std::optional<QStringList> DroppedFiles(const QList<QUrl>& urls);
// The local files among `urls` as DroppedFiles finds them: absolute and
// clean, before they are named for the batch file.
QStringList LocalFiles(const QList<QUrl>& urls);

}  // namespace dovrin

#endif  // DOVRIN_UI_DIALOG_PATHS_H_
