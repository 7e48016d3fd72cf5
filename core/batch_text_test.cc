#include "core/batch_text.h"

#include <gtest/gtest.h>

#include "core/path_helpers.h"
#include "core/test_util.h"
#include "tests/case_name.h"

namespace dovrin {
namespace {

using test::Sjis;

// Whether BatchWord puts `text` (carriable, not beginning with a quote) in
// quotes.
bool Quoted(std::string_view text) { return BatchWord(text).starts_with('"'); }

TEST(BatchTextTest, FindsTheFirstByteALineCannotCarry) {
  const std::size_t none = std::string_view::npos;
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"C:\\work\\a.aya", none},
      {"", none},
      {"C:\\x.aya\r\ndel /q C:\\*", 8},
      {"a\nb", 1},
      {std::string("a\0b", 3), 1},
      {"a\tb", 1},
      {"\x1b[2J", 0},
      {"ab\x7f", 2},
      {"ab\x1f", 2},
      {"abc\"&calc&\"", 3},
      {"~!#$%&'()*+,-./:;<=>?@[\\]^_`{|}", none},  // every other printable
      {Sjis("C:\\タポ表ソ\\ｱ.aya"), none},
      {"\x81\x40\xfc\xfc\xa0\xfd\xfe\xff", none},  // high bytes are carried
  };
  for (const auto& [text, at] : cases)
    EXPECT_EQ(FindUncarriableByte(text), at) << testing::PrintToString(text);
  EXPECT_TRUE(IsCarriable("C:\\a b\\%x%"));
  EXPECT_FALSE(IsCarriable("a\rb"));
}

// Every byte value in every place of a longer text, beside a double-byte
// character whose trail byte is 0x5C.
TEST(BatchTextTest, FindUncarriableByteAtEveryPlaceOfALongText) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool bad = byte < 0x20 || byte == 0x22 || byte == 0x7F;
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text = std::string(20, 'a') + "\x83\x5c";  // ends in ソ
      text[at] = static_cast<char>(byte);
      EXPECT_EQ(FindUncarriableByte(text), bad ? at : std::string::npos)
          << "byte " << byte << " at " << at;
    }
  }
  // Of two in different words, the first.
  EXPECT_EQ(FindUncarriableByte("abcdefgh\"ijklmno\t"), 8u);
  EXPECT_EQ(FindUncarriableByte("abcdefghijklmnopq\x7f"), 17u);
}

TEST(BatchTextTest, NoTrailByteIsEverUncarriableOrAPercentSign) {
  // Why a byte scan is exact: no lead byte pairs with one of these.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair = {static_cast<char>(lead),
                                static_cast<char>(trail)};
      ASSERT_TRUE(IsCarriable(pair));
      ASSERT_EQ(DoublePercents(pair), pair);
    }
  }
}

TEST(BatchTextTest, DoublesEveryPercentSign) {
  EXPECT_EQ(DoublePercents("100%"), "100%%");
  EXPECT_EQ(DoublePercents("%PATH%"), "%%PATH%%");
  EXPECT_EQ(DoublePercents("%%"), "%%%%");
  EXPECT_EQ(DoublePercents("no sign & more"), "no sign & more");
  EXPECT_EQ(DoublePercents(""), "");
}

