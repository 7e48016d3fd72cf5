#include "ui/source_list.h"

namespace dovrin {

void TSourceList::Append(const QStringList& paths) {
  if (paths.isEmpty()) return;
  const auto first = static_cast<int>(paths_.size());
  beginInsertRows(QModelIndex(), first,
                  first + static_cast<int>(paths.size()) - 1);
  paths_.append(paths);
  endInsertRows();
}

void TSourceList::RemoveAt(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  paths_.removeAt(row);
  endRemoveRows();
}

void TSourceList::Clear() {
  if (paths_.isEmpty()) return;
  beginResetModel();
  paths_.clear();
  endResetModel();
}

int TSourceList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

QVariant TSourceList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= paths_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return paths_.at(index.row());
  }
  return {};
}

}  // namespace dovrin
