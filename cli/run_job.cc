// Running one job: the texts of the options and list files are gathered
// in UTF-8 and read into a job by the rules both front ends share
// (core/job_reading.h); the job is validated, built and written. Every
// fault of the input is found before anything is written.

#include <algorithm>
#include <deque>
#include <istream>
#include <iterator>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "cli/cli.h"
#include "cli/input_files.h"
#include "cli/message_text.h"
#include "cli/options.h"
#include "cli/usage_error.h"
#include "core/batch_script.h"
#include "core/batch_text.h"
#include "core/exa_job.h"
#include "core/job_reading.h"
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
      if (a.help || a.version) {
        out_ << (a.help ? DovrinBatchUsage() : DovrinBatchVersion());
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
      const int stop_every = a.stop_every ? ParseStopEvery(*a.stop_every) : 0;
      const bool all_files =
          a.copy_method ? ParseCopyMethod(*a.copy_method) : true;
      if (a.mode == Mode::kOut) {
        const TOutJob job = ReadOut(a, stop_every, all_files);
        Release();
        return Finish(a, job);
      }
      const TExaJob job = ReadExa(a, stop_every, all_files);
      Release();
      return Finish(a, job);
    } catch (const UsageError& e) {
      err_ << "dovrin-batch: " << e.what() << "\n";
      return kExitUsage;
    }
  }

 private:
  // Where sources or entries came from, for their messages: an option's
  // value, or the lines of a list file.
  struct Origin {
    const std::string* where;  // "--source", "--entries-from FILE", ...
    std::size_t first;         // the first item it gave
    std::string_view list;     // a list file's text; empty for an option
  };

  TOutJob ReadOut(const Arguments& a, int stop_every, bool all_files) {
    TOutJobTexts texts;
    texts.StopEvery = stop_every;
    GatherCommon(a, all_files, &texts);
    GatherEntries(a, &texts);
    auto read = ReadOutJob(texts);
    if (const auto* p = std::get_if<TTextProblem>(&read)) {
      throw UsageError(Complaint(*p, &texts, nullptr));
    }
    return std::get<TOutJob>(std::move(read));
  }

  TExaJob ReadExa(const Arguments& a, int stop_every, bool all_files) {
    TExaJobTexts texts;
    texts.StopEvery = stop_every;
    GatherCommon(a, all_files, &texts);
    GatherSources(a, &texts);
    texts.Encrypt = a.encrypt;
    // Without --encrypt the passphrase does not count: its file is not even
    // read.
    if (CountsPassphrase(a.encrypt) && a.passphrase_file) {
      passphrase_where_ = "--passphrase-file " + Shown(*a.passphrase_file, 256);
      texts.Passphrase =
          Keep(ReadPassphraseLine(*a.passphrase_file, passphrase_where_, in_));
    }
    auto read = ReadExaJob(texts);
    if (const auto* p = std::get_if<TTextProblem>(&read)) {
      throw UsageError(Complaint(*p, nullptr, &texts));
    }
    return std::get<TExaJob>(std::move(read));
  }

  // The texts are not needed once the job is read: their memory goes
  // before the script's is taken.
  void Release() {
    std::deque<std::string>().swap(kept_);
    std::vector<Origin>().swap(origins_);
  }

  // Where item `item` came from: its option, or its file and line; whether
  // it is a line of a list file in `list_line`. Only for a message, so the
  // line is counted again here rather than kept for every item.
  std::string PlaceOfItem(std::size_t item, bool* list_line) const {
    const auto after = std::upper_bound(
        origins_.begin(), origins_.end(), item,
        [](std::size_t i, const Origin& o) { return i < o.first; });
    const Origin& o = *std::prev(after);
    *list_line = !o.list.empty();
    if (!*list_line) return *o.where;
    std::size_t seen = 0, line = 0;
    ForEachLine(o.list, [&](std::string_view, std::size_t number) {
      if (seen++ == item - o.first) line = number;
    });
    return At(*o.where, line);
  }

  // A text that the job's views point into, kept until the job is read.
  std::string_view Keep(std::string text) {
    return kept_.emplace_back(std::move(text));
  }
  const std::string* KeepWhere(std::string where) {
    return &wheres_.emplace_back(std::move(where));
  }

  // `where`, and the line of a list file when `line` is not 0.
  static std::string At(const std::string& where, std::size_t line) {
    return line == 0 ? where : where + ", line " + std::to_string(line);
  }

  // With --wine-paths, an absolute Linux path as Wine names it; otherwise
  // the text as given. `where` and `line` name a path that Wine cannot
  // name.
  std::string_view MapPath(std::string_view utf8, const std::string& where,
                           std::size_t line = 0) {
    if (!wine_paths_) return utf8;
    if (const std::optional<std::size_t> at = FirstUnnamableByte(utf8)) {
      throw UsageError(At(where, line) + ": " + DescribeUnnamable(utf8, *at));
    }
    return Keep(WinePathOf(utf8, wine_drives_));
  }

  // The compiler's folder and the copy options; the destinations only when
  // they count, so that an unused one is not even mapped.
  template <class Texts>
  void GatherCommon(const Arguments& a, bool all_files, Texts* texts) {
    if (a.compiler_dir) {
      texts->CompilerDir = MapPath(*a.compiler_dir, "--compiler-dir");
    }
    texts->Copy.Enabled = a.copy;
    texts->Copy.AllFiles = all_files;
    if (CountsDestinations(texts->Copy)) {
      if (a.dest1) texts->Copy.Dest1 = MapPath(*a.dest1, "--dest1");
      if (a.dest2) texts->Copy.Dest2 = MapPath(*a.dest2, "--dest2");
    }
  }

  // Calls `line(text, number)` for each non-empty line of the list file at
  // `path`, after a length check, to append to `items`; the views stay
  // valid until the job is read.
  template <class Item, class F>
  void ForEachListLine(const std::string& path, const std::string* where,
                       std::vector<Item>* items, F&& line) {
    std::string raw;
    ReadListFile(path, *where, &raw, in_);
    const std::string_view text = WithoutBom(Keep(std::move(raw)));
    origins_.push_back({where, items->size(), text});
    if (items->empty()) {  // room for every line of the first list at once
      items->reserve(
          static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
          1);
    }
    ForEachLine(text, [&](std::string_view l, std::size_t number) {
      if (l.size() > kMaxLine) throw UsageError(LineTooLong(*where, number));
      line(l, number);
    });
  }

  void GatherSources(const Arguments& a, TExaJobTexts* texts) {
    const std::string* option = KeepWhere("--source");
    for (const Item& item : a.items) {
      if (!item.from_file) {
        // As a list file skips empty lines, an empty source is no source.
        if (item.value.empty()) {
          throw UsageError("--source: the path is empty");
        }
        origins_.push_back({option, texts->Sources.size(), {}});
        texts->Sources.push_back(MapPath(item.value, *option));
        continue;
      }
      const std::string* where =
          KeepWhere("--sources-from " + Shown(item.value, 256));
      ForEachListLine(item.value, where, &texts->Sources,
                      [&](std::string_view l, std::size_t number) {
                        texts->Sources.push_back(MapPath(l, *where, number));
                      });
    }
  }

  // NAME=SOURCE, split at the first "=", with SOURCE mapped; `where` and
  // `line` name it in a message, `map_where` in one about the mapping.
  TOutEntryTexts EntryOf(std::string_view utf8, const std::string& where,
                         std::size_t line, const std::string& map_where) {
    const std::size_t eq = utf8.find('=');
    if (eq == std::string_view::npos) {
      throw UsageError(At(where, line) + ": expected NAME=SOURCE");
    }
    if (eq == 0) {
      throw UsageError(At(where, line) + ": the NAME before \"=\" is empty");
    }
    return {utf8.substr(0, eq), MapPath(utf8.substr(eq + 1), map_where, line)};
  }

  void GatherEntries(const Arguments& a, TOutJobTexts* texts) {
    const std::string* option = KeepWhere("--entry");
    for (const Item& item : a.items) {
      if (!item.from_file) {
        origins_.push_back({option, texts->Entries.size(), {}});
        texts->Entries.push_back(
            EntryOf(item.value, "--entry " + Shown(item.value), 0, *option));
        continue;
      }
      const std::string* where =
          KeepWhere("--entries-from " + Shown(item.value, 256));
      ForEachListLine(
          item.value, where, &texts->Entries,
          [&](std::string_view l, std::size_t number) {
            texts->Entries.push_back(EntryOf(l, *where, number, *where));
          });
    }
  }

  // The message of a text that cannot become a batch text, naming its
  // option, or its file and line. An entry is shown whole, NAME=SOURCE.
  std::string Describe(const TTextProblem& p, std::string_view text,
                       std::size_t offset, const std::string& where,
                       const char* subject, bool secret,
                       bool list_line = false) const {
    std::string why;
    if (p.Uncarriable) {
      why = DescribeUncarriable(text, offset, secret, list_line);
    } else {
      ConversionError e = p.Conversion;
      e.offset = offset;
      why = DescribeFailure(text, e, secret);
    }
    return where + ": " + subject + " " + why;
  }

  std::string Complaint(const TTextProblem& p, const TOutJobTexts* out,
                        const TExaJobTexts* exa) const {
    const TCopyTexts& copy = out ? out->Copy : exa->Copy;
    switch (p.Field) {
      case TJobField::kCompilerDir:
        return Describe(p, out ? out->CompilerDir : exa->CompilerDir, p.Offset,
                        "--compiler-dir", "the text", false);
      case TJobField::kDest1:
        return Describe(p, copy.Dest1, p.Offset, "--dest1", "the text", false);
      case TJobField::kDest2:
        return Describe(p, copy.Dest2, p.Offset, "--dest2", "the text", false);
      case TJobField::kPassphrase:
        return Describe(p, exa->Passphrase, p.Offset, passphrase_where_,
                        "the passphrase", /*secret=*/true);
      case TJobField::kOutputName:
      case TJobField::kSource:
        break;
    }
    bool list_line = false;
    const std::string where = PlaceOfItem(p.Item, &list_line);
    const char* subject = list_line ? "the line" : "the text";
    if (exa != nullptr) {
      return Describe(p, exa->Sources[p.Item], p.Offset, where, subject, false,
                      list_line);
    }
    const TOutEntryTexts& entry = out->Entries[p.Item];
    const std::string whole =
        std::string(entry.OutputName) + "=" + std::string(entry.SourcePath);
    const std::size_t offset = p.Field == TJobField::kSource
                                   ? entry.OutputName.size() + 1 + p.Offset
                                   : p.Offset;
    return Describe(p, whole, offset, where, subject, false, list_line);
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
  bool wine_paths_ = false;
  // deques, so that the views into them stay valid as they grow
  std::deque<std::string> kept_;
  std::deque<std::string> wheres_;
  std::vector<Origin> origins_;  // in item order
  std::string passphrase_where_;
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
