#include "cli/input_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/message_text.h"
#include "cli/usage_error.h"
#include "cli/usage_texts.h"
#include "core/env.h"
#include "core/env_reason.h"

namespace dovrin::cli {
namespace {

// Reads the first line of what `next` yields (a byte, or EOF), without its
// line end; false when it is longer than the limit. Stops at the first LF,
// so an endless input costs nothing.
template <class Next>
bool ReadFirstLine(Next next, std::string* line) {
  line->clear();
  for (int c = next(); c != EOF && c != '\n'; c = next()) {
    if (line->size() > kMaxLine + kUtf8Bom.size()) return false;
    line->push_back(static_cast<char>(c));
  }
  std::string_view l = WithoutBom(*line);
  if (l.ends_with('\r')) l.remove_suffix(1);
  if (l.size() > kMaxLine) return false;
  *line = std::string(l);
  return true;
}

// The file at `path`, opened through the file layer, which takes the UTF-8
// name as it is on every platform (the C runtime would read it in the ANSI
// code page on Windows).
std::unique_ptr<SequentialFile> OpenOrThrow(const std::string& path,
                                            const std::string& where,
                                            Env& env) {
  std::unique_ptr<SequentialFile> file;
  const Status s = env.OpenForReading(path, &file);
  if (!s.ok()) ThrowReadError(where, s);
  return file;
}

// Standard input as a file of unknown size.
class StreamFile : public SequentialFile {
 public:
  explicit StreamFile(std::streambuf* buf) : buf_(buf) {}
  Status Read(char* buffer, std::size_t n, std::size_t* got) override {
    *got = buf_ == nullptr ? 0
                           : static_cast<std::size_t>(buf_->sgetn(
                                 buffer, static_cast<std::streamsize>(n)));
    return Status::OK();
  }
  std::optional<std::uint64_t> Size() const override { return std::nullopt; }

 private:
  std::streambuf* buf_;
};

}  // namespace

// "--from FILE: cannot read the file: " and why, in the run's language.
void ThrowReadError(const std::string& where, const Status& s) {
  throw UsageError(
      text::In(text::kCannotRead,
               {where, Shown(FileFailureReason(s, text::Language()), 1024)}));
}

std::unique_ptr<SequentialFile> OpenInput(const std::string& path,
                                          const std::string& where,
                                          std::istream& in, Env& env) {
  if (path == "-") return std::make_unique<StreamFile>(in.rdbuf());
  return OpenOrThrow(path, where, env);
}

std::string_view WithoutBom(std::string_view text) {
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  return text;
}

std::size_t CountNonEmptyLines(std::string_view text) {
  std::size_t lines = 0;
  ForEachLine(text, [&lines](std::string_view, std::size_t) { ++lines; });
  return lines;
}

std::string LineTooLong(const std::string& where, std::size_t number,
                        std::size_t max_line) {
  return text::In(text::kLineTooLong,
                  {text::In(text::kAtLine, {where, std::to_string(number)}),
                   std::to_string(max_line)});
}

InputBound ListBound() {
  return {kMaxInputBytes, kMaxLine, &text::kInputTooLarge};
}

std::string InputTooLarge(const std::string& where, const InputBound& bound) {
  return where + ": " +
         text::In(*bound.too_large, {std::to_string(bound.max_bytes),
                                     std::to_string(bound.max_bytes >> 20)});
}

void ReadListFile(const std::string& path, const std::string& where,
                  std::string* data, std::istream& in, Env& env) {
  ReadBoundedFile(path, where, ListBound(), data, in, env);
}

void ReadBoundedFile(const std::string& path, const std::string& where,
                     const InputBound& bound, std::string* data,
                     std::istream& in, Env& env) {
  std::unique_ptr<SequentialFile> file;
  std::streambuf* const buf = in.rdbuf();
  if (path != "-") {
    file = OpenOrThrow(path, where, env);
    // Room for the whole of a regular file at once; the bytes come in
    // pieces through a small buffer, so the big one is written only once.
    if (const std::optional<std::uint64_t> size = file->Size()) {
      if (*size > bound.max_bytes) {
        throw UsageError(InputTooLarge(where, bound));
      }
      data->reserve(static_cast<std::size_t>(*size));
    }
  }
  data->clear();
  std::size_t line_start = 0;  // where the line being read began
  for (;;) {
    char piece[64 << 10];
    std::size_t n = 0;
    if (file == nullptr) {
      n = buf == nullptr
              ? 0
              : static_cast<std::size_t>(buf->sgetn(piece, sizeof piece));
    } else if (const Status s = file->Read(piece, sizeof piece, &n); !s.ok()) {
      ThrowReadError(where, s);
    }
    if (n == 0) break;
    // Checked before the bytes are kept, so that no more than the bound is
    // ever held.
    if (n > bound.max_bytes - data->size()) {
      throw UsageError(InputTooLarge(where, bound));
    }
    const std::size_t end = std::string_view(piece, n).rfind('\n');
    if (end != std::string_view::npos) line_start = data->size() + end + 1;
    data->append(piece, n);
    // Room for a byte-order mark and a CR; the exact length is checked
    // line by line afterwards.
    if (data->size() - line_start > bound.max_line + kUtf8Bom.size() + 1) {
      throw UsageError(
          LineTooLong(where,
                      1 + static_cast<std::size_t>(std::count(
                              data->data(), data->data() + line_start, '\n')),
                      bound.max_line));
    }
  }
}

std::string ReadPassphraseLine(const std::string& path,
                               const std::string& where, std::istream& in,
                               Env& env) {
  std::string line;
  bool fits = false;
  if (path == "-") {
    std::streambuf* buf = in.rdbuf();
    fits = ReadFirstLine([buf] { return buf == nullptr ? EOF : buf->sbumpc(); },
                         &line);
  } else {
    const std::unique_ptr<SequentialFile> file = OpenOrThrow(path, where, env);
    char buffer[4096];
    std::size_t have = 0;
    std::size_t at = 0;
    Status failed;
    fits = ReadFirstLine(
        [&]() -> int {
          if (at == have) {
            at = 0;
            if (!failed.ok() ||
                !(failed = file->Read(buffer, sizeof buffer, &have)).ok()) {
              have = 0;
            }
            if (have == 0) return EOF;
          }
          return static_cast<unsigned char>(buffer[at++]);
        },
        &line);
    if (!failed.ok()) ThrowReadError(where, failed);
  }
  if (!fits) {
    throw UsageError(
        text::In(text::kFirstLineTooLong, {where, std::to_string(kMaxLine)}));
  }
  return line;
}

}  // namespace dovrin::cli
