/*
 * Out-of-line parts of TBatchScript, plus the builders of its fixed lines. PreambleLine alone
 * carries its own CR LF, so AppendLine turns it into the cd line followed by an empty line.
 */
#include "core/batch_script.h"

#include "core/batch_format.h"
#include "core/batch_text.h"
#include "core/env.h"

namespace dovrin {

void TBatchScript::Reserve(std::size_t lines, std::size_t bytes) {
  // The `2 * lines` adds room for the CR LF that AppendLine puts after each line.
  text_.reserve(bytes + 2 * lines);
}

Status TBatchScript::WriteToFile(Env& env, const std::string& path) const {
  return env.ReplaceFile(path, Render());
}

std::string PreambleLine(std::string_view folder) {
  std::string line(batch::kCdDrive);
  AppendBatchWord(folder, &line);
  line.append("\r\n");
  return line;
}

std::string DelayedExpansionOffLine() {
  return std::string(batch::kDelayedExpansionOff);
}

std::string SeparatorLine() { return std::string(); }

std::string PauseLine() { return std::string(batch::kPause); }

}  // namespace dovrin
