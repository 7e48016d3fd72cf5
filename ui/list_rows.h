// Rows of the window's two lists as sets: which rows are selected, where
// Alt+Up, Alt+Down and a drop within the list move them, a move applied to
// the list's own data, and a set of rows selected again.
//
// A set of rows is a sorted vector of distinct row numbers. A move of the
// rows `from` to the rows `to` (as many, both sorted) keeps the order of
// the moved rows among themselves and of the other rows among themselves:
// the moved rows fill `to`, the others the rows left over. Moving `to`
// back to `from` undoes it.

#ifndef DOVRIN_UI_LIST_ROWS_H_
#define DOVRIN_UI_LIST_ROWS_H_

#include <QAbstractItemView>
#include <QItemSelection>
#include <QMimeData>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace dovrin {

using TRows = std::vector<int>;

// The selected rows of `list`, read from the selection's ranges (a
// selection of every row of a long list is one range).
TRows SelectedRows(const QAbstractItemView* list);

// `rows` of `list` selected, nothing else, the first of them (or
// `current`, when it is one of them) the current row and scrolled to; with
// no rows, nothing selected and the current row left where it is.
void SelectRows(QAbstractItemView* list, const TRows& rows, int current = -1);

// Where `rows` of a list of `count` rows go when moved one row up (`up`)
// or down: each run of rows passes the row beside it, a run at the end it
// moves towards stays.
TRows StepRows(const TRows& rows, int count, bool up);

// Where `rows` go when dropped before row `before` (0 to the row count):
// together, in their order, where that row was.
TRows GatherRows(const TRows& rows, int before);

// Where row `row` is after the move of `from` to `to`.
int MovedRow(const TRows& from, const TRows& to, int row);

// The move of `from` to `to` applied to `items`, one per row; only the
// rows between the first and the last row the move touches are rewritten.
template <typename T>
void MoveRows(std::vector<T>& items, const TRows& from, const TRows& to) {
  if (from.empty()) return;
  const int first = std::min(from.front(), to.front());
  const int last = std::max(from.back(), to.back());
  std::vector<T> moved;
  std::vector<T> others;
  moved.reserve(from.size());
  others.reserve(static_cast<std::size_t>(last - first + 1) - from.size());
  auto next = from.begin();
  for (int row = first; row <= last; ++row) {
    auto& item = items[static_cast<std::size_t>(row)];
    if (next != from.end() && *next == row) {
      moved.push_back(std::move(item));
      ++next;
    } else {
      others.push_back(std::move(item));
    }
  }
  auto movedNext = moved.begin();
  auto othersNext = others.begin();
  auto target = to.begin();
  for (int row = first; row <= last; ++row) {
    auto& item = items[static_cast<std::size_t>(row)];
    if (target != to.end() && *target == row) {
      item = std::move(*movedNext++);
      ++target;
    } else {
      item = std::move(*othersNext++);
    }
  }
}

// The runs of consecutive rows in `rows`, each as its first and last row.
std::vector<std::pair<int, int>> Runs(const TRows& rows);

// What a drag of the selected rows within `list` carries: a mark of that
// list alone, and no rows (they are the list's selected ones).
QMimeData* RowsDragData(const QAbstractItemView* list);
// Whether `data` is what RowsDragData(list) made.
bool IsRowsDragOf(const QMimeData* data, const QAbstractItemView* list);

}  // namespace dovrin

#endif  // DOVRIN_UI_LIST_ROWS_H_
