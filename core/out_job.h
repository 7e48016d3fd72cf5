// The out-file job: output files whose names the user chooses, each
// compiled from one source with "ayac -o<name> <source>". Every text is
// written as BatchWord makes it (ArgumentWord in the compile lines), so that
// cmd.exe and the compiler read it as typed:
// ayac -o"my out.out" C:\100%%\a.aya

#ifndef DOVRIN_CORE_OUT_JOB_H_
#define DOVRIN_CORE_OUT_JOB_H_

#include <string>
#include <vector>

#include "core/batch_script.h"
#include "core/copy_option.h"
#include "core/messages.h"

namespace dovrin {

struct TOutEntry {
  std::string OutputName;  // as listed, e.g. "aya00.out"; never empty
  std::string SourcePath;  // empty until the user gives one

  bool operator==(const TOutEntry&) const = default;
};

struct TOutJob {
  std::string CompilerDir;
  std::vector<TOutEntry> Entries;  // in table order
  int StopEvery = 0;               // pause interval, 0 to 10
  TCopyOption Copy;

  bool operator==(const TOutJob&) const = default;
};

// Evaluates every rule; an empty result means the job is valid. The
// messages of the failing rules, in rule order, as values a front end
// words in its language: empty
// CompilerDir (msg::kNoCompilerDir); no entries (msg::kNoOutEntries); some
// entry without a source, once (msg::kOutEntryWithoutSource).
std::vector<TMessage> ValidateOutJob(const TOutJob& job);

// The script of a valid job: preamble, compile lines with pauses, and the
// copy blocks. Does not validate again. Throws EUncarriableText, building
// nothing, when a text it would write is not carriable (IsCarriable).
//
// With AllFiles, each copy block is "copy aya??.out DEST" and then, in
// table order, the line that the made-files method writes for each entry
// whose name that pattern would not take ("title.out", "aya100.out"); a
// table of names it takes all gets the one line. A script that writes a
// "!" begins with DelayedExpansionOffLine().
TBatchScript BuildOutScript(const TOutJob& job);

// Whether the all-files copy line's pattern takes the output `name` (code
// page 932) on every cmd.exe, so that it needs no line of its own.
bool OutPatternTakes(std::string_view name);

}  // namespace dovrin

#endif  // DOVRIN_CORE_OUT_JOB_H_
