// Code page 932 conversion with the Win32 code page API, as strict as the
// iconv build: no best-fit mapping, no default character, and a character
// that does not come back unchanged from code page 932 is refused (so the
// yen sign U+00A5 never becomes the path delimiter 0x5C).

#include <windows.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/cp932.h"
#include "text/utf8.h"

namespace dovrin {
namespace {

constexpr UINT kCp932 = 932;

// Offset of the first ill-formed UTF-8 sequence, or the size.
std::size_t ValidUtf8Prefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = Utf8CharLength(s.substr(i));
    if (n == 0) return i;
    i += n;
  }
  return i;
}

int CheckedSize(std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX) / 4) {
    throw std::length_error("text too long to convert");
  }
  return static_cast<int>(n);
}

// `in` in code page `cp` to UTF-16; false when it holds a byte sequence
// that the code page does not define.
bool ToWide(UINT cp, std::string_view in, std::wstring* out) {
  out->clear();
  if (in.empty()) return true;
  const int n = CheckedSize(in.size());
  out->resize(in.size());  // never more UTF-16 units than bytes
  const int made = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, in.data(), n,
                                       out->data(), n);
  if (made <= 0) return false;
  out->resize(static_cast<std::size_t>(made));
  return true;
}

// UTF-16 to code page `cp`. For code page 932 no best fit is allowed and
// a character without a code of its own fails.
bool FromWide(UINT cp, std::wstring_view in, std::string* out) {
  out->clear();
  if (in.empty()) return true;
  const int n = CheckedSize(in.size());
  const int room = n * 3;  // UTF-8 needs at most 3 bytes a UTF-16 unit
  out->resize(static_cast<std::size_t>(room));
  BOOL used_default = FALSE;
  const bool strict = cp == kCp932;
  const int made = WideCharToMultiByte(cp, strict ? WC_NO_BEST_FIT_CHARS : 0,
                                       in.data(), n, out->data(), room, nullptr,
                                       strict ? &used_default : nullptr);
  if (made <= 0 || used_default) return false;
  out->resize(static_cast<std::size_t>(made));
  return true;
}

bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Codes the Windows table holds and glibc's does not: the byte 0x80 as
// U+0080 and, on Windows itself (not Wine), 0xA0 and 0xFD to 0xFF as
// U+F8F0 to U+F8F3. They are refused, so both builds take and give the same
// texts.
bool IsWindowsOnlyAt(std::string_view utf8, std::size_t i) {
  const auto b = [&](std::size_t k) {
    return i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0u;
  };
  if (b(0) == 0xC2 && b(1) == 0x80) return true;
  return b(0) == 0xEF && b(1) == 0xA3 && b(2) >= 0xB0 && b(2) <= 0xB3;
}
bool IsWindowsOnlyByte(unsigned char c) {
  return c == 0x80 || c == 0xA0 || c >= 0xFD;
}

// Valid UTF-8 to code page 932; false when some character has no code of
// its own or its code reads back as another character.
bool Utf8SpanToCp932(std::string_view utf8, std::string* out) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (IsWindowsOnlyAt(utf8, i)) return false;
  }
  std::wstring wide;
  if (!ToWide(CP_UTF8, utf8, &wide) || !FromWide(kCp932, wide, out)) {
    return false;
  }
  std::wstring back;
  return ToWide(kCp932, *out, &back) && back == wide;
}

// Code page 932 to UTF-8; false on a sequence code page 932 does not hold.
bool Cp932SpanToUtf8(std::string_view cp932, std::string* out) {
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp932[i]);
    if (IsCp932LeadByte(c)) {
      ++i;  // its trail byte may be 0x80 or 0xFD
    } else if (IsWindowsOnlyByte(c)) {
      return false;
    }
  }
  std::wstring wide;
  return ToWide(kCp932, cp932, &wide) && FromWide(CP_UTF8, wide, out);
}

// Character boundaries: `Back(s, from, i)` is the last boundary at or
// before `i`, counted from the known boundary `from`; `Next(s, i)` the
// boundary after the character at `i`.
struct Utf8Steps {
  static std::size_t Back(std::string_view s, std::size_t, std::size_t i) {
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
  }
  static std::size_t Next(std::string_view s, std::size_t i) {
    const std::size_t n = Utf8CharLength(s.substr(i));
    return i + (n == 0 ? 1 : n);
  }
};
struct Cp932Steps {
  static std::size_t Back(std::string_view s, std::size_t from, std::size_t i) {
    std::size_t at = from;
    for (std::size_t next = Next(s, at); next <= i; next = Next(s, at)) {
      at = next;
    }
    return at;
  }
  static std::size_t Next(std::string_view s, std::size_t i) {
    return i + (IsCp932LeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1);
  }
};

// The start of the first character of `s` for which `converts` fails, given
// that it fails on all of `s`. Conversion goes character by character, so
// halving the failing span finds it in O(n) work; only failures pay this.
template <class Steps, class Converts>
std::size_t FirstFailure(std::string_view s, Converts converts) {
  std::size_t lo = 0, hi = s.size();  // [lo, hi) holds the failure
  std::string scratch;
  for (;;) {
    const std::size_t first_end = Steps::Next(s, lo);
    if (first_end >= hi) return lo;  // one character left
    std::size_t mid = Steps::Back(s, lo, lo + (hi - lo) / 2);
    if (mid <= lo) mid = first_end;
    if (!converts(s.substr(lo, mid - lo), &scratch)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
}

}  // namespace

struct Cp932Codec::Rep {};

Cp932Codec::Cp932Codec() : rep_(std::make_unique<Rep>()) {}
Cp932Codec::~Cp932Codec() = default;

bool Cp932Codec::FromUtf8(std::string_view utf8, std::string* out,
                          ConversionError* error) {
  const std::size_t valid = ValidUtf8Prefix(utf8);
  const std::string_view head = utf8.substr(0, valid);
  if (Utf8SpanToCp932(head, out)) {
    if (valid == utf8.size()) return true;
    if (error != nullptr) {
      error->offset = valid;
      error->invalid_input = true;
      error->character.clear();
    }
    return false;
  }
  if (error != nullptr) {
    const std::size_t at = FirstFailure<Utf8Steps>(head, Utf8SpanToCp932);
    error->offset = at;
    error->invalid_input = false;
    error->character =
        std::string(head.substr(at, Utf8CharLength(head.substr(at))));
  }
  return false;
}

bool Cp932Codec::ToUtf8(std::string_view cp932, std::string* out,
                        ConversionError* error) {
  if (Cp932SpanToUtf8(cp932, out)) return true;
  if (error != nullptr) {
    error->offset = FirstFailure<Cp932Steps>(cp932, Cp932SpanToUtf8);
    error->invalid_input = true;
    error->character.clear();
  }
  return false;
}

}  // namespace dovrin
