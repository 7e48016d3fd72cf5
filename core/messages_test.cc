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

}  // namespace
}  // namespace dovrin
