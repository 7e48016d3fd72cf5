#include "core/batch_script.h"

#include <cstring>

#include "core/env.h"

namespace dovrin {

namespace {

std::string CreateErrorText(const std::string& path) {
  std::string format = kCreateErrorFormat;
  const std::size_t at = format.find("%s");
  return format.replace(at, 2, path);
}

}  // namespace

EFCreateError::EFCreateError(const std::string& path)
    : EFileWriteError(Kind::kCreate, path, CreateErrorText(path)) {}

EWriteError::EWriteError(const std::string& path)
    : EFileWriteError(Kind::kWrite, path, kWriteErrorMessage) {}

void TBatchScript::AppendLine(std::string line) {
  lines_.push_back(std::move(line));
}

std::string TBatchScript::Render() const {
  std::size_t size = 0;
  for (const std::string& line : lines_) size += line.size() + 2;
  // One buffer of the final size, filled in place: rendering stays one pass
  // over the bytes even for scripts of many megabytes.
  std::string out(size, '\0');
  char* p = out.data();
  for (const std::string& line : lines_) {
    if (!line.empty()) std::memcpy(p, line.data(), line.size());
    p += line.size();
    *p++ = '\r';
    *p++ = '\n';
  }
  return out;
}

void TBatchScript::WriteToFile(const std::string& path, Env* env) const {
  if (env == nullptr) env = Env::Default();
  switch (env->ReplaceFile(path, Render())) {
    case WriteStatus::kOk:
      return;
    case WriteStatus::kCannotCreate:
      throw EFCreateError(path);
    case WriteStatus::kWriteFailed:
      throw EWriteError(path);
  }
}

std::string PreambleLine(std::string_view folder) {
  std::string line = "cd ";
  line.append(folder);
  line.append("\r\n");
  return line;
}

std::string SeparatorLine() { return std::string(); }

std::string PauseLine() { return "pause"; }

bool PauseFollows(int k, int n) { return n >= 1 && k % n == 0; }

std::string JoinLine(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view p : pieces) size += p.size();
  std::string line;
  line.reserve(size);
  for (std::string_view p : pieces) line.append(p);
  return line;
}

}  // namespace dovrin
