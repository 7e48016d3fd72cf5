#include "core/batch_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/messages.h"
#include "core/path_helpers.h"

namespace dovrin {

namespace {

// What a byte means to the scans below.
enum : std::uint8_t {
  kPlain = 0,
  kSign = 1,          // needs quotes; below 0x40, so never a trail byte
  kTrailSign = 2,     // needs quotes unless a trail byte: "|" and "^"
  kPercent = 4,       // doubled
  kLead = 8,          // can open a double-byte character
  kTrail = 16,        // can end one: 0x40-0x7E, 0x80-0xFC
  kBad = 32,          // cannot be carried; never a trail byte either
  kExclamation = 64,  // "!"; never a trail byte
};

constexpr std::array<std::uint8_t, 256> kClass = [] {
  std::array<std::uint8_t, 256> c{};
  for (int b = 0; b < 256; ++b) {
    if (IsLeadByte(static_cast<unsigned char>(b))) c[b] |= kLead;
    if (IsTrailByte(static_cast<unsigned char>(b))) c[b] |= kTrail;
  }
  for (unsigned char b :
       {' ', '&', '<', '>', '(', ')', ',', ';', '=', '+', '/'})
    c[b] |= kSign;
  for (unsigned char b : {'|', '^'}) c[b] |= kTrailSign;
  c['%'] |= kPercent;
  c['!'] |= kExclamation;
  for (int b = 0; b < 0x20; ++b) c[b] |= kBad;
  c[0x7F] |= kBad;
  c['"'] |= kBad;
  return c;
}();

// One pass forwards: a lead byte takes the next byte with it, which is what
// IsTrailByte decides for that byte, without its quadratic cost on long
// double-byte runs. A byte that no double-byte character can end in is
// looked at even after a lead byte: a broken pair is quoted rather than
// left to cmd.exe's guess.
TWordShape ShapeOf(std::string_view text) {
  TWordShape shape;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // Most texts hold no byte that means anything here, and then how their
  // bytes pair up cannot matter: one quick look settles them.
  constexpr std::uint8_t kMeaning =
      kSign | kTrailSign | kPercent | kBad | kExclamation;
  if (std::none_of(p, p + n, [](unsigned char b) {
        return (kClass[b] & kMeaning) != 0;
      })) {
    return shape;
  }
  // The classes of the bytes that stand for themselves, gathered: one
  // test a byte, not one a class.
  std::uint8_t seen = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = kClass[p[i]];
    if ((c & kLead) && i + 1 < n && (kClass[p[i + 1]] & kTrail)) {
      ++i;
      continue;
    }
    seen |= c;
    shape.percents += static_cast<std::size_t>((c & kPercent) != 0);
  }
  shape.quote = (seen & (kSign | kTrailSign)) != 0;
  shape.carriable = (seen & kBad) == 0;
  shape.exclamation = (seen & kExclamation) != 0;
  if (shape.quote) shape.closing_backslashes = TrailingBackslashes(text);
  return shape;
}

void AppendDoubled(std::string_view text, std::string* out) {
  for (char c : text) {
    out->push_back(c);
    if (c == '%') out->push_back('%');
  }
}

// `text` + `tail` as one word of `shape`. `argument`: an argument of the
// compiler, whose closing quote must not be escaped by the backslashes
// before it.
void AppendWord(std::string_view text, std::string_view tail,
                const TWordShape& shape, bool argument, std::string* out) {
  if (!shape.carriable) throw EUncarriableText();
  if (shape.quote) out->push_back('"');
  if (shape.percents == 0) {
    out->append(text);
    out->append(tail);
  } else {
    AppendDoubled(text, out);
    AppendDoubled(tail, out);
  }
  if (shape.quote) {
    if (argument) out->append(shape.closing_backslashes, '\\');
    out->push_back('"');
  }
}

// A drive letter and its colon alone ("D:"): the current folder of that
// drive, which a "\" would turn into its root.
bool IsBareDrive(std::string_view t) {
  return t.size() == 2 && t[1] == ':' &&
         ((t[0] >= 'A' && t[0] <= 'Z') || (t[0] >= 'a' && t[0] <= 'z'));
}

void AppendWord(std::string_view text, const TWordShape& shape, bool argument,
                std::string* out) {
  AppendWord(text, {}, shape, argument, out);
}

}  // namespace

std::size_t FindUncarriableByte(std::string_view text) {
  const auto it = std::find_if(text.begin(), text.end(), [](char c) {
    return (kClass[static_cast<unsigned char>(c)] & kBad) != 0;
  });
  return it == text.end() ? std::string_view::npos
                          : static_cast<std::size_t>(it - text.begin());
}

EUncarriableText::EUncarriableText()
    : std::invalid_argument(Cp932Of(msg::kUncarriableText)) {}

