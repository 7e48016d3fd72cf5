// The code page 932 lead- and trail-byte rules, which every reader of CP932
// bytes needs: the converter, the path helpers, the batch text rules and the
// window's text fields. Header only, so core/ takes it without linking the
// converter.

#ifndef DOVRIN_TEXT_LEAD_BYTE_H_
#define DOVRIN_TEXT_LEAD_BYTE_H_

#include <cstddef>
#include <string_view>

namespace dovrin {

// Whether `b` can open a double-byte character: 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Whether `b` can end a double-byte character: 0x40-0x7E or 0x80-0xFC.
constexpr bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The bytes of the character at the start of `s`: 2 for a lead byte and a
// byte that can end a double-byte character, else 1 (a broken pair counts
// its lead byte alone).
constexpr std::size_t CharacterBytes(std::string_view s) {
  if (s.size() < 2 || !IsLeadByte(static_cast<unsigned char>(s[0]))) return 1;
  return IsTrailByte(static_cast<unsigned char>(s[1])) ? 2 : 1;
}

}  // namespace dovrin

#endif  // DOVRIN_TEXT_LEAD_BYTE_H_
