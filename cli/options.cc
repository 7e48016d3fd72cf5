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

namespace {

// One reading of the command line. Only the first fault is told, once the
// whole line is read, so that --help and --version win wherever they stand.
class TParser {
 public:
  explicit TParser(const std::vector<std::string>& args) : args_(args) {}

  Arguments Parse() {
    for (std::size_t i = ReadMode(); i < args_.size();) i = ReadOption(i);
    if (a_.help || a_.version) {
      Arguments shown;
      shown.help = a_.help;
      shown.version = !a_.help;
      return shown;
    }
    CheckStandardInput();
    CheckOutput();
    if (fault_) throw UsageError(*fault_);
    return std::move(a_);
  }

 private:
  void Found(std::string message) {
    if (!fault_) fault_ = std::move(message);
  }
  void Found(std::string_view message) { Found(std::string(message)); }

  // The first argument; returns where the options begin.
  std::size_t ReadMode() {
    if (args_.empty()) {
      Found(text::In(text::kNoMode));
      return 0;
    }
    const std::string& first = args_[0];
    if (first == "out" || first == "exa") {
      mode_ = first == "out" ? Mode::kOut : Mode::kExa;
      a_.mode = *mode_;
      return 1;
    }
    const OptionInfo* option = FindOption(first);
    if (option == nullptr ||
        (option->id != Opt::kHelp && option->id != Opt::kVersion)) {
      Found(text::In(text::kUnknownMode, {Quoted(first)}));
    }
    // An option in the mode's place is read as an option: it may be --help.
    return first.starts_with('-') ? 0 : 1;
  }

  // The option at `i` and its value; returns where the next one begins.
  std::size_t ReadOption(std::size_t i) {
    const std::string& arg = args_[i];
    // --option=VALUE: the value is everything after the first "=".
    const std::size_t eq = arg.starts_with("--") ? arg.find('=') : arg.npos;
    const std::string name = arg.substr(0, eq);
    const OptionInfo* option = FindOption(name);
    if (option == nullptr) {
      Found(arg.size() > 1 && arg[0] == '-'
                ? UnknownOption(name, mode_)
                : text::In(text::kUnexpectedArgument, {Quoted(arg)}));
      return i + 1;
    }
    if (option->value.empty() && eq != arg.npos) {
      Found(text::In(text::kTakesNoValue, {name}));
      return i + 1;
    }
    // An option of the other mode is a fault, but its value is still its.
    const bool for_mode = !mode_ || IsForMode(*option, *mode_);
    if (!for_mode) {
      Found(text::In(text::kOtherMode,
                     {name, *mode_ == Mode::kOut ? "out" : "exa",
                      option->modes == For::kOut ? "out" : "exa"}));
    }
    std::string value;
    std::size_t next = i + 1;
    if (eq != arg.npos) {
      value = arg.substr(eq + 1);
    } else if (!option->value.empty()) {
      // A following option means the value was left out; "-" alone is a
      // value (standard input or output). --option=VALUE takes any value.
      if (next >= args_.size() || args_[next].starts_with("--")) {
        Found(text::In(text::kNeedsValue, {name}));
        return next;
      }
      value = args_[next++];
    }
    if (for_mode) Take(*option, name, std::move(value));
    return next;
  }

  // What the option given as `name` does; those of one value have a slot.
  void Take(const OptionInfo& option, const std::string& name,
            std::string value) {
    if (option.once != nullptr) {
      TakeOnce(option.once, name, std::move(value));
      return;
    }
    switch (option.id) {
      case Opt::kHelp:
        a_.help = true;
        break;
      case Opt::kVersion:
        a_.version = true;
        break;
      case Opt::kCopy:
      case Opt::kNoCopy:
        a_.copy = option.id == Opt::kCopy;
        break;
      case Opt::kEncrypt:
      case Opt::kNoEncrypt:
        a_.encrypt = option.id == Opt::kEncrypt;
        break;
      case Opt::kEntry:
      case Opt::kSource:
      case Opt::kEntriesFrom:
      case Opt::kSourcesFrom:
        a_.items.push_back(
            {option.id == Opt::kEntriesFrom || option.id == Opt::kSourcesFrom,
             std::move(value)});
        break;
      case Opt::kWinePaths:
        if (!HasUnixPaths()) Found(text::In(text::kWinePathsOnWindows));
        a_.wine_paths = true;
        break;
      default:  // the rest have a slot
        break;
    }
  }

  void TakeOnce(Slot once, const std::string& name, std::string value) {
    std::optional<std::string>& slot = a_.*once;
    if (slot.has_value()) {
      Found(text::In(text::kGivenTwice, {name}));
    } else {
      slot = std::move(value);
    }
  }

  // Standard input has one reader: a list reads it to its end. Whether the
  // passphrase is used or not, so that the rule does not hang on --encrypt.
  void CheckStandardInput() {
    std::vector<std::string> readers;
    if (a_.from == "-") readers.push_back("--from -");
    for (const Item& item : a_.items) {
      if (item.from_file && item.value == "-") {
        readers.push_back(a_.mode == Mode::kOut ? "--entries-from -"
                                                : "--sources-from -");
      }
    }
    if (a_.passphrase_file == "-") readers.push_back("--passphrase-file -");
    if (readers.size() > 1) {
      Found(text::In(text::kStandardInputTwice, {readers[0], readers[1]}));
    }
  }

  void CheckOutput() {
    if (!a_.output.has_value()) {
      Found(text::In(text::kOutputRequired));
    } else if (a_.output->empty()) {
      Found(text::In(text::kOutputEmpty));
    }
  }

  const std::vector<std::string>& args_;
  Arguments a_;
  std::optional<Mode> mode_;  // empty when the first argument is none
  std::optional<std::string> fault_;
};

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& args) {
  return TParser(args).Parse();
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
