#include "cli/options.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/message_text.h"
#include "cli/usage_error.h"
#include "cli/usage_texts.h"
#include "core/wine_paths.h"

namespace dovrin::cli {
namespace {

// Every option, in the order --help and the manual page list them (grouped
// by For). The usage, the manual page and the parser all read this table.
constexpr OptionInfo kOptions[] = {
    {"--compiler-dir",
     Opt::kCompilerDir,
     "DIR",
     For::kBoth,
     {"the folder that holds ayac (default: empty)",
      "ayacのあるフォルダ(省略時は空)"},
     &Arguments::compiler_dir},
    {"--stop-every",
     Opt::kStopEvery,
     "N",
     For::kBoth,
     {"pause after every N compilations, 0 to 10 (default 0: never)",
      "Nファイルをコンパイルするごとに一時停止する。0から10まで(省略時は0: "
      "一時停止しない)"},
     &Arguments::stop_every},
    {"--from",
     Opt::kFrom,
     "FILE",
     For::kBoth,
     {"start from the job in the batch file FILE, one that Dovrin wrote for "
      "this mode; \"-\" reads standard input. Entries or sources given here "
      "come after the file's; an option of one value replaces the file's, "
      "and the file's passphrase stays unless --passphrase-file is given",
      "Dovrinがこのモードで作ったバッチファイルFILEのジョブから始める。「-"
      "」なら標準入力から読む。ここで指定したエントリやソースはファイルのものの"
      "後に加わり、値を1つとるオプションはファイルの値を置き換える。--"
      "passphrase-fileがなければファイルのパスフレーズを使う"},
     &Arguments::from},
    {"--copy",
     Opt::kCopy,
     "",
     For::kBoth,
     {"copy the compiled files", "コンパイルしたファイルをコピーする"}},
    {"--no-copy",
     Opt::kNoCopy,
     "",
     For::kBoth,
     {"do not copy, also where the --from file copies; of --copy and "
      "--no-copy the last one counts",
      "コピーしない(--fromのファイルがコピーしていても)。--copyと--no-"
      "copyは最後に書いたものが有効"}},
    {"--dest1",
     Opt::kDest1,
     "DIR",
     For::kBoth,
     {"the first folder to copy into (default: empty, no copy)",
      "1つ目のコピー先フォルダ(省略時は空: コピーしない)"},
     &Arguments::dest1},
    {"--dest2",
     Opt::kDest2,
     "DIR",
     For::kBoth,
     {"the second folder to copy into (default: empty, no copy)",
      "2つ目のコピー先フォルダ(省略時は空: コピーしない)"},
     &Arguments::dest2},
    {"--copy-method",
     Opt::kCopyMethod,
     "made|all",
     For::kBoth,
     {"copy only the files made here, or every file of the kind (default "
      "all)",
      "made: このバッチファイルで作るファイルだけ、all: "
      "その種類のファイルすべてをコピーする(省略時はall)"},
     &Arguments::copy_method},
    {"--output",
     Opt::kOutput,
     "FILE",
     For::kBoth,
     {"where to write; \"-\" writes the bytes to standard output. An "
      "existing character device or FIFO is written as it is, and a symbolic "
      "link is written through",
      "保存するファイル。「-"
      "」なら標準出力へバイトのまま書く。すでにある文字デバイスやFIFOにはそのま"
      "ま書き、シンボリックリンクはリンク先に書く"},
     &Arguments::output,
     {},
     {"where to write; \"-\" writes the bytes to standard output. A device "
      "(NUL, CON) cannot be created, and a symbolic link is replaced by the "
      "file",
      "保存するファイル。「-」なら標準出力へバイトのまま書く。デバイス("
      "NUL、CON)"
      "は作れず、シンボリックリンクはファイルに置き換わる"}},
    {"--wine-paths",
     Opt::kWinePaths,
     "",
     For::kBoth,
     {"write absolute Linux paths (of sources, entries and folders) as Wine "
      "names them: through the drives of $WINEPREFIX, else ~/.wine, the "
      "longest match winning; / is Z:\\. A Linux path with a name that no "
      "Windows name can be is refused: one that holds one of \\ : * ? \" < > "
      "| or ends in a blank or a dot",
      "Linuxの絶対パス(ソース、エントリ、フォルダ)をWineでの名前で書く。$"
      "WINEPREFIX(なければ~/"
      ".wine)のドライブを使い、最も長く一致するものを選ぶ。/"
      "はZ:\\。Windowsの名前になれない名前(\\ : * ? \" < > "
      "|を含むか、空白や点で終わる)"
      "を含むパスは断る"},
     nullptr,
     {},
     {},
     false},
    {"--help",
     Opt::kHelp,
     "",
     For::kBoth,
     {"print this text; wins wherever it stands, even after a fault",
      "この説明を表示する。どこに書いても、誤りがあっても表示する"},
     nullptr,
     "-h"},
    {"--version",
     Opt::kVersion,
     "",
     For::kBoth,
     {"print the version and the licence", "バージョンとライセンスを表示する"}},
    {"--entry",
     Opt::kEntry,
     "NAME=SOURCE",
     For::kOut,
     {"one entry, in order; NAME is everything before the first \"=\" and "
      "must not be empty; SOURCE may be empty",
      "エントリを1つ、書いた順に。NAMEは最初の「="
      "」より前のすべてで、空にはできない。SOURCEは空でもよい"}},
    {"--entries-from",
     Opt::kEntriesFrom,
     "FILE",
     For::kOut,
     {"one NAME=SOURCE a line; \"-\" reads standard input",
      "NAME=SOURCEを1行に1つ書いたファイル。「-」なら標準入力から読む"}},
    {"--source",
     Opt::kSource,
     "PATH",
     For::kExa,
     {"one source, in order; not empty",
      "ソースを1つ、書いた順に。空にはできない"}},
    {"--sources-from",
     Opt::kSourcesFrom,
     "FILE",
     For::kExa,
     {"one path a line; \"-\" reads standard input",
      "パスを1行に1つ書いたファイル。「-」なら標準入力から読む"}},
    {"--encrypt",
     Opt::kEncrypt,
     "",
     For::kExa,
     {"encrypt the output with a passphrase", "パスフレーズで暗号化する"}},
    {"--no-encrypt",
     Opt::kNoEncrypt,
     "",
     For::kExa,
     {"do not encrypt, also where the --from file does; of --encrypt and "
      "--no-encrypt the last one counts",
      "暗号化しない(--fromのファイルが暗号化していても)。--encryptと--no-"
      "encryptは最後に書いたものが有効"}},
    {"--passphrase-file",
     Opt::kPassphraseFile,
     "FILE",
     For::kExa,
     {"the passphrase: the file's first line without its line end; \"-\" "
      "reads standard input",
      "パスフレーズ: "
      "ファイルの1行目の、行末を除いたもの。「-」なら標準入力から読む"},
     &Arguments::passphrase_file},
};

constexpr TText kModeHeading[] = {
    {"", ""}, {"out only", "outだけ"}, {"exa only", "exaだけ"}};

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& option : kOptions) {
    if (option.name == name || option.short_name == name) return &option;
  }
  return nullptr;
}

