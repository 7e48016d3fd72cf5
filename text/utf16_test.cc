/*
 * Tests the UTF-16 helpers. Table cases run Utf16FromUtf8 under each of the three IllFormedUtf8
 * modes and compare what each gives. One test checks that Utf8FromUtf16 joins surrogate pairs and
 * writes lone halves as ill-formed bytes that a strict conversion refuses. An exhaustive loop
 * round-trips every code point that is not a surrogate. The last test checks the edges of the
 * CP932 lead-byte ranges.
 */
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "tests/case_name.h"
#include "text/lead_byte.h"

namespace dovrin {
namespace {

struct Utf16Case {
  const char* name;
  std::string utf8;
  std::u16string strict;  // kFail; empty with fails
  // Whether the strict kFail run returns false; when it does, `strict` is not compared.
  bool fails;
  std::u16string replaced;  // kReplace
  std::u16string escaped;   // kSurrogate
};

void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }

using test::CaseName;

class Utf16FromUtf8Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16FromUtf8Test, EachWayOfTakingIllFormedBytes) {
  const Utf16Case& c = GetParam();
  std::u16string out;
  // The default mode is kFail. Its output is checked only on success, because `out` is unspecified
  // after a failure.
  EXPECT_EQ(Utf16FromUtf8(c.utf8, &out), !c.fails);
  if (!c.fails) {
    EXPECT_EQ(out, c.strict);
  }
  // kReplace and kSurrogate never return false. Reusing `out` is fine because Utf16FromUtf8 clears
  // it first.
  ASSERT_TRUE(Utf16FromUtf8(c.utf8, &out, IllFormedUtf8::kReplace));
  EXPECT_EQ(out, c.replaced);
  ASSERT_TRUE(Utf16FromUtf8(c.utf8, &out, IllFormedUtf8::kSurrogate));
  EXPECT_EQ(out, c.escaped);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16FromUtf8Test,
    ::testing::Values(
        Utf16Case{"Empty", "", u"", false, u"", u""},
        Utf16Case{"AsciiAndNul", std::string("C:\\a\0b", 6),
                  std::u16string(u"C:\\a\0b", 6), false,
                  std::u16string(u"C:\\a\0b", 6),
                  std::u16string(u"C:\\a\0b", 6)},
        Utf16Case{"JapaneseWithBlank", "C:\\作業 場\\一覧.txt",
                  u"C:\\作業 場\\一覧.txt", false, u"C:\\作業 場\\一覧.txt",
                  u"C:\\作業 場\\一覧.txt"},
        Utf16Case{"TwoBytes", "caf\xc3\xa9", u"café", false, u"café", u"café"},
        Utf16Case{"SurrogatePair", "a\xf0\x9f\x98\x80", u"a\U0001F600", false,
                  u"a\U0001F600", u"a\U0001F600"},
        Utf16Case{"HighestCodePoint", "\xf4\x8f\xbf\xbf", u"\U0010FFFF", false,
                  u"\U0010FFFF", u"\U0010FFFF"},
        Utf16Case{"StrayByte", "a\xff" "b", u"", true, u"a\uFFFDb",
                  u"a" + std::u16string(1, char16_t{0xDCFF}) + u"b"},
        // Each byte of a cut-off character on its own.
        Utf16Case{"CutOff", "\xe7\xb6", u"", true, u"\uFFFD\uFFFD",
                  std::u16string{char16_t{0xDCE7}, char16_t{0xDCB6}}},
        Utf16Case{"EncodedSurrogate", "\xed\xa0\x80", u"", true,
                  u"\uFFFD\uFFFD\uFFFD",
                  std::u16string{char16_t{0xDCED}, char16_t{0xDCA0},
                                 char16_t{0xDC80}}},
        Utf16Case{"Overlong", "\xc0\xaf", u"", true, u"\uFFFD\uFFFD",
                  std::u16string{char16_t{0xDCC0}, char16_t{0xDCAF}}},
        Utf16Case{"AboveUnicode", "\xf4\x90\x80\x80", u"", true,
                  u"\uFFFD\uFFFD\uFFFD\uFFFD",
                  std::u16string{char16_t{0xDCF4}, char16_t{0xDC90},
                                 char16_t{0xDC80}, char16_t{0xDC80}}}),
    CaseName<Utf16Case>);
