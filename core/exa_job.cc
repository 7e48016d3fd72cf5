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

// The shape of ExaStemOf(s) + ".exa", from the shape of `s` when the four
// bytes cut off can have changed nothing: all are plain single-byte
// characters, and the first cannot end a double-byte character, so no byte
// before it pairs with it (".aya" is such an ending). ".exa" holds no "%"
// and no sign and begins with a byte no double-byte character ends in, so
// it adds nothing to the stem's shape.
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

}  // namespace

TBatchScript BuildExaScript(const TExaJob& job) {
  const bool dest1 = job.Copy.Enabled && !job.Copy.Dest1.empty();
  const bool dest2 = job.Copy.Enabled && !job.Copy.Dest2.empty();
  const bool made = (dest1 || dest2) && !job.Copy.AllFiles;

  // Each source is looked at once: its shape serves the compile line and
  // its copy lines, and refuses an uncarriable source before anything is
  // built.
  const std::size_t n = job.Sources.size();
  std::vector<TWordShape> shapes(n);
  std::vector<TWordShape> stem_shapes(made ? n : 0);
  bool exclamation = HoldsExclamationMark(job.CompilerDir) ||
                     (job.Encrypt && HoldsExclamationMark(job.Passphrase)) ||
                     (dest1 && HoldsExclamationMark(job.Copy.Dest1)) ||
                     (dest2 && HoldsExclamationMark(job.Copy.Dest2));
  for (std::size_t i = 0; i < n; ++i) {
    shapes[i] = WordShapeOf(job.Sources[i]);
    if (!shapes[i].carriable) throw EUncarriableText();
    if (made) stem_shapes[i] = StemShapeOf(job.Sources[i], shapes[i]);
    exclamation = exclamation || shapes[i].exclamation;
  }
  // Both destinations copy the same folders, computed once; a folder is a
  // part of a carriable source.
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
  const std::string folder_line = PreambleLine(job.CompilerDir);
  std::vector<std::string> dests;
  if (dest1) dests.push_back(CopyDestinationWord(job.Copy.Dest1));
  if (dest2) dests.push_back(CopyDestinationWord(job.Copy.Dest2));

  return BuildSized([&](auto* script) {
    if (exclamation) script->AppendLine(DelayedExpansionOffLine());
    script->AppendLine(folder_line);
    int k = 0;
    for (std::size_t i = 0; i < n; ++i) {
      script->AppendLine(prefix,
                         TWordPiece::Argument(job.Sources[i], shapes[i]));
      if (PauseFollows(++k, job.StopEvery)) script->AppendLine(PauseLine());
    }
    for (const std::string& dest : dests) {
      script->AppendLine(SeparatorLine());
      if (job.Copy.AllFiles) {
        // A folder ends in its delimiter, and "*.exa" holds no "%" and no
        // sign: the pattern adds nothing to the folder's shape.
        for (std::size_t i = 0; i < folders.size(); ++i)
          script->AppendLine(
              "copy ", TWordPiece::Word(folders[i], folder_shapes[i], "*.exa"),
              " ", dest);
      } else {
        for (std::size_t i = 0; i < n; ++i)
          script->AppendLine("copy ",
                             TWordPiece::Word(ExaStemOf(job.Sources[i]),
                                              stem_shapes[i], kExaExtension),
                             " ", dest);
      }
    }
  });
}

}  // namespace dovrin
