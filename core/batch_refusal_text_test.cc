// The words of a refusal: the line and its piece, then what was expected,
// each from the catalog and in code page 932's reach.

#include "core/batch_refusal_text.h"

#include <gtest/gtest.h>

#include <set>

#include "core/messages.h"

namespace dovrin {
namespace {

TEST(BatchRefusalTextTest, NamesTheLineThePieceAndWhatWasExpected) {
  const std::string head = "cd /d C:\\ayac\r\n\r\n";
  struct Case {
    const char* name;
    std::string file;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"a foreign line", head + "ayac a.aya\r\nrem done\r\n",
       "4行目「rem done」\n"
       "ここにはコンパイルの行、pause、コピーの前の空の行、"
       "またはファイルの終わりが必要です"},
      {"an empty file", "",
       "1行目 (空の行、またはファイルの終わり)\nファイルが空です"},
      {"the interval as its detail",
       head + "ayac a\r\npause\r\nayac b\r\nayac c\r\n",
       "6行目「ayac c」\nここには pause の行が必要です (1回ごと)"},
      {"the name a copy line must hold",
       head + "ayac C:\\a\\x.aya\r\n\r\ncopy y D:\\\r\n",
       "5行目「y D:\\」\nここには「copy C:\\a\\*.exa コピー先」の行が必要です"},
      {"a control character, escaped", head + "ayac a\t.aya\r\n",
       "3行目「\\x09.aya」\n制御文字は使えません"},
  };
  for (const Case& c : cases) {
    const TBatchReading read = ReadJob(c.file);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(BatchRefusalText(read.refusal()), c.text) << c.name;
  }
}

TEST(BatchRefusalTextTest, EveryExpectationHasItsOwnTextInCodePage932) {
  std::set<std::string> seen;
  // The loop walks every value from 0 through kDelayedExpansionLine, the switch's last case. An
  // enumerator added after it is checked only if this bound moves.
  for (int e = 0; e <= static_cast<int>(TBatchExpected::kDelayedExpansionLine);
       ++e) {
    TBatchRefusal refusal;
    refusal.Expected = static_cast<TBatchExpected>(e);
    // Detail is set for every value, so each text that has a placeholder gets it filled.
    refusal.Detail = "7";
    const std::string reason = BatchRefusalReason(refusal);
    SCOPED_TRACE(reason);
    EXPECT_NO_THROW(Cp932Of(reason));
    EXPECT_EQ(reason.find("%s"), std::string::npos);
    // Getting kUnknownError here would mean ExpectedText has no case for `e`.
    EXPECT_NE(reason, std::string(msg::kUnknownError));
    // If two expectations shared one text, their refusals would read the same.
    EXPECT_TRUE(seen.insert(reason).second) << "said twice";
  }
}

}  // namespace
}  // namespace dovrin
