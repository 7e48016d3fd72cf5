#include "core/batch_text.h"

#include <algorithm>

#include "core/path_helpers.h"

namespace dovrin {

namespace {

// The bytes that can end a double-byte character.
bool IsTrailRange(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

}  // namespace

std::size_t FindUncarriableByte(std::string_view text) {
  const auto it = std::find_if(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || b == '"';
  });
  return it == text.end() ? std::string_view::npos
                          : static_cast<std::size_t>(it - text.begin());
}

std::string DoublePercents(std::string_view text) {
  std::string out;
  out.reserve(text.size() + static_cast<std::size_t>(
                                std::count(text.begin(), text.end(), '%')));
  for (char c : text) {
    out.push_back(c);
    if (c == '%') out.push_back('%');
  }
  return out;
}

bool NeedsQuotes(std::string_view text) {
  // One pass forwards: a lead byte takes the next byte with it, which is
  // what IsTrailByte decides for that byte, without its quadratic cost on
  // long double-byte runs. A byte that no double-byte character can end in
  // is looked at even after a lead byte: a broken pair is quoted rather
  // than left to cmd.exe's guess.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(b) && i + 1 < text.size() &&
        IsTrailRange(static_cast<unsigned char>(text[i + 1]))) {
      ++i;
      continue;
    }
    switch (b) {
      case ' ':
      case '&':
      case '|':
      case '<':
      case '>':
      case '^':
      case '(':
      case ')':
      case ',':
      case ';':
      case '=':
        return true;
      default:
        break;
    }
  }
  return false;
}

std::size_t BatchWordSize(std::string_view text) {
  return text.size() +
         static_cast<std::size_t>(std::count(text.begin(), text.end(), '%')) +
         (NeedsQuotes(text) ? 2 : 0);
}

void AppendBatchWord(std::string_view text, std::string* out) {
  const bool quote = NeedsQuotes(text);
  if (quote) out->push_back('"');
  for (char c : text) {
    out->push_back(c);
    if (c == '%') out->push_back('%');
  }
  if (quote) out->push_back('"');
}

std::string BatchWord(std::string_view text) {
  std::string out;
  out.reserve(BatchWordSize(text));
  AppendBatchWord(text, &out);
  return out;
}

}  // namespace dovrin
