#include "core/batch_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "core/batch_piece.h"

namespace dovrin {
namespace {

// A piece of the file is read into a block, the first small, each next
// twice the last up to kBlockBytes; a line never spans two blocks, so a
// block grows to hold the longest one.
constexpr std::size_t kFirstBlockBytes = std::size_t{64} << 10;
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
// More than the bytes of kPieceCharacters double-byte characters.
constexpr std::size_t kPieceSlack = 4 * kPieceCharacters;

// Whether some byte of the 16 from `p` is a control character
// (IsControl), into `*control`, and whether one is "!", into `*bang`.
void Scan16(const char* p, bool* control, bool* bang) {
  using V = unsigned char __attribute__((vector_size(16)));
  V c;
  std::memcpy(&c, p, 16);
  const auto controls = (c < 0x20) | (c == 0x7F);
  const auto bangs = c == '!';
  std::uint64_t half[4];
  std::memcpy(half, &controls, 16);
  std::memcpy(half + 2, &bangs, 16);
  *control = (half[0] | half[1]) != 0;
  *bang = *bang || (half[2] | half[3]) != 0;
}

// The index of the first control character of `s` (IsControl), or its
// size; `*bang` tells whether a "!" stands in `s` when none does. Every
// line of the file is looked at, and most hold no control character:
// sixteen bytes a step, the last ones in a step that overlaps the one
// before.
std::size_t FindControl(std::string_view s, bool* bang) {
  const char* const p = s.data();
  const std::size_t n = s.size();
  bool any = false;
  *bang = false;
  if (n < 16) {
    for (const char b : s) {
      any = any || IsControl(static_cast<unsigned char>(b));
      *bang = *bang || b == '!';
    }
  } else {
    for (std::size_t i = 0; i + 16 <= n && !any; i += 16)
      Scan16(p + i, &any, bang);
    if (!any) Scan16(p + n - 16, &any, bang);
  }
  if (!any) return n;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsControl(static_cast<unsigned char>(s[i]))) return i;
  }
  return n;
}

// Why a line cannot be one of a batch file, as far as its bytes tell.
struct TLineFault {
  bool found = false;
  std::size_t column = 0;
  TBatchExpected expected = TBatchExpected::kBatchFile;
};

// The fault of the line `text` (without its line end), whose LF is at
// `lf_at` from its start (npos: none was found); `within`: the bytes of the
// file within its bound from the line's start; `past_bound`: more than the
// bound was read. Whether a "!" stands in the line goes into `*bang`.
TLineFault FaultOf(std::string_view text, std::size_t lf_at, std::size_t within,
                   bool past_bound, std::size_t max_line, bool* bang) {
  const bool ended = lf_at != std::string_view::npos;
  const auto fault = [](std::size_t column, TBatchExpected expected) {
    return TLineFault{true, column, expected};
  };
  if (ended ? lf_at >= within : past_bound)
    return fault(within + 1, TBatchExpected::kSmallerFile);
  // A control character within the bound comes first: it tells a binary
  // file at once.
  const std::size_t scanned = std::min(text.size(), max_line);
  const std::size_t found = FindControl(text.substr(0, scanned), bang);
  const std::size_t c = found < scanned ? found : text.size();
  if (c < text.size() && text.size() > max_line)
    return fault(c + 1, TBatchExpected::kNoControlCharacter);
  if (text.size() > max_line)
    return fault(max_line + 1, TBatchExpected::kShorterLine);
  // A CR alone at the very end is a line end cut in two.
  const bool cut_cr = !ended && c + 1 == text.size() && text[c] == '\r';
  if (c < text.size() && !cut_cr)
    return fault(c + 1, TBatchExpected::kNoControlCharacter);
  if (!ended)
    return fault(cut_cr ? c + 1 : text.size() + 1, TBatchExpected::kLineEnd);
  return {};
}

// Whether the first bytes of a file, `start`, are refused as they stand,
// and why into *r: an empty file; one in another encoding, UTF-16 by its
// byte order mark or by a NUL beside an ASCII character, UTF-8 by its byte
// order mark.
bool RefusesStart(std::string_view start, TBatchRefusal* r) {
  r->Line = 1;
  r->AtEnd = start.empty();
  if (start.empty()) {
    r->Expected = TBatchExpected::kBatchFile;
    return true;
  }
  r->Expected = TBatchExpected::kNotUtf16;
  if (start.starts_with("\xEF\xBB\xBF")) {
    r->Expected = TBatchExpected::kNotUtf8ByteOrderMark;
    return true;
  }
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF"))
    return true;
  if (start.size() >= 2) {
    const auto a = static_cast<unsigned char>(start[0]);
    const auto b = static_cast<unsigned char>(start[1]);
    if ((a == 0 && b > 0 && b < 0x80) || (b == 0 && a > 0 && a < 0x80))
      return true;
  }
  return false;
}

}  // namespace

