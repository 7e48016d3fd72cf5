// UTF-8 and UTF-16, for the Windows wide-character API and the command line
// it hands out. Templates over the 16-bit code unit, so that Windows code
// uses wchar_t and tests on any platform char16_t. Header only: the file
// layer of core/ uses it without linking the converter.

#ifndef DOVRIN_TEXT_UTF16_H_
#define DOVRIN_TEXT_UTF16_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace dovrin {

// Appends the UTF-16 form of the code point `c` (at most U+10FFFF): one
// unit, or a surrogate pair above U+FFFF.
template <class Unit>
void AppendUtf16(char32_t c, std::basic_string<Unit>* out) {
  static_assert(sizeof(Unit) == 2, "UTF-16 code units");
  if (c < 0x10000) {
    out->push_back(static_cast<Unit>(c));
  } else {
    out->push_back(static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10)));
    out->push_back(static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
}

// Reads the code point at the start of the `size` units at `p`: its length
// in units (1 or 2), with the code point in `*c`. A surrogate that is not
// part of a pair is read alone, as its own value, so nothing is lost; 0
// only when `size` is 0.
template <class Unit>
std::size_t Utf16Decode(const Unit* p, std::size_t size, char32_t* c) {
  static_assert(sizeof(Unit) == 2, "UTF-16 code units");
  if (size == 0) return 0;
  const char32_t first = static_cast<char16_t>(p[0]);
  if (first >= 0xD800 && first <= 0xDBFF && size > 1) {
    const char32_t second = static_cast<char16_t>(p[1]);
    if (second >= 0xDC00 && second <= 0xDFFF) {
      *c = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
      return 2;
    }
  }
  *c = first;
  return 1;
}

// Whether `c`, as Utf16Decode gives it, is a surrogate that had no partner.
constexpr bool IsLoneSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// What Utf16FromUtf8 does with a byte that is not part of a well-formed
// UTF-8 character.
enum class IllFormedUtf8 {
  kFail,       // the conversion fails
  kReplace,    // each such byte becomes U+FFFD, as a display would show it
  kSurrogate,  // each such byte b becomes the lone surrogate U+DC00 + b
};

// The UTF-16 form of `utf8`. False only with IllFormedUtf8::kFail, at the
// first byte that does not read; `out` is then unspecified.
template <class Unit>
bool Utf16FromUtf8(std::string_view utf8, std::basic_string<Unit>* out,
                   IllFormedUtf8 ill = IllFormedUtf8::kFail) {
  out->clear();
  out->reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c;
    const std::size_t n = Utf8Decode(utf8.data() + i, utf8.size() - i, &c);
    if (n == 0) {
      if (ill == IllFormedUtf8::kFail) return false;
      const auto b = static_cast<unsigned char>(utf8[i]);
      out->push_back(static_cast<Unit>(
          ill == IllFormedUtf8::kReplace ? char32_t{0xFFFD} : 0xDC00 + b));
      ++i;
      continue;
    }
    AppendUtf16(c, out);
    i += n;
  }
  return true;
}

// The UTF-8 form of `utf16`. A lone surrogate, which UTF-8 cannot hold, is
// written in the three-byte pattern of any other unit: that is ill-formed
// UTF-8, so a later check refuses the text instead of seeing a replacement
// character.
template <class Unit>
std::string Utf8FromUtf16(std::basic_string_view<Unit> utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size();) {
    char32_t c;
    i += Utf16Decode(utf16.data() + i, utf16.size() - i, &c);
    AppendUtf8(c, &out);
  }
  return out;
}

}  // namespace dovrin

#endif  // DOVRIN_TEXT_UTF16_H_
