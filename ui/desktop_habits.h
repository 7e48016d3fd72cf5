// The habits of a Windows desktop that Qt does not have by itself: Enter
// presses the focused button, files dropped from a file manager go where a
// pick in the open dialog would put them, the lists take the keys of a
// list (Delete, Alt+Up and Alt+Down) and rows dragged within them, Ctrl+Z
// and Ctrl+Y undo and redo a change to a list, and every field has a name
// for screen readers. Each is set up on the window's controls once they
// are made; what the habit changes is the window's to do.

#ifndef DOVRIN_UI_DESKTOP_HABITS_H_
#define DOVRIN_UI_DESKTOP_HABITS_H_

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ui/list_rows.h"

namespace dovrin {

// Enter presses the focused button of `window`, which is drawn as the
// default one meanwhile; the window itself has no default button.
void PressFocusedButtonOnEnter(QWidget* window);

// Where files dropped from a file manager go, a drop only reading their
// names (a copy or a link, never a move).
struct TFileDropTargets {
  // The exa source list: files as a pick in OD97 gives them, a folder as
  // the source files beneath it, all to `addToList`.
  QAbstractItemView* list;
  std::function<void(const QStringList& paths)> addToList;
  // The source field: one file, as a pick in OD gives it, to `setField`,
  // while a row of `fieldRows` is selected; a folder cannot be one.
  QLineEdit* field;
  QAbstractItemView* fieldRows;
  std::function<void(const QString& path)> setField;
};
// A drag with no local file in it, plain text for one, is left to the
// control. The folder search's progress dialog is modal over `window`.
void TakeFileDrops(QWidget* window, const TFileDropTargets& targets);

// Moves the rows `from` of `list` to `to` (list_rows.h), one step.
using TMoveRows = std::function<void(QAbstractItemView* list, const TRows& from,
                                     const TRows& to)>;

// The keys of each of `lists` while it has the focus, with the button that
// removes its selected rows beside it: Delete presses that button, Alt+Up
// and Alt+Down move the selected rows.
void TakeListKeys(const QList<std::pair<QAbstractItemView*, QPushButton*>>&
                      listsAndRemoveButtons,
                  const TMoveRows& move);

// Rows dragged within one of `lists` move to where they are dropped. Files
// dragged over `filesGoOn` are left to TakeFileDrops; any other drag on
// the lists is refused.
void DragRowsWithin(QWidget* window, const QList<QAbstractItemView*>& lists,
                    const QAbstractItemView* filesGoOn, TMoveRows move);

// Ctrl+Z (`redo` false), Ctrl+Y and Ctrl+Shift+Z anywhere on `window` but
// in a text field, which keeps them for its own text.
void TakeUndoKeys(QWidget* window, std::function<void(bool redo)> step);

// The name a screen reader gives `field`, from the label or caption that
// explains it; a label that explains one field is its buddy.
void NameField(QWidget* field, const QString& name, QLabel* label = nullptr);

}  // namespace dovrin

#endif  // DOVRIN_UI_DESKTOP_HABITS_H_