TEST(BatchTextTest, WordsAreQuotedAndPercentsDoubledAsCmdNeeds) {
  struct Case {
    const char* utf8;
    const char* word;  // UTF-8 too
  };
  const std::vector<Case> cases = {
      // Ordinary texts come back byte for byte.
      {"C:\\work\\game\\main.aya", "C:\\work\\game\\main.aya"},
      {"aya00.out", "aya00.out"},
      {"", ""},
      {"\\\\srv\\share\\x.aya", "\\\\srv\\share\\x.aya"},
      {"C:\\a-b_c!d#e$f'g@h~i`j[k]{l}.aya",
       "C:\\a-b_c!d#e$f'g@h~i`j[k]{l}.aya"},
      // One row per character that makes cmd.exe misread a text.
      {"C:\\My Games\\a.aya", "\"C:\\My Games\\a.aya\""},
      {"C:\\R&D\\x.aya", "\"C:\\R&D\\x.aya\""},
      {"a|b", "\"a|b\""},
      {"a<b", "\"a<b\""},
      {"a>b", "\"a>b\""},
      {"a^b", "\"a^b\""},
      {"C:\\Program Files (x86)\\ayac", "\"C:\\Program Files (x86)\\ayac\""},
      {"a(b", "\"a(b\""},
      {"a)b", "\"a)b\""},
      {"a,b", "\"a,b\""},
      {"a;b", "\"a;b\""},
      {"a=b", "\"a=b\""},
      {" ", "\" \""},
      // COPY reads "+" as joining files and "/" as a switch.
      {"C:\\a+b\\x.aya", "\"C:\\a+b\\x.aya\""},
      {"C:/work/a.aya", "\"C:/work/a.aya\""},
      {"/", "\"/\""},
      // Percent signs are doubled, quoted or not.
      {"C:\\100%\\y.aya", "C:\\100%%\\y.aya"},
      {"C:\\%PATH%\\y.aya", "C:\\%%PATH%%\\y.aya"},
      {"C:\\100% off\\y.aya", "\"C:\\100%% off\\y.aya\""},
      // Trail bytes that look like "^" and "|" are part of a character.
      {"C:\\タポ\\a.aya", "C:\\タポ\\a.aya"},
      {"C:\\タ ポ\\a.aya", "\"C:\\タ ポ\\a.aya\""},
      {"C:\\ポ|\\a.aya", "\"C:\\ポ|\\a.aya\""},
      {"C:\\タ^", "\"C:\\タ^\""},
      // A full-width blank is a double-byte character, not a blank.
      {"C:\\My　Games\\a.aya", "C:\\My　Games\\a.aya"},
  };
  for (const Case& c : cases) {
    const std::string text = Sjis(c.utf8);
    EXPECT_EQ(BatchWord(text), Sjis(c.word)) << c.utf8;
    std::string appended = "x";
    AppendBatchWord(text, &appended);
    EXPECT_EQ(appended, std::string("x").append(Sjis(c.word))) << c.utf8;
  }
}

TEST(BatchTextTest, ArgumentsDoubleTheBackslashesBeforeTheirClosingQuote) {
  struct Case {
    const char* utf8;
    const char* batch;     // BatchWord: cd and copy, cmd.exe's own
    const char* argument;  // ArgumentWord: read by CommandLineToArgvW
    const char* quoted;    // QuotedArgument: the passphrase
  };
  const std::vector<Case> cases = {
      {"key", "key", "key", "\"key\""},
      {"key\\", "key\\", "key\\", "\"key\\\\\""},
      {"a b\\", "\"a b\\\"", "\"a b\\\\\"", "\"a b\\\\\""},
      {"a b\\\\", "\"a b\\\\\"", "\"a b\\\\\\\\\"", "\"a b\\\\\\\\\""},
      {"C:\\My Games\\", "\"C:\\My Games\\\"", "\"C:\\My Games\\\\\"",
       "\"C:\\My Games\\\\\""},
      // Only a run that ends the text meets the quote.
      {"a\\ b", "\"a\\ b\"", "\"a\\ b\"", "\"a\\ b\""},
      {"100% \\", "\"100%% \\\"", "\"100%% \\\\\"", "\"100%% \\\\\""},
      // The 0x5C of 表 and ソ is no backslash; one after it is.
      {"表 表", "\"表 表\"", "\"表 表\"", "\"表 表\""},
      {"ソ", "ソ", "ソ", "\"ソ\""},
      {"ソ ソ\\", "\"ソ ソ\\\"", "\"ソ ソ\\\\\"", "\"ソ ソ\\\\\""},
      {"ソ\\\\", "ソ\\\\", "ソ\\\\", "\"ソ\\\\\\\\\""},
      {"", "", "", "\"\""},
  };
  for (const Case& c : cases) {
    const std::string text = Sjis(c.utf8);
    EXPECT_EQ(BatchWord(text), Sjis(c.batch)) << c.utf8;
    EXPECT_EQ(ArgumentWord(text), Sjis(c.argument)) << c.utf8;
    std::string storage;
    EXPECT_EQ(ArgumentWordView(text, &storage), Sjis(c.argument)) << c.utf8;
    EXPECT_EQ(QuotedArgument(text), Sjis(c.quoted)) << c.utf8;
  }
  // A lead-range run of even length before the "\" pairs up by itself.
  EXPECT_EQ(TrailingBackslashes("\x83\x83\\"), 1u);
  EXPECT_EQ(TrailingBackslashes("\x83\x83\x83\\"), 0u);
  EXPECT_THROW(QuotedArgument("a\"b"), EUncarriableText);
}

