// TOutPage: what the page "綾織" holds and does with it. The out-file table
// (one entry per row of OL, each an output name and its source) and the
// name counter that OE offers; every change the user makes to the table
// is one step of its undo stack. The page reads its job from the table and
// its option panel, and puts an opened job back the same way.
//
// The controls are the window's; the page only works on them. The window's
// handlers call the page and keep nothing of their own.

#ifndef DOVRIN_UI_OUT_PAGE_H_
#define DOVRIN_UI_OUT_PAGE_H_

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QUndoStack>
#include <vector>

#include "core/job.h"
#include "core/out_job.h"
#include "ui/list_rows.h"
#include "ui/option_panel.h"
#include "ui/widgets.h"

namespace dovrin {

// The out-file table holds at most this many entries, as a job does.
inline constexpr int kMaxOutEntries = static_cast<int>(kMaxOutJobEntries);

// One entry of the table.
struct TOutRow {
  QString OutputName;
  QString SourcePath;
};

class TOutPage {
 public:
  // The page's controls that the table shows in and is edited with.
  struct Controls {
    TOneLineMemo* OE;     // the next output name
    QListWidget* OL;      // the table, one output name per row
    QPushButton* dell1;   // removes the selected entries
    QPushButton* hiraku;  // gives them a source from OD
    QLineEdit* CL;        // the source of the one selected entry
    TOptionPanel* options;
  };

  explicit TOutPage(const Controls& controls);

  const std::vector<TOutRow>& Table() const { return table_; }
  int NameCounter() const { return nameCounter_; }
  bool HasSelection() const;

  // --- What the page's controls do.
  // Adds OE's first line as an entry, ".out" appended when it holds none,
  // and empties OE. A full table or a name no file can have is refused
  // with a warning; an empty OE adds nothing.
  void Add();
  // OE offers the counter's next (`step` 1) or previous (-1) name, within
  // 0 and INT_MAX.
  void OfferCounterName(int step);
  // The selection shown: the row buttons enabled, CL the one selected
  // entry's source, or empty and disabled while several are selected.
  void ShowSelection();
  // `path` the source of every selected entry, one step, and shown in CL
  // for one; nothing without a selected entry.
  void SetSelectedSource(const QString& path);
  // CL's text the source of the one selected entry, as the user types it:
  // no step of its own.
  void TakeTypedSource();
  // Each selected entry's source cleared, one step.
  void ClearSelectedSources();
  // The selected entries removed, one step; no row is selected afterwards.
  void RemoveSelected();
  // The rows `from` moved to `to` (list_rows.h), one step; they stay
  // selected.
  void Move(const TRows& from, const TRows& to);
  // The last step undone (`redo` false) or the next one redone; the rows
  // it brings are selected.
  void Step(bool redo);
  // The table and its steps gone, as the window closes.
  void Clear();

  // --- The page's job.
  TJob Gather() const;
  // `job`'s table in place of the table, one step, no row selected, CL
  // empty; OE offers the name after the highest counter name; the options
  // as the job sets them.
  void Put(const TJob& job);
  // Whether anything differs from the page at start that Put replaces.
  bool HoldsAnything() const;

 private:
  // The change just made, from `before`, as one step; the rows it touched
  // before and after it, selected when it is undone and redone.
  void PushStep(std::vector<TOutRow> before, TRows touchedBefore,
                TRows touchedAfter);
  // The table as `rows`, with `touched` selected (no row when none).
  void PutRows(const std::vector<TOutRow>& rows, const TRows& touched);
  void ShowRows(const TRows& rows);
  void SetSources(const TRows& rows, const QString& path);
  void DisableRowButtons();

  Controls c_;
  std::vector<TOutRow> table_;
  int nameCounter_ = 0;
  QUndoStack steps_;
};

}  // namespace dovrin

#endif  // DOVRIN_UI_OUT_PAGE_H_
