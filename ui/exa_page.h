// TExaPage: what the page "綾織 0.97" holds and does with it. The source
// list that CL97 shows (TSourceList, whose changes are steps of its own
// undo stack) and the encryption controls with their byte counter. The
// page reads its job from them and its option panel, and puts an opened
// job back the same way.
//
// The controls are the window's; the page only works on them. The window's
// handlers call the page and keep nothing of their own.

#ifndef DOVRIN_UI_EXA_PAGE_H_
#define DOVRIN_UI_EXA_PAGE_H_

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringList>

#include "core/job.h"
#include "ui/list_rows.h"
#include "ui/option_panel.h"
#include "ui/source_list.h"

namespace dovrin {

class TExaPage {
 public:
  // The page's controls that the list shows in and is edited with.
  struct Controls {
    QListView* CL97;      // the source list, one path per row
    QPushButton* dell97;  // removes the selected sources
    QCheckBox* keychk;    // encryption on
    QLabel* path16label;  // the passphrase's caption
    QLineEdit* keyedit;   // the passphrase
    QLineEdit* keylen;    // its length in code page 932 bytes
    QLabel* blabel;       // "バイト"
    TOptionPanel* options;
  };

  // Makes the source list, a child of `owner`, and shows it in CL97.
  TExaPage(QObject* owner, const Controls& controls);

  QStringList Sources() const { return sources_->PathTexts(); }
  bool HasSelection() const;

  // --- What the page's controls do.
  // `paths` after the last source, one step; one insertion for the whole
  // pick keeps a large pick linear.
  void Append(const QStringList& paths);
  // The selection shown: dell97 enabled while any row is selected.
  void ShowSelection();
  // The selected sources removed, one step; no row is selected afterwards.
  void RemoveSelected();
  // The rows `from` moved to `to` (list_rows.h), one step; they stay
  // selected.
  void Move(const TRows& from, const TRows& to);
  // The last step undone (`redo` false) or the next one redone; the rows
  // it brings are selected.
  void Step(bool redo);
  // The passphrase controls switched with keychk.
  void ShowEncryption();
  // keylen shows keyedit's length in code page 932 bytes.
  void CountPassphrase();

  // --- The page's job.
  TJob Gather() const;
  // `job`'s sources in place of the list, one step, no row selected; the
  // encryption and the options as the job sets them. The sources are
  // moved out of `job`.
  void Put(TJob&& job);
  // Whether anything differs from the page at start that Put replaces.
  bool HoldsAnything() const;

 private:
  Controls c_;
  TSourceList* sources_;  // the owner's child
};

}  // namespace dovrin

#endif  // DOVRIN_UI_EXA_PAGE_H_
