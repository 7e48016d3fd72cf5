#include "cli/message_text.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/usage_texts.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace dovrin::cli {
namespace {

// One character of a text as a message shows it: a control character
// (C0, DEL, C1) as <U+001B>, a byte that is not UTF-8 as <0xFF>, so that no
// text of the user's can steer the terminal. Returns the bytes it used.
std::size_t ShownCharacter(std::string_view text, std::string* out) {
  // Utf8Decode refuses overlong forms (which can hide a control
  // character), surrogates and codes above U+10FFFF as well.
  char32_t c = 0;
  const std::size_t size = Utf8Decode(text.data(), text.size(), &c);
  char buf[16];
  if (size == 0) {
    std::snprintf(buf, sizeof buf, "<0x%02X>",
                  static_cast<unsigned char>(text[0]));
    *out += buf;
    return 1;
  }
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
    std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(c));
    *out += buf;
  } else {
    out->append(text.substr(0, size));
  }
  return size;
}

// The part of the text before the fault a message shows.
constexpr std::size_t kShownBefore = 24;

}  // namespace

std::string Shown(std::string_view text, std::size_t max_chars, bool keep_end) {
  std::vector<std::string> chars;
  while (!text.empty()) {
    std::string c;
    text.remove_prefix(ShownCharacter(text, &c));
    chars.push_back(std::move(c));
  }
  std::size_t first = 0;
  std::size_t last = chars.size();
  if (chars.size() > max_chars) {
    if (keep_end) {
      first = last - max_chars;
    } else {
      last = max_chars;
    }
  }
  std::string out = first > 0 ? "…" : "";
  for (std::size_t i = first; i < last; ++i) out += chars[i];
  if (last < chars.size()) out += "…";
  return out;
}

std::string Quoted(std::string_view text, std::size_t max_chars) {
  std::string out = "\"";
  out += Shown(text, max_chars);
  out += '"';
  return out;
}

std::string PlaceOf(std::string_view text, std::size_t offset, bool secret) {
  const std::string byte = std::to_string(offset + 1);
  if (secret || offset == 0) return text::In(text::kPlace, {byte});
  return text::In(
      text::kPlaceAfter,
      {byte, Shown(text.substr(0, offset), kShownBefore, /*keep_end=*/true)});
}

std::string CodePointText(std::string_view c) {
  unsigned cp = 0;
  const auto b = [&](std::size_t i) {
    return static_cast<unsigned char>(c[i]);
  };
  switch (c.size()) {
    case 1:
      cp = b(0);
      break;
    case 2:
      cp = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
      break;
    case 3:
      cp = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
      break;
    default:
      cp = (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 |
           (b(3) & 0x3Fu);
      break;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", cp);
  return buf;
}

// The text before the failure is valid UTF-8, so the piece of it that
// PlaceOf shows is readable.
std::string DescribeFailure(std::string_view text, const ConversionError& e,
                            bool secret) {
  const std::string place = PlaceOf(text, e.offset, secret);
  if (e.invalid_input) return text::In(text::kNotUtf8, {place});
  if (secret) return text::In(text::kSecretNotCp932, {place});
  const std::string shown = Shown(e.character);
  const std::string code = CodePointText(e.character);
  return text::In(text::kNotCp932, {place, shown.starts_with("<")
                                               ? code
                                               : text::In(text::kShownCharacter,
                                                          {shown, code})});
}

std::string DescribeUncarriable(std::string_view text, std::size_t at,
                                bool secret, bool list_line) {
  std::string what;
  if (secret) {
    what = text::In(text::kControlOrQuote);
  } else if (text[at] == '"') {
    what = text::In(text::kDoubleQuote);
  } else {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X",
                  static_cast<unsigned char>(text[at]));
    what = text::In(text::kControlCharacter, {buf});
  }
  what = text::In(text::kUncarriable, {PlaceOf(text, at, secret), what});
  if (list_line && text[at] == '\r') what += text::In(text::kCrAlone);
  return what;
}

namespace {

// The name of a character no Windows name holds.
std::string_view CharacterName(char c) {
  constexpr struct {
    char c;
    const TText* name;
  } kNames[] = {{'\\', &text::kBackslash},  {':', &text::kColon},
                {'*', &text::kAsterisk},    {'?', &text::kQuestionMark},
                {'"', &text::kDoubleQuote}, {'<', &text::kLessThan},
                {'>', &text::kGreaterThan}, {'|', &text::kVerticalBar}};
  for (const auto& n : kNames) {
    if (n.c == c) return text::In(*n.name);
  }
  return {};
}

}  // namespace

std::string DescribeUnnamable(std::string_view path, std::size_t at) {
  const std::string place = PlaceOf(path, at, /*secret=*/false);
  const char c = path[at];
  if (c == ' ' || c == '.') {
    return text::In(text::kUnnamableEnd,
                    {text::In(c == ' ' ? text::kBlank : text::kDot), place});
  }
  return text::In(text::kUnnamableCharacter, {CharacterName(c), place});
}

std::string DescribeNameFault(std::string_view text, std::size_t at,
                              std::size_t length, bool device, bool source) {
  const std::string place = PlaceOf(text, at, /*secret=*/false);
  if (device) {
    return text::In(text::kDeviceName, {place, Shown(text.substr(at, length))});
  }
  const char c = text[at];
  const bool pattern = source && (c == '?' || c == '*');
  return text::In(pattern ? text::kPatternInFolder : text::kNotInWindowsName,
                  {place, CharacterName(c)});
}

}  // namespace dovrin::cli
