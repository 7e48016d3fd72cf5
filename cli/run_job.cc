// Running one job: the options and list files are gathered into a job
// (core/job.h), whose one road gives its batch file or what is wrong with
// it; this file words what came back and writes the batch. Every fault of
// the input is found before anything is written.

#include <algorithm>
#include <cstdint>
#include <istream>
#include <iterator>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/input_files.h"
#include "cli/message_text.h"
#include "cli/options.h"
#include "cli/usage_error.h"
#include "cli/usage_texts.h"
#include "core/batch_reader.h"
#include "core/env.h"
#include "core/env_reason.h"
#include "core/job.h"
#include "core/messages.h"
#include "core/wine_paths.h"
#include "text/cp932.h"

namespace dovrin::cli {
namespace {

// Where the entries or sources came from, for their messages: an
// option's value, or the lines of a list file.
class Origins {
 public:
  // Items from `first` on came from `where`; `lines` holds each one's line
  // of a list file, and stays empty for an option.
  void Begin(std::string where, std::size_t first) {
    runs_.push_back({std::move(where), first, {}});
  }
  void AddLine(std::size_t line) {
    runs_.back().lines.push_back(static_cast<std::uint32_t>(line));
  }
  const std::string& where() const { return runs_.back().where; }

  // Where item `item` came from, its line of a list file included; whether
  // that is a line of a list file in `list_line`.
  std::string Of(std::size_t item, bool* list_line) const {
    const auto after = std::upper_bound(
        runs_.begin(), runs_.end(), item,
        [](std::size_t i, const Run& r) { return i < r.first; });
    const Run& r = *std::prev(after);
    *list_line = !r.lines.empty();
    if (!*list_line) return r.where;
    return At(r.where, r.lines[item - r.first]);
  }

  // `where`, and the line of a list file when `line` is not 0.
  static std::string At(const std::string& where, std::size_t line) {
    return line == 0 ? where
                     : text::In(text::kAtLine, {where, std::to_string(line)});
  }

 private:
  struct Run {
    std::string where;  // "--source", "--entries-from FILE", ...
    std::size_t first;  // the first item it gave
    std::vector<std::uint32_t> lines;
  };
  std::vector<Run> runs_;  // in item order
};

// Gathers the options and list files into a job, in UTF-8 as given; with
// --wine-paths, each path as Wine names it.
class Gatherer {
 public:
  Gatherer(const Arguments& a, std::istream& in, Env& env)
      : a_(a), in_(in), env_(env) {
    if (a.wine_paths) drives_ = ReadWineDrives(DefaultWinePrefix());
  }

  TJob Gather(Origins* origins) {
    origins_ = origins;
    TJob job;
    job.Kind = a_.mode == Mode::kOut ? TJobKind::kOut : TJobKind::kExa;
    job.Copy.AllFiles = true;
    if (a_.from) {
      job = ReadFrom(*a_.from, job.Kind);
      origins_->Begin("--from " + Shown(*a_.from, 256), 0);
    }
    // Each setting given replaces the file's.
    if (a_.stop_every) job.StopEvery = ParseStopEvery(*a_.stop_every);
    if (a_.copy_method) job.Copy.AllFiles = ParseCopyMethod(*a_.copy_method);
    if (a_.compiler_dir) {
      job.CompilerDir = MapPath(*a_.compiler_dir, "--compiler-dir");
    }
    if (a_.copy) job.Copy.Enabled = *a_.copy;
    // The destinations only when they count, so that an unused one is not
    // even mapped.
    if (CountsDestinations(job.Copy)) {
      if (a_.dest1) job.Copy.Dest1 = MapPath(*a_.dest1, "--dest1");
      if (a_.dest2) job.Copy.Dest2 = MapPath(*a_.dest2, "--dest2");
    }
    if (job.Kind == TJobKind::kOut) {
      GatherEntries(&job.Entries);
      return job;
    }
    GatherSources(&job.Sources);
    if (a_.encrypt) job.Encrypt = *a_.encrypt;
    // Without encryption the passphrase does not count: its file is not
    // even read. Without --passphrase-file, a --from file's passphrase
    // stays.
    if (CountsPassphrase(job) && a_.passphrase_file) {
      passphrase_where_ =
          "--passphrase-file " + Shown(*a_.passphrase_file, 256);
      job.Passphrase =
          ReadPassphraseLine(*a_.passphrase_file, passphrase_where_, in_, env_);
    }
    return job;
  }

