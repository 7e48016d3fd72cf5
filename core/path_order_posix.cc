// The order of paths where the system has no locale order to ask: letter
// case folded, bytes compared (path_fold.h). The byte keys let
// UniqueDirectories sort large lists fast.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/path_fold.h"
#include "core/path_helpers.h"

namespace dovrin {

int ComparePaths(std::string_view a, std::string_view b) {
  return CompareFolded(a, b);
}

namespace {

// UniqueDirectories over the paths `subset` (indices into `paths`, in input
// order), appended to `result`; each path is looked at in full.
template <class Path>
void AppendFolderRuns(const std::vector<Path>& paths,
                      const std::vector<std::size_t>& subset,
                      std::vector<std::string>* result) {
  const std::size_t n = subset.size();
  const auto path = [&](std::size_t i) -> std::string_view {
    return paths[subset[i]];
  };
  // Every fold key in one buffer: one allocation, not one per path.
  std::size_t total = 0;
  for (std::size_t i = 0; i < n; ++i) total += path(i).size();
  std::string keys;
  keys.reserve(total);
  std::vector<std::size_t> offsets;
  offsets.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    offsets.push_back(keys.size());
    AppendFoldKey(path(i), &keys);
  }
  const auto key = [&](std::size_t i) {
    return std::string_view(keys.data() + offsets[i], path(i).size());
  };

  // Sorting compares mostly the bytes just past the prefix that all paths
  // share; caching those in the items keeps the sort out of the key buffer
  // for most comparisons.
  std::size_t common = n == 0 ? 0 : path(0).size();
  for (std::size_t i = 1; i < n && common > 0; ++i) {
    const std::string_view a = key(0), b = key(i);
    std::size_t m = 0;
    const std::size_t limit = std::min({common, a.size(), b.size()});
    while (m < limit && a[m] == b[m]) ++m;
    common = m;
  }
  // 24 key bytes after the common prefix, big-endian: usually the folder
  // and the file name that follow it.
  // Each folder also gets a number, found in input order, so that the walk
  // in path order below compares numbers instead of reaching back into the
  // paths at random.
  struct Item {
    std::uint64_t head[3];
    std::size_t index;
    std::size_t folder;
  };
  std::vector<Item> items;
  items.reserve(n);
  std::unordered_map<std::string_view, std::size_t> folder_ids;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view k = key(i);
    const std::string_view dir(path(i).data(), DirectoryLength(path(i)));
    const std::size_t folder =
        folder_ids.try_emplace(dir, folder_ids.size()).first->second;
    Item item{{0, 0, 0}, i, folder};
    for (std::size_t j = 0; j < 24; ++j) {
      const std::size_t at = common + j;
      item.head[j / 8] =
          (item.head[j / 8] << 8) |
          (at < k.size() ? static_cast<unsigned char>(k[at]) : 0u);
    }
    items.push_back(item);
  }

  // Path order, with the first occurrence of each path kept: a stable sort
  // keeps equal paths in input order, so the first of each group is the one
  // that came first. Different heads decide the order (a key that ends is
  // padded with zeros, which sorts it first); equal heads fall back to the
  // keys.
  std::stable_sort(items.begin(), items.end(),
                   [&key](const Item& x, const Item& y) {
                     for (int w = 0; w < 3; ++w)
                       if (x.head[w] != y.head[w]) return x.head[w] < y.head[w];
                     return key(x.index) < key(y.index);
                   });

  const Item* last_path = nullptr;  // the last path examined
  const Item* last_kept = nullptr;  // the last path whose folder was kept
  for (const Item& it : items) {
    const bool same_path = last_path != nullptr &&
                           std::equal(std::begin(it.head), std::end(it.head),
                                      std::begin(last_path->head)) &&
                           key(it.index) == key(last_path->index);
    if (same_path) continue;
    last_path = &it;
    if (last_kept != nullptr && it.folder == last_kept->folder) continue;
    last_kept = &it;
    result->emplace_back(path(it.index).data(),
                         DirectoryLength(path(it.index)));
  }
}

// The paths are strings or views of them: the batch reader has views.
template <class Path>
std::vector<std::string> UniqueDirectoriesOf(const std::vector<Path>& paths) {
  // A path that sorts between two paths of one folder has a fold key that
  // begins with the folder's: it lies inside the folder, or in the same
  // folder written in other letter cases. So the folders are put in the
  // order of their keys, where each folder comes right before those whose
  // keys begin with its own; such a group of folders holds its paths
  // together in path order. A group of one folder gives that folder once,
  // and only the paths of larger groups are sorted.

  // The folders, each once, numbered in input order.
  std::unordered_map<std::string_view, std::size_t> ids;
  std::vector<std::string_view> folders;
  std::vector<std::size_t> folder_of(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string_view path = paths[i];
    const std::string_view dir(path.data(), DirectoryLength(path));
    const auto [at, added] = ids.try_emplace(dir, folders.size());
    if (added) folders.push_back(dir);
    folder_of[i] = at->second;
  }
  std::vector<std::string> keys;
  keys.reserve(folders.size());
  for (const std::string_view dir : folders) keys.push_back(FoldKey(dir));
  std::vector<std::size_t> order(folders.size());
  for (std::size_t f = 0; f < order.size(); ++f) order[f] = f;
  std::sort(order.begin(), order.end(), [&keys](std::size_t x, std::size_t y) {
    return keys[x] < keys[y];
  });

  // The groups in order, each given by its first folder.
  std::vector<std::size_t> group_of(folders.size());
  std::vector<std::size_t> firsts;
  std::vector<std::size_t> sizes;
  for (const std::size_t f : order) {
    if (firsts.empty() || !keys[f].starts_with(keys[firsts.back()])) {
      firsts.push_back(f);
      sizes.push_back(0);
    }
    group_of[f] = firsts.size() - 1;
    ++sizes.back();
  }
  // The paths of each group of more than one folder, in input order.
  using Indices = std::vector<std::size_t>;
  std::vector<Indices> members(firsts.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::size_t g = group_of[folder_of[i]];
    if (sizes[g] > 1) members[g].push_back(i);
  }

  std::vector<std::string> result;
  for (std::size_t g = 0; g < firsts.size(); ++g) {
    if (sizes[g] == 1) {
      result.emplace_back(folders[firsts[g]]);
    } else {
      AppendFolderRuns(paths, members[g], &result);
    }
  }
  return result;
}

}  // namespace

std::vector<std::string> UniqueDirectories(
    const std::vector<std::string>& paths) {
  return UniqueDirectoriesOf(paths);
}

std::vector<std::string> UniqueDirectories(
    const std::vector<std::string_view>& paths) {
  return UniqueDirectoriesOf(paths);
}

}  // namespace dovrin
