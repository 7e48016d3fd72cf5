#include "core/exa_job.h"

#include <algorithm>

#include "core/batch_text.h"
#include "core/messages.h"
#include "core/out_job.h"
#include "core/path_helpers.h"

namespace dovrin {

std::vector<std::string> ValidateExaJob(const TExaJob& job) {
  std::vector<std::string> messages;
  if (job.CompilerDir.empty()) messages.push_back(Cp932Of(msg::kNoCompilerDir));
  if (job.Sources.empty()) messages.push_back(Cp932Of(msg::kNoSources));
  if (job.Encrypt && job.Passphrase.size() < kMinPassphraseBytes)
    messages.push_back(Cp932Of(msg::kShortPassphrase));
  return messages;
}

namespace {

// The part of a source that ExaNameOf keeps, before ".exa".
std::string_view ExaStemOf(std::string_view s) {
  return s.substr(0, s.size() >= 4 ? s.size() - 4 : s.size());
}

// The shape of ExaStemOf(s), from the shape of `s` when the four bytes cut
// off can have changed nothing: all are plain single-byte characters, and
// the first cannot end a double-byte character, so no byte before it pairs
// with it (".aya" is such an ending).
TWordShape StemShapeOf(std::string_view s, const TWordShape& whole) {
  const std::string_view cut = s.substr(ExaStemOf(s).size());
  const bool single_bytes = std::all_of(cut.begin(), cut.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  });
  const TWordShape cut_shape = WordShapeOf(cut);
  const bool harmless =
      !cut.empty() && static_cast<unsigned char>(cut[0]) < 0x40 &&
      single_bytes && cut_shape.carriable && cut_shape.Plain();
  return harmless ? whole : WordShapeOf(ExaStemOf(s));
}

// "copy " + BatchWord(head + tail) + " " + dest. The tails ".exa" and
// "*.exa" hold no "%" and no sign, and begin with a byte no double-byte
// character ends in, so head + tail has the shape of head.
void AppendCopyLine(std::string_view head, const TWordShape& shape,
                    std::string_view tail, std::string_view dest,
                    std::string* buf, TBatchScript* script) {
  if (shape.carriable && shape.Plain()) {
    script->AppendLine({"copy ", head, tail, " ", dest});
    return;
  }
  std::string name(head);
  name.append(tail);
  buf->clear();
  AppendBatchWord(name, shape, buf);
  script->AppendLine({"copy ", *buf, " ", dest});
}

}  // namespace

TBatchScript BuildExaScript(const TExaJob& job) {
  const bool dest1 = job.Copy.Enabled && !job.Copy.Dest1.empty();
  const bool dest2 = job.Copy.Enabled && !job.Copy.Dest2.empty();
  const bool made = (dest1 || dest2) && !job.Copy.AllFiles;

  // Each source is looked at once: its shape serves the size, the compile
  // line and its copy lines, and refuses an uncarriable source.
  const std::size_t n = job.Sources.size();
  std::vector<TWordShape> shapes(n);
  std::vector<TWordShape> stem_shapes(made ? n : 0);
  for (std::size_t i = 0; i < n; ++i) {
    shapes[i] = WordShapeOf(job.Sources[i]);
    if (!shapes[i].carriable) throw EUncarriableText();
    if (made) stem_shapes[i] = StemShapeOf(job.Sources[i], shapes[i]);
  }
  // Both destinations copy the same folders, computed once.
  std::vector<std::string> folders;
  std::vector<TWordShape> folder_shapes;
  if ((dest1 || dest2) && job.Copy.AllFiles) {
    folders = UniqueDirectories(job.Sources);
    folder_shapes.reserve(folders.size());
    for (const std::string& x : folders)
      folder_shapes.push_back(WordShapeOf(x));
  }

  // The passphrase always sits between quotes, which keep blanks and
  // & | < > ^ as they are; only "%" would still be expanded, and the
  // backslashes before the closing quote read as escapes.
  const std::string prefix =
      job.Encrypt ? "ayac -p" + QuotedArgument(job.Passphrase) + " "
                  : std::string("ayac ");
  const std::string dest1_word =
      dest1 ? CopyDestinationWord(job.Copy.Dest1) : "";
  const std::string dest2_word =
      dest2 ? CopyDestinationWord(job.Copy.Dest2) : "";
  const std::string folder_line = PreambleLine(job.CompilerDir);

  // The script's exact size, so that its buffer is allocated once.
  const std::size_t pauses = job.StopEvery > 0 ? n / job.StopEvery : 0;
  std::size_t lines = 1 + n + pauses;
  std::size_t bytes =
      folder_line.size() + n * prefix.size() + pauses * PauseLine().size();
  std::size_t copy_bytes = 0;  // one destination's, without its name
  for (std::size_t i = 0; i < n; ++i) {
    bytes += job.Sources[i].size() + shapes[i].ArgumentExtra();
    if (made)
      copy_bytes +=
          5 + ExaStemOf(job.Sources[i]).size() + 4 + stem_shapes[i].Extra() + 1;
  }
  for (std::size_t i = 0; i < folders.size(); ++i)
    copy_bytes += 5 + folders[i].size() + 5 + folder_shapes[i].Extra() + 1;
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
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& s = job.Sources[i];
    if (shapes[i].Plain()) {
      script.AppendLine({prefix, s});
    } else {
      buf.clear();
      AppendArgumentWord(s, shapes[i], &buf);
      script.AppendLine({prefix, buf});
    }
    if (PauseFollows(++k, job.StopEvery)) script.AppendLine(PauseLine());
  }
  for (const std::string* dest : {&dest1_word, &dest2_word}) {
    if (dest->empty()) continue;
    script.AppendLine(SeparatorLine());
    if (job.Copy.AllFiles) {
      for (std::size_t i = 0; i < folders.size(); ++i)
        AppendCopyLine(folders[i], folder_shapes[i], "*.exa", *dest, &buf,
                       &script);
    } else {
      for (std::size_t i = 0; i < n; ++i)
        AppendCopyLine(ExaStemOf(job.Sources[i]), stem_shapes[i], ".exa", *dest,
                       &buf, &script);
    }
  }
  return script;
}

}  // namespace dovrin
