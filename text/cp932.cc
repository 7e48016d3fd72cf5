// The code page 932 conversion, through tables of the platform converter's
// own answers (cp932_platform.h): each code and each character is asked
// about once per codec, the first time a text holds it, and a conversion is
// then a lookup per character.

#include "text/cp932.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/cp932_platform.h"
#include "text/lead_byte.h"
#include "text/utf8.h"

namespace dovrin {
namespace {

// A character's UTF-8 bytes, as many as Length says.
struct Utf8Form {
  std::array<char, 4> Bytes;
  unsigned char Length;
};
constexpr unsigned char kFormNotAsked = 0xFF;

// A code page 932 code as the tables key it: a single byte as itself, a
// lead byte and the byte after it as lead * 256 + trail.
using Code = std::uint16_t;

// Table entries not asked about yet. No code begins with 0xFF, and no
// character is above U+10FFFF.
constexpr Code kCodeNotAsked = 0xFFFE;
constexpr char32_t kCharNotAsked = 0xFFFFFFFE;
// The character has no code that reads back as it.
constexpr Code kNoCode = 0xFFFF;

// Entries for 16-bit keys, in blocks of 256 that are made on first use: a
// text touches few blocks, and a codec stays cheap to create.
template <class T>
class LazyTable {
 public:
  explicit LazyTable(T not_asked) : not_asked_(not_asked) {}

  T& At(std::uint16_t key) {
    std::unique_ptr<Block>& block = blocks_[key >> 8];
    if (!block) {
      block = std::make_unique<Block>();
      block->fill(not_asked_);
    }
    return (*block)[key & 0xFF];
  }

 private:
  using Block = std::array<T, 256>;
  T not_asked_;
  std::array<std::unique_ptr<Block>, 256> blocks_;
};

}  // namespace

struct Cp932Codec::Rep {
  PlatformCp932 platform;
  LazyTable<char32_t> chars{kCharNotAsked};  // what each code reads as
  LazyTable<Code> codes{kCodeNotAsked};      // each BMP character's code
  LazyTable<Utf8Form> forms{Utf8Form{{}, kFormNotAsked}};  // chars in UTF-8
  int ascii_same = -1;  // whether every ASCII character is its own code

  char32_t CharOf(Code code) {
    char32_t& c = chars.At(code);
    if (c == kCharNotAsked) {
      const char bytes[2] = {static_cast<char>(code >> 8),
                             static_cast<char>(code & 0xFF)};
      c = code > 0xFF ? platform.Decode(std::string_view(bytes, 2))
                      : platform.Decode(std::string_view(bytes + 1, 1));
    }
    return c;
  }

  // What `code` reads as, in UTF-8 (Length 0: no character): reading turns
  // codes into UTF-8 bytes, and a text holds few codes many times.
  const Utf8Form& FormOf(Code code) {
    Utf8Form& form = forms.At(code);
    if (form.Length == kFormNotAsked) {
      const char32_t c = CharOf(code);
      form.Length =
          c == kNoCharacter
              ? 0
              : static_cast<unsigned char>(PutUtf8(c, form.Bytes.data()) -
                                           form.Bytes.data());
    }
    return form;
  }

  // Only a code that reads back as `c` counts: glibc's table writes some
  // characters as the codes of others (U+00A5 YEN SIGN as the path
  // delimiter 0x5C, U+301C WAVE DASH as the fullwidth tilde) and others as
  // nothing at all (the tag characters U+E0000-U+E007F). Whatever the
  // platform does, a character that would not come back as it was is
  // refused like one it cannot hold.
  Code AskCodeOf(char32_t c) {
    const std::string bytes = platform.Encode(c);
    Code code = kNoCode;
    const auto b = [&bytes](std::size_t i) {
      return static_cast<unsigned char>(bytes[i]);
    };
    if (bytes.size() == 1) code = b(0);
    if (bytes.size() == 2 && IsLeadByte(b(0)))
      code = static_cast<Code>(b(0) << 8 | b(1));
    return code != kNoCode && CharOf(code) == c ? code : kNoCode;
  }

  Code CodeOf(char32_t c) {
    if (c > 0xFFFF) return AskCodeOf(c);  // no code reads as one; rare
    Code& code = codes.At(static_cast<std::uint16_t>(c));
    if (code == kCodeNotAsked) code = AskCodeOf(c);
    return code;
  }