bool IsForMode(const OptionInfo& option, Mode mode) {
  return option.modes == For::kBoth ||
         option.modes == (mode == Mode::kOut ? For::kOut : For::kExa);
}

// The number of edits from `a` to `b`: a character added, left out or
// changed, or two neighbours swapped (the optimal string alignment
// distance), over three rows of the table. `b` is short, an option's name.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1),
      row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

// The message for an unknown option, with the known one it is near.
std::string UnknownOption(std::string_view name, std::optional<Mode> mode) {
  const OptionInfo* near = NearestOption(name, mode);
  if (near == nullptr) return text::In(text::kUnknownOption, {Shown(name)});
  return text::In(text::kUnknownOptionNear, {Shown(name), near->name});
}

}  // namespace

std::span<const OptionInfo> OptionTable() { return kOptions; }

std::string_view ModeNameOf(For f, TLanguage language) {
  return kModeHeading[static_cast<int>(f)].In(language);
}

const OptionInfo* NearestOption(std::string_view name,
                                std::optional<Mode> mode) {
  constexpr std::size_t kMostEdits = 2;
  const OptionInfo* nearest = nullptr;
  std::size_t nearest_edits = kMostEdits + 1;
  for (const OptionInfo& option : kOptions) {
    if (mode && !IsForMode(option, *mode)) continue;
    const std::string_view known = option.name;
    // Too far apart in length alone; spares the table for a long text.
    if (name.size() > known.size() + kMostEdits) continue;
    const std::size_t edits = EditDistance(name, known);
    if (edits < nearest_edits && edits * 3 <= known.size()) {
      nearest = &option;
      nearest_edits = edits;
    }
  }
  return nearest;
}

Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments a;
  // Only the first fault is told, once the whole line is read, so that
  // --help and --version win wherever they stand.
  std::optional<std::string> fault;
  const auto found = [&fault](std::string message) {
    if (!fault) fault = std::move(message);
  };
  std::optional<Mode> mode;
  std::size_t i = 1;  // the first argument after the mode
  if (args.empty()) {
    found(std::string(text::In(text::kNoMode)));
  } else if (args[0] == "out") {
    mode = Mode::kOut;
  } else if (args[0] == "exa") {
    mode = Mode::kExa;
  } else {
    const OptionInfo* first = FindOption(args[0]);
    if (first == nullptr ||
        (first->id != Opt::kHelp && first->id != Opt::kVersion)) {
      found(text::In(text::kUnknownMode, {Quoted(args[0])}));
    }
    // An option in the mode's place is read as an option: it may be --help.
    if (args[0].starts_with('-')) i = 0;
  }
  a.mode = mode.value_or(Mode::kOut);
  const char* const mode_name = a.mode == Mode::kOut ? "out" : "exa";

  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --option=VALUE: the value is everything after the first "=".
    const std::size_t eq = arg.starts_with("--") ? arg.find('=') : arg.npos;
    const std::string name = arg.substr(0, eq);
    const OptionInfo* option = FindOption(name);
    if (option == nullptr) {
      if (arg.size() > 1 && arg[0] == '-') {
        found(UnknownOption(name, mode));
      } else {
        found(text::In(text::kUnexpectedArgument, {Quoted(arg)}));
      }
      continue;
    }
    if (option->value.empty() && eq != arg.npos) {
      found(text::In(text::kTakesNoValue, {name}));
      continue;
    }
    if (option->id == Opt::kHelp || option->id == Opt::kVersion) {
      (option->id == Opt::kHelp ? a.help : a.version) = true;
      continue;
    }
    const bool for_mode = !mode || IsForMode(*option, *mode);
    if (!for_mode) {
      found(text::In(
          text::kOtherMode,
          {name, mode_name, option->modes == For::kOut ? "out" : "exa"}));
    }
    std::string value;
    if (eq != arg.npos) {
      value = arg.substr(eq + 1);
    } else if (!option->value.empty()) {
      // A following option means the value was left out; "-" alone is a
      // value (standard input or output). --option=VALUE takes any value.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        found(text::In(text::kNeedsValue, {name}));
        continue;
      }
      value = args[++i];
    }
    if (!for_mode) continue;
    if (option->once != nullptr) {
      std::optional<std::string>& slot = a.*option->once;
      if (slot.has_value()) {
        found(text::In(text::kGivenTwice, {name}));
      } else {
        slot = std::move(value);
      }
      continue;
    }
    switch (option->id) {
      case Opt::kCopy:
      case Opt::kNoCopy:
        a.copy = option->id == Opt::kCopy;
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
      case Opt::kNoEncrypt:
        a.encrypt = option->id == Opt::kEncrypt;
        break;
      case Opt::kWinePaths:
        if (!HasUnixPaths()) {
          found(std::string(text::In(text::kWinePathsOnWindows)));
        }
        a.wine_paths = true;
        break;
      default:  // help and version are taken above; the rest have a slot
        break;
    }
  }
  if (a.help || a.version) {
    Arguments shown;
    shown.help = a.help;
    shown.version = !a.help;
    return shown;
  }
  // Standard input has one reader: a list reads it to its end. Whether the
  // passphrase is used or not, so that the rule does not hang on --encrypt.
  std::vector<std::string> readers;
  if (a.from == "-") readers.push_back("--from -");
  for (const Item& item : a.items) {
    if (item.from_file && item.value == "-") {
      readers.push_back(a.mode == Mode::kOut ? "--entries-from -"
                                             : "--sources-from -");
    }
  }
  if (a.passphrase_file == "-") readers.push_back("--passphrase-file -");
  if (readers.size() > 1) {
    found(text::In(text::kStandardInputTwice, {readers[0], readers[1]}));
  }
  if (!a.output.has_value()) {
    found(std::string(text::In(text::kOutputRequired)));
  } else if (a.output->empty()) {
    found(std::string(text::In(text::kOutputEmpty)));
  }
  if (fault) throw UsageError(*fault);
  return a;
}

int ParseStopEvery(const std::string& value) {
  // Digits only: no sign, no blanks, no trailing text.
  if (value.empty() || value.size() > 2 ||
      value.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(value) > 10) {
    throw UsageError(text::In(text::kBadStopEvery, {Quoted(value)}));
  }
  return std::stoi(value);
}

bool ParseCopyMethod(const std::string& value) {
  if (value == "made") return false;
  if (value == "all") return true;
  throw UsageError(text::In(text::kBadCopyMethod, {Quoted(value)}));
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