  const std::string& passphrase_where() const { return passphrase_where_; }

 private:
  // The job of the batch file at `path` ("-": standard input), which must
  // be of `kind`. Its texts are Windows texts already: --wine-paths maps
  // only those of the command line.
  TJob ReadFrom(const std::string& path, TJobKind kind) {
    const std::string where = "--from " + Shown(path, 256);
    const std::unique_ptr<SequentialFile> file =
        OpenInput(path, where, in_, env_);
    TBatchReading read{TBatchRefusal()};
    if (const Status s = ReadJob(file.get(), &read); !s.ok()) {
      ThrowReadError(where, s);
    }
    if (!read.ok()) {
      throw UsageError(
          where + ", " +
          msg::DescribeBatchRefusal(read.error(), text::Language()));
    }
    if (read.value().Kind != kind) {
      const auto name = [](TJobKind k) {
        return text::In(k == TJobKind::kOut ? text::kOutKind : text::kExaKind);
      };
      throw UsageError(
          where + ": " +
          text::In(text::kKindMismatch, {name(read.value().Kind), name(kind)}));
    }
    return std::move(read.value());
  }

  // With --wine-paths, an absolute Linux path as Wine names it; otherwise
  // the text as given. `where` and `line` name a path that Wine cannot
  // name.
  std::string MapPath(std::string_view utf8, const std::string& where,
                      std::size_t line = 0) {
    if (!a_.wine_paths) return std::string(utf8);
    if (const std::optional<std::size_t> at = FirstUnnamableByte(utf8)) {
      throw UsageError(Origins::At(where, line) + ": " +
                       DescribeUnnamable(utf8, *at));
    }
    return WinePathOf(utf8, drives_);
  }

  // Calls `line(text, number)` for each non-empty line of the list file at
  // `path`, after a length check, and notes where each item came from.
  template <class Item, class F>
  void ForEachListLine(const std::string& path, std::vector<Item>* items,
                       F&& line) {
    std::string raw;
    ReadListFile(path, origins_->where(), &raw, in_, env_);
    const std::string_view text = WithoutBom(raw);
    if (items->empty()) {  // room for every item of the first list at once
      items->reserve(CountNonEmptyLines(text));
    }
    ForEachLine(text, [&](std::string_view l, std::size_t number) {
      if (l.size() > kMaxLine) {
        throw UsageError(LineTooLong(origins_->where(), number));
      }
      origins_->AddLine(number);
      line(l, number);
    });
  }

  void GatherSources(std::vector<std::string>* sources) {
    for (const Item& item : a_.items) {
      if (!item.from_file) {
        // As a list file skips empty lines, an empty source is no source.
        if (item.value.empty()) {
          throw UsageError(std::string(text::In(text::kEmptySource)));
        }
        origins_->Begin("--source", sources->size());
        sources->push_back(MapPath(item.value, "--source"));
        continue;
      }
      origins_->Begin("--sources-from " + Shown(item.value, 256),
                      sources->size());
      ForEachListLine(
          item.value, sources, [&](std::string_view l, std::size_t number) {
            sources->push_back(MapPath(l, origins_->where(), number));
          });
    }
  }

  // NAME=SOURCE, split at the first "=", with SOURCE mapped; `where` and
  // `line` name it in a message, `map_where` in one about the mapping.
  TJobEntry EntryOf(std::string_view utf8, const std::string& where,
                    std::size_t line, const std::string& map_where) {
    const std::size_t eq = utf8.find('=');
    if (eq == std::string_view::npos) {
      throw UsageError(text::In(text::kNotAnEntry, {Origins::At(where, line)}));
    }
    if (eq == 0) {
      throw UsageError(text::In(text::kEmptyName, {Origins::At(where, line)}));
    }
    return {std::string(utf8.substr(0, eq)),
            MapPath(utf8.substr(eq + 1), map_where, line)};
  }

