/*
 * TSourceList keeps its rows as UTF-8 strings in paths_ and shows them as a flat Qt list model.
 * Each edit the page makes goes through a QUndoCommand step pushed on steps_, and each step's Do
 * and Undo call the model's primitives (Append, Take, Put, Move, Swap), which wrap every change in
 * the model's begin and end signals. Take and Put are inverses: Take lifts rows out and returns
 * their paths in row order, and Put sets such paths back at the same rows.
 */
#include "ui/source_list.h"

#include <QUndoCommand>
#include <iterator>
#include <numeric>
#include <utility>

namespace dovrin {

QStringList TSourceList::PathTexts() const {
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(paths_.size()));
  for (const std::string& path : paths_) texts << QString::fromStdString(path);
  return texts;
}

// Rows always go at the end. With 3 rows and a count of 2, rows 3 to 4 are announced before `put`
// runs. A count of 0 returns first, so no empty range is ever announced.
void TSourceList::Insert(std::size_t count, const auto& put) {
  if (count == 0) return;
  const auto first = static_cast<int>(paths_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(count) - 1);
  put();
  endInsertRows();
}

void TSourceList::Append(const QStringList& paths) {
  Insert(static_cast<std::size_t>(paths.size()), [&] {
    paths_.reserve(paths_.size() + static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths) paths_.push_back(path.toStdString());
  });
}

// When the list is empty, the vector is taken whole rather than moving each string across.
void TSourceList::Append(std::vector<std::string>&& paths) {
  Insert(paths.size(), [&] {
    if (paths_.empty()) {
      paths_ = std::move(paths);
    } else {
      paths_.insert(paths_.end(), std::make_move_iterator(paths.begin()),
                    std::make_move_iterator(paths.end()));
    }
  });
}

void TSourceList::RemoveAt(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  paths_.erase(paths_.begin() + row);
  endRemoveRows();
}

void TSourceList::Clear() {
  if (paths_.empty()) return;
  beginResetModel();
  paths_.clear();
  endResetModel();
}

// Runs are lifted from the last up, and `end` fills `taken` from its back. For rows {1,2,5} as
// runs (1,2) and (5,5): end goes from 3 to 2 and path 5 lands in taken[2]. Then end goes from 2 to
// 0 and paths 1 and 2 land in taken[0..1]. The result is in row order.
std::vector<std::string> TSourceList::Take(const TRows& rows) {
  std::vector<std::string> taken(rows.size());
  const auto runs = Runs(rows);
  // From the last run up, so that each run's rows are still where named.
  std::size_t end = rows.size();
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const auto [first, last] = *run;
    const auto from = paths_.begin() + first;
    const auto to = paths_.begin() + last + 1;
    end -= static_cast<std::size_t>(last - first + 1);
    beginRemoveRows(QModelIndex(), first, last);
    std::move(from, to, taken.begin() + static_cast<std::ptrdiff_t>(end));
    paths_.erase(from, to);
    endRemoveRows();
  }
  return taken;
}

// The paths must be in the order Take returned them. Run by run, from the first, each row number
// is its final place. Putting back {1,2,5} into 3 rows gives 5 rows after (1,2), so row 5 then
// goes at the end.
void TSourceList::Put(const TRows& rows, std::vector<std::string>&& paths) {
  // From the first run down: each run goes where its rows are afterwards.
  auto next = paths.begin();
  for (const auto& [first, last] : Runs(rows)) {
    const auto count = static_cast<std::ptrdiff_t>(last - first + 1);
    beginInsertRows(QModelIndex(), first, last);
    paths_.insert(paths_.begin() + first, std::make_move_iterator(next),
                  std::make_move_iterator(next + count));
    endInsertRows();
    next += count;
  }
  paths.clear();
}

// Only the contents of rows change, so dataChanged spans from the smaller front to the larger back
// of the two sets of rows.
void TSourceList::Move(const TRows& from, const TRows& to) {
  if (from.empty()) return;
  MoveRows(paths_, from, to);
  // The same rows with other paths: the views repaint them, keep their
  // layout and leave the selection to the page.
  emit dataChanged(index(std::min(from.front(), to.front())),
                   index(std::max(from.back(), to.back())));
}

// The same swap done twice restores the list, which is why ReplaceRows uses it for both Do and
// Undo.
void TSourceList::Swap(std::vector<std::string>& paths) {
  beginResetModel();
  paths_.swap(paths);
  endResetModel();
}