TBatchLines::TBatchLines(std::string_view bytes, const TBatchLimits& limits,
                         Cp932Codec& codec)
    : limits_(limits), codec_(codec) {
  p_ = bytes.data();
  e_ = bytes.data() + bytes.size();
  read_ = bytes.size();
  eof_ = true;
}

TBatchLines::TBatchLines(SequentialFile* file, const TBatchLimits& limits,
                         Cp932Codec& codec)
    : limits_(limits), codec_(codec), file_(file) {}

bool TBatchLines::Fill() {
  if (file_ == nullptr || eof_) return false;
  // Past the bound nothing more is read: the line that passes it is
  // refused where it passes it.
  if (read_ > limits_.MaxFileBytes) return false;
  const std::size_t pending = static_cast<std::size_t>(e_ - p_);
  const char* const block = blocks_.empty() ? nullptr : blocks_.back().get();
  if (block == nullptr || e_ == block + block_size_) {
    // The line in progress moves to the start of a block. The current one
    // is used again when no line given out lies in it, as in a long run of
    // empty lines, and the line fills at most half of it; otherwise it
    // stays, for the views of its lines, and a larger one follows.
    const bool holds_given = block != nullptr && given_ != nullptr &&
                             std::less_equal<>{}(block, given_) &&
                             std::less_equal<>{}(given_, block + block_size_);
    if (block != nullptr && !holds_given && 2 * pending <= block_size_) {
      std::memmove(blocks_.back().get(), p_, pending);
    } else {
      const std::size_t size =
          std::max(block == nullptr ? kFirstBlockBytes
                                    : std::min(kBlockBytes, 2 * block_size_),
                   2 * pending);
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
      block_size_ = size;
      if (pending > 0) std::memcpy(blocks_.back().get(), p_, pending);
    }
    p_ = blocks_.back().get();
    e_ = p_ + pending;
  }
  const char* const end = blocks_.back().get() + block_size_;
  const std::size_t room = std::min(static_cast<std::size_t>(end - e_),
                                    limits_.MaxFileBytes + 1 - read_);
  std::size_t got = 0;
  Status s = file_->Read(const_cast<char*>(e_), room, &got);
  if (!s.ok()) {
    // Read as the end of the file, which Start and Advance then stop at.
    stop_.status = std::move(s);
    eof_ = true;
    return false;
  }
  if (got == 0) {
    eof_ = true;
    return false;
  }
  e_ += got;
  read_ += got;
  return true;
}

bool TBatchLines::ReadRaw(std::size_t number, TLine* line,
                          TBatchRefusal* refusal) {
  line->number = number;
  line->at_end = false;
  line->bang = false;
  // Read on until the line's LF, or until enough is known to refuse it.
  std::size_t searched = 0;  // bytes of the window known to hold no LF
  const char* lf = nullptr;
  for (;;) {
    const std::size_t have = static_cast<std::size_t>(e_ - p_);
    lf = static_cast<const char*>(
        std::memchr(p_ + searched, '\n', have - searched));
    // Past the bound, a little more is read, so that the piece a refusal
    // shows is the same as when the whole line is there.
    if (lf != nullptr || have > limits_.MaxLineBytes + kPieceSlack || !Fill())
      break;
    searched = have;
  }
  const std::size_t have = static_cast<std::size_t>(e_ - p_);
  if (lf == nullptr && have == 0) {
    line->text = {};
    line->at_end = true;
    return true;
  }
  const std::size_t len =
      lf != nullptr ? static_cast<std::size_t>(lf - p_) : have;
  std::string_view text(p_, len);
  if (lf != nullptr && text.ends_with('\r')) text.remove_suffix(1);
  line->text = text;
  // The bytes of the file within its bound, from this line's start: the
  // line must end (its LF) within them.
  const std::size_t within =
      limits_.MaxFileBytes > offset_ ? limits_.MaxFileBytes - offset_ : 0;
  const TLineFault fault =
      FaultOf(text, lf == nullptr ? std::string_view::npos : len, within,
              read_ > limits_.MaxFileBytes, limits_.MaxLineBytes, &line->bang);
  if (fault.found) {
    *refusal = RefusalAt(line->text, line->number, line->at_end, fault.column,
                         fault.expected, {}, codec_);
    if (fault.expected == TBatchExpected::kLineEnd) {
      refusal->AtEnd = true;
      refusal->Piece.clear();
    }
    return false;
  }
  p_ += len + 1;
  offset_ += len + 1;
  if (!text.empty()) given_ = p_;
  return true;
}

