#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/batch_script.h"
#include "core/batch_text.h"
#include "core/exa_job.h"
#include "core/out_job.h"
#include "core/wine_paths.h"
#include "text/cp932.h"

namespace dovrin {
namespace {

// --- The option table and the texts built from it --------------------------

enum class Mode { kOut, kExa };

enum class Opt {
  kHelp,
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
};

// An entry or source, or a list file of them, in command-line order.
struct Item {
  bool from_file = false;
  std::string value;
};

struct Arguments {
  bool help = false;
  Mode mode = Mode::kOut;
  std::optional<std::string> compiler_dir;
  std::optional<std::string> stop_every;
  std::optional<std::string> dest1;
  std::optional<std::string> dest2;
  std::optional<std::string> copy_method;
  std::optional<std::string> output;
  std::optional<std::string> passphrase_file;
  bool copy = false;
  bool encrypt = false;
  bool wine_paths = false;
  std::vector<Item> items;
};

using Slot = std::optional<std::string> Arguments::*;

// Which modes an option belongs to.
enum class For { kBoth, kOut, kExa };

struct OptionInfo {
  std::string_view name;
  Opt id;
  std::string_view value;  // the value's name in the texts; empty: none
  For modes;
  std::string_view help;  // one sentence or two, wrapped where shown
  Slot once = nullptr;    // where a value given at most once goes
  std::string_view short_name = {};
};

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
     "where to write; \"-\" writes the bytes to standard output. An "
     "existing character device or FIFO is written as it is",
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

// The longest line a list file or the passphrase file may hold, without
// its line end: far beyond any Windows path or cmd.exe line, and a bound
// on what an endless input (/dev/zero) can make the tool read.
constexpr std::size_t kMaxLine = 32768;
// The notes below name the limit in words.
static_assert(kMaxLine == 32768);

constexpr std::string_view kSynopsis[] = {
    "out [options] --output FILE",
    "exa [options] --output FILE",
};

constexpr std::string_view kDescription[] = {
    "Writes a batch file (code page 932, CR LF) that runs ayac, the compiler "
    "of 綾織: \"out\" for output files named one by one (ayac -oNAME SOURCE), "
    "\"exa\" for the 0.97 compiler that writes an .exa file beside each "
    "source. It builds the same files as the window of Dovrin and checks "
    "them by the same rules.",
};

constexpr std::string_view kNotes[] = {
    "A value can also be given as --option=VALUE, so a value may begin with "
    "\"--\".",
    "Every text on the command line and in the files is UTF-8 and is "
    "converted to code page 932. In list files a line ends with LF or CR LF "
    "and empty lines are skipped. Items from options and files keep their "
    "order.",
    "Texts are written so that cmd.exe reads them as given: every % is "
    "doubled, and a text with a blank or one of & | < > ^ ( ) , ; = + / is "
    "put in double quotes. In the compiler's arguments the backslashes that "
    "end a quoted text are doubled, so that \\\" does not escape the quote. "
    "A copy destination ends in \\, so that COPY takes it as a folder and "
    "a missing one fails instead of becoming a file. A text that a batch "
    "line cannot carry is refused: a control character (a tab, or a line "
    "end inside a path) or a double quote. A line of a list file or of the "
    "passphrase file may be at most 32768 bytes long.",
};

struct ExitInfo {
  int status;
  std::string_view meaning;
};

constexpr ExitInfo kExits[] = {
    {kExitWritten, "the script was written (--help: the usage was printed)"},
    {kExitInvalidJob, "the job is invalid (its messages on standard error)"},
    {kExitUsage,
     "bad usage, a text that cannot be converted or carried, a line over the "
     "limit, or not enough memory for the job"},
    {kExitWriteFailed,
     "the write failed: \"ファイル FILE を作成できません\" or "
     "\"ストリームへの書き込みエラー\""},
};

constexpr std::string_view kNothingWritten =
    "Nothing is written unless the status is 0.";

constexpr std::string_view kExampleIntro =
    "Three sources, encrypted, a pause after every second compilation, and "
    "every .exa file of each source folder copied to D:\\dist:";

constexpr std::string_view kExample[] = {
    "$ cat sources.txt",
    "C:\\work\\game\\title.aya",
    "C:\\work\\lib\\util.aya",
    "C:\\work\\game\\main.aya",
    "$ printf 'abcdefghijklmnop\\n' > pass.txt",
    "$ dovrin-batch exa --compiler-dir 'C:\\ayac' --sources-from sources.txt "
    "\\",
    "    --encrypt --passphrase-file pass.txt --stop-every 2 \\",
    "    --copy --dest1 'D:\\dist' --output build.bat",
};

constexpr std::string_view kModeHeading[] = {"", "out only", "exa only"};

std::string_view ModeNameOf(For f) { return kModeHeading[static_cast<int>(f)]; }

// Columns a text takes on a terminal: CJK characters (three bytes in
// UTF-8 here) take two.
std::size_t ColumnsOf(std::string_view utf8) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b & 0xC0) == 0x80) continue;
    columns += b >= 0xE0 ? 2 : 1;
  }
  return columns;
}

