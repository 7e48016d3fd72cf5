#include "cli/options.h"

#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/message_text.h"
#include "cli/usage_error.h"

namespace dovrin::cli {
namespace {

// Every option, in the order --help and the manual page list them (grouped
// by For). The usage, the manual page and the parser all read this table.
constexpr OptionInfo kOptions[] = {
    {"--compiler-dir", Opt::kCompilerDir, "DIR", For::kBoth,
     "the folder that holds ayac (default: empty)", &Arguments::compiler_dir},
    {"--stop-every", Opt::kStopEvery, "N", For::kBoth,
     "pause after every N compilations, 0 to 10 (default 0: never)",
     &Arguments::stop_every},
    {"--copy", Opt::kCopy, "", For::kBoth, "copy the compiled files"},
    {"--dest1", Opt::kDest1, "DIR", For::kBoth,
     "the first folder to copy into (default: empty, no copy)",
     &Arguments::dest1},
    {"--dest2", Opt::kDest2, "DIR", For::kBoth,
     "the second folder to copy into (default: empty, no copy)",
     &Arguments::dest2},
    {"--copy-method", Opt::kCopyMethod, "made|all", For::kBoth,
     "copy only the files made here, or every file of the kind (default "
     "all)",
     &Arguments::copy_method},
    {"--output", Opt::kOutput, "FILE", For::kBoth,
     "where to write; \"-\" writes the bytes to standard output. On Linux "
     "an existing character device or FIFO is written as it is and a "
     "symbolic link is written through; on Windows a device (NUL, CON) "
     "cannot be created and a symbolic link is replaced by the file",
     &Arguments::output},
    {"--wine-paths", Opt::kWinePaths, "", For::kBoth,
     "write absolute Linux paths (of sources, entries and folders) as Wine "
     "names them: through the drives of $WINEPREFIX, else ~/.wine, the "
     "longest match winning; / is Z:\\. A Linux path that holds a \\ is "
     "refused"},
    {"--help", Opt::kHelp, "", For::kBoth, "print this text", nullptr, "-h"},
    {"--entry", Opt::kEntry, "NAME=SOURCE", For::kOut,
     "one entry, in order; NAME is everything before the first \"=\" and "
     "must not be empty; SOURCE may be empty"},
    {"--entries-from", Opt::kEntriesFrom, "FILE", For::kOut,
     "one NAME=SOURCE a line"},
    {"--source", Opt::kSource, "PATH", For::kExa,
     "one source, in order; not empty"},
    {"--sources-from", Opt::kSourcesFrom, "FILE", For::kExa, "one path a line"},
    {"--encrypt", Opt::kEncrypt, "", For::kExa,
     "encrypt the output with a passphrase"},
    {"--passphrase-file", Opt::kPassphraseFile, "FILE", For::kExa,
     "the passphrase: the file's first line without its line end; \"-\" "
     "reads standard input",
     &Arguments::passphrase_file},
};

constexpr std::string_view kModeHeading[] = {"", "out only", "exa only"};

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& option : kOptions) {
    if (option.name == name || option.short_name == name) return &option;
  }
  return nullptr;
}

void SetOnce(std::optional<std::string>* slot, std::string_view option,
             const std::string& value) {
  if (slot->has_value()) {
    throw UsageError(std::string(option) + " is given more than once");
  }
  *slot = value;
}

}  // namespace

std::span<const OptionInfo> OptionTable() { return kOptions; }

std::string_view ModeNameOf(For f) { return kModeHeading[static_cast<int>(f)]; }

Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments a;
  if (args.empty()) {
    throw UsageError("no mode given: the first argument is \"out\" or \"exa\"");
  }
  const OptionInfo* first = FindOption(args[0]);
  if (first != nullptr && first->id == Opt::kHelp) {
    a.help = true;
    return a;
  }
  if (args[0] == "out") {
    a.mode = Mode::kOut;
  } else if (args[0] == "exa") {
    a.mode = Mode::kExa;
  } else {
    throw UsageError("unknown mode " + Quoted(args[0]) +
                     ": the first argument is \"out\" or \"exa\"");
  }
  const char* const mode_name = a.mode == Mode::kOut ? "out" : "exa";

  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --option=VALUE: the value is everything after the first "=".
    const std::size_t eq = arg.starts_with("--") ? arg.find('=') : arg.npos;
    const std::string name = arg.substr(0, eq);
    const OptionInfo* option = FindOption(name);
    if (option == nullptr) {
      if (arg.size() > 1 && arg[0] == '-') {
        throw UsageError("unknown option " + Shown(name));
      }
      throw UsageError("unexpected argument " + Quoted(arg));
    }
    if (option->value.empty() && eq != arg.npos) {
      throw UsageError(name + " takes no value");
    }
    if (option->id == Opt::kHelp) {
      a.help = true;
      return a;
    }
    const bool for_mode =
        option->modes == For::kBoth ||
        option->modes == (a.mode == Mode::kOut ? For::kOut : For::kExa);
    if (!for_mode) {
      throw UsageError(name + " cannot be used with " + mode_name +
                       " (it is for " + std::string(ModeNameOf(option->modes)) +
                       ")");
    }
    std::string value;
    if (eq != arg.npos) {
      value = arg.substr(eq + 1);
    } else if (!option->value.empty()) {
      // A following option means the value was left out; "-" alone is a
      // value (standard input or output). --option=VALUE takes any value.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        throw UsageError(name + " needs a value");
      }
      value = args[++i];
    }
    if (option->once != nullptr) {
      SetOnce(&(a.*option->once), name, value);
      continue;
    }
    switch (option->id) {
      case Opt::kCopy:
        a.copy = true;
        break;
      case Opt::kEntry:
      case Opt::kSource:
        a.items.push_back({false, value});
        break;
      case Opt::kEntriesFrom:
      case Opt::kSourcesFrom:
        a.items.push_back({true, value});
        break;
      case Opt::kEncrypt:
        a.encrypt = true;
        break;
      case Opt::kWinePaths:
        a.wine_paths = true;
        break;
      default:  // help returned above; the rest have a slot
        break;
    }
  }
  if (!a.output.has_value()) {
    throw UsageError("--output FILE is required (\"-\" for standard output)");
  }
  if (a.output->empty()) {
    throw UsageError("--output needs a file name (\"-\" for standard output)");
  }
  return a;
}

int ParseStopEvery(const std::string& value) {
  // Digits only: no sign, no blanks, no trailing text.
  if (value.empty() || value.size() > 2 ||
      value.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(value) > 10) {
    throw UsageError("--stop-every must be an integer from 0 to 10, not " +
                     Quoted(value));
  }
  return std::stoi(value);
}

bool ParseCopyMethod(const std::string& value) {
  if (value == "made") return false;
  if (value == "all") return true;
  throw UsageError("--copy-method must be \"made\" or \"all\", not " +
                   Quoted(value));
}

}  // namespace dovrin::cli

namespace dovrin {

std::vector<std::string> DovrinBatchOptionNames() {
  std::vector<std::string> names;
  for (const cli::OptionInfo& o : cli::OptionTable()) {
    names.emplace_back(o.name);
    if (!o.short_name.empty()) names.emplace_back(o.short_name);
  }
  return names;
}

}  // namespace dovrin
