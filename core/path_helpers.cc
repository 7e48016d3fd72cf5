// The path helpers that look at the bytes of one path. The order of paths,
// which Windows takes from the system's locale, is in path_order_*.cc.

#include "core/path_helpers.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dovrin {

bool IsTrailByte(std::string_view s, std::size_t pos) {
  std::size_t run = 0;
  while (run < pos && IsLeadByte(static_cast<unsigned char>(s[pos - 1 - run])))
    ++run;
  return run % 2 == 1;
}

std::size_t DirectoryLength(std::string_view path) {
  // The last "\" that IsTrailByte calls no trail byte. A "\" is no lead
  // byte, so the run of lead-range bytes before one ends at the next "\"
  // back: the runs looked at cover each byte at most once.
  for (std::size_t end = path.size(); end > 0;) {
    const std::size_t at = path.rfind('\\', end - 1);
    if (at == std::string_view::npos) break;
    if (!IsTrailByte(path, at)) return at + 1;
    end = at;
  }
  return 0;
}

namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `component` opens a device: the part before its first dot,
// trailing blanks dropped as Windows drops them, is a device's name.
bool NamesDevice(std::string_view component) {
  std::string_view stem = component.substr(0, component.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  if (stem.size() != 3 && stem.size() != 4) return false;
  char lower[4];
  for (std::size_t i = 0; i < stem.size(); ++i) lower[i] = LowerAscii(stem[i]);
  const std::string_view name(lower, stem.size());
  if (name.size() == 3) {
    return name == "con" || name == "prn" || name == "aux" || name == "nul";
  }
  const std::string_view head = name.substr(0, 3);
  return (head == "com" || head == "lpt") && name[3] >= '1' && name[3] <= '9';
}

// Whether a component beginning at the start of `rest` may name a device:
// its first three bytes, with 0x20 set (a letter's lower case; other bytes
// may come out as one too, which only sends the text the slow way), are
// the start of one's name.
bool MayNameDevice(std::string_view rest) {
  if (rest.size() < 3) return false;
  const auto lower = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(rest[i]) |
                                      0x20)
           << (8 * i);
  };
  const std::uint32_t head = lower(0) | lower(1) | lower(2);
  constexpr auto kHead = [](const char* name) {
    return static_cast<std::uint32_t>(name[0]) |
           static_cast<std::uint32_t>(name[1]) << 8 |
           static_cast<std::uint32_t>(name[2]) << 16;
  };
  return head == kHead("con") || head == kHead("prn") || head == kHead("aux") ||
         head == kHead("nul") || head == kHead("com") || head == kHead("lpt");
}

// The bytes that may begin a fault: a sign no name holds anywhere or in
// some place ("|" may be a trail byte), or a delimiter a device's name may
// follow (0x5C may be a trail byte too). Every other byte is plain.
enum TByteKind : unsigned char { kPlain, kSign, kDelimiter };

constexpr std::array<TByteKind, 256> kByteKinds = [] {
  std::array<TByteKind, 256> kinds{};
  for (const char c : std::string_view("<>|:?*"))
    kinds[static_cast<unsigned char>(c)] = kSign;
  kinds['\\'] = kinds['/'] = kDelimiter;
  return kinds;
}();

// FindUnnamable from `start`, component by component, by characters.
TUnnamable FindUnnamableFrom(std::string_view path, std::size_t start,
                             TWildcards wildcards) {
  const std::size_t n = path.size();
  for (;;) {
    std::size_t bad = std::string_view::npos;   // < > | :
    std::size_t wild = std::string_view::npos;  // ? *
    std::size_t end = start;
    while (end < n && path[end] != '\\' && path[end] != '/') {
      const char c = path[end];
      if (IsLeadByte(static_cast<unsigned char>(c)) && end + 1 < n) {
        end += 2;
        continue;
      }
      if (bad == std::string_view::npos &&
          (c == '<' || c == '>' || c == '|' || c == ':'))
        bad = end;
      if (wild == std::string_view::npos && (c == '?' || c == '*')) wild = end;
      ++end;
    }
    if (NamesDevice(path.substr(start, end - start)))
      return {TNameFault::kDevice, start, end - start};
    // A pattern stands only in a source's file name.
    if (wildcards == TWildcards::kInFileName && end == n)
      wild = std::string_view::npos;
    const std::size_t first = std::min(bad, wild);
    if (first != std::string_view::npos)
      return {TNameFault::kCharacter, first, 1};
    if (end == n) return {};
    start = end + 1;
  }
}

}  // namespace

TUnnamable FindUnnamable(std::string_view path, TWildcards wildcards) {
  const std::size_t n = path.size();
  std::size_t start = 0;
  if (n >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') ||
       (path[0] >= 'a' && path[0] <= 'z')))
    start = 2;
  // Every text is looked at, and almost none holds a fault: a byte at a
  // time against a table, and only a text with a byte that may begin one
  // is read by characters.
  if (MayNameDevice(path.substr(start)))
    return FindUnnamableFrom(path, start, wildcards);
  const char* const p = path.data();
  for (std::size_t i = start; i < n; ++i) {
    const TByteKind kind = kByteKinds[static_cast<unsigned char>(p[i])];
    if (kind != kPlain && (kind == kSign || MayNameDevice(path.substr(i + 1))))
      return FindUnnamableFrom(path, start, wildcards);
  }
  return {};
}

std::string_view ExaStemOf(std::string_view source) {
  return source.substr(0,
                       source.size() >= 4 ? source.size() - 4 : source.size());
}

std::string ExaNameOf(std::string_view source) {
  std::string name(ExaStemOf(source));
  name.append(kExaExtension);
  return name;
}

}  // namespace dovrin