// `text` wrapped at blanks into lines of at most `width` columns, the first
// one after `first` (already `first_columns` wide), the rest after `indent`.
std::string Wrap(std::string_view text, const std::string& first,
                 std::size_t first_columns, const std::string& indent,
                 std::size_t width) {
  std::string out = first;
  std::size_t column = first_columns;
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size()
                                                       : blank + 1);
    const std::size_t w = ColumnsOf(word);
    if (!line_empty && column + 1 + w > width) {
      out += "\n" + indent;
      column = indent.size();
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += w;
    line_empty = false;
  }
  return out + "\n";
}

std::string UsageText() {
  constexpr std::size_t kWidth = 78;
  constexpr std::size_t kHelpColumn = 27;
  std::string out = "Usage:\n";
  for (std::string_view s : kSynopsis) {
    out += "  dovrin-batch " + std::string(s) + "\n";
  }
  for (std::string_view p : kDescription)
    out += "\n" + Wrap(p, "", 0, "", kWidth);
  out += "\nOptions:\n";
  for (For f : {For::kBoth, For::kOut, For::kExa}) {
    if (f != For::kBoth) out += " " + std::string(ModeNameOf(f)) + ":\n";
    for (const OptionInfo& o : kOptions) {
      if (o.modes != f) continue;
      std::string head = "  " + std::string(o.name);
      if (!o.value.empty()) head += " " + std::string(o.value);
      if (!o.short_name.empty()) head += ", " + std::string(o.short_name);
      const std::string indent(kHelpColumn, ' ');
      if (head.size() + 1 >= kHelpColumn) {
        out += head + "\n";
        out += Wrap(o.help, indent, kHelpColumn, indent, kWidth);
      } else {
        head.resize(kHelpColumn, ' ');
        out += Wrap(o.help, head, kHelpColumn, indent, kWidth);
      }
    }
  }
  for (std::string_view p : kNotes) out += "\n" + Wrap(p, "", 0, "", kWidth);
  out += "\nExit status:\n";
  for (const ExitInfo& e : kExits) {
    const std::string head = "  " + std::to_string(e.status) + "  ";
    out += Wrap(e.meaning, head, head.size(), std::string(head.size(), ' '),
                kWidth);
  }
  out += Wrap(kNothingWritten, "", 0, "", kWidth);
  return out;
}

// `text` for roff: backslashes and minus signs escaped, and a leading
// control character made plain text.
std::string Roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (out.starts_with('.') || out.starts_with('\'')) out.insert(0, "\\&");
  return out;
}

