#include "core/path_helpers.h"

#include <algorithm>
#include <numeric>

namespace dovrin {

bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(std::string_view s, std::size_t pos) {
  std::size_t run = 0;
  while (run < pos && IsLeadByte(static_cast<unsigned char>(s[pos - 1 - run])))
    ++run;
  return run % 2 == 1;
}

bool IsPathDelimiter(std::string_view s, std::size_t pos) {
  return s[pos] == '\\' && !IsTrailByte(s, pos);
}

std::string DirectoryOf(std::string_view path) {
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
  return std::string(path.substr(0, end));
}

namespace {

// The path with single-byte letters folded to lower case; bytes of
// double-byte characters are kept as they are. Comparing these keys byte by
// byte gives a total order that ignores letter case.
std::string FoldKey(std::string_view path) {
  std::string key(path);
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto b = static_cast<unsigned char>(key[i]);
    if (IsLeadByte(b)) {
      ++i;
    } else if (b >= 'A' && b <= 'Z') {
      key[i] = static_cast<char>(b - 'A' + 'a');
    }
  }
  return key;
}

int CompareBytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

int ComparePaths(std::string_view a, std::string_view b) {
  return CompareBytes(FoldKey(a), FoldKey(b));
}

std::vector<std::string> UniqueDirectories(
    const std::vector<std::string>& paths) {
  std::vector<std::string> keys;
  keys.reserve(paths.size());
  for (const std::string& p : paths) keys.push_back(FoldKey(p));

  // Path order, with the first occurrence of each path kept: a stable sort
  // keeps equal paths in input order, so the first of each group is the one
  // that came first.
  std::vector<std::size_t> order(paths.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t x, std::size_t y) {
                     return keys[x] < keys[y];
                   });

  std::vector<std::string> result;
  const std::string* last_key = nullptr;
  for (std::size_t idx : order) {
    if (last_key != nullptr && keys[idx] == *last_key) continue;  // same path
    last_key = &keys[idx];
    std::string dir = DirectoryOf(paths[idx]);
    if (!result.empty() && result.back() == dir) continue;  // same run
    result.push_back(std::move(dir));
  }
  return result;
}

std::string ExaNameOf(std::string_view source) {
  std::string name(source.size() >= 4 ? source.substr(0, source.size() - 4)
                                      : source);
  name.append(".exa");
  return name;
}

}  // namespace dovrin
