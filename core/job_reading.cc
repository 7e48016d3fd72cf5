#include "core/job_reading.h"

#include <optional>
#include <utility>

#include "core/batch_text.h"

namespace dovrin {
namespace {

// Reads texts in check order; the first problem stops every later read.
class Reader {
 public:
  // The batch text of `utf8`, or nothing once a problem has been found.
  std::optional<std::string> Take(std::string_view utf8, TJobField field,
                                  std::size_t item = 0) {
    if (problem_) return std::nullopt;
    auto read = ReadBatchText(utf8, codec_);
    if (auto* bytes = std::get_if<std::string>(&read)) {
      return std::move(*bytes);
    }
    problem_ = std::get<TTextProblem>(std::move(read));
    problem_->Field = field;
    problem_->Item = item;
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
  std::optional<TTextProblem> problem_;
};

}  // namespace

std::variant<std::string, TTextProblem> ReadBatchText(std::string_view utf8,
                                                      Cp932Codec& codec) {
  // The bytes a batch line cannot carry are all below 0x80, where UTF-8 and
  // code page 932 agree, so the UTF-8 text can be scanned for them.
  const std::size_t bad = FindUncarriableByte(utf8);
  if (bad != std::string_view::npos) {
    TTextProblem problem;
    problem.Uncarriable = true;
    problem.Offset = bad;
    return problem;
  }
  std::string bytes;
  TTextProblem problem;
  if (!codec.FromUtf8(utf8, &bytes, &problem.Conversion)) {
    problem.Offset = problem.Conversion.offset;
    return problem;
  }
  return bytes;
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
