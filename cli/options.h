// The options of dovrin-batch: one table that the parser, --help and the
// manual page all read, and the parser that turns the command line into
// Arguments. Values stay in UTF-8 here; converting them is the job
// runner's (run_job.cc).

#ifndef DOVRIN_CLI_OPTIONS_H_
#define DOVRIN_CLI_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"

namespace dovrin::cli {

// The first argument: which kind of script to write.
enum class Mode { kOut, kExa };

enum class Opt {
  kHelp,
  kVersion,
  kCompilerDir,
  kStopEvery,
  kCopy,
  kDest1,
  kDest2,
  kCopyMethod,
  kOutput,
  kEntry,
  kEntriesFrom,
  kSource,
  kSourcesFrom,
  kEncrypt,
  kPassphraseFile,
  kWinePaths,
  kFrom,
  kNoCopy,
  kNoEncrypt,
};

// An entry or source, or a list file of them, in command-line order.
struct Item {
  bool from_file = false;
  std::string value;
};

// The command line, parsed and checked against the table but not converted.
// An option given at most once is empty when it was not given.
struct Arguments {
  bool help = false;
  bool version = false;  // never with `help`
  Mode mode = Mode::kOut;
  std::optional<std::string> compiler_dir;
  std::optional<std::string> stop_every;
  std::optional<std::string> dest1;
  std::optional<std::string> dest2;
  std::optional<std::string> copy_method;
  std::optional<std::string> output;  // always set unless help or version
  std::optional<std::string> passphrase_file;
  std::optional<std::string> from;  // the batch file the job starts from
  // --copy or --no-copy, --encrypt or --no-encrypt, the last one given;
  // empty when neither was, so that a --from file's setting stays.
  std::optional<bool> copy;
  std::optional<bool> encrypt;
  bool wine_paths = false;
  std::vector<Item> items;
};

using Slot = std::optional<std::string> Arguments::*;

// Which modes an option belongs to.
enum class For { kBoth, kOut, kExa };

// One row of the option table.
struct OptionInfo {
  std::string_view name;
  Opt id;
  std::string_view value;  // the value's name in the texts; empty: none
  For modes;
  TText help;           // one sentence or two, wrapped where shown
  Slot once = nullptr;  // where a value given at most once goes
  std::string_view short_name = {};
  // The help of the Windows build, where the option does something else
  // there; empty: `help` holds on both.
  TText windows_help = {};
  // False for an option that is refused on Windows: the Windows help
  // leaves it out.
  bool on_windows = true;
};

// Every option, in the order --help and the manual page list them: grouped
// by For, kBoth first.
std::span<const OptionInfo> OptionTable();

// The heading of the options of `f` in the texts: "out only", "exa only";
// empty for kBoth.
std::string_view ModeNameOf(For f, TLanguage language = TLanguage::kEnglish);

// The command line after the program name. Throws UsageError for an
// unknown mode or option (naming a known option close to it), an option of
// the other mode, a missing or unexpected value, an option given twice,
// standard input ("-") asked for by two options (--from included), --wine-paths
// where there are no Linux paths, or a missing --output; the message is that of
// the first fault. --help anywhere, as an argument of its own, wins over every
// fault and returns only `help` set; else --version likewise.
Arguments ParseArguments(const std::vector<std::string>& args);

// The option of `mode` (of either, when the mode is not known) nearest to
// the unknown option `name`, when it is near enough to be a slip of the
// keys: at most two edits (a character added, left out, changed, or two
// neighbours swapped) and at most one for every three characters of the
// option's name. The first in the table on a tie; null when none is near.
const OptionInfo* NearestOption(std::string_view name,
                                std::optional<Mode> mode);

// The value of --stop-every: digits only, 0 to 10. Throws UsageError.
int ParseStopEvery(const std::string& value);

// The value of --copy-method: false for "made", true for "all". Throws
// UsageError.
bool ParseCopyMethod(const std::string& value);

}  // namespace dovrin::cli

#endif  // DOVRIN_CLI_OPTIONS_H_
