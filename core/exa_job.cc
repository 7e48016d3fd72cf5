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

// The part of a source that ExaNameOf keeps, before ".exa".
std::string_view ExaStemOf(std::string_view s) {
  return s.substr(0, s.size() >= 4 ? s.size() - 4 : s.size());
}

void AppendCopyBlock(const TExaJob& job,
                     const std::vector<std::string>& folders,
                     const std::string& dest, TBatchScript* script) {
  script->AppendLine(SeparatorLine());
  if (job.Copy.AllFiles) {
    for (const std::string& x : folders)
      script->AppendLine({"copy ", x, "*.exa ", dest});
    return;
  }
  for (const std::string& s : job.Sources)
    script->AppendLine({"copy ", ExaStemOf(s), ".exa ", dest});
}

}  // namespace

TBatchScript BuildExaScript(const TExaJob& job) {
  const bool dest1 = job.Copy.Enabled && !job.Copy.Dest1.empty();
  const bool dest2 = job.Copy.Enabled && !job.Copy.Dest2.empty();
  // Both destinations copy the same folders, computed once.
  std::vector<std::string> folders;
  if ((dest1 || dest2) && job.Copy.AllFiles)
    folders = UniqueDirectories(job.Sources);

  // The passphrase goes between quotes byte for byte: nothing is escaped.
  const std::string prefix = job.Encrypt
                                 ? "ayac -p\"" + job.Passphrase + "\" "
                                 : std::string("ayac ");

  // The script's exact size, so that its buffer is allocated once.
  const std::size_t n = job.Sources.size();
  const std::size_t pauses = job.StopEvery > 0 ? n / job.StopEvery : 0;
  std::size_t lines = 1 + n + pauses;
  std::size_t bytes = 3 + job.CompilerDir.size() + 2 + n * prefix.size() +
                      pauses * PauseLine().size();
  std::size_t copy_bytes = 0;  // one destination's, without its name
  if (job.Copy.AllFiles) {
    for (const std::string& x : folders) copy_bytes += 5 + x.size() + 6;
  } else {
    for (const std::string& s : job.Sources)
      copy_bytes += 5 + ExaStemOf(s).size() + 5;
  }
  for (const std::string& s : job.Sources) bytes += s.size();
  const std::size_t copy_lines = job.Copy.AllFiles ? folders.size() : n;
  const auto add_block = [&](const std::string& dest) {
    lines += 1 + copy_lines;
    bytes += copy_bytes + copy_lines * dest.size();
  };
  if (dest1) add_block(job.Copy.Dest1);
  if (dest2) add_block(job.Copy.Dest2);

  TBatchScript script;
  script.Reserve(lines, bytes);
  script.AppendLine(PreambleLine(job.CompilerDir));
  int k = 0;
  for (const std::string& s : job.Sources) {
    script.AppendLine({prefix, s});
    if (PauseFollows(++k, job.StopEvery)) script.AppendLine(PauseLine());
  }
  if (dest1) AppendCopyBlock(job, folders, job.Copy.Dest1, &script);
  if (dest2) AppendCopyBlock(job, folders, job.Copy.Dest2, &script);
  return script;
}

}  // namespace dovrin
