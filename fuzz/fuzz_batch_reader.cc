// Reading a batch file: any bytes are either refused at a line of theirs,
// with a piece and a detail fit to show (never a passphrase), or read into
// a job that makes a batch again; that batch reads back into the same job,
// and has as many lines as the bytes read (empty lines at the end are
// none), so that no line was dropped. Read piece by piece, in pieces of
// any size, the bytes give the very same reading.
//
// The input is the batch file itself. Small limits let the fuzzer reach
// the refusals of a long line and a large file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/batch_reader.h"
#include "core/job.h"
#include "fuzz/fuzz_util.h"

namespace {

using dovrin::fuzz::Check;

// The lines of `bytes` as a reader of LF or CR LF line ends has them: each
// line end closes a line, and bytes after the last one make one more.
std::size_t LineCount(std::string_view bytes) {
  std::size_t lines = 0;
  for (char c : bytes) lines += c == '\n';
  return lines + (!bytes.empty() && bytes.back() != '\n');
}

// The lines of a file read whole: those up to the last that is not empty.
std::size_t JobLineCount(std::string_view bytes) {
  while (bytes.ends_with("\n")) {
    bytes.remove_suffix(1);
    if (bytes.ends_with('\r')) bytes.remove_suffix(1);
  }
  return LineCount(bytes);
}

// The bytes given `piece` at a time.
class PieceFile : public dovrin::SequentialFile {
 public:
  PieceFile(std::string_view data, std::size_t piece)
      : data_(data), piece_(piece) {}
  dovrin::Status Read(char* buffer, std::size_t n, std::size_t* got) override {
    *got = std::min({n, piece_, data_.size()});
    std::copy_n(data_.data(), *got, buffer);
    data_.remove_prefix(*got);
    return dovrin::Status::OK();
  }
  std::optional<std::uint64_t> Size() const override { return std::nullopt; }

 private:
  std::string_view data_;
  std::size_t piece_;
};

bool SameRefusal(const dovrin::TBatchRefusal& a,
                 const dovrin::TBatchRefusal& b) {
  return a.Line == b.Line && a.Column == b.Column && a.Expected == b.Expected &&
         a.Piece == b.Piece && a.Detail == b.Detail && a.AtEnd == b.AtEnd &&
         a.Secret == b.Secret;
}

// 1 when `bytes` begin with the line that turns delayed expansion off
// (a batch without a "!" need not, and older ones never did).
std::size_t Setlocal(std::string_view bytes) {
  const std::string_view line = "setlocal DisableDelayedExpansion";
  return bytes.starts_with(line) && bytes.size() > line.size() &&
                 (bytes[line.size()] == '\n' || bytes[line.size()] == '\r')
             ? 1
             : 0;
}

// Line `number` (from 1) without its line end, or empty past the last.
std::string_view LineAt(std::string_view bytes, std::size_t number) {
  for (std::size_t n = 1; !bytes.empty(); ++n) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (n == number) {
      if (end != std::string_view::npos && line.ends_with('\r'))
        line.remove_suffix(1);
      return line;
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  dovrin::TBatchLimits limits;
  limits.MaxLineBytes = 300;
  limits.MaxFileBytes = 3000;
  const dovrin::TBatchReading read = dovrin::ReadJob(bytes, limits);
  {
    PieceFile file(bytes, 1 + (size == 0 ? 0 : data[size - 1] % 64));
    dovrin::TBatchReading streamed{dovrin::TBatchRefusal()};
    Check(dovrin::ReadJob(&file, &streamed, limits).ok(), "a piece failed");
    Check(streamed.ok() == read.ok() &&
              (read.ok() ? streamed.value() == read.value()
                         : SameRefusal(streamed.error(), read.error())),
          "read piece by piece, the bytes read otherwise");
  }
  if (!read.ok()) {
    const dovrin::TBatchRefusal& r = read.error();
    const std::size_t lines = LineCount(bytes);
    Check(r.Line >= 1 && r.Line <= lines + 1, "a refusal past the lines");
    const std::string_view line = LineAt(bytes, r.Line);
    Check(r.Column >= 1 && (r.Column <= line.size() + 1 ||
                            r.Expected == dovrin::TBatchExpected::kSmallerFile),
          "a refusal past its line");
    using E = dovrin::TBatchExpected;
    Check(r.Expected == E::kSmallerFile || r.Expected == E::kLineEnd ||
              r.Expected == E::kNotUtf8ByteOrderMark ||
              r.Expected == E::kNotUtf16 || r.Secret ||
              r.Piece.empty() == (r.Column > line.size()),
          "a refusal without its piece, or a piece of nothing");
    Check(!r.Secret || r.Piece.empty(), "a passphrase shown");
    Check(r.Piece.empty() || !line.starts_with("ayac -p\"") ||
              (line.find('"', 8) != std::string_view::npos &&
               r.Column > line.find('"', 8)),
          "a piece of a passphrase shown");
    dovrin::fuzz::CheckMessage(r.Piece);
    dovrin::fuzz::CheckMessage(r.Detail);
    return 0;
  }
  const dovrin::TJobOutcome made = dovrin::MakeBatch(read.value());
  Check(made.ok(), "a job read does not make a batch");
  // An all-files block of an out job from before the names its pattern
  // misses got lines of their own is read as it was meant, and made anew
  // with those lines.
  const bool older_all_files = read.value().Kind == dovrin::TJobKind::kOut &&
                               read.value().Copy.Enabled &&
                               read.value().Copy.AllFiles;
  Check(
      LineCount(made.value()) - Setlocal(made.value()) ==
              JobLineCount(bytes) - Setlocal(bytes) ||
          (older_all_files && LineCount(made.value()) - Setlocal(made.value()) >
                                  JobLineCount(bytes) - Setlocal(bytes)),
      "the batch made from a job read has other lines than the bytes read");
  const dovrin::TBatchReading again = dovrin::ReadJob(made.value());
  if (!again.ok()) {
    std::fprintf(stderr, "refused at line %zu, column %zu: %s\n",
                 again.error().Line, again.error().Column,
                 again.error().Piece.c_str());
  }
  Check(again.ok(), "the batch made from a job read cannot be read");
  Check(again.value() == read.value(),
        "the batch made from a job read reads as another job");
  return 0;
}
