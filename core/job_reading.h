// Reading a job: from the texts a front end holds (UTF-8, as typed or as
// listed) to the job the generator takes (code page 932). The window and
// dovrin-batch both read their jobs here, so that the same texts give the
// same job, or the same first complaint, from either.
//
// The rules:
// - Which texts count: the compiler's folder, every output name and source
//   in order, the passphrase only with encryption on, and the two copy
//   destinations only with copying on. A text that does not count is
//   neither converted nor refused, and a front end need not even fetch it
//   (dovrin-batch does not read a passphrase file without --encrypt).
// - The order they are checked in: the order above; the first text that
//   cannot become a batch text is the complaint, and nothing after it is
//   looked at.
// - How a text becomes a batch text: a character a batch line cannot carry
//   (FindUncarriableByte) is named before one that code page 932 cannot
//   hold; otherwise the text is converted strictly (text/cp932.h), and the
//   bytes are used unchanged.
//
// The views in the texts must stay valid during the call only.

#ifndef DOVRIN_CORE_JOB_READING_H_
#define DOVRIN_CORE_JOB_READING_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/exa_job.h"
#include "core/out_job.h"
#include "text/cp932.h"

namespace dovrin {

// The copy options as given; the destinations count only when Enabled.
struct TCopyTexts {
  bool Enabled = false;
  std::string_view Dest1;
  std::string_view Dest2;
  bool AllFiles = true;
};

struct TOutEntryTexts {
  std::string_view OutputName;
  std::string_view SourcePath;
};

struct TOutJobTexts {
  std::string_view CompilerDir;
  std::vector<TOutEntryTexts> Entries;
  int StopEvery = 0;
  TCopyTexts Copy;
};

struct TExaJobTexts {
  std::string_view CompilerDir;
  std::vector<std::string_view> Sources;
  bool Encrypt = false;
  std::string_view Passphrase;  // counts only when Encrypt
  int StopEvery = 0;
  TCopyTexts Copy;
};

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
};

// The bytes of one text as a batch line carries them, or why not. `codec`
// is reused across texts (it keeps its tables).
std::variant<std::string, TTextProblem> ReadBatchText(std::string_view utf8,
                                                      Cp932Codec& codec);

// Whether a job reads its copy destinations, and its passphrase.
inline bool CountsDestinations(const TCopyTexts& copy) { return copy.Enabled; }
inline bool CountsPassphrase(bool encrypt) { return encrypt; }

// The job of `texts`, or the first text that cannot become a batch text.
// Validation (ValidateOutJob, ValidateExaJob) is not run here: it is the
// job's own rule, applied to what this returns.
std::variant<TOutJob, TTextProblem> ReadOutJob(const TOutJobTexts& texts);
std::variant<TExaJob, TTextProblem> ReadExaJob(const TExaJobTexts& texts);

}  // namespace dovrin

#endif  // DOVRIN_CORE_JOB_READING_H_
