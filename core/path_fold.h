// The portable order of paths: letter case folded, bytes compared. Both
// path orders use it: the POSIX one throughout, the Windows one where the
// system's comparison fails.

#ifndef DOVRIN_CORE_PATH_FOLD_H_
#define DOVRIN_CORE_PATH_FOLD_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "text/lead_byte.h"

namespace dovrin {

// Appends the path with single-byte letters folded to lower case; bytes of
// double-byte characters are kept as they are. Comparing these keys byte by
// byte gives a total order that ignores letter case.
inline void AppendFoldKey(std::string_view path, std::string* out) {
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

inline std::string FoldKey(std::string_view path) {
  std::string key;
  AppendFoldKey(path, &key);
  return key;
}

// <0, 0 or >0 by the fold keys of `a` and `b`.
inline int CompareFolded(std::string_view a, std::string_view b) {
  const int c = FoldKey(a).compare(FoldKey(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace dovrin

#endif  // DOVRIN_CORE_PATH_FOLD_H_
