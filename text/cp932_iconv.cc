// Code page 932 conversion with glibc's iconv ("CP932"), strictly: no
// transliteration and no skipping, so every failure reaches the caller.

#include <errno.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/cp932.h"
#include "text/utf8.h"

namespace dovrin {
namespace {

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));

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

// The code point of the well-formed UTF-8 character of `len` bytes at `p`.
char32_t CodePointAt(const unsigned char* p, std::size_t len) {
  switch (len) {
    case 1:
      return p[0];
    case 2:
      return (char32_t{p[0] & 0x1Fu} << 6) | (p[1] & 0x3Fu);
    case 3:
      return (char32_t{p[0] & 0x0Fu} << 12) | (char32_t{p[1] & 0x3Fu} << 6) |
             (p[2] & 0x3Fu);
    default:
      return (char32_t{p[0] & 0x07u} << 18) | (char32_t{p[1] & 0x3Fu} << 12) |
             (char32_t{p[2] & 0x3Fu} << 6) | (p[3] & 0x3Fu);
  }
}

// No character: the code is not one, or does not read back as exactly one.
constexpr char32_t kNone = 0xFFFFFFFF;

}  // namespace

struct Cp932Codec::Rep {
  iconv_t to_cp932 = kNoHandle;
  iconv_t to_utf8 = kNoHandle;
  // What glibc's table reads each code page 932 character back as, asked
  // of iconv once per code and kept: single bytes, and the pairs of a lead
  // byte's row, built the first time a text needs that row.
  std::unique_ptr<std::array<char32_t, 256>> singles;
  std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> rows;
  std::string scratch;
  int ascii_same = -1;  // whether every ASCII byte reads back as itself

  ~Rep() {
    if (to_cp932 != kNoHandle) iconv_close(to_cp932);
    if (to_utf8 != kNoHandle) iconv_close(to_utf8);
  }

  char32_t ReadBack(std::string_view code) {
    std::size_t stop = 0;
    if (Convert(to_utf8, code, 8, &scratch, &stop) != Outcome::kOk)
      return kNone;
    const std::size_t len = Utf8CharLength(scratch);
    if (len == 0 || len != scratch.size()) return kNone;
    return CodePointAt(reinterpret_cast<const unsigned char*>(scratch.data()),
                       len);
  }

  std::array<char32_t, 256>& Singles() {
    if (!singles) {
      singles = std::make_unique<std::array<char32_t, 256>>();
      for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        (*singles)[b] = ReadBack(std::string_view(&c, 1));
      }
    }
    return *singles;
  }

  std::array<char32_t, 256>& Row(unsigned char lead) {
    if (!rows[lead]) {
      rows[lead] = std::make_unique<std::array<char32_t, 256>>();
      for (int t = 0; t < 256; ++t) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(t)};
        (*rows[lead])[t] = ReadBack(std::string_view(pair, 2));
      }
    }
    return *rows[lead];
  }

  // Reads `cp932` back character by character and compares it with
  // `utf8`, the text it was converted from: the offset in `utf8` of the
  // first character that does not come back as it was, or npos.
  std::size_t FirstNotReadBack(std::string_view cp932, std::string_view utf8) {
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* out = reinterpret_cast<const unsigned char*>(cp932.data());
    const std::array<char32_t, 256>& single = Singles();
    if (ascii_same < 0) {
      ascii_same = 1;
      for (int b = 0; b < 0x80; ++b)
        if (single[b] != static_cast<char32_t>(b)) ascii_same = 0;
    }
    const std::size_t n_out = cp932.size();
    const std::size_t n_in = utf8.size();
    const std::array<char32_t, 256>* row = nullptr;
    unsigned char row_lead = 0;  // never a lead byte
    std::size_t i = 0;           // in cp932
    std::size_t j = 0;           // in utf8
    while (i < n_out) {
      if (j == n_in) return j;  // more came out than went in
      const unsigned char b = out[i];
      if (b < 0x80 && ascii_same == 1) {
        // ASCII reads back as itself: the bytes must be the same.
        if (in[j] != b) return j;
        ++i;
        ++j;
        continue;
      }
      char32_t back;
      if (IsCp932Lead(static_cast<char>(b)) && i + 1 < n_out) {
        if (b != row_lead) {
          row = &Row(b);
          row_lead = b;
        }
        back = (*row)[out[i + 1]];
        i += 2;
      } else {
        back = single[b];
        i += 1;
      }
      // The text converted, so it is well-formed UTF-8 up to here: its
      // lead byte gives the length.
      const unsigned char c = in[j];
      const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (j + len > n_in || back != CodePointAt(in + j, len)) return j;
      j += len;
    }
    return j == n_in ? std::string_view::npos : j;
  }
};

Cp932Codec::Cp932Codec() : rep_(std::make_unique<Rep>()) {}
Cp932Codec::~Cp932Codec() = default;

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
  const std::size_t not_back = rep_->FirstNotReadBack(*out, head);
  if (not_back == std::string_view::npos && outcome == Outcome::kOk)
    return true;
  if (not_back != std::string_view::npos) stop = not_back;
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

}  // namespace dovrin
