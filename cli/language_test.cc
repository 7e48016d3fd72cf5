// The language of a run: the locale's variables in their order, a Japanese
// locale by its name, and the messages in either language.

#include "cli/language.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <sstream>
#include <string>

#include "cli/cli.h"

namespace dovrin::cli {
namespace {

TEST(Language, JapaneseLocalesByName) {
  const struct {
    const char* locale;
    TLanguage language;
  } cases[] = {
      {"ja_JP.UTF-8", TLanguage::kJapanese},
      {"ja_JP.eucJP", TLanguage::kJapanese},
      {"ja_JP", TLanguage::kJapanese},
      {"ja", TLanguage::kJapanese},
      {"ja.UTF-8", TLanguage::kJapanese},
      {"ja_JP@cjknarrow", TLanguage::kJapanese},
      {"C", TLanguage::kEnglish},
      {"C.UTF-8", TLanguage::kEnglish},
      {"POSIX", TLanguage::kEnglish},
      {"en_US.UTF-8", TLanguage::kEnglish},
      {"jam", TLanguage::kEnglish},
      {"ja_JPX", TLanguage::kEnglish},
      {"", TLanguage::kEnglish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(LanguageOfLocale(c.locale), c.language);
  }
}

// Sets the three variables for one test and puts them back after it.
class LanguageEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* v = getenv(kNames[i]);
      saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i)
      Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  static void Set(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
#endif
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

// The first variable that is set and not empty decides.
TEST_F(LanguageEnvironment, FirstSetVariableDecides) {
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    std::optional<TLanguage> language;
  } cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", TLanguage::kJapanese},
      {nullptr, "ja_JP.UTF-8", "C", TLanguage::kJapanese},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", TLanguage::kEnglish},
      {"", "", "ja_JP.UTF-8", TLanguage::kJapanese},
      {"ja_JP.UTF-8", "C", "C", TLanguage::kJapanese},
      {nullptr, nullptr, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    Set("LC_ALL", c.lc_all);
    Set("LC_MESSAGES", c.lc_messages);
    Set("LANG", c.lang);
    EXPECT_EQ(LanguageFromEnvironment(), c.language);
  }
}

// A usage error and the line after it, in Japanese, from the catalog.
TEST(RunDovrinBatchLanguage, UsageErrorsInJapanese) {
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(
      RunDovrinBatch({"exa", "--copu"}, in, out, err, TLanguage::kJapanese),
      kExitUsage);
  EXPECT_EQ(err.str(),
            "dovrin-batch: 不明なオプション --copu(--copy のことですか?)\n"
            "使い方は「dovrin-batch --help」で表示します。\n");
  std::ostringstream err_en;
  EXPECT_EQ(
      RunDovrinBatch({"exa", "--copu"}, in, out, err_en, TLanguage::kEnglish),
      kExitUsage);
  EXPECT_EQ(err_en.str(),
            "dovrin-batch: unknown option --copu (did you mean --copy?)\n"
            "Try \"dovrin-batch --help\".\n");
}

}  // namespace
}  // namespace dovrin::cli
