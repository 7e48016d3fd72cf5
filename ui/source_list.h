// The source list of the page "綾織 0.97" as the model its list box CL97
// shows: row i is path i, so the list and the box can never disagree, and
// a pick, a dropped folder or an opened batch file of many thousand paths
// goes in as one insertion, with no item made per row.
//
// The paths are held in UTF-8, as a job holds them: an opened batch file's
// sources move in whole, making a batch copies them out, and only the rows
// a view asks for are turned into QStrings.

#ifndef DOVRIN_UI_SOURCE_LIST_H_
#define DOVRIN_UI_SOURCE_LIST_H_

#include <QAbstractListModel>
#include <QModelIndex>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <string>
#include <vector>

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

  // `paths` after the last row, in their order; repeats stay repeats.
  void Append(const QStringList& paths);
  void Append(std::vector<std::string>&& paths);
  // Row `row`, 0 <= row < the number of paths; the later ones move up.
  void RemoveAt(int row);
  void Clear();

  // Each row shows its path, as plain text.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  void Insert(std::size_t count, const auto& put);

  std::vector<std::string> paths_;
};

}  // namespace dovrin

#endif  // DOVRIN_UI_SOURCE_LIST_H_
