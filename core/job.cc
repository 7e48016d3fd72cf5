#include "core/job.h"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/batch_script.h"
#include "core/batch_text.h"
#include "core/env.h"
#include "core/exa_job.h"
#include "core/input_limits.h"
#include "core/messages.h"
#include "core/out_job.h"

namespace dovrin {
namespace {

// The size in UTF-8 of `cp932`, which converts.
std::size_t Utf8Size(std::string_view cp932, Cp932Codec& codec) {
  std::string utf8;
  codec.ToUtf8(cp932, &utf8);
  return utf8.size();
}

// Whether the converted text `cp932` names what Windows can hold under
// `names`; otherwise `problem` is filled, in the UTF-8 text's bytes. The
// rare road converts the pieces back: a text converts only when each of
// its codes reads back as its character.
bool Nameable(std::string_view cp932, std::optional<TWildcards> names,
              Cp932Codec& codec, TTextProblem* problem) {
  if (!names) return true;
  const TUnnamable u = FindUnnamable(cp932, *names);
  if (u.Fault == TNameFault::kNone) return true;
  problem->Unnamable = u.Fault;
  problem->Offset = Utf8Size(cp932.substr(0, u.Offset), codec);
  problem->Length = Utf8Size(cp932.substr(u.Offset, u.Length), codec);
  return false;
}

// The batch text of `utf8` written at `out`, which has room for
// utf8.size() bytes; returns how many bytes it wrote, or
// nothing with `problem` filled. `names`: how the text
// must name a file or folder, nothing for one that names none.
std::optional<std::size_t> ReadAt(std::string_view utf8, Cp932Codec& codec,
                                  char* out, TTextProblem* problem,
                                  std::optional<TWildcards> names) {
  // The bytes a batch line cannot carry are all below 0x80, where UTF-8 and
  // code page 932 agree, so the UTF-8 text can be scanned for them.
  const std::size_t bad = FindUncarriableByte(utf8);
  if (bad != std::string_view::npos) {
    problem->Uncarriable = true;
    problem->Offset = bad;
    return std::nullopt;
  }
  const std::size_t written = codec.FromUtf8At(utf8, out, &problem->Conversion);
  if (written == Cp932Codec::kNotConverted) {
    problem->Offset = problem->Conversion.offset;
    return std::nullopt;
  }
  if (!Nameable(std::string_view(out, written), names, codec, problem))
    return std::nullopt;
  return written;
}

// ReadBatchText into `out`, or false with `problem` filled.
bool ReadInto(std::string_view utf8, Cp932Codec& codec, std::string* out,
              TTextProblem* problem, std::optional<TWildcards> names) {
  out->resize(utf8.size());
  const std::optional<std::size_t> written =
      ReadAt(utf8, codec, out->data(), problem, names);
  if (!written) return false;
  out->resize(*written);
  return true;
}

// Converts texts in check order; the first problem stops every later one.
class Converter {
 public:
  std::string Take(const std::string& utf8, TJobField field,
                   std::size_t item = 0) {
    if (problem_) return {};
    TTextProblem problem;
    std::string text;
    if (ReadInto(utf8, codec_, &text, &problem, WildcardsOf(field)))
      return text;
    Note(problem, field, item);
    return {};
  }

  // Converts the text of one entry or source in place: code page 932
  // never takes more bytes than UTF-8, so its own buffer holds the result.
  // The bytes go through scratch_ first, so that a text that fails is left
  // as given.
  bool ConvertInPlace(std::string& text, TJobField field, std::size_t item) {
    if (problem_) return false;
    if (scratch_.size() < text.size()) scratch_.resize(text.size());
    TTextProblem problem;
    const std::optional<std::size_t> written =
        ReadAt(text, codec_, scratch_.data(), &problem, WildcardsOf(field));
    if (written) {
      text.assign(scratch_.data(), *written);
      return true;
    }
    Note(problem, field, item);
    return false;
  }

