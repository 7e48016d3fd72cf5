#include "ui/list_rows.h"

#include <QItemSelectionModel>
#include <QString>

namespace dovrin {

namespace {

const QString kRowsFormat = QStringLiteral("application/x-dovrin-rows");

// The list's mark: its address, which no other list of this program has
// while it lives.
QByteArray Mark(const QAbstractItemView* list) {
  return QByteArray::number(reinterpret_cast<quintptr>(list), 16);
}

}  // namespace

QMimeData* RowsDragData(const QAbstractItemView* list) {
  auto* data = new QMimeData;
  data->setData(kRowsFormat, Mark(list));
  return data;
}

bool IsRowsDragOf(const QMimeData* data, const QAbstractItemView* list) {
  return data != nullptr && data->hasFormat(kRowsFormat) &&
         data->data(kRowsFormat) == Mark(list);
}

TRows SelectedRows(const QAbstractItemView* list) {
  TRows rows;
  const QItemSelectionModel* selection = list->selectionModel();
  if (selection == nullptr || !selection->hasSelection()) return rows;
  for (const QItemSelectionRange& range : selection->selection()) {
    if (range.parent().isValid()) continue;
    for (int row = range.top(); row <= range.bottom(); ++row) {
      rows.push_back(row);
    }
  }
  // Ranges may overlap and come in the order they were selected.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void SelectRows(QAbstractItemView* list, const TRows& rows, int current) {
  QItemSelectionModel* selection = list->selectionModel();
  const QAbstractItemModel* model = list->model();
  if (rows.empty()) {
    selection->clearSelection();
    return;
  }
  if (!std::binary_search(rows.begin(), rows.end(), current)) {
    current = rows.front();
  }
  QItemSelection wanted;
  for (const auto& [first, last] : Runs(rows)) {
    wanted.select(model->index(first, 0), model->index(last, 0));
  }
  // Through the view, which makes the current row the anchor of the next
  // Shift+click or Shift+arrow, as a click on it would.
  const QModelIndex at = model->index(current, 0);
  list->setCurrentIndex(at);
  selection->select(wanted, QItemSelectionModel::ClearAndSelect);
  list->scrollTo(at);
}

TRows StepRows(const TRows& rows, int count, bool up) {
  TRows to(rows.size());
  if (up) {
    int free = 0;  // the first row not taken by a run stuck at the top
    for (std::size_t i = 0; i < rows.size(); ++i) {
      to[i] = std::max(rows[i] - 1, free);
      free = to[i] + 1;
    }
  } else {
    int free = count - 1;
    for (std::size_t i = rows.size(); i-- > 0;) {
      to[i] = std::min(rows[i] + 1, free);
      free = to[i] - 1;
    }
  }
  return to;
}

TRows GatherRows(const TRows& rows, int before) {
  const auto above = std::lower_bound(rows.begin(), rows.end(), before);
  const int start = before - static_cast<int>(above - rows.begin());
  TRows to(rows.size());
  for (std::size_t i = 0; i < to.size(); ++i) {
    to[i] = start + static_cast<int>(i);
  }
  return to;
}

int MovedRow(const TRows& from, const TRows& to, int row) {
  const auto at = std::lower_bound(from.begin(), from.end(), row);
  if (at != from.end() && *at == row) return to[at - from.begin()];
  // One of the others: it keeps its place among them. Of the rows before
  // it, `others` are not moved; it takes the first free row after as many
  // rows not in `to`.
  const int others = row - static_cast<int>(at - from.begin());
  int free = 0;
  int target = 0;
  for (auto t = to.begin();; ++target) {
    while (t != to.end() && *t == target) {
      ++t;
      ++target;
    }
    if (free == others) return target;
    ++free;
  }
}

std::vector<std::pair<int, int>> Runs(const TRows& rows) {
  std::vector<std::pair<int, int>> runs;
  for (const int row : rows) {
    if (!runs.empty() && runs.back().second + 1 == row) {
      runs.back().second = row;
    } else {
      runs.emplace_back(row, row);
    }
  }
  return runs;
}

}  // namespace dovrin
