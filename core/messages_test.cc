#include "core/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace dovrin {
namespace {

// Each text is written into batch files' messages and shown on Japanese
// Windows, so code page 932 must hold every one of them.
TEST(MessagesTest, EveryTextHasItsCodePage932Form) {
  for (const std::string_view text :
       {msg::kNoCompilerDir, msg::kNoOutEntries, msg::kOutEntryWithoutSource,
        msg::kNoSources, msg::kShortPassphrase, msg::kCreateError,
        msg::kWriteError, msg::kUncarriableText, msg::kUnknownError,
        msg::kCompilerDirLabel, msg::kOutputNameLabel, msg::kSourceLabel,
        msg::kPassphraseLabel, msg::kDest1Label, msg::kDest2Label,
        msg::kFolderSearchTitle, msg::kFolderSearchLabel, msg::kCancelButton,
        msg::kFolderNotOneSource}) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(Cp932Of(text));
  }
  // The one single-byte blank of the passphrase rule's message.
  EXPECT_EQ(Cp932Of(msg::kShortPassphrase).find("\x81\x40"), std::string::npos);
  EXPECT_NE(Cp932Of(msg::kShortPassphrase).find("\xf1 \x8d\xc5"),
            std::string::npos);
}

TEST(MessagesTest, FormatPutsTheValueInPlaceOfItsMark) {
  EXPECT_EQ(msg::Format(msg::kCreateError, "C:\\a b\\x.bat"),
            "ファイル C:\\a b\\x.bat を作成できません");
  // A value holding the mark itself is not read again.
  EXPECT_EQ(msg::Format("<%s>", "%s%s"), "<%s%s>");
  EXPECT_EQ(msg::Format("%s行目「%s」", "3", "%s"), "3行目「%s」");
}

// A refusal says where, what was expected and what was found, in either
// language, every Expected with a text of its own that the window's code
// page can show.
TEST(MessagesTest, BatchRefusalsAreWordedInBothLanguages) {
  TBatchRefusal pause;
  pause.Line = 7;
  pause.Column = 1;
  pause.Expected = TBatchExpected::kPause;
  pause.Piece = "ayac b.aya";
  pause.Detail = "2";
  EXPECT_EQ(msg::DescribeBatchRefusal(pause, TLanguage::kEnglish),
            "line 7, byte 1: expected a pause line (one after every 2 "
            "compile lines), found \"ayac b.aya\"");
  EXPECT_EQ(msg::DescribeBatchRefusal(pause, TLanguage::kJapanese),
            "7行目 1バイト目: pauseの行(コンパイル2行ごとに一つ)があるはずの"
            "ところに「ayac b.aya」があります");
  // At the end of the file there is no piece; a bound is the one read with.
  TBatchRefusal line;
  line.Line = 3;
  line.Column = 11;
  line.Expected = TBatchExpected::kShorterLine;
  line.AtEnd = true;
  EXPECT_EQ(msg::DescribeBatchRefusal(line, TLanguage::kEnglish, {100, 10}),
            "line 3, byte 11: expected a line of at most 10 bytes, found the "
            "end of the file");
  // Where a line ends early (an empty line, "cd /d " and nothing after it)
  // the file goes on.
  TBatchRefusal early;
  early.Line = 2;
  early.Column = 1;
  early.Expected = TBatchExpected::kCdLine;
  EXPECT_EQ(msg::DescribeBatchRefusal(early, TLanguage::kEnglish),
            "line 2, byte 1: expected cd /d FOLDER, found the end of the line");
  EXPECT_EQ(msg::DescribeBatchRefusal(early, TLanguage::kJapanese),
            "2行目 1バイト目: cd /d フォルダがあるはずのところに行の終わりが"
            "あります");

  std::set<std::string_view> english, japanese;
  for (int e = 0; e <= static_cast<int>(TBatchExpected::kDelayedExpansionLine);
       ++e) {
    const TText text = msg::ExpectedText(static_cast<TBatchExpected>(e));
    SCOPED_TRACE(text.English);
    EXPECT_TRUE(english.insert(text.English).second);
    EXPECT_TRUE(japanese.insert(text.Japanese).second);
    EXPECT_NO_THROW(Cp932Of(text.Japanese));
  }
}

}  // namespace
}  // namespace dovrin
