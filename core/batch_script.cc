#include "core/batch_script.h"

#include "core/batch_format.h"
#include "core/batch_text.h"
#include "core/env.h"
#include "core/env_reason.h"
#include "core/messages.h"

namespace dovrin {

namespace {

// The path's bytes go in as passed.
std::string CreateErrorText(const std::string& path) {
  return msg::Fill(Cp932Of(msg::kCannotCreateFile.Japanese), {path});
}

}  // namespace

EFCreateError::EFCreateError(const std::string& path, Status status)
    : EFileWriteError(Kind::kCreate, path, CreateErrorText(path),
                      std::move(status)) {}

EWriteError::EWriteError(const std::string& path, Status status)
    : EFileWriteError(Kind::kWrite, path,
                      Cp932Of(msg::kCannotWriteOutput.Japanese),
                      std::move(status)) {}

void ThrowIfWriteFailed(const std::string& path, Status status) {
  switch (status.code()) {
    case Status::Code::kOk:
      return;
    case Status::Code::kWriteFailed:
      throw EWriteError(path, std::move(status));
    case Status::Code::kCannotCreate:
    case Status::Code::kCannotRead:
      break;
  }
  throw EFCreateError(path, std::move(status));
}

std::string WriteFailureReason(const Status& status) {
  return FileFailureReason(status, TLanguage::kJapanese);
}

void TBatchScript::Reserve(std::size_t lines, std::size_t bytes) {
  text_.reserve(bytes + 2 * lines);
}

void TBatchScript::WriteToFile(const std::string& path, Env* env) const {
  if (env == nullptr) env = Env::Default();
  ThrowIfWriteFailed(path, env->ReplaceFile(path, Render()));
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
