/*
 * Picks the run's language: the first non-empty value of LC_ALL, LC_MESSAGES and LANG decides by
 * its name, and only when none is set does the platform's SystemLanguage answer.
 */
#include "cli/language.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace dovrin::cli {

TLanguage LanguageOfLocale(std::string_view locale) {
  if (!locale.starts_with("ja")) return TLanguage::kEnglish;
  locale.remove_prefix(2);
  if (locale.starts_with("_JP")) locale.remove_prefix(3);
  // What follows "ja" or "ja_JP" must be nothing, a code set or a modifier: "ja_JP.UTF-8" leaves
  // ".UTF-8" and is Japanese, while "ja_JPX" leaves "X" and is English.
  return locale.empty() || locale[0] == '.' || locale[0] == '@'
             ? TLanguage::kJapanese
             : TLanguage::kEnglish;
}

std::optional<TLanguage> LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return std::nullopt;
}

TLanguage UserLanguage() {
  return LanguageFromEnvironment().value_or(SystemLanguage());
}

}  // namespace dovrin::cli