  // A text converted in place, as it was given: a character converts only
  // when its code reads back as it, so the way back is exact. For a job
  // handed back with a problem, the rare road.
  void Restore(std::string& text) {
    std::string utf8;
    codec_.ToUtf8(text, &utf8);
    text = std::move(utf8);
  }

  TCopyOption Copy(const TJobCopy& texts) {
    TCopyOption copy;
    copy.Enabled = texts.Enabled;
    copy.AllFiles = texts.AllFiles;
    if (CountsDestinations(texts)) {
      copy.Dest1 = Take(texts.Dest1, TJobField::kDest1);
      copy.Dest2 = Take(texts.Dest2, TJobField::kDest2);
    }
    return copy;
  }

  const std::optional<TTextProblem>& problem() const { return problem_; }

 private:
  // The problem that stops every later text, with the text it is about.
  void Note(TTextProblem problem, TJobField field, std::size_t item) {
    problem.Field = field;
    problem.Item = item;
    problem_ = std::move(problem);
  }

  Cp932Codec codec_;
  std::string scratch_;  // one text's bytes on their way back into it
  std::optional<TTextProblem> problem_;
};

// Why the reader would refuse `batch` by its size, or nothing: what one
// front end makes, both must open again.
std::optional<TMessage> OverTheReadersBounds(std::string_view batch) {
  if (batch.size() > kMaxBatchFileBytes) {
    return TMessage{
        msg::kRuleBatchTooLarge,
        {std::to_string(batch.size()), std::to_string(kMaxBatchFileBytes)}};
  }
  std::size_t number = 1;
  for (std::size_t at = 0; at < batch.size(); ++number) {
    std::size_t end = batch.find('\n', at);
    if (end == std::string_view::npos) end = batch.size();
    // Each line ends in CR LF.
    const std::size_t size = end - at - 1;
    if (size > kMaxBatchLineBytes) {
      return TMessage{msg::kRuleBatchLineTooLong,
                      {std::to_string(number), std::to_string(size),
                       std::to_string(kMaxBatchLineBytes)}};
    }
    at = end + 1;
  }
  return std::nullopt;
}

// The entries' or sources' texts of `job`, in check order: 2k the name of
// entry k and 2k + 1 its source; k source k.
std::size_t ItemTexts(const TJob& job) {
  return job.Kind == TJobKind::kOut ? 2 * job.Entries.size()
                                    : job.Sources.size();
}
std::string& ItemText(TJob& job, std::size_t k) {
  if (job.Kind == TJobKind::kExa) return job.Sources[k];
  TJobEntry& e = job.Entries[k / 2];
  return k % 2 == 0 ? e.OutputName : e.SourcePath;
}

// The generator's job of the texts `texts` (TOutJob or TExaJob), every
// text converted in check order; nothing when one cannot be, `texts` then
// left as given. The entries and sources are converted in place, one
// after another; a problem with any text turns those already converted
// back. On success `texts` is emptied, so that its memory goes before the
// script's is taken.
template <class Job>
std::optional<Job> ConvertJob(TJob& texts, Converter& c) {
  constexpr bool kOut = std::is_same_v<Job, TOutJob>;
  Job job;
  job.CompilerDir = c.Take(texts.CompilerDir, TJobField::kCompilerDir);
  const std::size_t n = ItemTexts(texts);
  std::size_t converted = 0;
  while (converted < n) {
    const TJobField field = !kOut || converted % 2 == 1
                                ? TJobField::kSource
                                : TJobField::kOutputName;
    const std::size_t item = kOut ? converted / 2 : converted;
    if (!c.ConvertInPlace(ItemText(texts, converted), field, item)) break;
    ++converted;
  }
  if constexpr (!kOut) {
    job.Encrypt = texts.Encrypt;
    if (CountsPassphrase(texts)) {
      job.Passphrase = c.Take(texts.Passphrase, TJobField::kPassphrase);
    }
  }
  job.StopEvery = texts.StopEvery;
  job.Copy = c.Copy(texts.Copy);
  if (c.problem()) {
    for (std::size_t k = 0; k < converted; ++k) c.Restore(ItemText(texts, k));
    return std::nullopt;
  }
  if constexpr (kOut) {
    job.Entries.reserve(texts.Entries.size());
    for (TJobEntry& e : texts.Entries) {
      job.Entries.push_back({std::move(e.OutputName), std::move(e.SourcePath)});
    }
  } else {
    job.Sources = std::move(texts.Sources);
  }
  texts = TJob();
  return job;
}

std::vector<TMessage> BrokenRules(const TOutJob& job) {
  std::vector<TMessage> broken = ValidateOutJob(job);
  if (job.Entries.size() > kMaxOutJobEntries) {
    broken.push_back({msg::kRuleTooManyOutEntries, {}});
  }
  return broken;
}
std::vector<TMessage> BrokenRules(const TExaJob& job) {
  return ValidateExaJob(job);
}
TBatchScript BuildScript(const TOutJob& job) { return BuildOutScript(job); }
TBatchScript BuildScript(const TExaJob& job) { return BuildExaScript(job); }

// The road of a job of the generator's kind `Job`.
template <class Job>
TJobOutcome Make(TJob& texts, Converter& c) {
  const std::optional<Job> job = ConvertJob<Job>(texts, c);
  if (!job) return TJobOutcome(TJobRefusal{*c.problem(), std::move(texts), {}});
  std::vector<TMessage> broken = BrokenRules(*job);
  if (!broken.empty()) {
    return TJobOutcome(TJobRefusal{std::nullopt, {}, std::move(broken)});
  }
  std::string batch = BuildScript(*job).Release();
  if (std::optional<TMessage> over = OverTheReadersBounds(batch)) {
    return TJobOutcome(TJobRefusal{std::nullopt, {}, {std::move(*over)}});
  }
  return TJobOutcome(std::move(batch));
}

}  // namespace

std::string_view TextOf(const TJob& job, const TTextProblem& problem) {
  switch (problem.Field) {
    case TJobField::kCompilerDir:
      return job.CompilerDir;
    case TJobField::kOutputName:
      return job.Entries.at(problem.Item).OutputName;
    case TJobField::kSource:
      return job.Kind == TJobKind::kOut
                 ? job.Entries.at(problem.Item).SourcePath
                 : job.Sources.at(problem.Item);
    case TJobField::kPassphrase:
      return job.Passphrase;
    case TJobField::kDest1:
      return job.Copy.Dest1;
    case TJobField::kDest2:
      return job.Copy.Dest2;
  }
  return {};
}

TResult<std::string, TTextProblem> ReadBatchText(std::string_view utf8,
                                                 Cp932Codec& codec) {
  std::string bytes;
  TTextProblem problem;
  if (ReadInto(utf8, codec, &bytes, &problem, std::nullopt)) {
    return TResult<std::string, TTextProblem>(std::move(bytes));
  }
  return TResult<std::string, TTextProblem>(problem);
}

std::optional<TWildcards> WildcardsOf(TJobField field) {
  switch (field) {
    case TJobField::kPassphrase:
      return std::nullopt;
    case TJobField::kSource:
      return TWildcards::kInFileName;
    case TJobField::kCompilerDir:
    case TJobField::kOutputName:
    case TJobField::kDest1:
    case TJobField::kDest2:
      break;
  }
  return TWildcards::kNowhere;
}

std::optional<TTextProblem> NameFaultOf(std::string_view utf8, TJobField field,
                                        Cp932Codec& codec) {
  std::string bytes;
  if (!codec.FromUtf8(utf8, &bytes)) return std::nullopt;
  TTextProblem problem;
  problem.Field = field;
  if (Nameable(bytes, WildcardsOf(field), codec, &problem)) return std::nullopt;
  return problem;
}

TJobOutcome MakeBatch(TJob job) {
  Converter converter;
  return job.Kind == TJobKind::kOut ? Make<TOutJob>(job, converter)
                                    : Make<TExaJob>(job, converter);
}

Status WriteBatchFile(Env& env, const std::string& path,
                      std::string_view batch) {
  return env.ReplaceFile(path, batch);
}

}  // namespace dovrin
