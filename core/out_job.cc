#include "core/out_job.h"

#include <algorithm>

#include "core/batch_text.h"
#include "core/messages.h"

namespace dovrin {

std::vector<std::string> ValidateOutJob(const TOutJob& job) {
  std::vector<std::string> messages;
  if (job.CompilerDir.empty()) messages.push_back(Cp932Of(msg::kNoCompilerDir));
  if (job.Entries.empty()) messages.push_back(Cp932Of(msg::kNoOutEntries));
  if (std::any_of(job.Entries.begin(), job.Entries.end(),
                  [](const TOutEntry& e) { return e.SourcePath.empty(); }))
    messages.push_back(Cp932Of(msg::kOutEntryWithoutSource));
  return messages;
}

namespace {

void AppendCopyBlock(const TOutJob& job, std::string_view dest,
                     TBatchScript* script) {
  script->AppendLine(SeparatorLine());
  if (job.Copy.AllFiles) {
    // The pattern is fixed, whatever names the table holds.
    script->AppendLine({"copy aya??.out ", dest});
    return;
  }
  std::string buf;
  for (const TOutEntry& e : job.Entries)
    script->AppendLine({"copy ", BatchWordView(e.OutputName, &buf), " ", dest});
}

}  // namespace

TBatchScript BuildOutScript(const TOutJob& job) {
  const bool dest1 = job.Copy.Enabled && !job.Copy.Dest1.empty();
  const bool dest2 = job.Copy.Enabled && !job.Copy.Dest2.empty();
  // Every text goes in as a word, which refuses an uncarriable one; the
  // script then goes nowhere.
  TBatchScript script;
  script.AppendLine(PreambleLine(job.CompilerDir));
  int k = 0;
  std::string name, source;
  for (const TOutEntry& e : job.Entries) {
    script.AppendLine({"ayac -o", ArgumentWordView(e.OutputName, &name), " ",
                       ArgumentWordView(e.SourcePath, &source)});
    if (PauseFollows(++k, job.StopEvery)) script.AppendLine(PauseLine());
  }
  if (dest1) AppendCopyBlock(job, CopyDestinationWord(job.Copy.Dest1), &script);
  if (dest2) AppendCopyBlock(job, CopyDestinationWord(job.Copy.Dest2), &script);
  return script;
}

}  // namespace dovrin
