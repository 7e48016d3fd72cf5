// UTF-8 pieces both code page 932 converters share.

#ifndef DOVRIN_TEXT_UTF8_H_
#define DOVRIN_TEXT_UTF8_H_

#include <cstddef>
#include <string_view>

namespace dovrin {

// Length of the well-formed UTF-8 character at the start of `s` (1 to 4),
// or 0 when it is not one: overlong forms, surrogates, code points above
// U+10FFFF and cut-off sequences are all ill-formed.
inline std::size_t Utf8CharLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) {
    return static_cast<unsigned char>(s[i]);
  };
  const auto cont = [&](std::size_t i) {
    return i < s.size() && (b(i) & 0xC0) == 0x80;
  };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace dovrin

#endif  // DOVRIN_TEXT_UTF8_H_