TEST(BatchTextTest, TrailBytesAreFoundAsIsTrailByteFindsThem) {
  // 0x83 0x83 0x7C is one character then a real "|"; 0x83 0x83 0x83 0x7C
  // ends in ポ.
  EXPECT_TRUE(Quoted("\x83\x83\x7c"));
  EXPECT_FALSE(Quoted("\x83\x83\x83\x7c"));
  EXPECT_FALSE(IsTrailByte("\x83\x83\x7c", 2));
  EXPECT_TRUE(IsTrailByte("\x83\x83\x83\x7c", 3));
  // A lone lead byte at the end is no pair.
  EXPECT_FALSE(Quoted("a\x83"));
  EXPECT_TRUE(Quoted("^\x83"));
}

TEST(BatchTextTest, OnlyALeadByteMakesACaretOrPipeATrailByte) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const auto lead = static_cast<unsigned char>(b);
    for (char sign : {'|', '^'}) {
      const std::string text = {static_cast<char>(lead), sign};
      EXPECT_EQ(Quoted(text), !IsLeadByte(lead)) << b;
      const std::string quoted = std::string("\"").append(text).append("\"");
      EXPECT_EQ(BatchWord(text), IsLeadByte(lead) ? text : quoted) << b;
    }
  }
}

TEST(BatchTextTest, AViewIsTheTextItselfWhenNothingChanges) {
  std::string storage = "old";
  const std::string plain = Sjis("C:\\タポ\\a.aya");
  const std::string_view same = BatchWordView(plain, &storage);
  EXPECT_EQ(same.data(), plain.data());
  EXPECT_EQ(storage, "old");
  EXPECT_EQ(BatchWordView("C:\\a b\\%x", &storage), "\"C:\\a b\\%%x\"");
  EXPECT_EQ(storage, "\"C:\\a b\\%%x\"");
}

TEST(BatchTextTest, NoWordIsMadeOfAnUncarriableText) {
  for (const std::string text : {"C:\\x.aya\r\ndel", "a\tb", "a\"b"}) {
    std::string out = "kept";
    std::string storage;
    EXPECT_THROW(BatchWord(text), EUncarriableText);
    EXPECT_THROW(AppendBatchWord(text, &out), EUncarriableText);
    EXPECT_THROW(BatchWordView(text, &storage), EUncarriableText);
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(WordShapeOf(text).carriable);
  }
  EXPECT_TRUE(WordShapeOf("C:\\a b\\%").carriable);
}

