// The conversion's tables against the platform's converter, called here
// directly, for every character and every code: a character converts
// exactly when the platform writes a code for it that it reads back as that
// character, and a code exactly when the platform reads it as one character.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp932.h"
#include "text/lead_byte.h"
#include "text/utf16.h"
#include "text/utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace dovrin {
namespace {

#ifdef _WIN32

// The platform's answers, with the codes only the Windows table holds
// (0x80, 0xA0, 0xFD-0xFF) taken out: both builds refuse them.
std::optional<std::string> PlatformWrite(char32_t c) {
  std::wstring wide;
  AppendUtf16(c, &wide);
  char out[16];
  BOOL used_default = FALSE;
  const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(),
                                    static_cast<int>(wide.size()), out,
                                    sizeof out, nullptr, &used_default);
  if (n <= 0 || used_default) return std::nullopt;
  return std::string(out, static_cast<std::size_t>(n));
}

std::optional<char32_t> PlatformRead(std::string_view code) {
  if (code.size() == 1) {
    const auto b = static_cast<unsigned char>(code[0]);
    if (b == 0x80 || b == 0xA0 || b >= 0xFD) return std::nullopt;
  }
  wchar_t wide[8];
  const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, code.data(),
                                    static_cast<int>(code.size()), wide, 8);
  char32_t c;
  if (n <= 0 ||
      Utf16Decode(wide, static_cast<std::size_t>(n), &c) !=
          static_cast<std::size_t>(n) ||
      IsLoneSurrogate(c)) {
    return std::nullopt;
  }
  return c;
}

#else

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  // All of `in`, or nothing on any failure.
  std::optional<std::string> operator()(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[64];
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == kFailed ||
        iconv(cd_, nullptr, nullptr, &out_ptr, &out_left) == kFailed) {
      return std::nullopt;
    }
    return std::string(out, sizeof out - out_left);
  }

 private:
  iconv_t cd_;
};

std::optional<std::string> PlatformWrite(char32_t c) {
  static Iconv to_cp932("CP932", "UTF-8");
  return to_cp932(Utf8Of(c));
}

std::optional<char32_t> PlatformRead(std::string_view code) {
  static Iconv to_utf8("UTF-8", "CP932");
  const std::optional<std::string> utf8 = to_utf8(code);
  char32_t c;
  if (!utf8 || Utf8Decode(utf8->data(), utf8->size(), &c) != utf8->size() ||
      utf8->empty()) {
    return std::nullopt;
  }
  return c;
}

#endif

TEST(Cp932Tables, EveryCharacterAsThePlatformWritesAndReadsIt) {
  Cp932Codec codec;
  std::size_t converted = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // not characters
    std::optional<std::string> want = PlatformWrite(c);
    if (want && (want->empty() || PlatformRead(*want) != c)) want.reset();
    std::string got;
    ASSERT_EQ(codec.FromUtf8(Utf8Of(c), &got), want.has_value())
        << "U+" << std::hex << static_cast<unsigned>(c);
    if (!want) continue;
    ASSERT_EQ(got, *want) << "U+" << std::hex << static_cast<unsigned>(c);
    ++converted;
  }
  // JIS X 0208 and the NEC and IBM extensions, with ASCII and the kana.
  EXPECT_GT(converted, 7700u);
}

TEST(Cp932Tables, EveryCodeAsThePlatformReadsIt) {
  // Every single byte (a lead byte alone too, as at the end of a text) and
  // every lead byte with every byte after it.
  std::vector<std::string> codes;
  for (int b = 0; b < 256; ++b) {
    codes.push_back(std::string(1, static_cast<char>(b)));
    if (!IsLeadByte(static_cast<unsigned char>(b))) continue;
    for (int t = 0; t < 256; ++t)
      codes.push_back({static_cast<char>(b), static_cast<char>(t)});
  }
  Cp932Codec codec;
  std::size_t read = 0;
  for (const std::string& code : codes) {
    const std::optional<char32_t> want = PlatformRead(code);
    std::string got;
    ASSERT_EQ(codec.ToUtf8(code, &got), want.has_value())
        << testing::PrintToString(code);
    if (!want) continue;
    ASSERT_EQ(got, Utf8Of(*want)) << testing::PrintToString(code);
    ++read;
  }
  EXPECT_GT(read, 7700u);
}

}  // namespace
}  // namespace dovrin
