// The frame every script shares around the lines of its kind, in order:
// 1. "setlocal DisableDelayedExpansion" when any written text holds a "!";
// 2. the cd line of the compiler's folder and the empty line after it;
// 3. the kind's compile lines, with their pause lines;
// 4. for the first destination and then the second, when copying is on and
//    the destination is not empty: the empty line that opens a copy block,
//    then the kind's copy lines to it.
// Both job generators build their scripts through BuildFramedScript, so the
// frame is stated once.

#ifndef DOVRIN_CORE_SCRIPT_FRAME_H_
#define DOVRIN_CORE_SCRIPT_FRAME_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/batch_script.h"
#include "core/batch_text.h"
#include "core/copy_option.h"

namespace dovrin {

// The destinations of `copy` that get copy lines, in order.
inline bool CopiesToDest1(const TCopyOption& copy) {
  return copy.Enabled && !copy.Dest1.empty();
}
inline bool CopiesToDest2(const TCopyOption& copy) {
  return copy.Enabled && !copy.Dest2.empty();
}
inline bool CopiesAnywhere(const TCopyOption& copy) {
  return CopiesToDest1(copy) || CopiesToDest2(copy);
}

// The script of one job. `kind_exclamation`: whether a text of the kind's
// own (an entry, a source, the passphrase) holds a "!"; the folder and the
// destinations are looked at here. `compile(script)` appends the compile
// lines, `copy_lines(script, dest)` the copy lines to one destination,
// already in its word (CopyDestinationWord); both are called twice, once to
// size the script (BuildSized). The folder and the destinations must be
// carriable.
template <class Compile, class CopyLines>
TBatchScript BuildFramedScript(std::string_view compiler_dir,
                               const TCopyOption& copy, bool kind_exclamation,
                               const Compile& compile,
                               const CopyLines& copy_lines) {
  std::vector<std::string> dests;
  bool exclamation = kind_exclamation || HoldsExclamationMark(compiler_dir);
  if (CopiesToDest1(copy)) {
    dests.push_back(CopyDestinationWord(copy.Dest1));
    exclamation = exclamation || HoldsExclamationMark(copy.Dest1);
  }
  if (CopiesToDest2(copy)) {
    dests.push_back(CopyDestinationWord(copy.Dest2));
    exclamation = exclamation || HoldsExclamationMark(copy.Dest2);
  }
  const std::string folder_line = PreambleLine(compiler_dir);
  return BuildSized([&](auto* script) {
    if (exclamation) script->AppendLine(DelayedExpansionOffLine());
    script->AppendLine(folder_line);
    compile(script);
    for (const std::string& dest : dests) {
      script->AppendLine(SeparatorLine());
      copy_lines(script, std::string_view(dest));
    }
  });
}

}  // namespace dovrin

#endif  // DOVRIN_CORE_SCRIPT_FRAME_H_
