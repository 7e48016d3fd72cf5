// The options the window program answers without a window: --help (-h) and
// --version print their text on standard output and end the program with
// status 0, before the application object or a display is needed. In the
// language dovrin-batch chooses (cli/language.h): Japanese under a
// Japanese locale, else English; on Windows, without a locale, the user's
// UI language.

#ifndef DOVRIN_APP_COMMAND_LINE_H_
#define DOVRIN_APP_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <vector>

#include "core/messages.h"

namespace dovrin {

// The text to print for the arguments after the program's name: the usage
// when one is --help or -h, else the version when one is --version; none
// when the window is to open.
std::optional<std::string> CommandLineAnswer(
    const std::vector<std::string>& args, TLanguage language);

// For main, before anything else: prints the answer when there is one and
// returns the exit status (0, or 1 when standard output could not be
// written); none when the window is to open.
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace dovrin

#endif  // DOVRIN_APP_COMMAND_LINE_H_
