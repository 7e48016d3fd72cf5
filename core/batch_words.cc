#include "core/batch_words.h"

#include <algorithm>

namespace dovrin {

bool TBatchWords::Text(std::string_view raw, std::size_t column, bool argument,
                       TBatchExpected expected, TDecodedWord* d,
                       std::string_view* text) {
  if (!raw.empty() && raw.find('"') == std::string_view::npos &&
      raw.find('%') == std::string_view::npos) {
    *d = TDecodedWord{true, false, false};  // most words: as typed
    *text = raw;
    return true;
  }
  *d = DecodeWord(raw, argument, &word_);
  if (!d->ok || word_.empty()) return lines_.Refuse(column, expected);
  *text = Keep(word_);
  return true;
}

std::string_view TBatchWords::Keep(std::string_view text) {
  // The blocks grow from small to large: most files hold few such texts.
  constexpr std::size_t kFirstBlockBytes = std::size_t{4} << 10;
  constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
  if (decoded_.empty() ||
      decoded_.back().capacity() - decoded_.back().size() < text.size()) {
    const std::size_t size =
        decoded_.empty()
            ? kFirstBlockBytes
            : std::min(kBlockBytes, 2 * decoded_.back().capacity());
    decoded_.emplace_back().reserve(std::max(size, text.size()));
  }
  std::string& block = decoded_.back();
  const std::size_t at = block.size();
  block.append(text);  // within its capacity: the block does not move
  return std::string_view(block).substr(at);
}

bool TBatchWords::Utf8(std::string_view text, const TDecodedWord& d,
                       std::size_t column, std::string* out,
                       std::optional<TWildcards> names) {
  // The column of the byte `at` of the text in its word.
  const auto column_of = [&](std::size_t at) {
    if (d.halved)
      at += static_cast<std::size_t>(
          std::count(text.begin(), text.begin() + at, '%'));
    return column + (d.quoted ? 1 : 0) + at;
  };
  if (names) {
    // Bytes, not yet code page 932: scanned by the same lead bytes.
    const TUnnamable u = FindUnnamable(text, *names);
    if (u.Fault != TNameFault::kNone)
      return lines_.Refuse(column_of(u.Offset), TBatchExpected::kWindowsName);
  }
  std::size_t bad = 0;
  if (cp932_.ToUtf8(text, out, &bad)) return true;
  // Bytes that are no code page 932 in a file that reads as UTF-8 so far:
  // the file is UTF-8.
  if (lines_.LooksUtf8()) return lines_.Stop(lines_.Utf8Refusal());
  return lines_.Refuse(column_of(bad), TBatchExpected::kCodePage932);
}

}  // namespace dovrin
