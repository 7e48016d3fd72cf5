// Code page 932 conversion with glibc's iconv ("CP932"), strictly: no
// transliteration and no skipping, so every failure reaches the caller.

#include <errno.h>
#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/cp932.h"

namespace dovrin {
namespace {

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));

// Length of the well-formed UTF-8 character at the start of `s` (1 to 4),
// or 0 when it is not one: overlong forms, surrogates, code points above
// U+10FFFF and cut-off sequences are all ill-formed.
std::size_t Utf8CharLength(std::string_view s) {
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

// glibc's CP932 table also maps these characters one way only, to codes
// that read back as other characters (U+00A5 YEN SIGN would even become the
// path delimiter 0x5C, U+301C WAVE DASH becomes the fullwidth tilde). Code
// page 932 does not hold them, so they are refused like any other:
//   C2 A2 U+00A2 CENT SIGN          E2 80 94 U+2014 EM DASH
//   C2 A3 U+00A3 POUND SIGN         E2 80 96 U+2016 DOUBLE VERTICAL LINE
//   C2 A5 U+00A5 YEN SIGN           E2 80 BE U+203E OVERLINE
//   C2 AC U+00AC NOT SIGN           E2 88 92 U+2212 MINUS SIGN
//                                   E3 80 9C U+301C WAVE DASH
bool IsOneWayAt(const unsigned char* p, const unsigned char* end) {
  const std::ptrdiff_t left = end - p;
  switch (p[0]) {
    case 0xC2:
      return left >= 2 &&
             (p[1] == 0xA2 || p[1] == 0xA3 || p[1] == 0xA5 || p[1] == 0xAC);
    case 0xE2:
      if (left < 3) return false;
      if (p[1] == 0x80) return p[2] == 0x94 || p[2] == 0x96 || p[2] == 0xBE;
      return p[1] == 0x88 && p[2] == 0x92;
    case 0xE3:
      return left >= 3 && p[1] == 0x80 && p[2] == 0x9C;
    default:
      return false;
  }
}

// Offset of the first one-way character in `utf8`, or npos. Blocks without
// a possible start (C2, E2, or E3 80) are passed over by a branch-free loop
// the compiler can vectorise; kana (E3 81 to E3 83) and kanji pass too.
std::size_t FindOneWay(std::string_view utf8) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  const unsigned char* const end = begin + n;
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  // Each block also peeks at the byte after it, which must exist.
  for (; i + kBlock < n; i += kBlock) {
    const unsigned char* const b = begin + i;
    unsigned any = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
      any |= static_cast<unsigned>(b[k] == 0xC2) | (b[k] == 0xE2) |
             ((b[k] == 0xE3) & (b[k + 1] == 0x80));
    }
    if (any == 0) continue;
    for (std::size_t k = 0; k < kBlock; ++k) {
      if (IsOneWayAt(b + k, end)) return i + k;
    }
  }
  for (; i < n; ++i) {
    if (IsOneWayAt(begin + i, end)) return i;
  }
  return std::string_view::npos;
}

enum class Outcome { kOk, kInvalid, kIncomplete };

// Converts all of `in` with `cd` into `out`, growing it as needed. On
// failure `*stop` is the offset of the first byte not converted.
Outcome Convert(iconv_t cd, std::string_view in, std::size_t initial_out,
                std::string* out, std::size_t* stop) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
  out->resize(initial_out < 16 ? 16 : initial_out);
  char* in_ptr = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  std::size_t done = 0;
  for (;;) {
    char* out_ptr = out->data() + done;
    std::size_t out_left = out->size() - done;
    const std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    const int err = errno;
    done = out->size() - out_left;
    if (r != static_cast<std::size_t>(-1)) {
      // Flush any pending shift sequence (none for these encodings).
      if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) ==
          static_cast<std::size_t>(-1)) {
        out->resize(out->size() + 16);
        continue;
      }
      out->resize(out->size() - out_left);
      return Outcome::kOk;
    }
    if (err == E2BIG) {
      out->resize(out->size() * 2);
      continue;
    }
    *stop = static_cast<std::size_t>(in_ptr - in.data());
    out->resize(done);
    return err == EINVAL ? Outcome::kIncomplete : Outcome::kInvalid;
  }
}

