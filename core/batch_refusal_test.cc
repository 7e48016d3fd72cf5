// The wording of a refused batch file: where, what was expected, what was
// found, and what to do, in either language.

#include "core/batch_refusal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace dovrin {
namespace {

TBatchRefusal RefusalOf(std::size_t line, std::size_t column,
                        TBatchExpected expected, std::string piece = "",
                        std::string detail = "") {
  TBatchRefusal r;
  r.Line = line;
  r.Column = column;
  r.Expected = expected;
  r.Piece = std::move(piece);
  r.Detail = std::move(detail);
  return r;
}

// A refusal says where, what was expected and what was found, in either
// language, every Expected with a text of its own that the window's code
// page can show.
TEST(BatchRefusalTest, RefusalsAreWordedInBothLanguages) {
  // A line that does not fit the form the job is held in also says how to
  // change a job instead.
  const TBatchRefusal pause =
      RefusalOf(7, 1, TBatchExpected::kPause, "ayac b.aya", "2");
  EXPECT_EQ(msg::DescribeBatchRefusal(pause, TLanguage::kEnglish),
            "line 7, byte 1: expected a pause line (one after every 2 "
            "compile lines), found \"ayac b.aya\"" +
                std::string(msg::kChangeTheJobInstead.English));
  EXPECT_EQ(msg::DescribeBatchRefusal(pause, TLanguage::kJapanese),
            "7行目 1バイト目: pauseの行(コンパイル2行ごとに一つ)があるはずの"
            "ところに「ayac b.aya」があります" +
                std::string(msg::kChangeTheJobInstead.Japanese));
  // At the end of the file there is no piece; a bound is the one read with.
  TBatchRefusal line = RefusalOf(3, 11, TBatchExpected::kShorterLine);
  line.AtEnd = true;
  EXPECT_EQ(msg::DescribeBatchRefusal(line, TLanguage::kEnglish, {100, 10}),
            "line 3, byte 11: expected a line of at most 10 bytes, found the "
            "end of the file");
  // Where a line ends early (an empty line, "cd /d " and nothing after it)
  // the file goes on.
  const TBatchRefusal early = RefusalOf(2, 1, TBatchExpected::kCdLine);
  EXPECT_EQ(msg::DescribeBatchRefusal(early, TLanguage::kEnglish),
            "line 2, byte 1: expected cd /d FOLDER, found the end of the line");
  EXPECT_EQ(msg::DescribeBatchRefusal(early, TLanguage::kJapanese),
            "2行目 1バイト目: cd /d フォルダがあるはずのところに行の終わりが"
            "あります");

  std::set<std::string_view> english, japanese;
  for (int e = 0; e <= static_cast<int>(TBatchExpected::kLineEnd); ++e) {
    const TText text = msg::ExpectedText(static_cast<TBatchExpected>(e));
    SCOPED_TRACE(text.English);
    EXPECT_TRUE(english.insert(text.English).second);
    EXPECT_TRUE(japanese.insert(text.Japanese).second);
    EXPECT_NO_THROW(Cp932Of(text.Japanese));
  }
  for (const TText& hint :
       {msg::kMayBeCutOff, msg::kConvertFromUtf8, msg::kConvertFromUtf16,
        msg::kChangeTheJobInstead, msg::kFoundPassphrase,
        msg::kFoundByteOrderMark, msg::kFoundUtf16}) {
    EXPECT_NO_THROW(Cp932Of(hint.Japanese));
  }
}

// A file cut off, or in another encoding, says so and what to do.
TEST(BatchRefusalTest, ACutOffOrForeignFileSaysWhatToDo) {
  TBatchRefusal cut = RefusalOf(3, 18, TBatchExpected::kLineEnd);
  cut.AtEnd = true;
  EXPECT_EQ(msg::DescribeBatchRefusal(cut, TLanguage::kEnglish),
            "line 3, byte 18: expected the end of the line (CR LF), found the "
            "end of the file; the file may have been cut off (Dovrin ends "
            "every line with CR LF)");
  const TBatchRefusal bom =
      RefusalOf(1, 1, TBatchExpected::kNotUtf8ByteOrderMark);
  EXPECT_EQ(msg::DescribeBatchRefusal(bom, TLanguage::kEnglish),
            "line 1, byte 1: expected text in code page 932 (Shift-JIS), "
            "found UTF-8's byte order mark (EF BB BF)" +
                std::string(msg::kConvertFromUtf8.English));
  const TBatchRefusal utf16 = RefusalOf(1, 1, TBatchExpected::kNotUtf16);
  EXPECT_NE(msg::DescribeBatchRefusal(utf16, TLanguage::kJapanese)
                .find("UTF-16で保存されています"),
            std::string::npos);
  const TBatchRefusal utf8 =
      RefusalOf(3, 12, TBatchExpected::kNotUtf8, "表\\a.aya");
  EXPECT_EQ(msg::DescribeBatchRefusal(utf8, TLanguage::kJapanese),
            "3行目 12バイト目: コードページ932(シフトJIS)の文字があるはずの"
            "ところに「表\\a.aya」があります" +
                std::string(msg::kConvertFromUtf8.Japanese));
}

// A passphrase is told by its byte alone.
TEST(BatchRefusalTest, APassphraseIsNeverShown) {
  TBatchRefusal r = RefusalOf(3, 9, TBatchExpected::kLongerPassphrase);
  r.Secret = true;
  EXPECT_EQ(msg::DescribeBatchRefusal(r, TLanguage::kEnglish),
            "line 3, byte 9: expected a passphrase of at least 16 bytes, "
            "found the passphrase (its characters are not shown)");
  EXPECT_EQ(msg::DescribeBatchRefusal(r, TLanguage::kJapanese),
            "3行目 9バイト目: 16バイト以上のパスフレーズがあるはずのところに"
            "パスフレーズ(文字は表示しません)があります");
}

}  // namespace
}  // namespace dovrin
