#include "core/cp932_check.h"

#include <cstdint>
#include <cstring>

#include "text/lead_byte.h"

namespace dovrin {
namespace {

// Whether `text` may hold a code that another code of the same character
// precedes: NEC's row 13 (0x87) repeats signs of row 2, and the IBM
// extensions (0xFA-0xFC) and NEC's selection of them (0xED, 0xEE) repeat
// each other. Converting such a text back is the only way to be sure.
bool MayHoldRepeatedCode(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  // Whether some byte of `x` is 0: exact for the word, though not for
  // which byte.
  const auto zero = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    // ~x has a byte below 6 where x has one of 0xFA or more.
    if (zero(x ^ (kOnes * 0x87)) | zero(x ^ (kOnes * 0xED)) |
        zero(x ^ (kOnes * 0xEE)) | ((~x - kOnes * 6) & x & kHigh))
      return true;
  }
  for (; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == 0x87 || b == 0xED || b == 0xEE || b >= 0xFA) return true;
  }
  return false;
}

}  // namespace

bool TCp932Check::ToUtf8(std::string_view text, std::string* out,
                         std::size_t* offset) {
  // Most texts are ASCII, the same bytes in UTF-8.
  if (codec_.ConvertsToItself(text)) {
    out->assign(text);
    return true;
  }
  ConversionError error;
  // Into a buffer that is kept, then copied at its own size: a job may
  // hold many texts.
  bool ok = codec_.ToUtf8(text, &utf8_, &error);
  if (ok && MayHoldRepeatedCode(text)) {
    // Making the batch again would write the other code.
    if (codec_.FromUtf8(utf8_, &back_) && back_ == text) {
      out->assign(utf8_);
      return true;
    }
    ok = false;
    error.offset = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::string_view c = text.substr(i, CharacterBytes(text.substr(i)));
      if (!codec_.ToUtf8(c, &one_) || !codec_.FromUtf8(one_, &again_) ||
          again_ != c)
        break;
      i += c.size();
      error.offset = i;
    }
    if (error.offset == text.size()) error.offset = 0;
  }
  if (ok) {
    out->assign(utf8_);
    return true;
  }
  *offset = error.offset;
  return false;
}

}  // namespace dovrin
