#include "core/job_reading.h"

#include <optional>
#include <utility>

#include "core/batch_text.h"

namespace dovrin {
namespace {

// ReadBatchText into `out`, or false with `problem` filled.
bool ReadInto(std::string_view utf8, Cp932Codec& codec, std::string* out,
              TTextProblem* problem) {
  // The bytes a batch line cannot carry are all below 0x80, where UTF-8 and
  // code page 932 agree, so the UTF-8 text can be scanned for them.
  const std::size_t bad = FindUncarriableByte(utf8);
  if (bad != std::string_view::npos) {
    problem->Uncarriable = true;
    problem->Offset = bad;
    return false;
  }
  if (!codec.FromUtf8(utf8, out, &problem->Conversion)) {
    problem->Offset = problem->Conversion.offset;
    return false;
  }
  return true;
}

// Reads texts in check order; the first problem stops every later read.
class Reader {
 public:
  // The batch text of `utf8`, or nothing once a problem has been found.
  std::optional<std::string> Take(std::string_view utf8, TJobField field,
                                  std::size_t item = 0) {
    if (problem_) return std::nullopt;
    TTextProblem problem;
    if (ReadInto(utf8, codec_, &scratch_, &problem)) {
      return scratch_;  // a copy of its own size: a job may hold many
    }
    problem.Field = field;
    problem.Item = item;
    problem_ = std::move(problem);
    return std::nullopt;
  }

  TCopyOption Copy(const TCopyTexts& texts) {
    TCopyOption copy;
    copy.Enabled = texts.Enabled;
    copy.AllFiles = texts.AllFiles;
    if (CountsDestinations(texts)) {
      copy.Dest1 = Take(texts.Dest1, TJobField::kDest1).value_or("");
      copy.Dest2 = Take(texts.Dest2, TJobField::kDest2).value_or("");
    }
    return copy;
  }

  bool failed() const { return problem_.has_value(); }
  TTextProblem problem() const { return *problem_; }

 private:
  Cp932Codec codec_;
  std::string scratch_;
  std::optional<TTextProblem> problem_;
};

}  // namespace

std::variant<std::string, TTextProblem> ReadBatchText(std::string_view utf8,
                                                      Cp932Codec& codec) {
  std::string bytes;
  TTextProblem problem;
  if (ReadInto(utf8, codec, &bytes, &problem)) return bytes;
  return problem;
}

std::variant<TOutJob, TTextProblem> ReadOutJob(const TOutJobTexts& texts) {
  Reader reader;
  TOutJob job;
  job.CompilerDir =
      reader.Take(texts.CompilerDir, TJobField::kCompilerDir).value_or("");
  job.Entries.reserve(texts.Entries.size());
  for (std::size_t i = 0; i < texts.Entries.size() && !reader.failed(); ++i) {
    std::optional<std::string> name =
        reader.Take(texts.Entries[i].OutputName, TJobField::kOutputName, i);
    std::optional<std::string> source =
        reader.Take(texts.Entries[i].SourcePath, TJobField::kSource, i);
    if (reader.failed()) break;
    job.Entries.push_back(TOutEntry{std::move(*name), std::move(*source)});
  }
  job.StopEvery = texts.StopEvery;
  job.Copy = reader.Copy(texts.Copy);
  if (reader.failed()) return reader.problem();
  return job;
}

std::variant<TExaJob, TTextProblem> ReadExaJob(const TExaJobTexts& texts) {
  Reader reader;
  TExaJob job;
  job.CompilerDir =
      reader.Take(texts.CompilerDir, TJobField::kCompilerDir).value_or("");
  job.Sources.reserve(texts.Sources.size());
  for (std::size_t i = 0; i < texts.Sources.size() && !reader.failed(); ++i) {
    std::optional<std::string> source =
        reader.Take(texts.Sources[i], TJobField::kSource, i);
    if (source) job.Sources.push_back(std::move(*source));
  }
  job.Encrypt = texts.Encrypt;
  if (CountsPassphrase(texts.Encrypt)) {
    job.Passphrase =
        reader.Take(texts.Passphrase, TJobField::kPassphrase).value_or("");
  }
  job.StopEvery = texts.StopEvery;
  job.Copy = reader.Copy(texts.Copy);
  if (reader.failed()) return reader.problem();
  return job;
}

}  // namespace dovrin
