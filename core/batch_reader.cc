#include "core/batch_reader.h"

#include <string>
#include <utility>
#include <vector>

#include "core/batch_copy_blocks.h"
#include "core/batch_format.h"
#include "core/batch_lines.h"
#include "core/batch_text.h"
#include "core/batch_words.h"
#include "core/exa_job.h"
#include "core/path_helpers.h"
#include "text/cp932.h"

namespace dovrin {
namespace {

using batch::kCd;
using batch::kCdDrive;
using batch::kCompile;
using batch::kOutputSwitch;

// The name and the source of ayac -oNAME SOURCE, after "-o"; the name up to
// its closing quote, or unquoted to the first blank.
struct TOutSplit {
  bool ok = false;
  TBatchExpected why = TBatchExpected::kOutputName;
  std::size_t at = 0;  // where it failed, in the text split
  std::string_view name, source;
};

TOutSplit SplitOut(std::string_view s) {
  TOutSplit split;
  std::size_t end;
  if (!s.empty() && s[0] == '"') {
    end = s.find('"', 1);
    if (end == std::string_view::npos) return split;
    ++end;
    if (end >= s.size() || s[end] != ' ') {
      split.at = end;
      return split;
    }
  } else {
    end = s.find(' ');
    if (end == 0) return split;
    if (end == std::string_view::npos) {
      split.why = TBatchExpected::kSource;
      split.at = s.size();
      return split;
    }
  }
  split.name = s.substr(0, end);
  split.source = s.substr(end + 1);
  if (split.source.empty()) {
    split.why = TBatchExpected::kSource;
    split.at = end + 1;
    return split;
  }
  split.ok = true;
  return split;
}

// The job's structure, line by line: the folder, the compile lines and
// their pauses; the words' texts are TBatchWords', the copy blocks
// TCopyBlocks'. Each step returns false where the file is refused, or the
// file layer fails (lines_.stop() says which).
class Reader {
 public:
  Reader(TBatchLines& lines, Cp932Codec& codec)
      : lines_(lines), words_(lines, codec) {}

  [[nodiscard]] bool Read(TJob* job);

 private:
  [[nodiscard]] bool ReadFolder(TJob* job);
  [[nodiscard]] bool ReadCompileLines(TJob* job);
  [[nodiscard]] bool ReadOutLine(TJob* job);
  [[nodiscard]] bool ReadExaLine(TJob* job, bool first);
  bool Refuse(std::size_t column, TBatchExpected expected,
              std::string_view detail = {}) {
    return lines_.Refuse(column, expected, detail);
  }

  TBatchLines& lines_;
  TBatchWords words_;