std::string ManPageText() {
  std::string out =
      ".TH DOVRIN\\-BATCH 1 \"\" \"Dovrin\" \"User Commands\"\n"
      ".SH NAME\n"
      "dovrin\\-batch \\- write batch files that run the 綾織 compiler ayac\n"
      ".SH SYNOPSIS\n";
  for (std::size_t i = 0; i < std::size(kSynopsis); ++i) {
    const std::string_view mode = kSynopsis[i].substr(0, 3);
    out += std::string(i > 0 ? ".br\n" : "") + ".B dovrin\\-batch " +
           std::string(mode) +
           "\n[\\fIoptions\\fR]\n.B \\-\\-output\n.I FILE\n";
  }
  out += ".SH DESCRIPTION\n";
  for (std::string_view p : kDescription) out += ".PP\n" + Roff(p) + "\n";
  for (std::string_view p : kNotes) out += ".PP\n" + Roff(p) + "\n";
  out += ".SH OPTIONS\n";
  for (For f : {For::kBoth, For::kOut, For::kExa}) {
    if (f != For::kBoth) out += ".SS \"" + std::string(ModeNameOf(f)) + "\"\n";
    for (const OptionInfo& o : kOptions) {
      if (o.modes != f) continue;
      out += ".TP\n";
      if (!o.short_name.empty()) {
        out += "\\fB" + Roff(o.short_name) + "\\fR, ";
      }
      out += "\\fB" + Roff(o.name) + "\\fR";
      if (!o.value.empty()) out += " \\fI" + Roff(o.value) + "\\fR";
      out += "\n" + Roff(o.help) + "\n";
    }
  }
  out += ".SH \"EXIT STATUS\"\n";
  for (const ExitInfo& e : kExits) {
    out +=
        ".TP\n.B " + std::to_string(e.status) + "\n" + Roff(e.meaning) + "\n";
  }
  out += ".PP\n" + Roff(kNothingWritten) + "\n";
  out += ".SH EXAMPLES\n.PP\n" + Roff(kExampleIntro) + "\n.PP\n.RS\n.nf\n";
  for (std::string_view l : kExample) out += Roff(l) + "\n";
  out += ".fi\n.RE\n";
  return out;
}

// --- Messages ---------------------------------------------------------------

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The write failure messages, in UTF-8 for standard error.
constexpr char kWriteErrorUtf8[] = "ストリームへの書き込みエラー";

// A usage error or a text that does not convert: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One character of a text as a message shows it: a control character
// (C0, DEL, C1) as <U+001B>, a byte that is not UTF-8 as <0xFF>, so that no
// text of the user's can steer the terminal. Returns the bytes it used.
std::size_t ShownCharacter(std::string_view text, std::string* out) {
  const auto b = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned lead = b(0);
  std::size_t size = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
  } else if (lead >= 0x80) {
    size = 0;
  }
  for (std::size_t i = 1; i < size; ++i) {
    if (i >= text.size() || (b(i) & 0xC0) != 0x80) size = 0;
  }
  // An overlong form (which can hide a control character), a surrogate or
  // a code above U+10FFFF is no UTF-8 either: the second byte tells.
  if (size > 1) {
    const unsigned second = b(1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
      size = 0;
  }
  char buf[16];
  if (size == 0) {
    std::snprintf(buf, sizeof buf, "<0x%02X>", lead);
    *out += buf;
    return 1;
  }
  const unsigned c1 = size == 2 ? ((lead & 0x1Fu) << 6 | (b(1) & 0x3Fu)) : 0;
  if (lead < 0x20 || lead == 0x7F || (size == 2 && c1 < 0xA0)) {
    std::snprintf(buf, sizeof buf, "<U+%04X>", size == 1 ? lead : c1);
    *out += buf;
  } else {
    out->append(text.substr(0, size));
  }
  return size;
}

// `text` as a message shows it: characters escaped as above and at most
// `max_chars` of them; a cut is marked with "…" (at the start when
// `keep_end`, showing the part that leads up to a fault).
std::string Shown(std::string_view text, std::size_t max_chars = 64,
                  bool keep_end = false) {
  std::vector<std::string> chars;
  while (!text.empty()) {
    std::string c;
    text.remove_prefix(ShownCharacter(text, &c));
    chars.push_back(std::move(c));
  }
  std::size_t first = 0;
  std::size_t last = chars.size();
  if (chars.size() > max_chars) {
    if (keep_end) {
      first = last - max_chars;
    } else {
      last = max_chars;
    }
  }
  std::string out = first > 0 ? "…" : "";
  for (std::size_t i = first; i < last; ++i) out += chars[i];
  if (last < chars.size()) out += "…";
  return out;
}

std::string Quoted(std::string_view text, std::size_t max_chars = 64) {
  return "\"" + Shown(text, max_chars) + "\"";
}

// The part of the text before the fault a message shows.
constexpr std::size_t kShownBefore = 24;

