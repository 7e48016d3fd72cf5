// The exa job: each source compiled into an .exa file beside it, with
// "ayac <source>" or, encrypted, "ayac -p\"<passphrase>\" <source>". Every
// path is written as BatchWord makes it (ArgumentWord in the compile lines),
// so that cmd.exe and the compiler read it as typed; the passphrase, always
// in quotes, is written as QuotedArgument makes it.

#ifndef DOVRIN_CORE_EXA_JOB_H_
#define DOVRIN_CORE_EXA_JOB_H_

#include <string>
#include <vector>

#include "core/batch_script.h"
#include "core/copy_option.h"
#include "core/messages.h"

namespace dovrin {

struct TExaJob {
  std::string CompilerDir;
  std::vector<std::string> Sources;  // in list order; repeats allowed
  bool Encrypt = false;
  std::string Passphrase;  // used only when Encrypt is true
  int StopEvery = 0;       // pause interval, 0 to 10
  TCopyOption Copy;

  bool operator==(const TExaJob&) const = default;
};

// The shortest passphrase accepted, in bytes.
inline constexpr std::size_t kMinPassphraseBytes = 16;

// Evaluates every rule; an empty result means the job is valid. The
// messages of the failing rules, in rule order, as values a front end
// words in its language: empty
// CompilerDir (msg::kNoCompilerDir); no sources (msg::kNoSources); Encrypt
// with a passphrase shorter than 16 bytes (msg::kShortPassphrase).
std::vector<TMessage> ValidateExaJob(const TExaJob& job);

// The script of a valid job. Does not validate again. Throws
// EUncarriableText, building nothing, when a text it would write (the
// passphrase only with Encrypt) is not carriable (IsCarriable). A script
// that writes a "!" begins with DelayedExpansionOffLine().
TBatchScript BuildExaScript(const TExaJob& job);

}  // namespace dovrin

#endif  // DOVRIN_CORE_EXA_JOB_H_
