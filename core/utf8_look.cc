#include "core/utf8_look.h"

#include "core/batch_piece.h"
#include "text/utf8.h"

namespace dovrin {
namespace {

// Whether code point `c` is of the scripts and signs a text of a Japanese
// user holds: Latin, Greek, Cyrillic, general punctuation and signs, CJK,
// kana, full- and half-width forms, emoji. A code page 932 text read as
// UTF-8 by chance gives other code points (half-width kana pairs give
// NKo, Samaritan and the like), and so is told from one saved in UTF-8.
bool IsTextCodePoint(char32_t c) {
  constexpr struct {
    char32_t first, last;
  } kRanges[] = {
      {0x00A0, 0x024F}, {0x0370, 0x04FF}, {0x2000, 0x206F}, {0x20A0, 0x20CF},
      {0x2100, 0x27BF}, {0x2E80, 0x2FDF}, {0x3000, 0x30FF}, {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}, {0x1F300, 0x1FAFF},
  };
  for (const auto& r : kRanges) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

// Whether `s` is valid UTF-8 whose every character over 0x7F is a text's
// (IsTextCodePoint).
bool ReadsAsUtf8Text(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t c = 0;
    const std::size_t n = Utf8Decode(s.data() + i, s.size() - i, &c);
    if (n == 0 || (n > 1 && !IsTextCodePoint(c))) return false;
    i += n;
  }
  return true;
}

std::size_t FindHighByte(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) >= 0x80) return i;
  }
  return s.size();
}

}  // namespace

void TUtf8Look::Note(std::string_view text, std::size_t number) {
  if (!all_) return;
  const std::size_t high = FindHighByte(text);
  if (high == text.size()) return;
  if (!ReadsAsUtf8Text(text.substr(high))) {
    all_ = false;
    return;
  }
  if (line_ == 0) {
    line_ = number;
    column_ = high + 1;
    secret_ = ShowsPassphrase(text, column_);
    if (!secret_) piece_ = Utf8Piece(text.substr(high), kPieceCharacters);
  }
}

TBatchRefusal TUtf8Look::Refusal() const {
  TBatchRefusal r;
  r.Line = line_;
  r.Column = column_;
  r.Expected = TBatchExpected::kNotUtf8;
  r.Piece = piece_;
  r.Secret = secret_;
  return r;
}

}  // namespace dovrin
