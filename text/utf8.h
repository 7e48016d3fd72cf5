// UTF-8 pieces both code page 932 converters share.

#ifndef DOVRIN_TEXT_UTF8_H_
#define DOVRIN_TEXT_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace dovrin {

// Reads the UTF-8 character at the start of the `size` bytes at `p`: its
// length (1 to 4), with its code point in `*c`, or 0 when it is not a
// well-formed character: overlong forms, surrogates, code points above
// U+10FFFF and cut-off sequences are all ill-formed.
inline std::size_t Utf8Decode(const char* p, std::size_t size, char32_t* c) {
  const auto b = [p](std::size_t i) {
    return char32_t{static_cast<unsigned char>(p[i])};
  };
  const auto cont = [&b](std::size_t i) { return (b(i) & 0xC0) == 0x80; };
  if (size == 0) return 0;
  const char32_t lead = b(0);
  if (lead < 0x80) {
    *c = lead;
    return 1;
  }
  if ((lead & 0xF0) == 0xE0) {  // three bytes, first: kana and kanji
    if (size < 3 || !cont(1) || !cont(2)) return 0;
    *c = (lead & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    const bool surrogate = *c >= 0xD800 && *c <= 0xDFFF;
    return *c >= 0x800 && !surrogate ? 3 : 0;
  }
  if (lead < 0xC2) return 0;  // a continuation byte, or overlong
  if (lead < 0xE0) {
    if (size < 2 || !cont(1)) return 0;
    *c = (lead & 0x1F) << 6 | (b(1) & 0x3F);
    return 2;
  }
  if (lead < 0xF5) {
    if (size < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    *c = (lead & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 |
         (b(3) & 0x3F);
    return *c >= 0x10000 && *c <= 0x10FFFF ? 4 : 0;
  }
  return 0;
}

// The length of the well-formed UTF-8 character at the start of `s`, or 0
// (as Utf8Decode).
inline std::size_t Utf8CharLength(std::string_view s) {
  char32_t unused;
  return Utf8Decode(s.data(), s.size(), &unused);
}

// Writes the UTF-8 form of `c` (at most U+10FFFF) at `w`, which has room
// for four bytes; returns the end of what it wrote.
inline char* PutUtf8(char32_t c, char* w) {
  const auto put = [&w](char32_t b) { *w++ = static_cast<char>(b); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | c >> 6);
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | c >> 12);
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | c >> 18);
    put(0x80 | (c >> 12 & 0x3F));
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return w;
}

// Appends the UTF-8 form of the code point `c` (at most U+10FFFF).
inline void AppendUtf8(char32_t c, std::string* out) {
  char bytes[4];
  out->append(bytes, static_cast<std::size_t>(PutUtf8(c, bytes) - bytes));
}

inline std::string Utf8Of(char32_t c) {
  std::string s;
  AppendUtf8(c, &s);
  return s;
}

}  // namespace dovrin

#endif  // DOVRIN_TEXT_UTF8_H_
