#include "core/out_job.h"

#include <algorithm>

#include "core/batch_format.h"
#include "core/batch_text.h"
#include "core/messages.h"
#include "core/script_frame.h"
#include "text/lead_byte.h"

namespace dovrin {

std::vector<TMessage> ValidateOutJob(const TOutJob& job) {
  std::vector<TMessage> messages;
  if (job.CompilerDir.empty())
    messages.push_back({msg::kRuleNoCompilerDir, {}});
  if (job.Entries.empty()) messages.push_back({msg::kRuleNoOutEntries, {}});
  if (std::any_of(job.Entries.begin(), job.Entries.end(),
                  [](const TOutEntry& e) { return e.SourcePath.empty(); }))
    messages.push_back({msg::kRuleOutEntryWithoutSource, {}});
  return messages;
}

namespace {

// Whether `c` is the letter `lower` in either case, as COPY matches the
// fixed parts of a pattern; only single-byte letters fold.
bool SameLetter(char c, char lower) {
  return c == lower || c == lower - 'a' + 'A';
}

// The number of bytes of the character at the start of `s` that a "?" of
// COPY's pattern stands for; 0 for a byte that no file name holds there,
// or for a broken double-byte character.
std::size_t NameCharacterAt(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (IsLeadByte(b)) {
    if (s.size() < 2) return 0;
    return IsTrailByte(static_cast<unsigned char>(s[1])) ? 2 : 0;
  }
  if (b >= 0xA1 && b <= 0xDF) return 1;  // a half-width kana
  if (b < 0x20 || b >= 0x7F) return 0;
  return std::string_view(".\\/:*?\"<>|").find(static_cast<char>(b)) ==
                 std::string_view::npos
             ? 1
             : 0;
}

}  // namespace

// Whether COPY takes the file `name`, in the compiler's folder, for
// batch::kOutPattern on every cmd.exe: "aya", exactly two characters that
// are no "." (a double-byte character is one), ".out", the letters in any
// case. Windows lets each "?" before the dot stand for no character too,
// and matches short 8.3 names as well; Wine's cmd.exe does neither. Only
// what both take is left to the pattern: a name that only Windows takes
// gets its own line too, and is copied twice there (a batch file's COPY
// overwrites without asking), where leaving it out would miss it on Wine.
bool OutPatternTakes(std::string_view name) {
  // The pattern's fixed parts around its two "?".
  constexpr std::string_view kStart = batch::kOutPattern.substr(0, 3);
  constexpr std::string_view kEnd = batch::kOutPattern.substr(5);
  static_assert(batch::kOutPattern.substr(3, 2) == "??" && kEnd[0] == '.');
  if (name.size() < kStart.size() + 2 + kEnd.size()) return false;
  for (std::size_t i = 0; i < kStart.size(); ++i) {
    if (!SameLetter(name[i], kStart[i])) return false;
  }
  const std::string_view ext = name.substr(name.size() - kEnd.size());
  if (ext[0] != '.') return false;
  for (std::size_t i = 1; i < kEnd.size(); ++i) {
    if (!SameLetter(ext[i], kEnd[i])) return false;
  }
  std::string_view middle =
      name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  for (int characters = 0; characters < 2; ++characters) {
    if (middle.empty()) return false;
    const std::size_t bytes = NameCharacterAt(middle);
    if (bytes == 0) return false;
    middle.remove_prefix(bytes);
  }
  return middle.empty();
}

TBatchScript BuildOutScript(const TOutJob& job) {
  // Each text is looked at once: its shape serves its compile line and its
  // copy lines, in both the sizing and the writing pass, and refuses an
  // uncarriable text before anything is built.
  const std::size_t n = job.Entries.size();
  std::vector<TWordShape> names(n), sources(n);
  bool exclamation = false;
  for (std::size_t i = 0; i < n; ++i) {
    names[i] = WordShapeOf(job.Entries[i].OutputName);
    sources[i] = WordShapeOf(job.Entries[i].SourcePath);
    if (!names[i].carriable || !sources[i].carriable) throw EUncarriableText();
    exclamation = exclamation || names[i].exclamation || sources[i].exclamation;
  }
  return BuildFramedScript(
      job.CompilerDir, job.Copy, exclamation,
      [&](auto* script) {
        for (std::size_t i = 0; i < n; ++i) {
          const TOutEntry& e = job.Entries[i];
          script->AppendLine(batch::kCompile, batch::kOutputSwitch,
                             TWordPiece::Argument(e.OutputName, names[i]),
                             batch::kBlank,
                             TWordPiece::Argument(e.SourcePath, sources[i]));
          if (PauseFollows(static_cast<int>(i + 1), job.StopEvery))
            script->AppendLine(PauseLine());
        }
      },
      [&](auto* script, std::string_view dest) {
        // The pattern as ever, then by name what it would miss.
        if (job.Copy.AllFiles)
          script->AppendLine(batch::kCopy, batch::kOutPattern, batch::kBlank,
                             dest);
        for (std::size_t i = 0; i < n; ++i) {
          const std::string& name = job.Entries[i].OutputName;
          if (!job.Copy.AllFiles || !OutPatternTakes(name))
            script->AppendLine(batch::kCopy, TWordPiece::Word(name, names[i]),
                               batch::kBlank, dest);
        }
      });
}

}  // namespace dovrin