bool TBatchLines::OnlyEmptyLinesFollow(std::size_t number,
                                       std::size_t* skipped) {
  *skipped = 0;
  for (;;) {
    TLine line;
    TBatchRefusal refusal;
    if (!ReadRaw(number + *skipped + 1, &line, &refusal)) {
      next_refused_ = true;
      next_refusal_ = std::move(refusal);
      has_next_ = true;
      return false;
    }
    if (line.at_end) return true;
    if (!line.text.empty()) {
      next_ = line;
      has_next_ = true;
      return false;
    }
    ++*skipped;
  }
}

bool TBatchLines::Start() {
  while (static_cast<std::size_t>(e_ - p_) < 3 && Fill()) {
  }
  if (!stop_.status.ok()) return false;
  TBatchRefusal r;
  if (RefusesStart(std::string_view(p_, static_cast<std::size_t>(e_ - p_)), &r))
    return Stop(std::move(r));
  return Advance();
}

bool TBatchLines::Advance() {
  if (replay_ < kept_.size()) {
    at_ = kept_[replay_++];
    return true;
  }
  const std::size_t number = at_.number + 1;
  TLine line;
  if (pending_empty_ > 0) {
    --pending_empty_;
    line = TLine{{}, number, false};
  } else if (has_next_) {
    has_next_ = false;
    if (next_refused_) return Stop(std::move(next_refusal_));
    line = next_;
  } else {
    TBatchRefusal refusal;
    const bool read = ReadRaw(number, &line, &refusal);
    // A failed read comes before what the bytes read so far would say.
    if (!stop_.status.ok()) return false;
    if (!read) return Stop(std::move(refusal));
    // An empty line is the end of the file when only empty lines follow.
    std::size_t skipped = 0;
    if (!line.at_end && line.text.empty() &&
        OnlyEmptyLinesFollow(number, &skipped)) {
      line.at_end = true;
    }
    if (!stop_.status.ok()) return false;
    pending_empty_ = skipped;
  }
  at_ = line;
  Note(line);
  Keep();
  return true;
}

void TBatchLines::Keep() {
  if (!marked_) return;
  kept_.push_back(at_);
  replay_ = kept_.size();
}

std::string_view TBatchLines::Ahead() const {
  if (replay_ < kept_.size() || pending_empty_ > 0 || has_next_) return {};
  const std::size_t within =
      limits_.MaxFileBytes > offset_ ? limits_.MaxFileBytes - offset_ : 0;
  return std::string_view(p_,
                          std::min(static_cast<std::size_t>(e_ - p_), within));
}

bool TBatchLines::TakeAhead(std::size_t size, std::size_t end) {
  if (Ahead().size() < size + end) return false;
  at_ = TLine{std::string_view(p_, size), at_.number + 1, false};
  p_ += size + end;
  offset_ += size + end;
  given_ = p_;
  Keep();
  return true;
}

void TBatchLines::Mark() {
  marked_ = true;
  kept_.assign(1, at_);
  replay_ = kept_.size();
}

void TBatchLines::Forget() {
  marked_ = false;
  kept_.clear();
  replay_ = 0;
}

void TBatchLines::Rewind() {
  marked_ = false;
  at_ = kept_.front();
  replay_ = 1;
}

void TBatchLines::Note(const TLine& line) {
  if (line.text.empty()) return;
  if (line.number > 1 && line.bang) bang_ = true;
  utf8_.Note(line.text, line.number);
}

TBatchRefusal TBatchLines::Refusal(std::size_t column, TBatchExpected expected,
                                   std::string_view detail) const {
  return RefusalAt(at_.text, at_.number, at_.at_end, column, expected, detail,
                   codec_);
}

bool TBatchLines::Stop(TBatchRefusal refusal) {
  stop_.refusal = std::move(refusal);
  return false;
}

}  // namespace dovrin
