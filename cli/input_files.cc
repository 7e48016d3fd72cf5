#include "cli/input_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

#include "cli/usage_error.h"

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

}  // namespace

std::string_view WithoutBom(std::string_view text) {
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  return text;
}

std::string LineTooLong(const std::string& where, std::size_t number) {
  return where + ", line " + std::to_string(number) +
         ": the line is longer than " + std::to_string(kMaxLine) + " bytes";
}

void ReadListFile(const std::string& path, const std::string& where,
                  std::string* data) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    throw UsageError(where + ": cannot read the file: " + std::strerror(errno));
  }
  // Room for the whole of a regular file at once; the bytes come in pieces
  // through a small buffer, so the big one is written only once.
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) data->reserve(static_cast<std::size_t>(size));
  }
  data->clear();
  std::size_t line_start = 0;  // where the line being read began
  for (;;) {
    char piece[64 << 10];
    const std::size_t n = std::fread(piece, 1, sizeof piece, f);
    if (n == 0) break;
    const std::size_t end = std::string_view(piece, n).rfind('\n');
    if (end != std::string_view::npos) line_start = data->size() + end + 1;
    data->append(piece, n);
    // Room for a byte-order mark and a CR; the exact length is checked
    // line by line afterwards.
    if (data->size() - line_start > kMaxLine + kUtf8Bom.size() + 1) {
      std::fclose(f);
      throw UsageError(LineTooLong(
          where, 1 + static_cast<std::size_t>(std::count(
                         data->data(), data->data() + line_start, '\n'))));
    }
  }
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) {
    throw UsageError(where + ": cannot read the file: " + std::strerror(err));
  }
}

std::string ReadPassphraseLine(const std::string& path,
                               const std::string& where, std::istream& in) {
  std::string line;
  bool fits = false;
  if (path == "-") {
    std::streambuf* buf = in.rdbuf();
    fits = ReadFirstLine([buf] { return buf == nullptr ? EOF : buf->sbumpc(); },
                         &line);
  } else {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
      throw UsageError(where +
                       ": cannot read the file: " + std::strerror(errno));
    }
    fits = ReadFirstLine([f] { return std::getc(f); }, &line);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
      throw UsageError(where + ": cannot read the file: " + std::strerror(err));
    }
  }
  if (!fits) {
    throw UsageError(where + ": the first line is longer than " +
                     std::to_string(kMaxLine) + " bytes");
  }
  return line;
}

}  // namespace dovrin::cli
