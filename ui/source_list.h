// The source list of the page "綾織 0.97" as the model its list box CL97
// shows: row i is path i, so the list and the box can never disagree, and
// a pick, a dropped folder or an opened batch file of many thousand paths
// goes in as one insertion, with no item made per row.

#ifndef DOVRIN_UI_SOURCE_LIST_H_
#define DOVRIN_UI_SOURCE_LIST_H_

#include <QAbstractListModel>
#include <QModelIndex>
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace dovrin {

class TSourceList : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  const QStringList& Paths() const { return paths_; }
  bool IsEmpty() const { return paths_.isEmpty(); }

  // `paths` after the last row, in their order; repeats stay repeats.
  void Append(const QStringList& paths);
  // Row `row`, 0 <= row < the number of paths; the later ones move up.
  void RemoveAt(int row);
  void Clear();

  // Each row shows its path, as plain text.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QStringList paths_;
};

}  // namespace dovrin

#endif  // DOVRIN_UI_SOURCE_LIST_H_