iconv_t OpenOrThrow(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == kNoHandle) {
    throw std::runtime_error(std::string("iconv_open failed: ") + from +
                             " -> " + to);
  }
  return cd;
}

}  // namespace

struct Cp932Codec::Rep {
  iconv_t to_cp932 = kNoHandle;
  iconv_t to_utf8 = kNoHandle;
  ~Rep() {
    if (to_cp932 != kNoHandle) iconv_close(to_cp932);
    if (to_utf8 != kNoHandle) iconv_close(to_utf8);
  }
};

Cp932Codec::Cp932Codec() : rep_(std::make_unique<Rep>()) {}
Cp932Codec::~Cp932Codec() = default;

bool Cp932Codec::FromUtf8(std::string_view utf8, std::string* out,
                          ConversionError* error) {
  if (rep_->to_cp932 == kNoHandle) {
    rep_->to_cp932 = OpenOrThrow("CP932", "UTF-8");
  }
  // Convert only up to the first one-way character, so a failure earlier
  // in the text is still the one reported.
  const std::size_t one_way = FindOneWay(utf8);
  const std::string_view head = utf8.substr(0, one_way);
  // CP932 never needs more bytes than UTF-8 for the same text.
  std::size_t stop = 0;
  const Outcome outcome =
      Convert(rep_->to_cp932, head, head.size(), out, &stop);
  if (outcome == Outcome::kOk && one_way == std::string_view::npos) {
    return true;
  }
  if (outcome == Outcome::kOk) stop = one_way;
  if (error != nullptr) {
    const std::size_t len = Utf8CharLength(utf8.substr(stop));
    error->offset = stop;
    error->invalid_input = len == 0;
    error->character = std::string(utf8.substr(stop, len));
  }
  return false;
}

bool Cp932Codec::ToUtf8(std::string_view cp932, std::string* out,
                        ConversionError* error) {
  if (rep_->to_utf8 == kNoHandle) {
    rep_->to_utf8 = OpenOrThrow("UTF-8", "CP932");
  }
  // A single CP932 byte becomes at most three UTF-8 bytes, a pair as many.
  std::size_t stop = 0;
  if (Convert(rep_->to_utf8, cp932, cp932.size() * 3, out, &stop) ==
      Outcome::kOk) {
    return true;
  }
  // UTF-8 holds every character, so any failure is a byte sequence that is
  // not code page 932.
  if (error != nullptr) {
    error->offset = stop;
    error->invalid_input = true;
    error->character.clear();
  }
  return false;
}

// The one-shot forms share one codec per thread: front ends convert many
// short texts one at a time, and opening iconv for each would cost more than
// converting it.
namespace {
Cp932Codec& ThreadCodec() {
  thread_local Cp932Codec codec;
  return codec;
}
}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string* out,
                 ConversionError* error) {
  return ThreadCodec().FromUtf8(utf8, out, error);
}

bool Cp932ToUtf8(std::string_view cp932, std::string* out,
                 ConversionError* error) {
  return ThreadCodec().ToUtf8(cp932, out, error);
}

std::string Cp932FromUtf8OrThrow(std::string_view utf8) {
  std::string out;
  ConversionError error;
  if (!Utf8ToCp932(utf8, &out, &error)) {
    throw std::invalid_argument("text does not convert to CP932 at byte " +
                                std::to_string(error.offset));
  }
  return out;
}

std::string Utf8FromCp932OrThrow(std::string_view cp932) {
  std::string out;
  ConversionError error;
  if (!Cp932ToUtf8(cp932, &out, &error)) {
    throw std::invalid_argument("text is not valid CP932 at byte " +
                                std::to_string(error.offset));
  }
  return out;
}

}  // namespace dovrin
