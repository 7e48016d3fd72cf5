// The window's file dialogs. Each is made when it is first needed
// (building them all would slow the window's start) and then lives as long
// as the window, offering the file name and file type of its last choice
// again: remembered only while the window lives, never saved.

#ifndef DOVRIN_UI_FILE_DIALOGS_H_
#define DOVRIN_UI_FILE_DIALOGS_H_

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/job.h"

namespace dovrin {

// One file dialog that remembers its last choice.
class TRememberedDialog {
 public:
  // Makes the dialog, a child of `parent`, when it is first needed.
  using Make = QFileDialog* (*)(QWidget* parent);

  TRememberedDialog(QWidget* parent, Make make);
  ~TRememberedDialog();
  TRememberedDialog(const TRememberedDialog&) = delete;
  TRememberedDialog& operator=(const TRememberedDialog&) = delete;

  QFileDialog* Dialog();
  // Runs the dialog modally, offering the file name and file type of the
  // last choice (or of Offer) again: the chosen files, which it then
  // offers next, or none when it was cancelled, which changes neither.
  QStringList Run();
  // The next Run offers `file` in the file type `filter` (one of the
  // dialog's name filters, whole).
  void Offer(const QString& file, const QString& filter);

 private:
  void Restore();
  void Remember();

  QWidget* parent_;
  Make make_;
  QFileDialog* dialog_ = nullptr;
  QString file_;    // the last chosen file name; empty before the first
  QString filter_;  // the last chosen file type; empty: the first one
};

// The window's dialogs: OD and OD97 pick sources on the pages "綾織" and
// "綾織 0.97", each page has a GD of its own to save its batch file in,
// and OBD picks a batch file to open.
class TFileDialogs {
 public:
  explicit TFileDialogs(QWidget* window);

  QFileDialog* OD() { return od_.Dialog(); }
  QFileDialog* OD97() { return od97_.Dialog(); }
  QFileDialog* GD(TJobKind kind);
  QFileDialog* OBD() { return obd_.Dialog(); }

  // Each runs its dialog; nothing on cancel. A pick that cannot be named
  // for the batch file is refused with a warning and gives nothing, too
  // (DialogPathsOrWarn).
  std::optional<QString> RunOpenDialog();  // OD: one path (may not exist)
  QStringList RunOpenDialog97();           // OD97: the chosen paths, or none
  // The GD of the page of `kind`: the path to write, as the system names
  // it. Each page offers only the file its own job came from or was last
  // chosen for it, in the file type chosen then.
  std::optional<QString> RunSaveDialog(TJobKind kind);
  // OBD: the batch file to open, as the system names it.
  std::optional<QString> RunOpenBatchDialog();

  // The next GD of the page of `kind` offers `path`, with the file type of
  // its extension.
  void OfferInSaveDialog(TJobKind kind, const QString& path);

 private:
  TRememberedDialog od_;
  TRememberedDialog od97_;
  // One per page, indexed by kind: a dialog keeps the name it offered
  // last, also the system's, which cannot be told to forget it, so a
  // shared one would offer the other page's file.
  TRememberedDialog gd_[2];
  TRememberedDialog obd_;
};

}  // namespace dovrin

#endif  // DOVRIN_UI_FILE_DIALOGS_H_