// A step of the list: done when pushed, and the rows it touched named to
// the page whenever it is undone or redone after that.
class TSourceList::Step : public QUndoCommand {
 public:
  explicit Step(TSourceList* list) : list_(list) {}

  // QUndoStack::push calls redo once. Skipping that first call means a push reports no rows, while
  // later redos do.
  void redo() final {
    Do();
    if (first_) {
      first_ = false;
      return;
    }
    emit list_->rowsShown(Done());
  }
  void undo() final {
    Undo();
    emit list_->rowsShown(Undone());
  }

 protected:
  virtual void Do() = 0;
  virtual void Undo() = 0;
  // The rows to show once done again, and once undone.
  virtual TRows Done() const { return {}; }
  virtual TRows Undone() const { return {}; }

  TSourceList* list_;

 private:
  bool first_ = true;
};

// start_ is read at construction, so the step must be pushed before the list changes. The first Do
// appends pick_ and drops it. Later redos Put held_ back at rows start_ onward, for example {4,5}
// for a start of 4 and a count of 2.
class TSourceList::AppendRows final : public Step {
 public:
  AppendRows(TSourceList* list, const QStringList& paths)
      : Step(list),
        start_(static_cast<int>(list->paths_.size())),
        count_(static_cast<int>(paths.size())),
        pick_(paths) {}

 private:
  void Do() override {
    if (!pick_.isEmpty()) {
      list_->Append(pick_);
      pick_.clear();
    } else {
      list_->Put(Rows(), std::move(held_));
    }
  }
  void Undo() override { held_ = list_->Take(Rows()); }
  TRows Done() const override { return Rows(); }
  TRows Rows() const {
    TRows rows(static_cast<std::size_t>(count_));
    std::iota(rows.begin(), rows.end(), start_);
    return rows;
  }

  int start_;
  int count_;
  QStringList pick_;               // until first done
  std::vector<std::string> held_;  // while undone
};

// Done names no rows, since the removed rows are gone. Undone names them once they are back.
class TSourceList::RemoveRows final : public Step {
 public:
  RemoveRows(TSourceList* list, const TRows& rows) : Step(list), rows_(rows) {}

 private:
  void Do() override { held_ = list_->Take(rows_); }
  void Undo() override { list_->Put(rows_, std::move(held_)); }
  TRows Undone() const override { return rows_; }

  TRows rows_;
  std::vector<std::string> held_;  // while done
};

class TSourceList::MovedRows final : public Step {
 public:
  MovedRows(TSourceList* list, const TRows& from, const TRows& to)
      : Step(list), from_(from), to_(to) {}

 private:
  void Do() override { list_->Move(from_, to_); }
  void Undo() override { list_->Move(to_, from_); }
  TRows Done() const override { return to_; }
  TRows Undone() const override { return from_; }

  TRows from_;
  TRows to_;
};

// other_ first holds the new list and, once done, the list it replaced.
class TSourceList::ReplaceRows final : public Step {
 public:
  ReplaceRows(TSourceList* list, std::vector<std::string>&& paths)
      : Step(list), other_(std::move(paths)) {}

 private:
  // The list and the one it replaced change places.
  void Do() override { list_->Swap(other_); }
  void Undo() override { list_->Swap(other_); }

  std::vector<std::string> other_;
};

// Empty input pushes nothing, so it leaves no undo entry.
void TSourceList::AppendStep(const QStringList& paths) {
  if (paths.isEmpty()) return;
  steps_.push(new AppendRows(this, paths));
}

void TSourceList::RemoveStep(const TRows& rows) {
  if (rows.empty()) return;
  steps_.push(new RemoveRows(this, rows));
}

// Equal rows would move nothing, so no step is pushed.
void TSourceList::MoveStep(const TRows& from, const TRows& to) {
  if (from == to) return;
  steps_.push(new MovedRows(this, from, to));
}

// The step is pushed even when the paths equal the current list.
void TSourceList::ReplaceStep(std::vector<std::string>&& paths) {
  steps_.push(new ReplaceRows(this, std::move(paths)));
}

// Only the root has rows; the list has no children.
int TSourceList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

// A row beyond the paths gives an empty QVariant. Both the display role and the edit role give the
// path text.
QVariant TSourceList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() ||
      static_cast<std::size_t>(index.row()) >= paths_.size())
    return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return QString::fromStdString(
        paths_[static_cast<std::size_t>(index.row())]);
  }
  return {};
}

}  // namespace dovrin
