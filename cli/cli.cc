#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/batch_script.h"
#include "core/exa_job.h"
#include "core/out_job.h"
#include "text/cp932.h"

namespace dovrin {
namespace {

constexpr char kUsage[] =
    "Usage:\n"
    "  dovrin-batch out [options] --output FILE\n"
    "  dovrin-batch exa [options] --output FILE\n"
    "\n"
    "Writes a batch file (code page 932, CR LF) that runs ayac, the compiler\n"
    "of 綾織: \"out\" for output files named one by one (ayac -oNAME SOURCE),\n"
    "\"exa\" for the 0.97 compiler that writes an .exa file beside each "
    "source.\n"
    "\n"
    "Options:\n"
    "  --compiler-dir DIR       the folder that holds ayac (default: empty)\n"
    "  --stop-every N           pause after every N compilations, 0 to 10\n"
    "                           (default 0: never)\n"
    "  --copy                   copy the compiled files\n"
    "  --dest1 DIR, --dest2 DIR the folders to copy into (default: empty)\n"
    "  --copy-method made|all   copy only the files made here, or every file\n"
    "                           of the kind (default all)\n"
    "  --output FILE            where to write; \"-\" writes the bytes to "
    "standard\n"
    "                           output\n"
    "  --help                   print this text\n"
    " out only:\n"
    "  --entry NAME=SOURCE      one entry, in order; NAME is everything "
    "before\n"
    "                           the first \"=\" and must not be empty; SOURCE "
    "may\n"
    "                           be empty\n"
    "  --entries-from FILE      one NAME=SOURCE a line\n"
    " exa only:\n"
    "  --source PATH            one source, in order\n"
    "  --sources-from FILE      one path a line\n"
    "  --encrypt                encrypt the output with a passphrase\n"
    "  --passphrase-file FILE   the passphrase: the file's first line without "
    "its\n"
    "                           line end; \"-\" reads standard input\n"
    "\n"
    "Every text on the command line and in the files is UTF-8 and is "
    "converted\n"
    "to code page 932. In list files a line ends with LF or CR LF and empty\n"
    "lines are skipped. Items from options and files keep their order.\n"
    "\n"
    "Exit status: 0 written; 1 the job is invalid (its messages on standard\n"
    "error); 2 bad usage or a text that cannot be converted; 3 the write\n"
    "failed. Nothing is written unless the status is 0.\n";

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The write failure messages, in UTF-8 for standard error.
std::string CreateErrorUtf8(const std::string& path) {
  return "ファイル " + path + " を作成できません";
}
constexpr char kWriteErrorUtf8[] = "ストリームへの書き込みエラー";

// A usage error or a text that does not convert: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
  std::vector<Item> items;
};

using Slot = std::optional<std::string> Arguments::*;

struct OptionInfo {
  std::string_view name;
  Opt id;
  bool takes_value;
  bool for_out;
  bool for_exa;
  Slot once = nullptr;  // where a value given at most once goes
};

constexpr OptionInfo kOptions[] = {
    {"--help", Opt::kHelp, false, true, true},
    {"-h", Opt::kHelp, false, true, true},
    {"--compiler-dir", Opt::kCompilerDir, true, true, true,
     &Arguments::compiler_dir},
    {"--stop-every", Opt::kStopEvery, true, true, true, &Arguments::stop_every},
    {"--copy", Opt::kCopy, false, true, true},
    {"--dest1", Opt::kDest1, true, true, true, &Arguments::dest1},
    {"--dest2", Opt::kDest2, true, true, true, &Arguments::dest2},
    {"--copy-method", Opt::kCopyMethod, true, true, true,
     &Arguments::copy_method},
    {"--output", Opt::kOutput, true, true, true, &Arguments::output},
    {"--entry", Opt::kEntry, true, true, false},
    {"--entries-from", Opt::kEntriesFrom, true, true, false},
    {"--source", Opt::kSource, true, false, true},
    {"--sources-from", Opt::kSourcesFrom, true, false, true},
    {"--encrypt", Opt::kEncrypt, false, false, true},
    {"--passphrase-file", Opt::kPassphraseFile, true, false, true,
     &Arguments::passphrase_file},
};

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& option : kOptions) {
    if (option.name == name) return &option;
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
    throw UsageError("unknown mode \"" + args[0] +
                     "\": the first argument is \"out\" or \"exa\"");
  }
  const char* const mode_name = a.mode == Mode::kOut ? "out" : "exa";

  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const OptionInfo* option = FindOption(arg);
    if (option == nullptr) {
      if (arg.size() > 1 && arg[0] == '-') {
        throw UsageError("unknown option " + arg);
      }
      throw UsageError("unexpected argument \"" + arg + "\"");
    }
    if (option->id == Opt::kHelp) {
      a.help = true;
      return a;
    }
    if (!(a.mode == Mode::kOut ? option->for_out : option->for_exa)) {
      throw UsageError(arg + " cannot be used with " + mode_name +
                       " (it is for " + (option->for_out ? "out" : "exa") +
                       " only)");
    }
    std::string value;
    if (option->takes_value) {
      // A following option means the value was left out; "-" alone is a
      // value (standard input or output).
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        throw UsageError(arg + " needs a value");
      }
      value = args[++i];
    }
    if (option->once != nullptr) {
      SetOnce(&(a.*option->once), arg, value);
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
    throw UsageError("--stop-every must be an integer from 0 to 10, not \"" +
                     value + "\"");
  }
  return std::stoi(value);
}