// `byte N, after "..."` for a fault at `offset` of `text`; a secret shows
// only the place.
std::string PlaceOf(std::string_view text, std::size_t offset, bool secret) {
  std::string place = "byte " + std::to_string(offset + 1);
  if (!secret && offset > 0) {
    place += ", after \"" +
             Shown(text.substr(0, offset), kShownBefore, /*keep_end=*/true) +
             "\"";
  }
  return place;
}

std::string CodePointText(std::string_view c) {
  unsigned cp = 0;
  const auto b = [&](std::size_t i) {
    return static_cast<unsigned char>(c[i]);
  };
  switch (c.size()) {
    case 1:
      cp = b(0);
      break;
    case 2:
      cp = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
      break;
    case 3:
      cp = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
      break;
    default:
      cp = (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 |
           (b(3) & 0x3Fu);
      break;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", cp);
  return buf;
}

// Why `text` did not convert. The text before the failure is valid UTF-8
// and a short piece of it is shown to help find the place, except for a
// secret.
std::string DescribeFailure(std::string_view text, const ConversionError& e,
                            bool secret) {
  std::string what;
  if (e.invalid_input) {
    what = "is not valid UTF-8";
  } else if (secret) {
    what = "holds a character that cannot be converted to CP932";
  } else {
    const std::string shown = Shown(e.character);
    const std::string code = CodePointText(e.character);
    what =
        "holds " +
        (shown.starts_with("<") ? code : "\"" + shown + "\" (" + code + ")") +
        ", which cannot be converted to CP932";
  }
  return what + " (" + PlaceOf(text, e.offset, secret) + ")";
}

// Why `text` cannot go into a batch line; `at` is the offending byte.
std::string DescribeUncarriable(std::string_view text, std::size_t at,
                                bool secret, bool list_line = false) {
  std::string what;
  if (secret) {
    what = "holds a control character or a double quote";
  } else if (text[at] == '"') {
    what = "holds a double quote (\")";
  } else {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X",
                  static_cast<unsigned char>(text[at]));
    what = std::string("holds the control character ") + buf;
  }
  what +=
      ", which a batch line cannot carry (" + PlaceOf(text, at, secret) + ")";
  if (list_line && text[at] == '\r') {
    what += "; do the file's lines end in CR alone?";
  }
  return what;
}

std::string_view WithoutBom(std::string_view text) {
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  return text;
}

// Calls `line(text, number)` for each non-empty line of `text`, numbered
// from 1 with the empty lines counted; lines end in LF or CR LF and the last
// one may lack its end.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view l = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (l.ends_with('\r')) l.remove_suffix(1);
    if (!l.empty()) line(l, number);
  }
}

std::string LineTooLong(const std::string& where, std::size_t number) {
  return where + ", line " + std::to_string(number) +
         ": the line is longer than " + std::to_string(kMaxLine) + " bytes";
}

// Reads the file at `path` whole. An endless or huge input stops as soon
// as one line grows beyond the limit.
void ReadListFile(const std::string& path, const std::string& where,
                  std::string* data) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    throw UsageError(where + ": cannot read the file: " + std::strerror(errno));
  }
  // Room for the whole of a regular file at once; the bytes come in pieces
  // through a small buffer, so the big one is written only once.
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) data->reserve(static_cast<std::size_t>(size));
  }
  data->clear();
  std::size_t line_start = 0;  // where the line being read began
  for (;;) {
    char piece[64 << 10];
    const std::size_t n = std::fread(piece, 1, sizeof piece, f);
    if (n == 0) break;
    const std::size_t end = std::string_view(piece, n).rfind('\n');
    if (end != std::string_view::npos) line_start = data->size() + end + 1;
    data->append(piece, n);
    // Room for a byte-order mark and a CR; the exact length is checked
    // line by line afterwards.
    if (data->size() - line_start > kMaxLine + kUtf8Bom.size() + 1) {
      std::fclose(f);
      throw UsageError(LineTooLong(
          where, 1 + static_cast<std::size_t>(std::count(
                         data->data(), data->data() + line_start, '\n'))));
    }
  }
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) {
    throw UsageError(where + ": cannot read the file: " + std::strerror(err));
  }
}

// --- Parsing ----------------------------------------------------------------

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

// --- Running ----------------------------------------------------------------

