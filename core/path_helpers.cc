#include "core/path_helpers.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#ifdef _WIN32
#include <windows.h>
#endif

namespace dovrin {

bool IsTrailByte(std::string_view s, std::size_t pos) {
  std::size_t run = 0;
  while (run < pos && IsLeadByte(static_cast<unsigned char>(s[pos - 1 - run])))
    ++run;
  return run % 2 == 1;
}

bool IsPathDelimiter(std::string_view s, std::size_t pos) {
  return s[pos] == '\\' && !IsTrailByte(s, pos);
}

std::size_t DirectoryLength(std::string_view path) {
  // Scanning forwards tracks the lead/trail state in one pass; scanning
  // backwards with IsTrailByte would be quadratic on long double-byte runs.
  std::size_t end = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto b = static_cast<unsigned char>(path[i]);
    if (IsLeadByte(b) && i + 1 < path.size()) {
      ++i;  // the next byte is a trail byte, never a delimiter
    } else if (b == '\\') {
      end = i + 1;
    }
  }
  return end;
}

std::string DirectoryOf(std::string_view path) {
  return std::string(path.substr(0, DirectoryLength(path)));
}

namespace {

// The path with single-byte letters folded to lower case; bytes of
// double-byte characters are kept as they are. Comparing these keys byte by
// byte gives a total order that ignores letter case.
void AppendFoldKey(std::string_view path, std::string* out) {
  const std::size_t at = out->size();
  out->append(path);
  char* key = out->data() + at;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto b = static_cast<unsigned char>(key[i]);
    if (IsLeadByte(b)) {
      ++i;
    } else if (b >= 'A' && b <= 'Z') {
      key[i] = static_cast<char>(b - 'A' + 'a');
    }
  }
}

std::string FoldKey(std::string_view path) {
  std::string key;
  AppendFoldKey(path, &key);
  return key;
}

int CompareBytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

#ifdef _WIN32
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
#endif

int ComparePaths(std::string_view a, std::string_view b) {
#ifdef _WIN32
  const int r = CompareWithJapaneseLocale(a, b);
  if (r != 0) return r - CSTR_EQUAL;
    // The call failed (no such locale data): fall back to the portable order.
#endif
  return CompareBytes(FoldKey(a), FoldKey(b));
}

std::vector<std::string> UniqueDirectories(
    const std::vector<std::string>& paths) {
#ifdef _WIN32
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
  const std::string* last_path = nullptr;
  std::string_view last_dir;
  for (const std::size_t i : order) {
    const std::string& path = paths[i];
    if (last_path != nullptr && ComparePaths(path, *last_path) == 0) continue;
    const std::string_view dir(path.data(), DirectoryLength(path));
    if (last_path != nullptr && dir == last_dir) {
      last_path = &path;
      continue;
    }
    last_path = &path;
    last_dir = dir;
    result.emplace_back(dir);
  }
  return result;
#else
  // Every fold key in one buffer: one allocation, not one per path.
  std::size_t total = 0;
  for (const std::string& p : paths) total += p.size();
  std::string keys;
  keys.reserve(total);
  std::vector<std::size_t> offsets;
  offsets.reserve(paths.size());
  for (const std::string& p : paths) {
    offsets.push_back(keys.size());
    AppendFoldKey(p, &keys);
  }
  const auto key = [&](std::size_t i) {
    return std::string_view(keys.data() + offsets[i], paths[i].size());
  };

  // Sorting compares mostly the bytes just past the prefix that all paths
  // share; caching those in the items keeps the sort out of the key buffer
  // for most comparisons.
  std::size_t common = paths.empty() ? 0 : paths[0].size();
  for (std::size_t i = 1; i < paths.size() && common > 0; ++i) {
    const std::string_view a = key(0), b = key(i);
    std::size_t n = 0;
    const std::size_t limit = std::min({common, a.size(), b.size()});
    while (n < limit && a[n] == b[n]) ++n;
    common = n;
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
  items.reserve(paths.size());
  std::unordered_map<std::string_view, std::size_t> folder_ids;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string_view k = key(i);
    const std::string_view dir(paths[i].data(), DirectoryLength(paths[i]));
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

  std::vector<std::string> result;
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
    const std::string& path = paths[it.index];
    result.emplace_back(path.data(), DirectoryLength(path));
  }
  return result;
#endif
}

std::string ExaNameOf(std::string_view source) {
  std::string name(source.size() >= 4 ? source.substr(0, source.size() - 4)
                                      : source);
  name.append(".exa");
  return name;
}

}  // namespace dovrin
