// The path helpers. How two paths compare, which Windows takes from the
// system's locale, is in path_order_*.cc; what is built on that order is
// here, the same for both.

#include "core/path_helpers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

namespace {

// UniqueDirectories' rule over the paths `indices` (in input order),
// appended to `result`.
template <class Path>
void AppendFolderRuns(const std::vector<Path>& paths,
                      std::vector<std::size_t> indices,
                      std::vector<std::string>* result) {
  // A stable sort keeps equal paths in input order: the first is kept.
  std::stable_sort(indices.begin(), indices.end(),
                   [&paths](std::size_t x, std::size_t y) {
                     return ComparePaths(paths[x], paths[y]) < 0;
                   });
  std::string_view last_path, last_dir;
  bool any = false;
  for (const std::size_t i : indices) {
    const std::string_view path = paths[i];
    if (any && ComparePaths(path, last_path) == 0) continue;
    const std::string_view dir(path.data(), DirectoryLength(path));
    last_path = path;
    if (any && dir == last_dir) continue;
    any = true;
    last_dir = dir;
    result->emplace_back(dir);
  }
}

// The folders of a list of paths, byte for byte, each numbered as first
// met, with the first and the last of its paths in path order. The index
// is open addressing over a power of two with part of each hash kept: a
// lookup costs a hash and one comparison of bytes, where a node-based
// map's division and pointer chase made UniqueDirectories a third slower.
class TFolderSpans {
 public:
  struct Span {
    std::string_view dir;
    std::string_view first, last;
    std::string_view pending;  // a path not yet compared; empty: none
  };

  // Takes `path`, whose folder is `dir`.
  void Add(std::string_view dir, std::string_view path) {
    const std::size_t hash = std::hash<std::string_view>()(dir);
    TSlot& slot = SlotOf(dir, hash);
    if (slot.number == 0) {
      spans_.push_back({dir, path, path, {}});
      slot = {Tag(hash), static_cast<std::uint32_t>(spans_.size())};
      if (2 * spans_.size() > slots_.size()) Grow();
      return;
    }
    // Paths are taken in pairs: three comparisons for two paths.
    Span& span = spans_[slot.number - 1];
    if (span.pending.data() == nullptr) {
      span.pending = path;
      return;
    }
    std::string_view low = span.pending, high = path;
    if (ComparePaths(high, low) < 0) std::swap(low, high);
    span.pending = {};
    if (ComparePaths(low, span.first) < 0) span.first = low;
    if (ComparePaths(span.last, high) < 0) span.last = high;
  }

  // The spans, once every path is taken.
  const std::vector<Span>& Finish() {
    for (Span& span : spans_) {
      if (span.pending.data() == nullptr) continue;
      if (ComparePaths(span.pending, span.first) < 0) span.first = span.pending;
      if (ComparePaths(span.last, span.pending) < 0) span.last = span.pending;
      span.pending = {};
    }
    return spans_;
  }

  // The number of a folder taken, from 0.
  std::size_t Find(std::string_view dir) {
    return SlotOf(dir, std::hash<std::string_view>()(dir)).number - 1;
  }

 private:
  struct TSlot {
    std::uint32_t tag = 0;
    std::uint32_t number = 0;  // from 1; 0: free
  };

  static std::uint32_t Tag(std::size_t hash) {
    return static_cast<std::uint32_t>(hash >> (4 * sizeof hash));
  }

  // The slot that holds `dir`, or the free one where it would go.
  TSlot& SlotOf(std::string_view dir, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      TSlot& slot = slots_[at];
      if (slot.number == 0 ||
          (slot.tag == Tag(hash) && spans_[slot.number - 1].dir == dir))
        return slot;
    }
  }

  void Grow() {
    std::vector<TSlot> old(slots_.size() * 2);
    slots_.swap(old);
    for (const TSlot& moved : old) {
      if (moved.number == 0) continue;
      const std::string_view dir = spans_[moved.number - 1].dir;
      SlotOf(dir, std::hash<std::string_view>()(dir)) = moved;
    }
  }

  std::vector<Span> spans_;
  std::vector<TSlot> slots_ = std::vector<TSlot>(64);
};

// The paths are strings or views of them: the batch reader has views.
template <class Path>
std::vector<std::string> UniqueDirectoriesOf(const std::vector<Path>& paths) {
  // Sorting every path is what the rule says, but the paths of most
  // folders meet no other folder's in path order: a folder with no other
  // folder's path between its first and its last comes once, in its place.
  // So the folders' spans are put in order, and only the paths of spans
  // that overlap (or touch: a path the same as another folder's) are
  // sorted. Any order of two paths will do.
  TFolderSpans index;
  for (const std::string_view path : paths)
    index.Add(path.substr(0, DirectoryLength(path)), path);
  const std::vector<TFolderSpans::Span>& spans = index.Finish();
  std::vector<std::size_t> order(spans.size());
  for (std::size_t f = 0; f < order.size(); ++f) order[f] = f;
  std::sort(order.begin(), order.end(), [&spans](std::size_t x, std::size_t y) {
    return ComparePaths(spans[x].first, spans[y].first) < 0;
  });

  // The groups of overlapping spans, in order: the first folder of each and
  // the number of its folders.
  std::vector<std::size_t> group_of(spans.size());
  std::vector<std::size_t> firsts, sizes;
  std::string_view group_last;  // the last path of the group so far
  for (const std::size_t f : order) {
    const TFolderSpans::Span& span = spans[f];
    if (firsts.empty() || ComparePaths(span.first, group_last) > 0) {
      firsts.push_back(f);
      sizes.push_back(0);
      group_last = span.last;
    } else if (ComparePaths(span.last, group_last) > 0) {
      group_last = span.last;
    }
    group_of[f] = firsts.size() - 1;
    ++sizes.back();
  }
  // The paths of each group of more than one folder, in input order.
  std::vector<std::vector<std::size_t>> members(firsts.size());
  if (firsts.size() < spans.size()) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::string_view path = paths[i];
      const std::size_t g =
          group_of[index.Find(path.substr(0, DirectoryLength(path)))];
      if (sizes[g] > 1) members[g].push_back(i);
    }
  }

  std::vector<std::string> result;
  for (std::size_t g = 0; g < firsts.size(); ++g) {
    if (sizes[g] == 1) {
      result.emplace_back(spans[firsts[g]].dir);
    } else {
      AppendFolderRuns(paths, std::move(members[g]), &result);
    }
  }
  return result;
}

}  // namespace

std::vector<std::string> UniqueDirectories(
    const std::vector<std::string>& paths) {
  return UniqueDirectoriesOf(paths);
}

std::vector<std::string> UniqueDirectories(
    const std::vector<std::string_view>& paths) {
  return UniqueDirectoriesOf(paths);
}

}  // namespace dovrin