// Reads the first line of what `next` yields (a byte, or EOF), without its
// line end; false when it is longer than the limit. Stops at the first LF,
// so an endless input costs nothing.
template <class Next>
bool ReadFirstLine(Next next, std::string* line) {
  line->clear();
  for (int c = next(); c != EOF && c != '\n'; c = next()) {
    if (line->size() > kMaxLine + kUtf8Bom.size()) return false;
    line->push_back(static_cast<char>(c));
  }
  std::string_view l = WithoutBom(*line);
  if (l.ends_with('\r')) l.remove_suffix(1);
  if (l.size() > kMaxLine) return false;
  *line = std::string(l);
  return true;
}

class Runner {
 public:
  Runner(std::istream& in, std::ostream& out, std::ostream& err)
      : in_(in), out_(out), err_(err) {}

  int Run(const std::vector<std::string>& args) {
    Arguments a;
    try {
      a = ParseArguments(args);
    } catch (const UsageError& e) {
      err_ << "dovrin-batch: " << e.what() << "\n"
           << "Try \"dovrin-batch --help\".\n";
      return kExitUsage;
    }
    try {
      if (a.help) {
        out_ << DovrinBatchUsage();
        out_.flush();
        if (!out_) {
          err_ << kWriteErrorUtf8 << "\n";
          return kExitWriteFailed;
        }
        return kExitWritten;
      }
      if (a.wine_paths) {
        wine_paths_ = true;
        wine_drives_ = ReadWineDrives(DefaultWinePrefix());
      }
      stop_every_ = a.stop_every ? ParseStopEvery(*a.stop_every) : 0;
      copy_.Enabled = a.copy;
      copy_.AllFiles = a.copy_method ? ParseCopyMethod(*a.copy_method) : true;
      compiler_dir_ = ConvertOptional(a.compiler_dir, "--compiler-dir");
      copy_.Dest1 = ConvertOptional(a.dest1, "--dest1");
      copy_.Dest2 = ConvertOptional(a.dest2, "--dest2");
      if (a.mode == Mode::kOut) {
        return Finish(a, GatherOutJob(a));
      }
      return Finish(a, GatherExaJob(a));
    } catch (const UsageError& e) {
      err_ << "dovrin-batch: " << e.what() << "\n";
      return kExitUsage;
    }
  }

 private:
  // Converts a text of an option after checking that a batch line can
  // carry it; the check runs on the UTF-8 text, which has the same bytes
  // below 0x80 as the converted one.
  std::string Convert(std::string_view utf8, const std::string& where,
                      const char* subject = "the text", bool secret = false) {
    const std::size_t bad = FindUncarriableByte(utf8);
    if (bad != std::string_view::npos) {
      throw UsageError(where + ": " + subject + " " +
                       DescribeUncarriable(utf8, bad, secret));
    }
    std::string out;
    ConversionError e;
    if (!codec_.FromUtf8(utf8, &out, &e)) {
      throw UsageError(where + ": " + subject + " " +
                       DescribeFailure(utf8, e, secret));
    }
    return out;
  }

  std::string ConvertOptional(const std::optional<std::string>& utf8,
                              const std::string& where) {
    return utf8 ? Convert(MapPath(*utf8, where), where) : std::string();
  }

  // With --wine-paths, an absolute Linux path as Wine names it; otherwise
  // the text as given. `where` names a path that Wine cannot name.
  std::string MapPath(std::string_view utf8, const std::string& where) const {
    if (!wine_paths_) return std::string(utf8);
    if (!WineCanName(utf8)) {
      throw UsageError(where + ": the path " + Quoted(utf8, 256) +
                       " holds a backslash (\\), which no Windows name "
                       "holds, so --wine-paths cannot name it");
    }
    return WinePathOf(utf8, wine_drives_);
  }
  // The same for the SOURCE after the first "=" of an entry.
  std::string MapEntry(std::string_view utf8, const std::string& where) const {
    const std::size_t eq = utf8.find('=');
    if (!wine_paths_ || eq == std::string_view::npos) return std::string(utf8);
    return std::string(utf8.substr(0, eq + 1)) +
           MapPath(utf8.substr(eq + 1), where);
  }

