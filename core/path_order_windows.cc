// The order of paths on Windows: the system's Japanese locale order
// (CompareStringA).

#include <windows.h>

#include <string_view>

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

}  // namespace dovrin
