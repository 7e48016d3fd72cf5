#include "cli/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp932.h"

namespace dovrin::cli {
namespace {

// No text of the user's reaches a terminal raw: controls and stray bytes
// become codes, everything else stays.
TEST(MessageTextTest, ShownEscapesWhatCouldSteerATerminal) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"C:\\work\\a b.aya", "C:\\work\\a b.aya"},
      {"綾織 ①😀é", "綾織 ①😀é"},
      {"\x1b[2J", "<U+001B>[2J"},
      {"a\tb\r\n", "a<U+0009>b<U+000D><U+000A>"},
      {std::string("a\0b", 3), "a<U+0000>b"},
      {"\x7f", "<U+007F>"},
      // C1 controls, the 8-bit CSI among them; the next character is not.
      {"\xc2\x9b"
       "2J\xc2\x80\xc2\x9f\xc2\xa0",
       "<U+009B>2J<U+0080><U+009F>\xc2\xa0"},
      // Bytes that begin no well-formed character, one code each.
      {"C:\\\xff.aya", "C:\\<0xFF>.aya"},
      {"\x80\xbf", "<0x80><0xBF>"},
      {"\xc0\x80\xc1\xbf", "<0xC0><0x80><0xC1><0xBF>"},  // overlong
      {"\xf5\x80\x80\x80", "<0xF5><0x80><0x80><0x80>"},
      // A character cut short, at the end or by another character.
      {"\xe7\xb6", "<0xE7><0xB6>"},
      {"\xe7\xb6"
       "a",
       "<0xE7><0xB6>a"},
      {"\xf0\x9f\x98", "<0xF0><0x9F><0x98>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.text), c.shown) << testing::PrintToString(c.text);
  }
}

// A cut counts characters, not bytes, and is marked where it is.
TEST(MessageTextTest, ShownCutsLongTextsAtEitherEnd) {
  struct Case {
    std::string text;
    std::size_t max_chars;
    bool keep_end;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"abcdef", 6, false, "abcdef"},
      {"abcdef", 5, false, "abcde…"},
      {"abcdef", 5, true, "…bcdef"},
      {"綾織綾織", 3, false, "綾織綾…"},
      {"綾織綾織", 3, true, "…織綾織"},
      // An escaped character is one character.
      {"\x1b\x1b\x1b", 2, false, "<U+001B><U+001B>…"},
      {"\xff\xfe\xfd", 2, true, "…<0xFE><0xFD>"},
      {"abc", 0, false, "…"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.text, c.max_chars, c.keep_end), c.shown)
        << c.text << " " << c.max_chars << " " << c.keep_end;
  }
  EXPECT_EQ(Shown(std::string(65, 'a')), std::string(64, 'a') + "…");
  EXPECT_EQ(Quoted(std::string(65, 'a')), "\"" + std::string(64, 'a') + "…\"");
  EXPECT_EQ(Quoted("a\x1b", 1), "\"a…\"");
  EXPECT_EQ(Quoted(""), "\"\"");
}

TEST(MessageTextTest, PlaceShowsWhatLeadsUpToTheFaultUnlessSecret) {
  struct Case {
    std::string text;
    std::size_t offset;
    bool secret;
    std::string place;
  };
  const std::vector<Case> cases = {
      {"é", 0, false, "byte 1"},
      {"C:\\aé", 4, false, "byte 5, after \"C:\\a\""},
      {"abcdefghijklmnopé", 16, true, "byte 17"},
      {"\x1b"
       "é",
       1, false, "byte 2, after \"<U+001B>\""},
      // The 24 characters before the fault, not the whole line.
      {std::string(32000, 'a') + "é", 32000, false,
       "byte 32001, after \"…" + std::string(24, 'a') + "\""},
      // Characters are counted, not bytes: 26 of 3 bytes each.
      {"綾織綾織綾織綾織綾織綾織綾織綾織綾織綾織綾織綾織綾織é", 78, false,
       "byte 79, after \"…綾織綾織綾織綾織綾織綾織綾織綾織綾織綾織綾織綾織\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceOf(c.text, c.offset, c.secret), c.place) << c.offset;
  }
}

TEST(MessageTextTest, CodePointOfEachLength) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A", "U+0041"},  {std::string(1, '\0'), "U+0000"},
      {"é", "U+00E9"},  {"\xc2\x9b", "U+009B"},
      {"表", "U+8868"}, {"\xef\xbf\xbf", "U+FFFF"},
      {"😀", "U+1F600"}, {"\xf4\x8f\xbf\xbf", "U+10FFFF"},
  };
  for (const auto& [character, code] : cases) {
    EXPECT_EQ(CodePointText(character), code) << code;
  }
}