  // ASCII can then be copied as it is, in both directions: a character
  // that is its own code reads back as itself.
  bool AsciiSame() {
    if (ascii_same < 0) {
      ascii_same = 1;
      for (char32_t c = 0; c < 0x80; ++c)
        if (CodeOf(c) != c) ascii_same = 0;
    }
    return ascii_same == 1;
  }
};

Cp932Codec::Cp932Codec() : rep_(std::make_unique<Rep>()) {}
Cp932Codec::~Cp932Codec() = default;

namespace {

// Fills `error` for the character at `at` of `utf8` that did not convert;
// `len` is its length, 0 when it is not well-formed. Returns false.
bool Refuse(std::string_view utf8, std::size_t at, std::size_t len,
            ConversionError* error) {
  if (error != nullptr) {
    error->offset = at;
    error->invalid_input = len == 0;
    error->character = std::string(utf8.substr(at, len));
  }
  return false;
}

}  // namespace

namespace {

// Copies the run of ASCII bytes that `*p` begins, up to `end`, to `*w`,
// moving both on: eight bytes at a time while they last, as most path
// texts are mostly ASCII. `*w` has room for every byte up to `end`.
inline void CopyAsciiRun(const char** p, const char* end, char** w) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const char* q = *p;
  char* o = *w;
  for (std::uint64_t word; end - q >= 8; q += 8, o += 8) {
    std::memcpy(&word, q, 8);
    if ((word & kHighBits) != 0) break;
    std::memcpy(o, &word, 8);
  }
  while (q != end && static_cast<unsigned char>(*q) < 0x80) *o++ = *q++;
  *p = q;
  *w = o;
}

// The character of the well-formed three-byte UTF-8 sequence at `p`, of
// which `size` bytes are left, or 0 when it is not one: kana and kanji,
// most of what a Japanese text holds, read without the general decoder.
inline char32_t ThreeByteChar(const char* p, std::size_t size) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  if (size < 3 || (u[0] & 0xF0) != 0xE0) return 0;
  // Continuation bytes are 0x80-0xBF: with the top bit flipped, below 0x40.
  const unsigned b1 = u[1] ^ 0x80u, b2 = u[2] ^ 0x80u;
  if ((b1 | b2) >= 0x40) return 0;
  const unsigned c = (u[0] & 0x0Fu) << 12 | b1 << 6 | b2;
  const bool surrogate = c - 0xD800u < 0x800u;
  return c >= 0x800 && !surrogate ? c : 0;
}

}  // namespace

bool Cp932Codec::FromUtf8(std::string_view utf8, std::string* out,
                          ConversionError* error) {
  out->clear();
  return AppendFromUtf8(utf8, out, error);
}

bool Cp932Codec::AppendFromUtf8(std::string_view utf8, std::string* out,
                                ConversionError* error) {
  const std::size_t kept = out->size();
  out->resize(kept + utf8.size());
  const std::size_t written = FromUtf8At(utf8, out->data() + kept, error);
  out->resize(written == kNotConverted ? kept : kept + written);
  return written != kNotConverted;
}

std::size_t Cp932Codec::FromUtf8At(std::string_view utf8, char* out,
                                   ConversionError* error) {
  Rep& rep = *rep_;
  const bool ascii_same = !utf8.empty() && rep.AsciiSame();
  char* w = out;
  const char* p = utf8.data();
  const char* const end = p + utf8.size();
  while (p != end) {
    // Japanese text runs character after character: look for a run of
    // ASCII only where one begins.
    if (ascii_same && static_cast<unsigned char>(*p) < 0x80) {
      CopyAsciiRun(&p, end, &w);
      if (p == end) break;
    }
    const auto left = static_cast<std::size_t>(end - p);
    char32_t c = ThreeByteChar(p, left);
    const std::size_t len = c != 0 ? 3 : Utf8Decode(p, left, &c);
    const Code code = len == 0 ? kNoCode : rep.CodeOf(c);
    if (code == kNoCode) {
      Refuse(utf8, static_cast<std::size_t>(p - utf8.data()), len, error);
      return kNotConverted;
    }
    if (code > 0xFF) *w++ = static_cast<char>(code >> 8);
    *w++ = static_cast<char>(code & 0xFF);
    p += len;
  }
  return static_cast<std::size_t>(w - out);
}

bool Cp932Codec::ToUtf8(std::string_view cp932, std::string* out,
                        ConversionError* error) {
  out->clear();
  return AppendToUtf8(cp932, out, error);
}

bool Cp932Codec::AppendToUtf8(std::string_view cp932, std::string* out,
                              ConversionError* error) {
  Rep& rep = *rep_;
  const bool ascii_same = !cp932.empty() && rep.AsciiSame();
  const std::size_t kept = out->size();
  // Room for the text as it is; a character that is not ASCII grows it
  // when the four bytes it may take are not free.
  out->resize(kept + cp932.size());
  std::size_t w = kept;
  const char* const data = cp932.data();
  const auto b = [data](std::size_t i) {
    return static_cast<unsigned char>(data[i]);
  };
  for (std::size_t i = 0; i < cp932.size();) {
    if (ascii_same && b(i) < 0x80) {
      const char* p = data + i;
      char* o = out->data() + w;
      CopyAsciiRun(&p, data + cp932.size(), &o);
      i = static_cast<std::size_t>(p - data);
      w = static_cast<std::size_t>(o - out->data());
      if (i == cp932.size()) break;
    }
    // A lead byte and the byte after it are one code, whatever that byte.
    const bool pair = IsLeadByte(b(i)) && i + 1 < cp932.size();
    const Utf8Form& form =
        rep.FormOf(pair ? static_cast<Code>(b(i) << 8 | b(i + 1)) : b(i));
    if (form.Length == 0) {
      // UTF-8 holds every character, so any failure is a code that code
      // page 932 does not hold, or one that reads as no single character.
      out->resize(kept);
      if (error != nullptr) {
        error->offset = i;
        error->invalid_input = true;
        error->character.clear();
      }
      return false;
    }
    i += pair ? 2 : 1;
    // Room for this character and, byte for byte, for the rest.
    const std::size_t need = w + 4 + (cp932.size() - i);
    if (need > out->size()) out->resize(std::max(need, 2 * out->size()));
    std::memcpy(out->data() + w, form.Bytes.data(), form.Bytes.size());
    w += form.Length;
  }
  out->resize(w);
  return true;
}

// The one-shot forms share one codec per thread: front ends convert many
// short texts one at a time, and the tables are filled once per thread.
bool Cp932Codec::ConvertsToItself(std::string_view text) {
  if (!rep_->AsciiSame()) return false;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    any |= word;
  }
  for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & kHighBits) == 0;
}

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

}  // namespace dovrin
