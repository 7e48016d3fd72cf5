// The code page 932 lead- and trail-byte rules, which every reader of CP932
// bytes needs: the converter, the path helpers, the batch text rules and the
// window's text fields. Header only, so core/ takes it without linking the
// converter.

#ifndef DOVRIN_TEXT_LEAD_BYTE_H_
#define DOVRIN_TEXT_LEAD_BYTE_H_

namespace dovrin {

// Whether `b` can open a double-byte character: 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Whether `b` can end a double-byte character: 0x40-0x7E or 0x80-0xFC.
constexpr bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

}  // namespace dovrin

#endif  // DOVRIN_TEXT_LEAD_BYTE_H_
