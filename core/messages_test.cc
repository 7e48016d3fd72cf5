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
        msg::kNoSources, msg::kShortPassphrase, msg::kCannotCreateFile.Japanese,
        msg::kCannotWriteOutput.Japanese, msg::kUncarriableText,
        msg::kUnknownError, msg::kCompilerDirLabel, msg::kOutputNameLabel,
        msg::kSourceLabel, msg::kPassphraseLabel, msg::kDest1Label,
        msg::kDest2Label, msg::kFolderSearchTitle, msg::kFolderSearchLabel,
        msg::kCancelButton, msg::kFolderNotOneSource}) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(Cp932Of(text));
  }
  // The one single-byte blank of the passphrase rule's message.
  EXPECT_EQ(Cp932Of(msg::kShortPassphrase).find("\x81\x40"), std::string::npos);
  EXPECT_NE(Cp932Of(msg::kShortPassphrase).find("\xf1 \x8d\xc5"),
            std::string::npos);
}

// Each mark %1 to %9 takes the argument of its number, in any order; a
// value is put in as it is, never read again for marks.
TEST(MessagesTest, FillPutsEachValueInPlaceOfItsMark) {
  struct Case {
    const char* name;
    std::string pattern;
    std::string first, second;
    std::string want;
  };
  const Case cases[] = {
      {"OneMark", std::string(msg::kCannotCreateFile.Japanese),
       "C:\\a b\\x.bat", "", "ファイル C:\\a b\\x.bat を作成できません"},
      {"MarksInOrder", "%1行目「%2」", "3", "x", "3行目「x」"},
      {"MarksOutOfOrder", "%2 / %1", "a", "b", "b / a"},
      {"AMarkTwice", "%1-%1", "z", "", "z-z"},
      {"ValuesHoldingMarks", "<%1|%2>", "%2%1", "%1", "<%2%1|%1>"},
      {"AMarkWithoutItsValue", "%1 %3", "a", "b", "a %3"},
      {"OtherPercents", "100% %s %% %0 %", "a", "b", "100% %s %% %0 %"},
      // In code page 932 no second byte is "%" or a digit: the marks of a
      // converted pattern are found as in UTF-8.
      {"CodePage932", Cp932Of(msg::kCannotCreateFile.Japanese),
       Cp932Of("C:\\表\\x.bat"), "",
       Cp932Of("ファイル C:\\表\\x.bat を作成できません")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(msg::Fill(c.pattern, {c.first, c.second}), c.want);
  }
}

// The texts the window fills, as it shows them.
TEST(MessagesTest, FilledTextsOfTheWindow) {
  EXPECT_EQ(msg::Fill(msg::kBatchNotAJob, {"C:\\ビルド.bat"}),
            "バッチファイル C:\\ビルド.bat は開けません");
  EXPECT_EQ(msg::Fill(msg::kReplacePage, {"ビルド.bat", "綾織 0.97"}),
            "ビルド.bat を開くと、ページ「綾織 0.97」の内容が置き換わります。"
            "よろしいですか？");
  EXPECT_EQ(msg::Fill(msg::kFolderSearchLabel, {"1234"}),
            "コンパイルするファイルを探しています（1234 個）");
  EXPECT_EQ(msg::Fill(msg::kFolderNotOneSource, {"D:\\素材"}),
            "フォルダ D:\\素材 はコンパイルするファイルにできません");
  EXPECT_EQ(msg::kTooManyOutEntries,
            "アウトファイルは100個までしか追加できません");
  // A batch file that takes no more bytes is told as standard output is.
  EXPECT_EQ(msg::kCannotWriteOutput.Japanese, "ストリームへの書き込みエラー");
}

}  // namespace
}  // namespace dovrin
