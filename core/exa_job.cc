#include "core/exa_job.h"

#include "core/batch_text.h"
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

// "copy " + BatchWord(head + tail) + " " + dest. The tails ".exa" and
// "*.exa" hold no "%" and no sign, and begin with a byte no double-byte
// character ends in, so head + tail is plain exactly when head is.
void AppendCopyLine(std::string_view head, std::string_view tail,
                    std::string_view dest, std::string* buf,
                    TBatchScript* script) {
  if (IsPlainWord(head)) {
    script->AppendLine({"copy ", head, tail, " ", dest});
    return;
  }
  std::string name(head);
  name.append(tail);
  script->AppendLine({"copy ", BatchWordView(name, buf), " ", dest});
}

void AppendCopyBlock(const TExaJob& job,
                     const std::vector<std::string>& folders,
                     std::string_view dest, TBatchScript* script) {
  script->AppendLine(SeparatorLine());
  std::string buf;
  if (job.Copy.AllFiles) {
    for (const std::string& x : folders)
      AppendCopyLine(x, "*.exa", dest, &buf, script);
    return;
  }
  for (const std::string& s : job.Sources)
    AppendCopyLine(ExaStemOf(s), ".exa", dest, &buf, script);
}

}  // namespace

TBatchScript BuildExaScript(const TExaJob& job) {
  const bool dest1 = job.Copy.Enabled && !job.Copy.Dest1.empty();
  const bool dest2 = job.Copy.Enabled && !job.Copy.Dest2.empty();
  // Every text is checked before a line is built: nothing is half done.
  RequireCarriable(job.CompilerDir);
  for (const std::string& s : job.Sources) RequireCarriable(s);
  if (job.Encrypt) RequireCarriable(job.Passphrase);
  if (dest1) RequireCarriable(job.Copy.Dest1);
  if (dest2) RequireCarriable(job.Copy.Dest2);

  // Both destinations copy the same folders, computed once.
  std::vector<std::string> folders;
  if ((dest1 || dest2) && job.Copy.AllFiles)
    folders = UniqueDirectories(job.Sources);

  // The passphrase already sits between quotes, which keep blanks and
  // & | < > ^ as they are; only "%" would still be expanded.
  const std::string prefix =
      job.Encrypt ? "ayac -p\"" + DoublePercents(job.Passphrase) + "\" "
                  : std::string("ayac ");
  const std::string dest1_word = dest1 ? BatchWord(job.Copy.Dest1) : "";
  const std::string dest2_word = dest2 ? BatchWord(job.Copy.Dest2) : "";
  const std::string folder_line = PreambleLine(job.CompilerDir);

  // The script's exact size, so that its buffer is allocated once.
  const std::size_t n = job.Sources.size();
  const std::size_t pauses = job.StopEvery > 0 ? n / job.StopEvery : 0;
  std::size_t lines = 1 + n + pauses;
  std::size_t bytes =
      folder_line.size() + n * prefix.size() + pauses * PauseLine().size();
  std::size_t copy_bytes = 0;  // one destination's, without its name
  for (const std::string& s : job.Sources) {
    const std::size_t word = BatchWordSize(s);
    bytes += word;
    // The .exa name's word: the source's, four bytes of it replaced.
    if (!job.Copy.AllFiles)
      copy_bytes += 5 + word - s.size() + ExaStemOf(s).size() + 4 + 1;
  }
  if (job.Copy.AllFiles) {
    for (const std::string& x : folders)
      copy_bytes += 5 + BatchWordSize(x) + 5 + 1;
  }
  const std::size_t copy_lines = job.Copy.AllFiles ? folders.size() : n;
  const auto add_block = [&](const std::string& dest) {
    lines += 1 + copy_lines;
    bytes += copy_bytes + copy_lines * dest.size();
  };
  if (dest1) add_block(dest1_word);
  if (dest2) add_block(dest2_word);

  TBatchScript script;
  script.Reserve(lines, bytes);
  script.AppendLine(folder_line);
  int k = 0;
  std::string buf;
  for (const std::string& s : job.Sources) {
    script.AppendLine({prefix, BatchWordView(s, &buf)});
    if (PauseFollows(++k, job.StopEvery)) script.AppendLine(PauseLine());
  }
  if (dest1) AppendCopyBlock(job, folders, dest1_word, &script);
  if (dest2) AppendCopyBlock(job, folders, dest2_word, &script);
  return script;
}

}  // namespace dovrin
