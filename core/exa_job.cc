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

void AppendCopyBlock(const TExaJob& job,
                     const std::vector<std::string>& folders,
                     const std::string& dest, TBatchScript* script) {
  script->AppendLine(SeparatorLine());
  if (job.Copy.AllFiles) {
    for (const std::string& x : folders)
      script->AppendLine(JoinLine({"copy ", x, "*.exa ", dest}));
    return;
  }
  for (const std::string& s : job.Sources) {
    // ExaNameOf, spelled out so the line is built in one allocation.
    const std::string_view stem(s.data(),
                                s.size() >= 4 ? s.size() - 4 : s.size());
    script->AppendLine(JoinLine({"copy ", stem, ".exa ", dest}));
  }
}

}  // namespace

TBatchScript BuildExaScript(const TExaJob& job) {
  const bool dest1 = job.Copy.Enabled && !job.Copy.Dest1.empty();
  const bool dest2 = job.Copy.Enabled && !job.Copy.Dest2.empty();
  // Both destinations copy the same folders, computed once.
  std::vector<std::string> folders;
  if ((dest1 || dest2) && job.Copy.AllFiles)
    folders = UniqueDirectories(job.Sources);

  const std::size_t n = job.Sources.size();
  const std::size_t per_dest = 1 + (job.Copy.AllFiles ? folders.size() : n);
  TBatchScript script;
  script.Reserve(1 + n + (job.StopEvery > 0 ? n / job.StopEvery : 0) +
                 (dest1 ? per_dest : 0) + (dest2 ? per_dest : 0));
  script.AppendLine(PreambleLine(job.CompilerDir));

  // The passphrase goes between quotes byte for byte: nothing is escaped.
  const std::string prefix =
      job.Encrypt ? JoinLine({"ayac -p\"", job.Passphrase, "\" "})
                  : std::string("ayac ");
  int k = 0;
  for (const std::string& s : job.Sources) {
    script.AppendLine(JoinLine({prefix, s}));
    if (PauseFollows(++k, job.StopEvery)) script.AppendLine(PauseLine());
  }

  if (dest1) AppendCopyBlock(job, folders, job.Copy.Dest1, &script);
  if (dest2) AppendCopyBlock(job, folders, job.Copy.Dest2, &script);
  return script;
}

}  // namespace dovrin
