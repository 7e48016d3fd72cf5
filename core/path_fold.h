// The portable order of paths: letter case folded, bytes compared. Both
// path orders use it: the POSIX one throughout, the Windows one where the
// system's comparison fails.

#ifndef DOVRIN_CORE_PATH_FOLD_H_
#define DOVRIN_CORE_PATH_FOLD_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/lead_byte.h"

namespace dovrin {

// <0, 0 or >0 as `a` and `b` compare byte by byte with single-byte letters
// folded to lower case; the bytes of a double-byte character are kept as
// they are. A total order that ignores letter case.
inline int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (;;) {
    // Equal bytes are equal folded: skip them eight at a time.
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
      std::memcpy(&x, a.data() + i, 8);
      std::memcpy(&y, b.data() + i, 8);
      if (x != y) {
        if constexpr (std::endian::native == std::endian::little)
          i += static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
        break;
      }
    }
    while (i < n && a[i] == b[i]) ++i;
    if (i == n) break;
    // The texts agree up to here, folded, so they are both at a second
    // byte or neither: a letter is no lead byte. At a second byte the run
    // of lead-range bytes before it is odd.
    std::size_t run = 0;
    while (run < i && IsLeadByte(static_cast<unsigned char>(a[i - run - 1])))
      ++run;
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (run % 2 == 0) {
      if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    }
    if (x != y) return x < y ? -1 : 1;
    ++i;  // one letter in two cases
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace dovrin

#endif  // DOVRIN_CORE_PATH_FOLD_H_
