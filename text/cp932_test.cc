#include "text/cp932.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/case_name.h"

namespace dovrin {
namespace {

using test::CaseName;

struct RoundTripCase {
  const char* name;
  std::string utf8;
  std::string cp932;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class Cp932RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(Cp932RoundTrip, ConvertsBothWays) {
  const RoundTripCase& c = GetParam();
  Cp932Codec codec;
  std::string out;
  ASSERT_TRUE(codec.FromUtf8(c.utf8, &out));
  EXPECT_EQ(out, c.cp932);
  std::string back;
  ASSERT_TRUE(codec.ToUtf8(c.cp932, &back));
  EXPECT_EQ(back, c.utf8);
  // Appended, the text follows what the buffer held.
  std::string appended = "\x88\xbb;";
  ASSERT_TRUE(codec.AppendFromUtf8(c.utf8, &appended));
  EXPECT_EQ(appended, "\x88\xbb;" + c.cp932);
  std::string appended_back = "綾;";
  ASSERT_TRUE(codec.AppendToUtf8(c.cp932, &appended_back));
  EXPECT_EQ(appended_back, "綾;" + c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932RoundTrip,
    ::testing::Values(RoundTripCase{"Empty", "", ""},
                      RoundTripCase{"Backslash", "C:\\ayac\\", "C:\\ayac\\"},
                      RoundTripCase{"Tilde", "~", "~"},
                      RoundTripCase{"CircledOne", "①", "\x87\x40"},
                      RoundTripCase{"Kanji", "C:\\綾織\\表.aya",
                                    "C:\\\x88\xbb\x90\x44\\\x95\x5c.aya"},
                      RoundTripCase{"TrailByte5C", "ソフト表",
                                    "\x83\x5c\x83\x74\x83\x67\x95\x5c"},
                      RoundTripCase{"HalfWidthKana", "ｱｲｳ", "\xb1\xb2\xb3"},
                      RoundTripCase{"IbmExtension", "髙", "\xfb\xfc"},
                      RoundTripCase{"FullwidthTilde", "～", "\x81\x60"},
                      RoundTripCase{"NulByte", std::string("a\0b", 3),
                                    std::string("a\0b", 3)},
                      // ASCII runs longer than eight bytes, broken off at
                      // every place in a group of eight.
                      RoundTripCase{"LongAsciiRuns",
                                    "abcdefghijklmnopq綾rstuvwxyz0123456789表"
                                    "x12345678ｱ1234567",
                                    "abcdefghijklmnopq\x88\xbbrstuvwxyz"
                                    "0123456789\x95\x5cx12345678\xb1"
                                    "1234567"},
                      // Three bytes of UTF-8 for every byte.
                      RoundTripCase{"HalfWidthKanaOnly",
                                    [] {
                                      std::string s;
                                      for (int i = 0; i < 300; ++i) s += "ｱﾝ";
                                      return s;
                                    }(),
                                    [] {
                                      std::string s;
                                      for (int i = 0; i < 300; ++i)
                                        s += "\xb1\xdd";
                                      return s;
                                    }()}),
    CaseName<RoundTripCase>);

// Appending `text` that fails at `offset` leaves the buffer as it was.
void ExpectAppendingKeeps(bool (Cp932Codec::*append)(std::string_view,
                                                     std::string*,
                                                     ConversionError*),
                          std::string_view text, std::size_t offset) {
  Cp932Codec codec;
  std::string kept = "kept";
  ConversionError error;
  EXPECT_FALSE((codec.*append)(text, &kept, &error));
  EXPECT_EQ(kept, "kept");
  EXPECT_EQ(error.offset, offset);
}

struct FailureCase {
  const char* name;
  std::string utf8;
  std::size_t offset;
  bool invalid_input;
  std::string character;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Cp932FromUtf8Failure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Cp932FromUtf8Failure, ReportsFirstBadCharacter) {
  const FailureCase& c = GetParam();
  std::string out;
  ConversionError error;
  error.character = "stale";
  EXPECT_FALSE(Utf8ToCp932(c.utf8, &out, &error));
  EXPECT_EQ(error.offset, c.offset);
  EXPECT_EQ(error.invalid_input, c.invalid_input);
  EXPECT_EQ(error.character, c.character);
  ExpectAppendingKeeps(&Cp932Codec::AppendFromUtf8, c.utf8, c.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932FromUtf8Failure,
    ::testing::Values(
        FailureCase{"Accent", "caf\xc3\xa9", 3, false, "é"},
        FailureCase{"AfterKanji", "綾織é", 6, false, "é"},
        FailureCase{"Emoji", "a😀b", 1, false, "😀"},
        FailureCase{"ByteOrderMark",
                    "\xef\xbb\xbf"
                    "a",
                    0, false, "\xef\xbb\xbf"},
        // Characters glibc maps one way only; code page 932 reads the codes
        // back as other characters, so they are refused.
        FailureCase{"YenSign",
                    "C:\xc2\xa5"
                    "a",
                    2, false, "¥"},
        FailureCase{"WaveDash", "a〜", 1, false, "〜"},
        FailureCase{"MinusSign", "−", 0, false, "−"},
        // Far into a text, and at its end.
        FailureCase{"YenSignAcrossBlocks", std::string(63, 'a') + "¥", 63,
                    false, "¥"},
        FailureCase{"WaveDashAfterBlock", std::string(64, 'a') + "〜", 64,
                    false, "〜"},
        FailureCase{"OverlineAtEnd", std::string(130, 'a') + "‾", 130, false,
                    "‾"},
        // Characters glibc drops without a word: nothing comes back.
        FailureCase{"TagCharacter", "C:\\x\U000E0001y.aya", 4, false,
                    "\U000E0001"},
        FailureCase{"LastTagCharacter", "綾\U000E007F", 3, false, "\U000E007F"},
        FailureCase{"TagInALongText", std::string(200, 'a') + "\U000E0041", 200,
                    false, "\U000E0041"},
        FailureCase{"TagAfterManyKanji",
                    std::string(30, 'a') + "綾織表ソ" + "\U000E0001", 42, false,
                    "\U000E0001"},
        FailureCase{"EarlierDroppedWins", "a\U000E0020é", 1, false,
                    "\U000E0020"},
        FailureCase{"EarlierUnheldBeforeDropped", "éa\U000E0020", 0, false,
                    "é"},
        FailureCase{"EarlierOneWayBeforeInvalid", "¥\xff", 0, false, "¥"},
        FailureCase{"EarlierInvalidWins",
                    "a\xff"
                    "b¥",
                    1, true, ""},
        FailureCase{"EarlierUnheldWins", "éb¥", 0, false, "é"},
        // The Windows table alone maps U+0080 to 0x80 and U+F8F0 to 0xA0;
        // both builds refuse them.
        FailureCase{"C1Control80", "a\xc2\x80", 1, false, "\xc2\x80"},
        FailureCase{"PrivateUseF8F0", "\xef\xa3\xb0", 0, false, "\xef\xa3\xb0"},
        FailureCase{"LoneContinuation", "ab\x80", 2, true, ""},
        FailureCase{"CutOffAtEnd", "ab\xe7\xb6", 2, true, ""},
        FailureCase{"Overlong", "\xc0\xaf", 0, true, ""},
        FailureCase{"Surrogate", "x\xed\xa0\x80", 1, true, ""},
        FailureCase{"AboveUnicode", "\xf4\x90\x80\x80", 0, true, ""}),
    CaseName<FailureCase>);

struct ToUtf8FailureCase {
  const char* name;
  std::string cp932;
  std::size_t offset;
};

void PrintTo(const ToUtf8FailureCase& c, std::ostream* os) { *os << c.name; }

class Cp932ToUtf8Failure : public ::testing::TestWithParam<ToUtf8FailureCase> {
};

TEST_P(Cp932ToUtf8Failure, ReportsInvalidInput) {
  const ToUtf8FailureCase& c = GetParam();
  std::string out;
  ConversionError error;
  EXPECT_FALSE(Cp932ToUtf8(c.cp932, &out, &error));
  EXPECT_EQ(error.offset, c.offset);
  EXPECT_TRUE(error.invalid_input);
  EXPECT_EQ(error.character, "");
  ExpectAppendingKeeps(&Cp932Codec::AppendToUtf8, c.cp932, c.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932ToUtf8Failure,
    ::testing::Values(ToUtf8FailureCase{"LoneLeadByteAtEnd", "ab\x81", 2},
                      ToUtf8FailureCase{"UnassignedPair", "\x85\x40", 0},
                      ToUtf8FailureCase{"ByteA0", "x\xa0", 1},
                      ToUtf8FailureCase{"Byte80", "x\x80", 1},
                      ToUtf8FailureCase{"ByteFD", "\x81\x80\xfd", 2},
                      ToUtf8FailureCase{"ByteFF", "\x88\xbb\xff", 2}),
    CaseName<ToUtf8FailureCase>);

// Code page 932 holds some characters twice (the NEC-selected IBM
// extensions, rows 0xED and 0xEE): both codes read as the character, though
// it is written back with the IBM code.
TEST(Cp932Codec, CodesHeldTwiceReadAsTheirCharacter) {
  std::string out;
  ASSERT_TRUE(Cp932ToUtf8("\xed\x40\xfa\x5c", &out));
  EXPECT_EQ(out, "纊纊");
  std::string cp932;
  ASSERT_TRUE(Utf8ToCp932(out, &cp932));
  EXPECT_EQ(cp932, "\xfa\x5c\xfa\x5c");
}

// The handle is reused, so a failed call must not disturb the next one.
TEST(Cp932Codec, ReusableAfterFailure) {
  Cp932Codec codec;
  std::string out;
  EXPECT_FALSE(codec.FromUtf8("ab\xe7\xb6", &out));
  ASSERT_TRUE(codec.FromUtf8("①", &out));
  EXPECT_EQ(out, "\x87\x40");
  EXPECT_FALSE(codec.ToUtf8("\x81", &out));
  ASSERT_TRUE(codec.ToUtf8("\x87\x40", &out));
  EXPECT_EQ(out, "①");
}

// The one-shot forms share a codec per thread in the same way.
TEST(Cp932OneShot, ReusableAfterFailure) {
  std::string out;
  EXPECT_FALSE(Utf8ToCp932("ab\xe7\xb6", &out));
  ASSERT_TRUE(Utf8ToCp932("表", &out));
  EXPECT_EQ(out, "\x95\x5c");
  EXPECT_FALSE(Cp932ToUtf8("\x88", &out));
  ASSERT_TRUE(Cp932ToUtf8("\x95\x5c", &out));
  EXPECT_EQ(out, "表");
}

// Large texts go through in one pass, also where the output outgrows the
// first guess at its size (half-width kana triple in UTF-8).
TEST(Cp932Codec, LargeTexts) {
  std::string utf8;
  std::string cp932;
  for (int i = 0; i < 100000; ++i) {
    utf8 += "C:\\綾織\\ｱ①.aya\r\n";
    cp932 += "C:\\\x88\xbb\x90\x44\\\xb1\x87\x40.aya\r\n";
  }
  std::string out;
  ASSERT_TRUE(Utf8ToCp932(utf8, &out));
  EXPECT_EQ(out, cp932);
  ASSERT_TRUE(Cp932ToUtf8(cp932, &out));
  EXPECT_EQ(out, utf8);

  ConversionError error;
  EXPECT_FALSE(Utf8ToCp932(utf8 + "é", &out, &error));
  EXPECT_EQ(error.offset, utf8.size());
}

// A byte of 0x80 or more anywhere, also in the last of several words or
// in the bytes after them, makes a text not ASCII.
TEST(Cp932Codec, ConvertsToItselfOnlyWhenEveryByteIsAscii) {
  Cp932Codec codec;
  const std::string ascii = "C:\\work\\part1\\scene12.aya\x7f";
  EXPECT_TRUE(codec.ConvertsToItself(""));
  EXPECT_TRUE(codec.ConvertsToItself(ascii));
  for (std::size_t at = 0; at < ascii.size(); ++at) {
    for (const char high : {'\x80', '\x95', '\xff'}) {
      std::string text = ascii;
      text[at] = high;
      EXPECT_FALSE(codec.ConvertsToItself(text)) << at;
    }
  }
}

TEST(Cp932OrThrow, ThrowsOnlyOnFailure) {
  EXPECT_EQ(Cp932FromUtf8OrThrow("表"), "\x95\x5c");
  EXPECT_THROW(Cp932FromUtf8OrThrow("é"), std::invalid_argument);
}

}  // namespace
}  // namespace dovrin
