// The language of dovrin-batch's own messages, whose texts stand in the
// one catalog (core/messages.h, namespace cli::text): each a TText in
// English and Japanese, a pattern whose %1, %2, ... Fill replaces, so that
// a language can take it over whole (word order included). Which language
// a run speaks is chosen once, as it starts (SetLanguage); In gives a text
// in it.

#ifndef DOVRIN_CLI_USAGE_TEXTS_H_
#define DOVRIN_CLI_USAGE_TEXTS_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/messages.h"

namespace dovrin::cli::text {

// The language of this run's messages: English until set.
void SetLanguage(TLanguage language);
TLanguage Language();

// `t` in the language of this run.
std::string_view In(const TText& t);
// `t` in the language of this run, with %1, %2, ... replaced.
std::string In(const TText& t, std::initializer_list<std::string_view> args);

// `pattern` with %1 to %9 replaced by the arguments in order; any other
// "%" stays as it is.
std::string Fill(std::string_view pattern,
                 std::initializer_list<std::string_view> args);

}  // namespace dovrin::cli::text

#endif  // DOVRIN_CLI_USAGE_TEXTS_H_
