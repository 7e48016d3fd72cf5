#include "core/out_job.h"

#include <algorithm>

namespace dovrin {

std::vector<std::string> ValidateOutJob(const TOutJob& job) {
  std::vector<std::string> messages;
  if (job.CompilerDir.empty()) messages.emplace_back(kNoCompilerDirMessage);
  if (job.Entries.empty()) messages.emplace_back(kNoOutEntriesMessage);
  if (std::any_of(job.Entries.begin(), job.Entries.end(),
                  [](const TOutEntry& e) { return e.SourcePath.empty(); }))
    messages.emplace_back(kOutEntryWithoutSourceMessage);
  return messages;
}

namespace {

void AppendCopyBlock(const TOutJob& job, const std::string& dest,
                     TBatchScript* script) {
  script->AppendLine(SeparatorLine());
  if (job.Copy.AllFiles) {
    // The pattern is fixed, whatever names the table holds.
    script->AppendLine({"copy aya??.out ", dest});
    return;
  }
  for (const TOutEntry& e : job.Entries)
    script->AppendLine({"copy ", e.OutputName, " ", dest});
}

}  // namespace

TBatchScript BuildOutScript(const TOutJob& job) {
  TBatchScript script;
  script.AppendLine(PreambleLine(job.CompilerDir));
  int k = 0;
  for (const TOutEntry& e : job.Entries) {
    script.AppendLine({"ayac -o", e.OutputName, " ", e.SourcePath});
    if (PauseFollows(++k, job.StopEvery)) script.AppendLine(PauseLine());
  }
  if (job.Copy.Enabled) {
    if (!job.Copy.Dest1.empty()) AppendCopyBlock(job, job.Copy.Dest1, &script);
    if (!job.Copy.Dest2.empty()) AppendCopyBlock(job, job.Copy.Dest2, &script);
  }
  return script;
}

}  // namespace dovrin