TEST(BatchTextTest, AWordPieceWritesWhatItsWordFunctionMakes) {
  const std::vector<std::string> texts = {
      "C:\\work\\a.aya",
      "C:\\a b\\",
      "D:\\100%\\x",
      "a&b%c%\\\\",
      Sjis("C:\\タポ\\ソ"),
      Sjis("my ソ"),
      "",
  };
  for (const std::string& t : texts) {
    const std::string what = testing::PrintToString(t);
    std::string out = "<";
    const TWordPiece word = TWordPiece::Word(t);
    word.AppendTo(&out);
    EXPECT_EQ(out, "<" + BatchWord(t)) << what;
    EXPECT_EQ(word.size(), out.size() - 1) << what;
    out = "<";
    const TWordPiece arg = TWordPiece::Argument(t);
    arg.AppendTo(&out);
    EXPECT_EQ(out, "<" + ArgumentWord(t)) << what;
    EXPECT_EQ(arg.size(), out.size() - 1) << what;
    // A tail goes inside the same quotes, as if joined first.
    for (const std::string tail : {".exa", "*.exa"}) {
      out.clear();
      const TWordPiece joined =
          TWordPiece::Word(t, WordShapeOf(t + tail), tail);
      joined.AppendTo(&out);
      EXPECT_EQ(out, BatchWord(t + tail)) << what;
      EXPECT_EQ(joined.size(), out.size()) << what;
    }
  }
  std::string out = "kept";
  EXPECT_THROW(TWordPiece::Word("a\tb").AppendTo(&out), EUncarriableText);
  EXPECT_THROW(TWordPiece::Argument("a\"b").AppendTo(&out), EUncarriableText);
  EXPECT_EQ(out, "kept");
}

TEST(BatchTextTest, TheShapeSaysWhetherATextHoldsAnExclamationMark) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"a!b", true},           {"C:\\a b\\x!", true}, {Sjis("ソ!"), true},
      {"%!%", true},           {"\x81!", true},  // 0x21 ends no pair
      {Sjis("C:\\！"), false},  // the full-width one holds no 0x21
      {"C:\\a b", false},      {"", false},
  };
  for (const auto& [text, holds] : cases) {
    EXPECT_EQ(WordShapeOf(text).exclamation, holds)
        << testing::PrintToString(text);
    EXPECT_EQ(HoldsExclamationMark(text), holds)
        << testing::PrintToString(text);
  }
}

TEST(BatchTextTest, ABrokenPairIsQuotedRatherThanGuessed) {
  // 0x20 can end no double-byte character: the blank is a blank.
  EXPECT_TRUE(Quoted("\x83 a"));
  EXPECT_TRUE(Quoted("\x83&"));
}