  // MapPath (MapEntry for entries) on each line of a list file; line ends
  // and empty lines stay as they are.
  std::string MapListLines(std::string_view text, bool entries,
                           const std::string& where) const {
    std::string out;
    out.reserve(text.size());
    std::size_t number = 0;
    while (!text.empty()) {
      ++number;
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      const bool cr = line.ends_with('\r');
      if (cr) line.remove_suffix(1);
      const std::string at = where + ", line " + std::to_string(number);
      out += entries ? MapEntry(line, at) : MapPath(line, at);
      if (cr) out.push_back('\r');
      if (end != std::string_view::npos) out.push_back('\n');
    }
    return out;
  }

  // Reads, checks and converts a list file: appends each non-empty line,
  // in code page 932, to `lines`, and its number (empty lines counted) to
  // `numbers` when given. Every line is checked before a conversion failure
  // is reported: a line a batch cannot carry is named first, wherever it is.
  void ReadList(const std::string& path, const std::string& option,
                std::vector<std::string>* lines,
                std::vector<std::size_t>* numbers = nullptr) {
    const std::string where = option + " " + Shown(path, 256);
    std::string raw;
    ReadListFile(path, where, &raw);
    std::string_view text = WithoutBom(raw);
    std::string mapped;
    if (wine_paths_) {
      mapped = MapListLines(text, option == "--entries-from", where);
      text = mapped;
    }
    if (lines->empty()) {  // room for every line of the first list at once
      std::size_t ends = 0;
      for (std::size_t at = text.find('\n'); at != std::string_view::npos;
           at = text.find('\n', at + 1)) {
        ++ends;
      }
      lines->reserve(ends + 1);
    }
    std::string failure;  // the first conversion failure's message
    std::string cp932;
    ForEachLine(text, [&](std::string_view l, std::size_t number) {
      if (l.size() > kMaxLine) throw UsageError(LineTooLong(where, number));
      const std::size_t bad = FindUncarriableByte(l);
      if (bad != std::string_view::npos) {
        throw UsageError(
            where + ", line " + std::to_string(number) + ": the line " +
            DescribeUncarriable(l, bad, false, /*list_line=*/true));
      }
      if (!failure.empty()) return;
      ConversionError e;
      if (!codec_.FromUtf8(l, &cp932, &e)) {
        failure = where + ", line " + std::to_string(number) + ": the line " +
                  DescribeFailure(l, e, false);
        return;
      }
      lines->emplace_back(cp932);  // a copy of its own size
      if (numbers != nullptr) numbers->push_back(number);
    });
    if (!failure.empty()) throw UsageError(failure);
  }

  // Appends NAME=SOURCE to `entries`; `where` names it in a message.
  static void AddEntry(std::string_view cp932, const std::string& where,
                       std::vector<TOutEntry>* entries) {
    // "=" (0x3D) is never part of a double-byte character.
    const std::size_t eq = cp932.find('=');
    if (eq == std::string_view::npos) {
      throw UsageError(where + ": expected NAME=SOURCE");
    }
    if (eq == 0) {
      throw UsageError(where + ": the NAME before \"=\" is empty");
    }
    entries->push_back(
        {std::string(cp932.substr(0, eq)), std::string(cp932.substr(eq + 1))});
  }

