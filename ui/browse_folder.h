// TBrowseFolder: the folder chooser behind the six "参照" buttons. It shows
// only folders and offers no way to make one; the main window stays enabled
// while it is open, so several choosers can be open at once. On Windows it
// is the shell's own chooser, waited for in its own loop (so a second one
// opened meanwhile answers first); elsewhere, and where the application
// asks for Qt's dialogs, Qt's own, which answers when it closes.

#ifndef DOVRIN_UI_BROWSE_FOLDER_H_
#define DOVRIN_UI_BROWSE_FOLDER_H_

#include <QFileDialog>
#include <QObject>
#include <QString>
#include <functional>

namespace dovrin {

class TBrowseFolder : public QObject {
  Q_OBJECT
 public:
  explicit TBrowseFolder(QObject* owner = nullptr);
  ~TBrowseFolder() override;

  // Instruction text shown in the dialog; empty unless set.
  QString Title;
  // The folder chosen the last time the dialog was confirmed; empty at first.
  QString FolderPath;

  // Shows the dialog and waits for it in a nested loop; sets FolderPath when
  // a folder is confirmed that can be named for the batch file (refused
  // with a warning otherwise: DialogPathOrWarn). Returns whether a folder
  // was chosen; on false FolderPath keeps what it held.
  bool Execute();

  // Shows the dialog without waiting; `done` runs when this dialog closes
  // (FolderPath set if a folder was confirmed and named, `chosen` tells
  // whether).
  void ExecuteAsync(std::function<void(bool chosen)> done);

 private:
  QFileDialog* Open();

  QFileDialog* dialog_ = nullptr;  // while shown; owned here, no parent
};

}  // namespace dovrin

#endif  // DOVRIN_UI_BROWSE_FOLDER_H_
