#include "core/exa_job.h"

#include "core/out_job.h"
#include "core/path_helpers.h"

namespace dovrin {

std::vector<std::string> ValidateExaJob(const TExaJob& job) {
  std::vector<std::string> messages;
  if (job.CompilerDir.empty()) messages.emplace_back(kNoCompilerDirMessage);
  if (job.Sources.empty()) messages.emplace_back(kNoSourcesMessage);
  if (job.Encrypt && job.Passphrase.size() < kMinPassphraseBytes)
    messages.emplace_back(kShortPassphraseMessage);
  return messages;
}

namespace {

void AppendCopyBlock(const std::vector<std::string>& copy_sources,
                     const std::string& suffix, const std::string& dest,
                     TBatchScript* script) {
  script->AppendLine(SeparatorLine());
  for (const std::string& s : copy_sources)
    script->AppendLine("copy " + s + suffix + dest);
}

}  // namespace

TBatchScript BuildExaScript(const TExaJob& job) {
  TBatchScript script;
  script.AppendLine(PreambleLine(job.CompilerDir));

  // The passphrase goes between quotes byte for byte: nothing is escaped.
  const std::string prefix =
      job.Encrypt ? "ayac -p\"" + job.Passphrase + "\" " : std::string("ayac ");
  int k = 0;
  for (const std::string& s : job.Sources) {
    script.AppendLine(prefix + s);
    if (PauseFollows(++k, job.StopEvery)) script.AppendLine(PauseLine());
  }

  const bool dest1 = job.Copy.Enabled && !job.Copy.Dest1.empty();
  const bool dest2 = job.Copy.Enabled && !job.Copy.Dest2.empty();
  if (!dest1 && !dest2) return script;

  // Both destinations copy the same names (or folders), computed once.
  std::vector<std::string> names;
  std::string suffix;
  if (job.Copy.AllFiles) {
    names = UniqueDirectories(job.Sources);
    suffix = "*.exa ";
  } else {
    names.reserve(job.Sources.size());
    for (const std::string& s : job.Sources) names.push_back(ExaNameOf(s));
    suffix = " ";
  }
  if (dest1) AppendCopyBlock(names, suffix, job.Copy.Dest1, &script);
  if (dest2) AppendCopyBlock(names, suffix, job.Copy.Dest2, &script);
  return script;
}

}  // namespace dovrin
