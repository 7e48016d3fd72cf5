// Which language dovrin-batch speaks: Japanese under a Japanese locale,
// English otherwise. The locale's variables decide where one is set, as
// they do for gettext on every platform: the first of LC_ALL, LC_MESSAGES
// and LANG that is not empty. Without any, Linux speaks English and
// Windows follows the user's UI language.

#ifndef DOVRIN_CLI_LANGUAGE_H_
#define DOVRIN_CLI_LANGUAGE_H_

#include <optional>
#include <string_view>

#include "core/messages.h"

namespace dovrin::cli {

// The language of a locale's name: Japanese for "ja" and "ja_JP" with or
// without a code set or modifier ("ja_JP.UTF-8", "ja_JP@x"), else English.
TLanguage LanguageOfLocale(std::string_view locale);

// The language the locale's variables name, when one is set.
std::optional<TLanguage> LanguageFromEnvironment();

// The language without any locale variable (language_posix.cc,
// language_windows.cc).
TLanguage SystemLanguage();

// The language of this user.
TLanguage UserLanguage();

}  // namespace dovrin::cli

#endif  // DOVRIN_CLI_LANGUAGE_H_