void RequireCarriable(std::string_view text) {
  if (!IsCarriable(text)) throw EUncarriableText();
}

std::string DoublePercents(std::string_view text) {
  std::string out;
  out.reserve(text.size() + static_cast<std::size_t>(
                                std::count(text.begin(), text.end(), '%')));
  AppendDoubled(text, &out);
  return out;
}

std::size_t TrailingBackslashes(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t run = 0;
  while (run < n && text[n - 1 - run] == '\\') ++run;
  // Only the first of the run can be a trail byte: 0x5C is no lead byte.
  if (run > 0 && IsTrailByte(text, n - run)) --run;
  return run;
}

TWordShape WordShapeOf(std::string_view text) { return ShapeOf(text); }

void AppendBatchWord(std::string_view text, std::string* out) {
  AppendWord(text, ShapeOf(text), false, out);
}

void AppendBatchWord(std::string_view text, const TWordShape& shape,
                     std::string* out) {
  AppendWord(text, shape, false, out);
}

std::string BatchWord(std::string_view text) {
  const TWordShape shape = ShapeOf(text);
  std::string out;
  out.reserve(text.size() + shape.Extra());
  AppendWord(text, shape, false, &out);
  return out;
}

std::string_view BatchWordView(std::string_view text, std::string* storage) {
  const TWordShape shape = ShapeOf(text);
  if (shape.carriable && shape.Plain()) return text;
  storage->clear();
  AppendWord(text, shape, false, storage);
  return *storage;
}

std::string ArgumentWord(std::string_view text) {
  const TWordShape shape = ShapeOf(text);
  std::string out;
  out.reserve(text.size() + shape.ArgumentExtra());
  AppendWord(text, shape, true, &out);
  return out;
}

void AppendArgumentWord(std::string_view text, const TWordShape& shape,
                        std::string* out) {
  AppendWord(text, shape, true, out);
}

std::string_view ArgumentWordView(std::string_view text, std::string* storage) {
  const TWordShape shape = ShapeOf(text);
  if (shape.carriable && shape.Plain()) return text;
  storage->clear();
  AppendWord(text, shape, true, storage);
  return *storage;
}

void TWordPiece::AppendChangedTo(std::string* out) const {
  AppendWord(text_, tail_, shape_, argument_, out);
}

std::string QuotedArgument(std::string_view text) {
  TWordShape shape = ShapeOf(text);
  shape.quote = true;
  shape.closing_backslashes = TrailingBackslashes(text);
  std::string out;
  out.reserve(text.size() + shape.ArgumentExtra());
  AppendWord(text, shape, true, &out);
  return out;
}

std::string CopyDestinationWord(std::string_view dest) {
  if (IsBareDrive(dest) ||
      (!dest.empty() && DirectoryLength(dest) == dest.size()))
    return BatchWord(dest);
  std::string folder(dest);
  folder.push_back('\\');
  return BatchWord(folder);
}

TDecodedWord DecodeWord(std::string_view raw, bool argument, std::string* out) {
  TDecodedWord d;
  d.quoted = !raw.empty() && raw.front() == '"';
  std::string_view body = raw;
  if (d.quoted) {
    if (raw.size() < 2 || raw.back() != '"') return d;
    body = raw.substr(1, raw.size() - 2);
  }
  if (body.find('"') != std::string_view::npos) return d;
  if (d.quoted && argument) {
    const std::size_t run = TrailingBackslashes(body);
    if (run % 2 == 0) body.remove_suffix(run / 2);
  }
  d.ok = true;
  if (body.find('%') == std::string_view::npos) {
    out->assign(body);
    return d;
  }
  // Doubled only when every run of "%" is even: an odd run comes from a
  // version that wrote each "%" as typed.
  d.halved = true;
  bool any = false;
  for (std::size_t i = 0; i < body.size();) {
    if (body[i] != '%') {
      ++i;
      continue;
    }
    std::size_t run = 0;
    while (i < body.size() && body[i] == '%') ++run, ++i;
    any = true;
    if (run % 2 != 0) d.halved = false;
  }
  d.halved = d.halved && any;
  out->clear();
  if (!d.halved) {
    out->append(body);
  } else {
    out->reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
      out->push_back(body[i]);
      if (body[i] == '%') ++i;
    }
  }
  return d;
}

std::string_view DestinationOf(std::string_view folder) {
  if (folder.empty() || DirectoryLength(folder) != folder.size()) return folder;
  const std::string_view typed = folder.substr(0, folder.size() - 1);
  if (typed.empty() || IsBareDrive(typed) ||
      DirectoryLength(typed) == typed.size())
    return folder;
  return typed;
}

}  // namespace dovrin