  TJobKind kind_ = TJobKind::kOut;
  // Code page 932, in order: views of the file where a word is its text,
  // else of a text words_ keeps.
  std::vector<std::string_view> names_;
  std::string compile_prefix_;  // exa: "ayac " or "ayac -p"..." "
};

bool Reader::ReadFolder(TJob* job) {
  if (lines_.at_end() || !lines_.line().starts_with(kCd))
    return Refuse(1, TBatchExpected::kCdLine);
  // cd /d X is the folder X; the older cd wrote the folder alone.
  const std::string_view line = lines_.line();
  const std::size_t at =
      line.starts_with(kCdDrive) ? kCdDrive.size() : kCd.size();
  // cd /d and nothing but blanks names no folder: not the older cd with
  // the folder "/d". Nor do blanks alone unquoted.
  const std::string_view rest = line.substr(kCd.size());
  const std::size_t typed = rest.find_first_not_of(' ');
  if (typed == std::string_view::npos ||
      (rest.substr(typed).starts_with(batch::kDriveSwitch) &&
       rest.find_first_not_of(' ', typed + batch::kDriveSwitch.size()) ==
           std::string_view::npos))
    return Refuse(line.size() + 1, TBatchExpected::kFolder);
  TDecodedWord d;
  std::string_view folder;
  if (!words_.Text(line.substr(at), at + 1, false, TBatchExpected::kFolder, &d,
                   &folder) ||
      !words_.Utf8(folder, d, at + 1, &job->CompilerDir, TWildcards::kNowhere))
    return false;
  if (!lines_.Advance()) return false;
  // The end of the file here is where a compile line was expected.
  if (lines_.at_end()) return true;
  if (!lines_.line().empty()) return Refuse(1, TBatchExpected::kEmptyLine);
  return lines_.Advance();
}

bool Reader::ReadOutLine(TJob* job) {
  constexpr std::size_t kName = kCompile.size() + kOutputSwitch.size();
  const std::string_view line = lines_.line();
  if (!line.substr(kCompile.size()).starts_with(kOutputSwitch))
    return Refuse(kCompile.size() + 1, TBatchExpected::kOutCompileLine);
  const TOutSplit split = SplitOut(line.substr(kName));
  if (!split.ok) return Refuse(kName + 1 + split.at, split.why);
  TDecodedWord dn, ds;
  std::string_view name, source;
  const std::size_t source_at = kName + split.name.size() + 2;
  if (!words_.Text(split.name, kName + 1, true, TBatchExpected::kOutputName,
                   &dn, &name) ||
      !words_.Text(split.source, source_at, true, TBatchExpected::kSource, &ds,
                   &source))
    return false;
  TJobEntry& entry = job->Entries.emplace_back();
  if (!words_.Utf8(name, dn, kName + 1, &entry.OutputName,
                   TWildcards::kNowhere) ||
      !words_.Utf8(source, ds, source_at, &entry.SourcePath,
                   TWildcards::kInFileName))
    return false;
  names_.push_back(name);
  return true;
}

bool Reader::ReadExaLine(TJob* job, bool first) {
  const std::string_view line = lines_.line();
  const std::string_view rest = line.substr(kCompile.size());
  if (first) {
    compile_prefix_ = kCompile;
    if (batch::OpensPassphrase(line)) {
      constexpr std::size_t kOpen = batch::kPassphraseSwitch.size();  // '"'
      const std::size_t close = rest.find('"', kOpen + 1);
      const std::size_t at = batch::kPassphraseStart;
      if (close == std::string_view::npos || close + 1 >= rest.size() ||
          rest[close + 1] != ' ')
        return Refuse(at, TBatchExpected::kPassphrase);
      std::string passphrase;
      const TDecodedWord d =
          DecodeWord(rest.substr(kOpen, close - kOpen + 1), true, &passphrase);
      if (!d.ok) return Refuse(at, TBatchExpected::kPassphrase);
      if (passphrase.size() < kMinPassphraseBytes)
        return Refuse(at, TBatchExpected::kLongerPassphrase);
      job->Encrypt = true;
      if (!words_.Utf8(passphrase, d, at, &job->Passphrase)) return false;
      compile_prefix_ = line.substr(0, kCompile.size() + close + 2);
    }
  } else if (!line.starts_with(compile_prefix_)) {
    return Refuse(kCompile.size() + 1, job->Encrypt
                                           ? TBatchExpected::kSamePassphrase
                                           : TBatchExpected::kExaCompileLine);
  } else if (!job->Encrypt && batch::OpensPassphrase(line)) {
    return Refuse(kCompile.size() + 1, TBatchExpected::kExaCompileLine);
  }
  const std::size_t at = compile_prefix_.size() + 1;
  TDecodedWord d;
  std::string_view source;
  if (!words_.Text(line.substr(compile_prefix_.size()), at, true,
                   TBatchExpected::kSource, &d, &source) ||
      !words_.Utf8(source, d, at, &job->Sources.emplace_back(),
                   TWildcards::kInFileName))
    return false;
  names_.push_back(source);
  return true;
}

bool Reader::ReadCompileLines(TJob* job) {
  if (lines_.at_end() || !lines_.line().starts_with(kCompile))
    return Refuse(1, TBatchExpected::kCompileLine);
  // The first line decides the kind: an entry whenever it splits as one.
  {
    const std::string_view rest = lines_.line().substr(kCompile.size());
    kind_ = rest.starts_with(kOutputSwitch) &&
                    SplitOut(rest.substr(kOutputSwitch.size())).ok
                ? TJobKind::kOut
                : TJobKind::kExa;
  }
  job->Kind = kind_;
  int k = 0;         // compile lines so far
  int interval = 0;  // known from the first pause
  bool paused = false;
  const auto pause_due = [&] {
    return interval > 0 && k % interval == 0 && !paused;
  };
  while (!lines_.at_end() && !lines_.line().empty()) {
    const auto digits = [&] { return std::to_string(interval); };
    if (lines_.line() == batch::kPause) {
      if (paused || (interval > 0 && k % interval != 0))
        return Refuse(1, TBatchExpected::kNoPause, digits());
      if (interval == 0) {
        if (k > 10) return Refuse(1, TBatchExpected::kShorterInterval);
        interval = k;
      }
      paused = true;
    } else if (lines_.line().starts_with(kCompile)) {
      if (pause_due()) return Refuse(1, TBatchExpected::kPause, digits());
      const bool read =
          kind_ == TJobKind::kOut ? ReadOutLine(job) : ReadExaLine(job, k == 0);
      if (!read) return false;
      ++k;
      paused = false;
    } else {
      return Refuse(1, TBatchExpected::kNextLine);
    }
    if (!lines_.Advance()) return false;
  }
  if (pause_due())
    return Refuse(1, TBatchExpected::kPause, std::to_string(interval));
  job->StopEvery = interval;
  return true;
}

bool Reader::Read(TJob* job) {
  const bool delayed_off =
      !lines_.at_end() && lines_.line() == batch::kDelayedExpansionOff;
  TBatchRefusal delayed_refusal;
  if (delayed_off) {
    delayed_refusal = lines_.Refusal(1, TBatchExpected::kDelayedExpansionLine);
    if (!lines_.Advance()) return false;
  }
  if (!ReadFolder(job) || !ReadCompileLines(job)) return false;
  TCopyBlocks blocks(lines_, words_, kind_, names_);
  if (!blocks.Read(&job->Copy)) return false;
  // Written only when some text holds a "!": 0x21 is no trail byte, and no
  // fixed word of a batch holds one, so a plain search of the lines is
  // exact.
  if (delayed_off && !lines_.bang_after_first())
    return lines_.Stop(std::move(delayed_refusal));
  if (lines_.LooksUtf8()) return lines_.Stop(lines_.Utf8Refusal());
  return true;
}

// A codec learns each code once; kept, it serves every later reading.
Cp932Codec& ThreadCodec() {
  thread_local Cp932Codec codec;
  return codec;
}

Status Read(TBatchLines& lines, TBatchReading* reading) {
  TJob job;
  if (lines.Start()) {
    Reader reader(lines, ThreadCodec());
    if (reader.Read(&job)) {
      *reading = TBatchReading(std::move(job));
      return Status::OK();
    }
  }
  TBatchStop& stop = lines.stop();
  if (!stop.status.ok()) return std::move(stop.status);
  *reading = TBatchReading(std::move(stop.refusal));
  return Status::OK();
}

}  // namespace

TBatchReading ReadJob(std::string_view bytes, const TBatchLimits& limits) {
  TBatchLines lines(bytes, limits, ThreadCodec());
  TBatchReading reading{TBatchRefusal()};
  Read(lines, &reading);  // bytes in memory: no read can fail
  return reading;
}

Status ReadJob(SequentialFile* file, TBatchReading* reading,
               const TBatchLimits& limits) {
  TBatchLines lines(file, limits, ThreadCodec());
  return Read(lines, reading);
}

}  // namespace dovrin