// clang-format on

TEST(Utf8FromUtf16, PairsJoinAndLoneSurrogatesStayIllFormed) {
  EXPECT_EQ(Utf8FromUtf16(std::u16string_view(u"C:\\作業 場\\a\U0001F600")),
            "C:\\作業 場\\a\xf0\x9f\x98\x80");
  // The high half is followed by 'b', not by a low half, so Utf16Decode reads it alone. AppendUtf8
  // then writes its value in the plain three-byte pattern.
  const char16_t lone_high[] = {u'a', 0xD83D, u'b'};
  EXPECT_EQ(Utf8FromUtf16(std::u16string_view(lone_high, 3)),
            "a\xed\xa0\xbd"
            "b");
  // With one unit left, the `size > 1` check fails, so the high half is read alone.
  const char16_t high_at_end[] = {0xD83D};
  EXPECT_EQ(Utf8FromUtf16(std::u16string_view(high_at_end, 1)), "\xed\xa0\xbd");
  // A low surrogate before a high one is two lone halves, not a pair.
  const char16_t reversed[] = {0xDE00, 0xD83D};
  EXPECT_EQ(Utf8FromUtf16(std::u16string_view(reversed, 2)),
            "\xed\xb8\x80\xed\xa0\xbd");
  // Such text is refused by a strict conversion back.
  std::u16string back;
  // Utf8Decode returns 0 for a three-byte form whose value lies in the surrogate range, so kFail
  // stops there.
  EXPECT_FALSE(
      Utf16FromUtf8("a\xed\xa0\xbd"
                    "b",
                    &back));
}

// 0x110000 values less the 2048 surrogates. A surrogate is skipped because Utf8FromUtf16 would
// write it as ill-formed UTF-8, and the strict conversion back would fail.
TEST(Utf16, EveryCodePointRoundTrips) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (IsLoneSurrogate(c)) continue;
    std::u16string units;
    AppendUtf16(c, &units);
    // For example, U+10000 gives (c - 0x10000) = 0, so the units are 0xD800 and 0xDC00.
    ASSERT_EQ(units.size(), c < 0x10000 ? 1u : 2u);
    char32_t back = 0;
    ASSERT_EQ(Utf16Decode(units.data(), units.size(), &back), units.size());
    ASSERT_EQ(back, c);
    std::u16string again;
    ASSERT_TRUE(
        Utf16FromUtf8(Utf8FromUtf16(std::u16string_view(units)), &again));
    ASSERT_EQ(again, units);
  }
}

// The edges of the two ranges; the halfwidth kana (0xA1-0xDF) are single.
TEST(LeadByte, EdgesOfTheTwoRanges) {
  using Bytes = std::initializer_list<unsigned char>;
  // Both ends of each range count, since the comparisons are inclusive.
  for (const unsigned char b : Bytes{0x81, 0x9F, 0xE0, 0xFC})
    EXPECT_TRUE(IsLeadByte(b)) << int{b};
  // 0x5C, the backslash, may be a trail byte but never a lead byte. 0x7F and 0x80 lie below the
  // first range, 0xA0 and 0xA1-0xDF lie between the two, and 0xFD-0xFF lie above the second.
  for (const unsigned char b :
       Bytes{0x5C, 0x7F, 0x80, 0xA0, 0xA1, 0xDF, 0xFD, 0xFF})
    EXPECT_FALSE(IsLeadByte(b)) << int{b};
}

}  // namespace
}  // namespace dovrin
