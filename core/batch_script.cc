#include "core/batch_script.h"

#include "core/batch_text.h"
#include "core/env.h"
#include "core/path_helpers.h"

namespace dovrin {

void TBatchScript::Reserve(std::size_t lines, std::size_t bytes) {
  text_.reserve(bytes + 2 * lines);
}

Status TBatchScript::WriteToFile(Env& env, const std::string& path) const {
  return env.ReplaceFile(path, Render());
}

std::string PreambleLine(std::string_view folder) {
  std::string line = "cd /d ";
  AppendBatchWord(folder, &line);
  line.append("\r\n");
  return line;
}

std::string CopyDestinationWord(std::string_view dest) {
  const bool bare_drive = dest.size() == 2 && dest[1] == ':' &&
                          ((dest[0] >= 'A' && dest[0] <= 'Z') ||
                           (dest[0] >= 'a' && dest[0] <= 'z'));
  if (bare_drive || (!dest.empty() && DirectoryLength(dest) == dest.size()))
    return BatchWord(dest);
  std::string folder(dest);
  folder.push_back('\\');
  return BatchWord(folder);
}

std::string DelayedExpansionOffLine() {
  return "setlocal DisableDelayedExpansion";
}

std::string SeparatorLine() { return std::string(); }

std::string PauseLine() { return "pause"; }

}  // namespace dovrin