// A text as each encoder writes it and DecodeWord reads it back: the very
// text again, for each way the quoting rules treat a text differently.
struct RoundTripCase {
  const char* name;
  std::string text;  // code page 932
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

const RoundTripCase kRoundTripCases[] = {
    {"Plain", "C:\\ayac\\a.aya"},
    {"Empty", ""},
    {"Blank", "C:\\my work\\a.aya"},
    {"EverySign", "a&b|c<d>e^f(g)h,i;j=k+l/m"},
    {"Percent", "C:\\100%\\a.aya"},
    {"PercentsAroundAName", "%PATH%"},
    {"EvenPercentRun", "a%%b"},
    {"OddPercentRun", "a%%%b"},
    {"PercentAndBlank", "100% done"},
    {"Exclamation", "a!b"},
    {"TrailingBackslashUnquoted", "C:\\ayac\\"},
    {"TrailingBackslashQuoted", "C:\\My Games\\"},
    {"TwoTrailingBackslashesQuoted", "a b\\\\"},
    {"BackslashInsideQuoted", "a\\ b"},
    {"PipeAsTrailByte", Sjis("ポ")},
    {"CaretAsTrailByte", Sjis("タ")},
    {"BackslashAsTrailByteAtTheEnd", Sjis("C:\\ソ")},
    {"BackslashAsTrailByteQuoted", Sjis("C:\\my ソ")},
    {"BackslashAfterATrailByteQuoted", Sjis("ソ ソ\\")},
    {"HalfWidthKana", Sjis("ｱｲｳ 1")},
    {"BrokenPair", "\x81 a"},
    {"PercentInDoubleBytes", Sjis("表%ソ %")},
};

class WordRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(WordRoundTripTest, EachEncoderIsUndoneByDecodeWord) {
  const std::string& text = GetParam().text;
  std::string back;
  // cd and copy: cmd.exe's own words.
  TDecodedWord d = DecodeWord(BatchWord(text), false, &back);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(back, text) << "BatchWord";
  EXPECT_EQ(d.quoted, BatchWord(text).starts_with('"'));
  // The compiler's arguments, and the passphrase always in quotes.
  d = DecodeWord(ArgumentWord(text), true, &back);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(back, text) << "ArgumentWord";
  d = DecodeWord(QuotedArgument(text), true, &back);
  EXPECT_TRUE(d.ok);
  EXPECT_TRUE(d.quoted);
  EXPECT_EQ(back, text) << "QuotedArgument";
}

INSTANTIATE_TEST_SUITE_P(Cases, WordRoundTripTest,
                         testing::ValuesIn(kRoundTripCases),
                         test::CaseName<RoundTripCase>);

// Words no encoder writes: a quote inside or left open is no text; an odd
// run of "%" or of "\" before a closing quote is as an older version typed
// it.
TEST(DecodeWordTest, ReadsOlderWordsAsTypedAndRefusesBrokenQuotes) {
  struct Case {
    const char* raw;
    bool argument;
    bool ok;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"\"a b", false, false, ""},
      {"a\"b", false, false, ""},
      {"\"a\"b\"", false, false, ""},
      {"\"", false, false, ""},
      {"100%", false, true, "100%"},
      {"a%%%b", false, true, "a%%%b"},
      {"\"a b\\\"", true, true, "a b\\"},  // odd run: as typed
      {"\"a b\\\"", false, true, "a b\\"},
      {"\"a b\\\\\"", false, true, "a b\\\\"},  // cmd.exe halves nothing
      {"%%", false, true, "%"},
      {"\"\"", false, true, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    const TDecodedWord d = DecodeWord(c.raw, c.argument, &text);
    EXPECT_EQ(d.ok, c.ok) << c.raw;
    if (c.ok) {
      EXPECT_EQ(text, c.text) << c.raw;
    }
  }
}

// A destination as CopyDestinationWord writes it and DestinationOf reads
// it back: the "\" added goes again, and either way the line written from
// what is read is the same line.
TEST(DestinationOfTest, UndoesTheDelimiterCopyDestinationWordAdds) {
  struct Case {
    const char* dest;
    const char* reads_as;
  };
  const std::vector<Case> cases = {
      {"D:\\dist", "D:\\dist"},
      {"dist", "dist"},
      {"D:\\my dist", "D:\\my dist"},
      {"D:\\100%", "D:\\100%"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"D:\\ソ", "D:\\ソ"},  // its 0x5C ends a character, no delimiter
      {"D:", "D:"},          // a bare drive gets no "\"
      {"d:", "d:"},
      {"D:\\", "D:\\"},  // the root stays the root
      {"\\", "\\"},
      {"D:\\\\", "D:\\\\"},
      // Written as typed, ending in its delimiter: read without it.
      {"D:\\dist\\", "D:\\dist"},
  };
  for (const Case& c : cases) {
    const std::string dest = Sjis(c.dest);
    const std::string word = CopyDestinationWord(dest);
    std::string folder;
    ASSERT_TRUE(DecodeWord(word, false, &folder).ok) << c.dest;
    const std::string_view read = DestinationOf(folder);
    EXPECT_EQ(read, Sjis(c.reads_as)) << c.dest;
    EXPECT_EQ(CopyDestinationWord(read), word) << c.dest;
  }
}

}  // namespace
}  // namespace dovrin
