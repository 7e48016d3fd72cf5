// The source list of the page "綾織 0.97" as the model its list box CL97
// shows: row i is path i, so the list and the box can never disagree, and
// a pick, a dropped folder or an opened batch file of many thousand paths
// goes in as one insertion, with no item made per row.
//
// The paths are held in UTF-8, as a job holds them: an opened batch file's
// sources move in whole, making a batch copies them out, and only the rows
// a view asks for are turned into QStrings.
//
// Every change the user makes is a step of the list's undo stack. A step
// keeps only what it changed, moved out of the list and back, never a copy
// of the list: a removal the removed paths, an opened batch file the list
// it replaced, an addition and a move nothing but their rows.

#ifndef DOVRIN_UI_SOURCE_LIST_H_
#define DOVRIN_UI_SOURCE_LIST_H_

#include <QAbstractListModel>
#include <QModelIndex>
#include <QObject>
#include <QStringList>
#include <QUndoStack>
#include <QVariant>
#include <string>
#include <vector>

#include "ui/list_rows.h"

namespace dovrin {

class TSourceList : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // The paths in UTF-8, in their order.
  const std::vector<std::string>& Paths() const { return paths_; }
  // The same as QStrings, made anew on each call.
  QStringList PathTexts() const;
  bool IsEmpty() const { return paths_.empty(); }

  // --- Changes that are no step: the list as the steps below leave it.
  // `paths` after the last row, in their order; repeats stay repeats.
  void Append(const QStringList& paths);
  void Append(std::vector<std::string>&& paths);
  // Row `row`, 0 <= row < the number of paths; the later ones move up.
  void RemoveAt(int row);
  void Clear();

  // --- The user's changes, each one step of Steps(), done at once. When a
  // step is undone or redone later, rowsShown names the rows it touched.
  // Appends `paths`; none: no step.
  void AppendStep(const QStringList& paths);
  // Removes `rows` (a set of rows of the list); none: no step.
  void RemoveStep(const TRows& rows);
  // Moves the rows `from` to the rows `to` (list_rows.h); the same rows:
  // no step.
  void MoveStep(const TRows& from, const TRows& to);
  // Puts `paths` in place of the whole list, as an opened batch file does.
  void ReplaceStep(std::vector<std::string>&& paths);
  QUndoStack* Steps() { return &steps_; }

  // Each row shows its path, as plain text.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 signals:
  // After a step was undone or redone: the rows it added, brought back or
  // moved, to be selected; none when it took rows away or replaced the
  // list.
  void rowsShown(const dovrin::TRows& rows);

 private:
  class Step;
  class AppendRows;
  class RemoveRows;
  class MovedRows;
  class ReplaceRows;

  void Insert(std::size_t count, const auto& put);
  // `rows` out of the list, their paths in order; and back in.
  std::vector<std::string> Take(const TRows& rows);
  void Put(const TRows& rows, std::vector<std::string>&& paths);
  void Move(const TRows& from, const TRows& to);
  void Swap(std::vector<std::string>& paths);

  std::vector<std::string> paths_;
  QUndoStack steps_;
};

}  // namespace dovrin

#endif  // DOVRIN_UI_SOURCE_LIST_H_
