#include "ui/source_list.h"

#include <iterator>
#include <utility>

namespace dovrin {

QStringList TSourceList::PathTexts() const {
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(paths_.size()));
  for (const std::string& path : paths_) texts << QString::fromStdString(path);
  return texts;
}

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

int TSourceList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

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
