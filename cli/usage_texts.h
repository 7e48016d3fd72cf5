// The English texts of dovrin-batch's newer messages, in one place, each a
// pattern whose %1, %2, ... Fill replaces, so that a catalog of languages
// can take them over whole (word order included).

#ifndef DOVRIN_CLI_USAGE_TEXTS_H_
#define DOVRIN_CLI_USAGE_TEXTS_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace dovrin::cli::text {

// --version, one line each: %1 the version.
inline constexpr std::string_view kVersionLine = "dovrin-batch (Dovrin) %1";
inline constexpr std::string_view kLicenceLine = "Licence: MIT";

// %1 the option as given, %2 the known option nearest to it.
inline constexpr std::string_view kUnknownOptionNear =
    "unknown option %1 (did you mean %2?)";

// %1 and %2: two options given "-" (--sources-from -, ...).
inline constexpr std::string_view kStandardInputTwice =
    "%1 and %2 both read standard input, which one run reads only once";

// %1 the bound in bytes, %2 in MiB.
inline constexpr std::string_view kInputTooLarge =
    "the list is longer than %1 bytes (%2 MiB), the most one list may hold";

// A batch file over its bound: %1 the bound in bytes, %2 in MiB.
inline constexpr std::string_view kBatchFileTooLarge =
    "the file is longer than %1 bytes (%2 MiB), the most a batch file may "
    "hold";

// --from with a file of the other kind: %1 the file's kind, %2 the mode
// given (kOutKind, kExaKind).
inline constexpr std::string_view kKindMismatch =
    "the file holds %1, not %2: give the mode of the file";
inline constexpr std::string_view kOutKind =
    "an out job (ayac -oNAME SOURCE, the page 綾織)";
inline constexpr std::string_view kExaKind =
    "an exa job (ayac SOURCE, the page 綾織 0.97)";

// Settings that do nothing, told on standard error without failing the
// run; the batch is the one made without them.
inline constexpr std::string_view kWarning = "warning: ";
inline constexpr std::string_view kCopyWithoutDestination =
    "--copy without --dest1 or --dest2 writes no copy line";
// %1 --dest1 or --dest2.
inline constexpr std::string_view kDestinationWithoutCopy =
    "%1 is not used without --copy";
inline constexpr std::string_view kPassphraseFileWithoutEncrypt =
    "--passphrase-file is not used without --encrypt";
inline constexpr std::string_view kEncryptWithoutPassphraseFile =
    "--encrypt without --passphrase-file: no passphrase was given";

inline constexpr std::string_view kWinePathsOnWindows =
    "--wine-paths writes Linux paths as Wine names them, and Windows has no "
    "Linux paths: give the paths as Windows names them";

// Why --wine-paths cannot name a path. %1 the character (kBackslash, ...),
// %2 where it is ("byte 7, after ...").
inline constexpr std::string_view kUnnamableCharacter =
    "the path holds %1, which no Windows name holds, so --wine-paths cannot "
    "name it (%2)";
// %1 kBlank or kDot, %2 where it is.
inline constexpr std::string_view kUnnamableEnd =
    "the path has a name that ends in %1, which no Windows name does, so "
    "--wine-paths cannot name it (%2)";

inline constexpr std::string_view kBackslash = "a backslash (\\)";
inline constexpr std::string_view kColon = "a colon (:)";
inline constexpr std::string_view kAsterisk = "an asterisk (*)";
inline constexpr std::string_view kQuestionMark = "a question mark (?)";
inline constexpr std::string_view kDoubleQuote = "a double quote (\")";
inline constexpr std::string_view kLessThan = "a less-than sign (<)";
inline constexpr std::string_view kGreaterThan = "a greater-than sign (>)";
inline constexpr std::string_view kVerticalBar = "a vertical bar (|)";
inline constexpr std::string_view kBlank = "a blank";
inline constexpr std::string_view kDot = "a dot";

// `pattern` with %1 to %9 replaced by the arguments in order; any other
// "%" stays as it is.
std::string Fill(std::string_view pattern,
                 std::initializer_list<std::string_view> args);

}  // namespace dovrin::cli::text

#endif  // DOVRIN_CLI_USAGE_TEXTS_H_
