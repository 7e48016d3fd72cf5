#include "core/exa_job.h"

#include <algorithm>

#include "core/batch_format.h"
#include "core/batch_text.h"
#include "core/messages.h"
#include "core/path_helpers.h"
#include "core/script_frame.h"
#include "text/lead_byte.h"

namespace dovrin {

std::vector<TMessage> ValidateExaJob(const TExaJob& job) {
  std::vector<TMessage> messages;
  if (job.CompilerDir.empty())
    messages.push_back({msg::kRuleNoCompilerDir, {}});
  if (job.Sources.empty()) messages.push_back({msg::kRuleNoSources, {}});
  if (job.Encrypt && job.Passphrase.size() < kMinPassphraseBytes)
    messages.push_back({msg::kRuleShortPassphrase, {}});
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
      !cut.empty() && !IsTrailByte(static_cast<unsigned char>(cut[0])) &&
      single_bytes && cut_shape.carriable && cut_shape.Plain();
  return harmless ? whole : WordShapeOf(ExaStemOf(s));
}

}  // namespace

TBatchScript BuildExaScript(const TExaJob& job) {
  const bool copies = CopiesAnywhere(job.Copy);
  const bool made = copies && !job.Copy.AllFiles;

  // Each source is looked at once: its shape serves the compile line and
  // its copy lines, and refuses an uncarriable source before anything is
  // built.
  const std::size_t n = job.Sources.size();
  std::vector<TWordShape> shapes(n);
  std::vector<TWordShape> stem_shapes(made ? n : 0);
  bool exclamation = job.Encrypt && HoldsExclamationMark(job.Passphrase);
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
  if (copies && job.Copy.AllFiles) {
    folders = UniqueDirectories(job.Sources);
    folder_shapes.reserve(folders.size());
    for (const std::string& x : folders)
      folder_shapes.push_back(WordShapeOf(x));
  }

  // The passphrase always sits between quotes, which keep blanks and
  // & | < > ^ as they are; only "%" would still be expanded, and the
  // backslashes before the closing quote read as escapes.
  std::string prefix(batch::kCompile);
  if (job.Encrypt) {
    prefix.append(batch::kPassphraseSwitch);
    prefix.append(QuotedArgument(job.Passphrase));
    prefix.append(batch::kBlank);
  }

  return BuildFramedScript(
      job.CompilerDir, job.Copy, exclamation,
      [&](auto* script) {
        int k = 0;
        for (std::size_t i = 0; i < n; ++i) {
          script->AppendLine(prefix,
                             TWordPiece::Argument(job.Sources[i], shapes[i]));
          if (PauseFollows(++k, job.StopEvery)) script->AppendLine(PauseLine());
        }
      },
      [&](auto* script, std::string_view dest) {
        if (job.Copy.AllFiles) {
          // A folder ends in its delimiter, and the wildcard holds no "%"
          // and no sign: it adds nothing to the folder's shape.
          for (std::size_t i = 0; i < folders.size(); ++i)
            script->AppendLine(batch::kCopy,
                               TWordPiece::Word(folders[i], folder_shapes[i],
                                                batch::kExaWildcard),
                               batch::kBlank, dest);
        } else {
          for (std::size_t i = 0; i < n; ++i)
            script->AppendLine(batch::kCopy,
                               TWordPiece::Word(ExaStemOf(job.Sources[i]),
                                                stem_shapes[i], kExaExtension),
                               batch::kBlank, dest);
        }
      });
}

}  // namespace dovrin