TEST(MessageTextTest, ConversionFailuresSayWhatAndWhere) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t offset;  // the converter's ConversionError
    bool invalid_input;
    std::string character;
    bool secret;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Unconvertible", "C:\\café", 6, false, "é", false,
       "holds \"é\" (U+00E9), which cannot be converted to CP932 (byte 7, "
       "after \"C:\\caf\")"},
      {"AtTheStart", "😀", 0, false, "😀", false,
       "holds \"😀\" (U+1F600), which cannot be converted to CP932 (byte 1)"},
      // A control character is named by its code alone.
      {"C1Control",
       "C:\\\xc2\x9b"
       "2J",
       3, false, "\xc2\x9b", false,
       "holds U+009B, which cannot be converted to CP932 (byte 4, after "
       "\"C:\\\")"},
      {"InvalidUtf8", "C:\\\xff.aya", 3, true, "", false,
       "is not valid UTF-8 (byte 4, after \"C:\\\")"},
      // A secret shows neither the character nor its neighbours.
      {"SecretUnconvertible", "abcdefghijklmnopé", 16, false, "é", true,
       "holds a character that cannot be converted to CP932 (byte 17)"},
      {"SecretInvalid", "abc\xff", 3, true, "", true,
       "is not valid UTF-8 (byte 4)"},
  };
  for (const Case& c : cases) {
    ConversionError e;
    e.offset = c.offset;
    e.invalid_input = c.invalid_input;
    e.character = c.character;
    EXPECT_EQ(DescribeFailure(c.text, e, c.secret), c.message) << c.name;
  }
}

TEST(MessageTextTest, UncarriableBytesSayWhatAndWhere) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    bool secret;
    bool list_line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Tab", "C:\\a\tb.aya", 4, false, false,
       "holds the control character U+0009, which a batch line cannot carry "
       "(byte 5, after \"C:\\a\")"},
      {"Quote", "C:\\a\"b", 4, false, false,
       "holds a double quote (\"), which a batch line cannot carry (byte 5, "
       "after \"C:\\a\")"},
      {"DelAtTheStart", "\x7f", 0, false, false,
       "holds the control character U+007F, which a batch line cannot carry "
       "(byte 1)"},
      // A line of a list file with CR alone as its line end gets a hint.
      {"CrInListLine", "a.aya\rb.aya", 5, false, true,
       "holds the control character U+000D, which a batch line cannot carry "
       "(byte 6, after \"a.aya\"); do the file's lines end in CR alone?"},
      {"CrInOption", "a.aya\rb.aya", 5, false, false,
       "holds the control character U+000D, which a batch line cannot carry "
       "(byte 6, after \"a.aya\")"},
      {"TabInListLine", "a\tb", 1, false, true,
       "holds the control character U+0009, which a batch line cannot carry "
       "(byte 2, after \"a\")"},
      {"SecretQuote", "abcdefgh\"&calc&\"ijk", 8, true, false,
       "holds a control character or a double quote, which a batch line "
       "cannot carry (byte 9)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeUncarriable(c.text, c.at, c.secret, c.list_line),
              c.message)
        << c.name;
  }
}

}  // namespace
}  // namespace dovrin::cli