bool ParseCopyMethod(const std::string& value) {
  if (value == "made") return false;
  if (value == "all") return true;
  throw UsageError("--copy-method must be \"made\" or \"all\", not \"" + value +
                   "\"");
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
// and is shown to help find the place, except for a secret.
std::string DescribeFailure(std::string_view text, const ConversionError& e,
                            bool secret) {
  std::string what;
  if (e.invalid_input) {
    what = "is not valid UTF-8";
  } else if (secret) {
    what = "holds a character that cannot be converted to CP932";
  } else {
    what = "holds \"" + e.character + "\" (" + CodePointText(e.character) +
           "), which cannot be converted to CP932";
  }
  what += " (byte " + std::to_string(e.offset + 1);
  if (!secret && e.offset > 0) {
    what += ", after \"" + std::string(text.substr(0, e.offset)) + "\"";
  }
  return what + ")";
}

bool ReadWholeFile(const std::string& path, std::string* data,
                   std::string* why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *why = std::strerror(errno);
    return false;
  }
  // One buffer of the file's size (plus one byte to see the end) when it is
  // a regular file; otherwise the buffer grows as the bytes come.
  std::error_code ec;
  std::size_t expected = 0;
  if (std::filesystem::is_regular_file(path, ec)) {
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) expected = static_cast<std::size_t>(size);
  }
  data->assign(expected + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == data->size()) data->resize(data->size() * 2);
    const std::size_t n =
        std::fread(data->data() + used, 1, data->size() - used, f);
    used += n;
    if (n == 0) break;
  }
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  data->resize(used);
  if (failed) {
    *why = std::strerror(err);
    return false;
  }
  return true;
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
        out_ << kUsage;
        out_.flush();
        return kExitWritten;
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
  std::string Convert(std::string_view utf8, const std::string& where,
                      const char* subject = "the text", bool secret = false) {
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
    return utf8 ? Convert(*utf8, where) : std::string();
  }

  // Reads and converts a list file in one pass; returns its bytes in code
  // page 932. Splitting after the conversion is safe: CR and LF are never
  // the second byte of a double-byte character.
  std::string ReadListFile(const std::string& path, const std::string& option) {
    std::string raw;
    std::string why;
    const std::string where = option + " " + path;
    if (!ReadWholeFile(path, &raw, &why)) {
      throw UsageError(where + ": cannot read the file: " + why);
    }
    const std::string_view text = WithoutBom(raw);
    std::string out;
    ConversionError e;
    if (!codec_.FromUtf8(text, &out, &e)) {
      const std::size_t line_start =
          e.offset == 0 ? 0 : text.rfind('\n', e.offset - 1) + 1;
      std::size_t line_no = 1;
      for (std::size_t i = 0; i < line_start; ++i) line_no += text[i] == '\n';
      ConversionError in_line = e;
      in_line.offset = e.offset - line_start;
      throw UsageError(
          where + ", line " + std::to_string(line_no) + ": the line " +
          DescribeFailure(text.substr(line_start), in_line, false));
    }
    return out;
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
        AddEntry(Convert(item.value, "--entry"), "--entry " + item.value,
                 &job.Entries);
        continue;
      }
      const std::string where = "--entries-from " + item.value;
      const std::string text = ReadListFile(item.value, "--entries-from");
      ForEachLine(text, [&](std::string_view l, std::size_t number) {
        AddEntry(l, where + ", line " + std::to_string(number), &job.Entries);
      });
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
        job.Sources.push_back(Convert(item.value, "--source"));
        continue;
      }
      const std::string text = ReadListFile(item.value, "--sources-from");
      ForEachLine(text, [&job](std::string_view l, std::size_t) {
        job.Sources.emplace_back(l);
      });
    }
    if (a.passphrase_file) job.Passphrase = ReadPassphrase(*a.passphrase_file);
    return job;
  }

  std::string ReadPassphrase(const std::string& path) {
    const std::string where = "--passphrase-file " + path;
    std::string raw;
    if (path == "-") {
      std::getline(in_, raw);
      if (in_.bad()) {
        throw UsageError(where + ": cannot read standard input");
      }
    } else {
      std::string why;
      if (!ReadWholeFile(path, &raw, &why)) {
        throw UsageError(where + ": cannot read the file: " + why);
      }
    }
    std::string_view line = WithoutBom(raw);
    line = line.substr(0, line.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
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
                   ? CreateErrorUtf8(e.path())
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
};

}  // namespace

const char* DovrinBatchUsage() { return kUsage; }

int RunDovrinBatch(const std::vector<std::string>& args, std::istream& in,
                   std::ostream& out, std::ostream& err) {
  Runner runner(in, out, err);
  return runner.Run(args);
}

}  // namespace dovrin