  TOutJob GatherOutJob(const Arguments& a) {
    TOutJob job;
    job.CompilerDir = compiler_dir_;
    job.StopEvery = stop_every_;
    job.Copy = copy_;
    for (const Item& item : a.items) {
      if (!item.from_file) {
        AddEntry(Convert(MapEntry(item.value, "--entry"), "--entry"),
                 "--entry " + Shown(item.value), &job.Entries);
        continue;
      }
      const std::string where = "--entries-from " + Shown(item.value, 256);
      std::vector<std::string> lines;
      std::vector<std::size_t> numbers;
      ReadList(item.value, "--entries-from", &lines, &numbers);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        AddEntry(lines[i], where + ", line " + std::to_string(numbers[i]),
                 &job.Entries);
      }
    }
    return job;
  }

  TExaJob GatherExaJob(const Arguments& a) {
    TExaJob job;
    job.CompilerDir = compiler_dir_;
    job.StopEvery = stop_every_;
    job.Copy = copy_;
    job.Encrypt = a.encrypt;
    for (const Item& item : a.items) {
      if (!item.from_file) {
        // As a list file skips empty lines, an empty source is no source.
        if (item.value.empty()) {
          throw UsageError("--source: the path is empty");
        }
        job.Sources.push_back(
            Convert(MapPath(item.value, "--source"), "--source"));
        continue;
      }
      ReadList(item.value, "--sources-from", &job.Sources);
    }
    if (a.passphrase_file) job.Passphrase = ReadPassphrase(*a.passphrase_file);
    return job;
  }

  std::string ReadPassphrase(const std::string& path) {
    const std::string where = "--passphrase-file " + Shown(path, 256);
    std::string line;
    bool fits = false;
    if (path == "-") {
      std::streambuf* buf = in_.rdbuf();
      fits = ReadFirstLine(
          [buf] { return buf == nullptr ? EOF : buf->sbumpc(); }, &line);
    } else {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      if (f == nullptr) {
        throw UsageError(where +
                         ": cannot read the file: " + std::strerror(errno));
      }
      fits = ReadFirstLine([f] { return std::getc(f); }, &line);
      const bool failed = std::ferror(f) != 0;
      const int err = errno;
      std::fclose(f);
      if (failed) {
        throw UsageError(where +
                         ": cannot read the file: " + std::strerror(err));
      }
    }
    if (!fits) {
      throw UsageError(where + ": the first line is longer than " +
                       std::to_string(kMaxLine) + " bytes");
    }
    return Convert(line, where, "the passphrase", /*secret=*/true);
  }

  template <class Job>
  int Finish(const Arguments& a, const Job& job) {
    std::vector<std::string> messages;
    TBatchScript script;
    if constexpr (std::is_same_v<Job, TOutJob>) {
      messages = ValidateOutJob(job);
    } else {
      messages = ValidateExaJob(job);
    }
    if (!messages.empty()) {
      for (const std::string& m : messages) {
        std::string utf8;
        err_ << (codec_.ToUtf8(m, &utf8) ? utf8 : m) << "\n";
      }
      return kExitInvalidJob;
    }
    if constexpr (std::is_same_v<Job, TOutJob>) {
      script = BuildOutScript(job);
    } else {
      script = BuildExaScript(job);
    }
    return Write(script, *a.output);
  }

  int Write(const TBatchScript& script, const std::string& output) {
    if (output == "-") {
      const std::string& bytes = script.Render();
      out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out_.flush();
      if (!out_) {
        err_ << kWriteErrorUtf8 << "\n";
        return kExitWriteFailed;
      }
      return kExitWritten;
    }
    try {
      // The path goes to the file system as given; only the script's
      // contents are code page 932.
      script.WriteToFile(output);
    } catch (const EFileWriteError& e) {
      err_ << (e.kind() == EFileWriteError::Kind::kCreate
                   ? "ファイル " + Shown(e.path(), 1024) + " を作成できません"
                   : std::string(kWriteErrorUtf8))
           << "\n";
      return kExitWriteFailed;
    }
    return kExitWritten;
  }

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  Cp932Codec codec_;
  int stop_every_ = 0;
  TCopyOption copy_;
  std::string compiler_dir_;
  bool wine_paths_ = false;
  std::vector<WineDrive> wine_drives_;
};

}  // namespace

const std::string& DovrinBatchUsage() {
  static const std::string* usage = new std::string(UsageText());
  return *usage;
}

std::string DovrinBatchManPage() { return ManPageText(); }

std::vector<std::string> DovrinBatchOptionNames() {
  std::vector<std::string> names;
  for (const OptionInfo& o : kOptions) {
    names.emplace_back(o.name);
    if (!o.short_name.empty()) names.emplace_back(o.short_name);
  }
  return names;
}

namespace {
// A job too large for the memory is the input's fault, not the write's:
// nothing has been put in place.
int OutOfMemory(std::ostream& err) {
  err << "dovrin-batch: not enough memory for this job; nothing was "
         "written\n";
  return kExitUsage;
}
}  // namespace

int RunDovrinBatch(const std::vector<std::string>& args, std::istream& in,
                   std::ostream& out, std::ostream& err) {
  try {
    Runner runner(in, out, err);
    return runner.Run(args);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(err);
  } catch (const std::length_error&) {
    return OutOfMemory(err);
  }
}

}  // namespace dovrin
