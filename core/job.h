// TJob: one job as the user gave it, in the front ends' own encoding
// (UTF-8), and the one road from it to its batch file. The window and
// dovrin-batch both fill a TJob and call MakeBatch, so that the same job
// gives the same bytes, or the same first complaint, from either; what
// comes back is theirs to word and show.
//
// What tells the two kinds apart stands here and in job.cc only: a "綾織"
// job (kOut) has entries, each an output name bound to a source, and is
// built by BuildOutScript; a "綾織 0.97" job (kExa) has sources and may
// encrypt, and is built by BuildExaScript. The generator's own input, in
// code page 932, stays TOutJob and TExaJob; a TJob becomes one of them in
// one conversion, its shared fields once for both kinds.
//
// The road:
// 1. Which texts count: the compiler's folder, every output name and source
//    in order, the passphrase only with encryption on, and the two copy
//    destinations only with copying on. A text that does not count is
//    neither converted nor refused, and a front end need not even fetch it
//    (dovrin-batch does not read a passphrase file without --encrypt).
// 2. Each text that counts becomes a batch text in that order: a character
//    a batch line cannot carry (FindUncarriableByte) is named before one
//    that code page 932 cannot hold; otherwise the text is converted
//    strictly (text/cp932.h), and then every text but the passphrase must
//    name a file or folder Windows can hold (FindUnnamable, "?" and "*"
//    only in a source's file name, as a pattern the compiler receives).
//    It is used unchanged. The first text that fails is the outcome, and
//    nothing after it is looked at.
// 3. The job's rules (ValidateOutJob, ValidateExaJob, and for an out job at
//    most kMaxOutJobEntries entries, msg::kRuleTooManyOutEntries), all of
//    them; their messages in rule order are the outcome when any fails, and
//    so is a batch the reader would refuse by its size.
// 4. Otherwise the outcome is the batch file's bytes.
//
// How core fails: what the user can fix comes back as a value (a
// TJobOutcome, whose refusal holds the text at fault or the rules' messages
// as values that each front end words in its language), never thrown; the
// file layer's failure to write a batch file comes back as its Status
// (core/env.h: what failed and why). Only the window raises it, as the
// error its error box shows.

#ifndef DOVRIN_CORE_JOB_H_
#define DOVRIN_CORE_JOB_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/env.h"
#include "core/messages.h"
#include "core/path_helpers.h"
#include "core/result.h"
#include "text/cp932.h"

namespace dovrin {

enum class TJobKind {
  kOut,  // the page "綾織": ayac -oNAME SOURCE
  kExa,  // the page "綾織 0.97": ayac [-p"PASSPHRASE"] SOURCE
};

// Where a job copies the compiler's output files, and how. The
// destinations count only when Enabled.
struct TJobCopy {
  bool Enabled = false;
  std::string Dest1;
  std::string Dest2;
  // false: only the files this batch makes, one line each; true: every
  // file of the kind, with a wildcard.
  bool AllFiles = true;

  bool operator==(const TJobCopy&) const = default;
};

// One row of the "綾織" page's table.
struct TJobEntry {
  std::string OutputName;  // as listed, e.g. "aya00.out"
  std::string SourcePath;  // empty until the user gives one

  bool operator==(const TJobEntry&) const = default;
};

struct TJob {
  TJobKind Kind = TJobKind::kOut;
  std::string CompilerDir;
  std::vector<TJobEntry> Entries;    // kOut only, in table order
  std::vector<std::string> Sources;  // kExa only, in list order
  bool Encrypt = false;              // kExa only
  std::string Passphrase;            // counts only with Encrypt
  int StopEvery = 0;                 // pause interval, 0 to 10
  TJobCopy Copy;

  bool operator==(const TJob&) const = default;
};

// The most entries an out job holds, as the window's table does.
inline constexpr std::size_t kMaxOutJobEntries = 100;

// The texts of a job, in the order they are checked.
enum class TJobField {
  kCompilerDir,
  kOutputName,
  kSource,
  kPassphrase,
  kDest1,
  kDest2,
};

// Why a text cannot become a batch text.
struct TTextProblem {
  TJobField Field = TJobField::kCompilerDir;
  // The entry or source, counted from 0, for kOutputName and kSource.
  std::size_t Item = 0;
  // true: a byte a batch line cannot carry, at Offset; false: a character
  // code page 932 cannot hold (or invalid UTF-8), described by Conversion.
  bool Uncarriable = false;
  // Byte offset in the UTF-8 text of the character named.
  std::size_t Offset = 0;
  ConversionError Conversion;
  // Not kNone: the text converts, but names a file or folder that Windows
  // cannot hold (NameFaultOf); Offset and Length, in the UTF-8 text, are
  // the character or the component named.
  TNameFault Unnamable = TNameFault::kNone;
  std::size_t Length = 0;
};

// Where the texts of a field may hold "?" and "*" as a pattern; nothing
// for the passphrase, which names no file.
std::optional<TWildcards> WildcardsOf(TJobField field);

// The name fault of the UTF-8 text `utf8` of `field`, when it converts to
// code page 932 and then names no file or folder Windows can hold; Offset
// and Length as in TTextProblem. MakeBatch names the same fault.
std::optional<TTextProblem> NameFaultOf(std::string_view utf8, TJobField field,
                                        Cp932Codec& codec);

// The text of `job` that `problem` names.
std::string_view TextOf(const TJob& job, const TTextProblem& problem);

// The bytes of one text as a batch line carries them, or why not. `codec`
// is reused across texts (it keeps its tables).
TResult<std::string, TTextProblem> ReadBatchText(std::string_view utf8,
                                                 Cp932Codec& codec);

// Whether a job reads its copy destinations, and its passphrase.
inline bool CountsDestinations(const TJobCopy& copy) { return copy.Enabled; }
inline bool CountsPassphrase(const TJob& job) {
  return job.Kind == TJobKind::kExa && job.Encrypt;
}

// Why a job makes no batch file: the first text that cannot become a
// batch text, with the job as it was given for wording it (TextOf); or
// else the rules it breaks, in rule order.
struct TJobRefusal {
  std::optional<TTextProblem> Problem;
  TJob Job;                           // with Problem only
  std::vector<TMessage> BrokenRules;  // without Problem only
};

// What came of a job: the batch file's bytes (code page 932, ready to
// write), or why not.
using TJobOutcome = TResult<std::string, TJobRefusal>;

// The one road of a job to its batch file. Taken by value, so that a caller
// that moves its job in lets it go: its texts become code page 932 in their
// own buffers, and no second copy of them is ever made.
TJobOutcome MakeBatch(TJob job);

// Writes a batch file's bytes to `path` (UTF-8) through `env`, replacing
// any file there only once every byte is written. A failure is
// kCannotCreate or kWriteFailed; a file already at `path` is then left
// unchanged.
Status WriteBatchFile(Env& env, const std::string& path,
                      std::string_view batch);

}  // namespace dovrin

#endif  // DOVRIN_CORE_JOB_H_
