// UTF-8 <-> code page 932: every input is either refused, at the first
// character that fails, or converted so that the way back gives it again
// (for code page 932, the same characters). The input is tried both as
// UTF-8 and as code page 932.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/cp932.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_cp932: %s\n", what);
    std::abort();
  }
}

// The length of the well-formed UTF-8 character at the start of `s` (no
// overlong form, no surrogate, nothing above U+10FFFF); 0 when there is
// none. Written apart from the converter, to check its refusals.
std::size_t Utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) {
    return static_cast<unsigned char>(s[i]);
  };
  if (s.empty()) return 0;
  const unsigned c = b(0);
  std::size_t len = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < len || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
  }
  return len;
}

bool ValidUtf8(std::string_view s) {
  while (!s.empty()) {
    const std::size_t n = Utf8Length(s);
    if (n == 0) return false;
    s.remove_prefix(n);
  }
  return true;
}

// What a refusal must say: a place inside the input, before which the
// input converts; the character itself when the input was valid.
void CheckRefusal(std::string_view in, const dovrin::ConversionError& e,
                  bool from_utf8, dovrin::Cp932Codec* codec) {
  Check(e.offset < in.size(), "a refusal outside the input");
  std::string prefix;
  const std::string_view before = in.substr(0, e.offset);
  Check(from_utf8 ? codec->FromUtf8(before, &prefix)
                  : codec->ToUtf8(before, &prefix),
        "the text before a refusal does not convert");
  if (from_utf8) {
    const std::size_t n = Utf8Length(in.substr(e.offset));
    Check(e.invalid_input == (n == 0), "valid and invalid UTF-8 mixed up");
    if (n != 0)
      Check(e.character == in.substr(e.offset, n), "not the character refused");
  } else if (!e.invalid_input) {
    Check(ValidUtf8(e.character) && !e.character.empty(),
          "the character refused is not shown");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  // One codec lives on across inputs, as in a front end; the one-shot forms
  // start from nothing each time and must agree with it.
  static dovrin::Cp932Codec codec;

  std::string cp932, back;
  dovrin::ConversionError e;
  const bool to_cp932 = codec.FromUtf8(in, &cp932, &e);
  std::string once;
  Check(dovrin::Utf8ToCp932(in, &once) == to_cp932,
        "the one-shot form disagrees");
  if (to_cp932) {
    Check(once == cp932, "the one-shot form disagrees");
    Check(ValidUtf8(in), "invalid UTF-8 converted");
    Check(codec.ToUtf8(cp932, &back) && back == in, "UTF-8 did not come back");
  } else {
    CheckRefusal(in, e, true, &codec);
  }

  std::string utf8;
  const bool to_utf8 = codec.ToUtf8(in, &utf8, &e);
  Check(dovrin::Cp932ToUtf8(in, &once) == to_utf8,
        "the one-shot form disagrees");
  if (to_utf8) {
    Check(once == utf8, "the one-shot form disagrees");
    Check(ValidUtf8(utf8), "invalid UTF-8 made");
    Check(codec.FromUtf8(utf8, &back), "code page 932 did not come back");
    // Code page 932 holds some characters twice (the NEC-selected IBM
    // extensions); such a character comes back with its one code that is
    // written, so only the characters must be the same, code for code.
    std::string again;
    Check(back == in || (back.size() == in.size() &&
                         codec.ToUtf8(back, &again) && again == utf8),
          "code page 932 did not come back");
  } else {
    CheckRefusal(in, e, false, &codec);
  }
  return 0;
}
