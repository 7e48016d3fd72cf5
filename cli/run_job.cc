// Running one job: the parsed options are converted to code page 932 and
// gathered, with the entries or sources of the list files, into a job;
// the job is validated, built and written. Every fault of the input is
// found before anything is written.

#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cli/cli.h"
#include "cli/input_files.h"
#include "cli/message_text.h"
#include "cli/options.h"
#include "cli/usage_error.h"
#include "core/batch_script.h"
#include "core/batch_text.h"
#include "core/exa_job.h"
#include "core/out_job.h"
#include "core/wine_paths.h"
#include "text/cp932.h"

namespace dovrin::cli {
namespace {

// The write failure messages, in UTF-8 for standard error.
constexpr char kWriteErrorUtf8[] = "ストリームへの書き込みエラー";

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
    return Convert(ReadPassphraseLine(path, where, in_), where,
                   "the passphrase", /*secret=*/true);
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

// A job too large for the memory is the input's fault, not the write's:
// nothing has been put in place.
int OutOfMemory(std::ostream& err) {
  err << "dovrin-batch: not enough memory for this job; nothing was "
         "written\n";
  return kExitUsage;
}

}  // namespace
}  // namespace dovrin::cli

namespace dovrin {

int RunDovrinBatch(const std::vector<std::string>& args, std::istream& in,
                   std::ostream& out, std::ostream& err) {
  try {
    cli::Runner runner(in, out, err);
    return runner.Run(args);
  } catch (const std::bad_alloc&) {
    return cli::OutOfMemory(err);
  } catch (const std::length_error&) {
    return cli::OutOfMemory(err);
  }
}

}  // namespace dovrin
