#include "core/batch_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dovrin {

namespace {

// What a byte means to the scans below.
enum : std::uint8_t {
  kPlain = 0,
  kSign = 1,       // needs quotes; below 0x40, so never a trail byte
  kTrailSign = 2,  // needs quotes unless a trail byte: "|" and "^"
  kPercent = 4,    // doubled
  kLead = 8,       // can open a double-byte character
  kTrail = 16,     // can end one: 0x40-0x7E, 0x80-0xFC
};

constexpr std::array<std::uint8_t, 256> kClass = [] {
  std::array<std::uint8_t, 256> c{};
  for (int b = 0; b < 256; ++b) {
    // The lead bytes of IsLeadByte, which is not constexpr.
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) c[b] |= kLead;
    if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) c[b] |= kTrail;
  }
  for (unsigned char b : {' ', '&', '<', '>', '(', ')', ',', ';', '='})
    c[b] |= kSign;
  for (unsigned char b : {'|', '^'}) c[b] |= kTrailSign;
  c['%'] |= kPercent;
  return c;
}();

struct Shape {
  bool quote = false;
  std::size_t percents = 0;
};

// One pass forwards: a lead byte takes the next byte with it, which is what
// IsTrailByte decides for that byte, without its quadratic cost on long
// double-byte runs. A byte that no double-byte character can end in is
// looked at even after a lead byte: a broken pair is quoted rather than
// left to cmd.exe's guess.
Shape ShapeOf(std::string_view text) {
  Shape shape;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = kClass[p[i]];
    if (c == kPlain) continue;
    if ((c & kLead) && i + 1 < n && (kClass[p[i + 1]] & kTrail)) {
      ++i;
      continue;
    }
    if (c & (kSign | kTrailSign)) shape.quote = true;
    if (c & kPercent) ++shape.percents;
  }
  return shape;
}

void AppendWord(std::string_view text, Shape shape, std::string* out) {
  if (shape.quote) out->push_back('"');
  if (shape.percents == 0) {
    out->append(text);
  } else {
    for (char c : text) {
      out->push_back(c);
      if (c == '%') out->push_back('%');
    }
  }
  if (shape.quote) out->push_back('"');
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

EUncarriableText::EUncarriableText()
    : std::invalid_argument(kUncarriableTextMessage) {}

void RequireCarriable(std::string_view text) {
  if (!IsCarriable(text)) throw EUncarriableText();
}

std::string DoublePercents(std::string_view text) {
  std::string out;
  out.reserve(text.size() + static_cast<std::size_t>(
                                std::count(text.begin(), text.end(), '%')));
  AppendWord(text, Shape{false, 1}, &out);
  return out;
}

bool NeedsQuotes(std::string_view text) { return ShapeOf(text).quote; }

bool IsPlainWord(std::string_view text) {
  const Shape shape = ShapeOf(text);
  return !shape.quote && shape.percents == 0;
}

std::size_t BatchWordSize(std::string_view text) {
  const Shape shape = ShapeOf(text);
  return text.size() + shape.percents + (shape.quote ? 2 : 0);
}

void AppendBatchWord(std::string_view text, std::string* out) {
  AppendWord(text, ShapeOf(text), out);
}

std::string BatchWord(std::string_view text) {
  const Shape shape = ShapeOf(text);
  std::string out;
  out.reserve(text.size() + shape.percents + 2);
  AppendWord(text, shape, &out);
  return out;
}

std::string_view BatchWordView(std::string_view text, std::string* storage) {
  const Shape shape = ShapeOf(text);
  if (!shape.quote && shape.percents == 0) return text;
  storage->clear();
  AppendWord(text, shape, storage);
  return *storage;
}

}  // namespace dovrin
