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

// What a copy line names: the .exa file beside `source`, or with the
// wildcard every .exa file of `folder`; as one word each.
std::string ExaCopyWord(std::string_view stem_or_folder, bool wildcard) {
  std::string name(stem_or_folder);
  name.append(wildcard ? "*.exa" : ".exa");
  return BatchWord(name);
}

void AppendCopyBlock(const std::vector<std::string>& words,
                     std::string_view dest, TBatchScript* script) {
  script->AppendLine(SeparatorLine());
  for (const std::string& w : words)
    script->AppendLine({"copy ", w, " ", dest});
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

  // What the copy lines name, the same for both destinations, built once:
  // every folder with the wildcard, or every source's .exa file.
  std::vector<std::string> copy_words;
  if (dest1 || dest2) {
    if (job.Copy.AllFiles) {
      const std::vector<std::string> folders = UniqueDirectories(job.Sources);
      copy_words.reserve(folders.size());
      for (const std::string& x : folders)
        copy_words.push_back(ExaCopyWord(x, true));
    } else {
      copy_words.reserve(job.Sources.size());
      for (const std::string& s : job.Sources)
        copy_words.push_back(ExaCopyWord(ExaStemOf(s), false));
    }
  }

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
  for (const std::string& s : job.Sources) bytes += BatchWordSize(s);
  std::size_t copy_bytes = 0;  // one destination's, without its name
  for (const std::string& w : copy_words) copy_bytes += 5 + w.size() + 1;
  const auto add_block = [&](const std::string& dest) {
    lines += 1 + copy_words.size();
    bytes += copy_bytes + copy_words.size() * dest.size();
  };
  if (dest1) add_block(dest1_word);
  if (dest2) add_block(dest2_word);

  TBatchScript script;
  script.Reserve(lines, bytes);
  script.AppendLine(folder_line);
  int k = 0;
  std::string line;
  for (const std::string& s : job.Sources) {
    line = prefix;
    AppendBatchWord(s, &line);
    script.AppendLine(line);
    if (PauseFollows(++k, job.StopEvery)) script.AppendLine(PauseLine());
  }
  if (dest1) AppendCopyBlock(copy_words, dest1_word, &script);
  if (dest2) AppendCopyBlock(copy_words, dest2_word, &script);
  return script;
}

}  // namespace dovrin
