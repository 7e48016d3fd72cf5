// The order of paths on Windows: the system's Japanese locale order
// (CompareStringA), which has no byte keys, so the paths themselves are
// sorted.

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/path_fold.h"
#include "core/path_helpers.h"

namespace dovrin {

namespace {

// Japanese Windows' own order: the Japanese locale's, letter case ignored.
// The locale is named rather than the user's default, so the bytes are read
// as code page 932 on a machine with any other ANSI code page too.
int CompareWithJapaneseLocale(std::string_view a, std::string_view b) {
  constexpr int kMax = 0x7FFFFFFF;
  if (a.size() > kMax || b.size() > kMax) return 0;
  const LCID japanese =
      MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT);
  return CompareStringA(japanese, NORM_IGNORECASE, a.empty() ? "" : a.data(),
                        static_cast<int>(a.size()), b.empty() ? "" : b.data(),
                        static_cast<int>(b.size()));
}

}  // namespace

int ComparePaths(std::string_view a, std::string_view b) {
  const int r = CompareWithJapaneseLocale(a, b);
  if (r != 0) return r - CSTR_EQUAL;
  // The call failed (no such locale data): the portable order.
  return CompareFolded(a, b);
}

namespace {

// The paths are strings or views of them: the batch reader has views.
template <class Path>
std::vector<std::string> UniqueDirectoriesOf(const std::vector<Path>& paths) {
  // The locale order has no byte keys to sort by: sort the paths themselves.
  // A stable sort keeps equal paths in input order, so the first of each
  // group is the one kept.
  std::vector<std::size_t> order(paths.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&paths](std::size_t x, std::size_t y) {
                     return ComparePaths(paths[x], paths[y]) < 0;
                   });
  std::vector<std::string> result;
  bool any = false;
  std::string_view last_path, last_dir;
  for (const std::size_t i : order) {
    const std::string_view path = paths[i];
    if (any && ComparePaths(path, last_path) == 0) continue;
    const std::string_view dir(path.data(), DirectoryLength(path));
    if (any && dir == last_dir) {
      last_path = path;
      continue;
    }
    any = true;
    last_path = path;
    last_dir = dir;
    result.emplace_back(dir);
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
