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

// Whether `cp932` converts back with `cd` to exactly `utf8`. Compares in
// pieces as they come, so that no second copy of a large text is made.
bool ReadsBackAs(iconv_t cd, std::string_view cp932, std::string_view utf8) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buf[16384];
  char* in_ptr = const_cast<char*>(cp932.data());
  std::size_t in_left = cp932.size();
  std::size_t done = 0;
  bool last = false;
  while (!last) {
    char* out_ptr = buf;
    std::size_t out_left = sizeof buf;
    std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    const int err = errno;
    if (r != static_cast<std::size_t>(-1)) {
      r = iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
      last = r != static_cast<std::size_t>(-1);
    }
    if (r == static_cast<std::size_t>(-1) && err != E2BIG) return false;
    const auto n = static_cast<std::size_t>(out_ptr - buf);
    if (n > utf8.size() - done || std::memcmp(buf, utf8.data() + done, n) != 0)
      return false;
    done += n;
  }
  return done == utf8.size();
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

namespace {

bool IsCp932Lead(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The length of the code page 932 character at `at`: a lead byte and the
// byte after it are one.
std::size_t Cp932CharLength(std::string_view cp932, std::size_t at) {
  return IsCp932Lead(cp932[at]) && at + 1 < cp932.size() ? 2 : 1;
}

// The number of characters in `cp932`.
std::size_t Cp932CharCount(std::string_view cp932) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < cp932.size(); i += Cp932CharLength(cp932, i))
    ++count;
  return count;
}

// The number of code points in valid UTF-8 `utf8`.
std::size_t Utf8CharCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

// Every conversion is checked by converting back: glibc's table maps some
// characters one way only, to codes that read back as other characters
// (U+00A5 YEN SIGN would become the path delimiter 0x5C, U+301C WAVE DASH
// the fullwidth tilde), and drops others without a word (the tag characters
// U+E0000-U+E007F). Whatever the table does, a character that does not come
// back as it was is refused like one it cannot hold.
bool Cp932Codec::FromUtf8(std::string_view utf8, std::string* out,
                          ConversionError* error) {
  if (rep_->to_cp932 == kNoHandle) {
    rep_->to_cp932 = OpenOrThrow("CP932", "UTF-8");
  }
  if (rep_->to_utf8 == kNoHandle) {
    rep_->to_utf8 = OpenOrThrow("UTF-8", "CP932");
  }
  // CP932 never needs more bytes than UTF-8 for the same text.
  std::size_t stop = utf8.size();
  const Outcome outcome =
      Convert(rep_->to_cp932, utf8, utf8.size(), out, &stop);
  // The part that converted, read back; on a failure it ends where the
  // failure is, so a character earlier that did not come back wins.
  const std::string_view head = utf8.substr(0, stop);
  const bool same = ReadsBackAs(rep_->to_utf8, *out, head);
  if (same && outcome == Outcome::kOk) return true;
  if (!same) {
    // Find the character: the table maps each on its own, so the first
    // one that does not come back by itself is the first that fails.
    std::string one;
    std::string back;
    std::size_t unused = 0;
    std::size_t at = 0;
    while (at < head.size()) {
      const std::size_t len = Utf8CharLength(head.substr(at));
      const std::string_view c = head.substr(at, len);
      if (len == 0 ||
          Convert(rep_->to_cp932, c, 16, &one, &unused) != Outcome::kOk ||
          Convert(rep_->to_utf8, one, 16, &back, &unused) != Outcome::kOk ||
          back != c) {
        break;
      }
      at += len;
    }
    // Should no single character show it, the whole text is refused at
    // its start rather than let through.
    stop = at < head.size() ? at : 0;
  }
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
    // Each character must give exactly one: none may be dropped. (Reading
    // back bytes for bytes would refuse the codes that code page 932 holds
    // twice, such as the NEC-selected IBM extensions.)
    if (Utf8CharCount(*out) == Cp932CharCount(cp932)) return true;
    std::string one;
    std::size_t unused = 0;
    stop = 0;
    for (std::size_t at = 0; at < cp932.size();) {
      const std::size_t len = Cp932CharLength(cp932, at);
      if (Convert(rep_->to_utf8, cp932.substr(at, len), 16, &one, &unused) !=
              Outcome::kOk ||
          Utf8CharCount(one) != 1) {
        stop = at;
        break;
      }
      at += len;
    }
  }
  // UTF-8 holds every character, so any failure is a byte sequence that is
  // not code page 932 (or one the table does not read as one character).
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