  void GatherEntries(std::vector<TJobEntry>* entries) {
    for (const Item& item : a_.items) {
      if (!item.from_file) {
        origins_->Begin("--entry", entries->size());
        entries->push_back(
            EntryOf(item.value, "--entry " + Shown(item.value), 0, "--entry"));
        continue;
      }
      origins_->Begin("--entries-from " + Shown(item.value, 256),
                      entries->size());
      ForEachListLine(item.value, entries,
                      [&](std::string_view l, std::size_t number) {
                        const std::string& where = origins_->where();
                        entries->push_back(EntryOf(l, where, number, where));
                      });
    }
  }

  const Arguments& a_;
  std::istream& in_;
  Env& env_;
  std::vector<WineDrive> drives_;
  Origins* origins_ = nullptr;
  std::string passphrase_where_;
};

// The message of a text that cannot become a batch text, naming its
// option, or its file and line. An entry is shown whole, NAME=SOURCE.
std::string Complaint(const TTextProblem& p, const TJob& job,
                      const Origins& origins,
                      const std::string& passphrase_where) {
  std::string where = passphrase_where;
  std::string_view text = TextOf(job, p);
  std::string whole;
  std::size_t offset = p.Offset;
  bool list_line = false;
  const bool secret = p.Field == TJobField::kPassphrase;
  switch (p.Field) {
    case TJobField::kCompilerDir:
      where = "--compiler-dir";
      break;
    case TJobField::kDest1:
      where = "--dest1";
      break;
    case TJobField::kDest2:
      where = "--dest2";
      break;
    case TJobField::kPassphrase:
      break;
    case TJobField::kOutputName:
    case TJobField::kSource:
      where = origins.Of(p.Item, &list_line);
      if (job.Kind == TJobKind::kOut) {
        const TJobEntry& entry = job.Entries[p.Item];
        whole = entry.OutputName + "=" + entry.SourcePath;
        text = whole;
        if (p.Field == TJobField::kSource) {
          offset += entry.OutputName.size() + 1;
        }
      }
      break;
  }
  std::string why;
  if (p.Uncarriable) {
    why = DescribeUncarriable(text, offset, secret, list_line);
  } else if (p.Unnamable != TNameFault::kNone) {
    why = DescribeNameFault(text, offset, p.Length,
                            p.Unnamable == TNameFault::kDevice,
                            p.Field == TJobField::kSource);
  } else {
    ConversionError e = p.Conversion;
    e.offset = offset;
    why = DescribeFailure(text, e, secret);
  }
  const TText& subject = secret      ? text::kThePassphrase
                         : list_line ? text::kTheLine
                                     : text::kTheText;
  return text::In(text::kComplaint, {where, text::In(subject), why});
}

// The settings of the command line that the job does not use, a line of
// standard error each; they change nothing. What a --from file holds is the
// job's own and never warned about.
std::string UnusedSettings(const Arguments& a, const TJob& job) {
  std::string lines;
  const auto warn = [&lines](const std::string& text) {
    lines +=
        "dovrin-batch: " + std::string(text::In(text::kWarning)) + text + "\n";
  };
  if (job.Copy.Enabled && job.Copy.Dest1.empty() && job.Copy.Dest2.empty()) {
    warn(std::string(text::In(text::kCopyWithoutDestination)));
  }
  if (!job.Copy.Enabled) {
    if (a.dest1) warn(text::In(text::kDestinationWithoutCopy, {"--dest1"}));
    if (a.dest2) warn(text::In(text::kDestinationWithoutCopy, {"--dest2"}));
  }
  if (job.Kind == TJobKind::kExa) {
    if (a.passphrase_file && !CountsPassphrase(job)) {
      warn(std::string(text::In(text::kPassphraseFileWithoutEncrypt)));
    }
    if (CountsPassphrase(job) && !a.passphrase_file && job.Passphrase.empty()) {
      warn(std::string(text::In(text::kEncryptWithoutPassphraseFile)));
    }
  }
  return lines;
}

// Standard output that took no more bytes; there is no file to name and
// no reason to give.
int OutputFailed(std::ostream& err) {
  err << text::In(msg::kCannotWriteOutput) << "\n";
  return kExitWriteFailed;
}

// Writes the batch to `output` through `env`; a failure is told as the
// window tells it, each text shown as any text is.
int WriteOutput(const std::string& batch, const std::string& output,
                std::ostream& out, std::ostream& err, Env& env) {
  if (output == "-") {
    out.write(batch.data(), static_cast<std::streamsize>(batch.size()));
    out.flush();
    return out ? kExitWritten : OutputFailed(err);
  }
  // The path goes to the file system as given; only the batch's contents
  // are code page 932.
  const Status written = WriteBatchFile(env, output, batch);
  if (written.ok()) return kExitWritten;
  err << DescribeFileFailure(
             written, Shown(output, 1024), text::Language(),
             [](std::string_view why) { return Shown(why, 1024); })
      << "\n";
  return kExitWriteFailed;
}

int Run(const std::vector<std::string>& args, std::istream& in,
        std::ostream& text_out, std::ostream& out, std::ostream& err,
        Env& env) {
  Arguments a;
  try {
    a = ParseArguments(args);
  } catch (const UsageError& e) {
    err << "dovrin-batch: " << e.what() << "\n"
        << text::In(text::kTryHelp) << "\n";
    return kExitUsage;
  }
  if (a.help || a.version) {
    text_out << (a.help ? DovrinBatchUsage(text::Language())
                        : DovrinBatchVersion());
    text_out.flush();
    return text_out ? kExitWritten : OutputFailed(err);
  }
  Origins origins;
  std::string passphrase_where;
  TJob job;
  try {
    Gatherer gatherer(a, in, env);
    job = gatherer.Gather(&origins);
    passphrase_where = gatherer.passphrase_where();
  } catch (const UsageError& e) {
    err << "dovrin-batch: " << e.what() << "\n";
    return kExitUsage;
  }
  // Told once the job is made or refused by its rules, after the rules'
  // messages: a text that stops the job is the one thing said.
  const std::string warnings = UnusedSettings(a, job);
  const TJobOutcome outcome = MakeBatch(std::move(job));
  if (outcome.ok()) {
    err << warnings;
    return WriteOutput(outcome.value(), *a.output, out, err, env);
  }
  const TJobRefusal& refusal = outcome.error();
  if (const std::optional<TTextProblem>& p = refusal.Problem) {
    err << "dovrin-batch: "
        << Complaint(*p, refusal.Job, origins, passphrase_where) << "\n";
    return kExitUsage;
  }
  for (const TMessage& m : refusal.BrokenRules) {
    err << m.In(text::Language()) << "\n";
  }
  err << warnings;
  return kExitInvalidJob;
}

// A job too large for the memory is the input's fault, not the write's:
// nothing has been put in place.
int OutOfMemory(std::ostream& err) {
  err << "dovrin-batch: " << text::In(text::kOutOfMemory) << "\n";
  return kExitUsage;
}

}  // namespace
}  // namespace dovrin::cli

namespace dovrin {

int RunDovrinBatch(const std::vector<std::string>& args, std::istream& in,
                   std::ostream& out, std::ostream& err, TLanguage language) {
  return RunDovrinBatch(args, in, out, out, err, language, *Env::Default());
}

int RunDovrinBatch(const std::vector<std::string>& args, std::istream& in,
                   std::ostream& text, std::ostream& batch, std::ostream& err,
                   TLanguage language, Env& env) {
  cli::text::SetLanguage(language);
  try {
    return cli::Run(args, in, text, batch, err, env);
  } catch (const std::bad_alloc&) {
    return cli::OutOfMemory(err);
  } catch (const std::length_error&) {
    return cli::OutOfMemory(err);
  }
}

}  // namespace dovrin
