#include "core/batch_copy_blocks.h"

#include <utility>

#include "core/batch_format.h"
#include "core/batch_text.h"
#include "core/out_job.h"
#include "core/path_helpers.h"

namespace dovrin {
namespace {

using batch::kCopy;

}  // namespace

bool TCopyBlocks::AdvanceToCopy(std::string_view name, std::string_view dest) {
  const std::string_view ahead = lines_.Ahead();
  const std::size_t size = kCopy.size() + name.size() + 1 + dest.size();
  // The line must end there, as Advance would end it.
  std::size_t end = 0;
  if (ahead.size() > size && ahead[size] == '\n') {
    end = 1;
  } else if (ahead.size() > size + 1 && ahead[size] == '\r' &&
             ahead[size + 1] == '\n') {
    end = 2;
  }
  if (end == 0 || size > lines_.limits().MaxLineBytes ||
      !ahead.starts_with(kCopy) ||
      ahead.substr(kCopy.size(), name.size()) != name ||
      ahead[size - dest.size() - 1] != ' ' ||
      ahead.substr(size - dest.size(), dest.size()) != dest ||
      !lines_.TakeAhead(size, end))
    return lines_.Advance();
  return true;
}

std::size_t TCopyBlocks::MethodCount(TMethod m) const {
  if (m == TMethod::kMade) return names_.size();
  if (kind_ == TJobKind::kOut) return 1 + MissedNames().size();
  return folders_.size();
}

// The all-files copy block of an out job: the pattern, then the made-files
// line of each entry the pattern does not take, in table order.
const std::vector<std::size_t>& TCopyBlocks::MissedNames() const {
  if (!missed_known_) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (!OutPatternTakes(names_[i])) missed_.push_back(i);
    }
    missed_known_ = true;
  }
  return missed_;
}

std::string_view TCopyBlocks::NameOf(TMethod m, std::size_t i,
                                     std::string* scratch) {
  if (kind_ == TJobKind::kOut) {
    if (m == TMethod::kMade) return names_[i];
    return i == 0 ? batch::kOutPattern : names_[MissedNames()[i - 1]];
  }
  if (m == TMethod::kMade) {
    scratch->assign(ExaStemOf(names_[i]));
    scratch->append(kExaExtension);
  } else {
    scratch->assign(folders_[i]);
    scratch->append(batch::kExaWildcard);
  }
  return *scratch;
}

std::size_t TCopyBlocks::MatchName(std::string_view rest,
                                   std::string_view name) {
  if (!rest.empty() && rest[0] == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= rest.size() ||
        rest[close + 1] != ' ')
      return std::string_view::npos;
    const TDecodedWord d = DecodeWord(rest.substr(0, close + 1), false, &word_);
    return d.ok && word_ == name ? close + 1 : std::string_view::npos;
  }
  // A name without "%" is its own word when it needs no quotes.
  if (name.find('%') == std::string_view::npos && rest.starts_with(name) &&
      rest.size() > name.size() && rest[name.size()] == ' ')
    return name.size();
  // Unquoted, an older version wrote a name with its blanks; a name
  // without one ends at the first blank.
  const bool blanks = name.find(' ') != std::string_view::npos;
  for (std::size_t end = rest.find(' '); end != std::string_view::npos;
       end = rest.find(' ', end + 1)) {
    const TDecodedWord d = DecodeWord(rest.substr(0, end), false, &word_);
    if (d.ok && word_ == name) return end;
    if (!blanks) break;
  }
  return std::string_view::npos;
}

bool TCopyBlocks::Destination(std::string_view raw, std::size_t column,
                              std::string* dest) {
  std::string folder;
  const TDecodedWord d = DecodeWord(raw, false, &folder);
  if (!d.ok || folder.empty())
    return lines_.Refuse(column, TBatchExpected::kDestination);
  return words_.Utf8(DestinationOf(folder), d, column, dest,
                     TWildcards::kNowhere);
}

TCopyBlocks::TBlock TCopyBlocks::MatchBlock(TMethod m) {
  TBlock block;
  const auto fail = [&](std::size_t column, TBatchExpected e,
                        std::string_view detail = {}) {
    block.refusal = lines_.Refusal(column, e, detail);
    return std::move(block);
  };
  const auto stop = [&] {
    block.stopped = true;
    return std::move(block);
  };
  if (m == TMethod::kAll && kind_ == TJobKind::kExa && !folders_known_) {
    folders_ = UniqueDirectories(names_);
    folders_known_ = true;
  }
  const std::size_t count = MethodCount(m);
  std::string_view next;  // the name of line i + 1, known before it is read
  for (std::size_t i = 0; i < count; ++i, ++block.lines) {
    // Before the lines of the names the pattern misses were written, an
    // all-files block of an out job was its pattern line alone.
    if (i == 1 && m == TMethod::kAll && kind_ == TJobKind::kOut &&
        (lines_.at_end() || lines_.line().empty()))
      break;
    const std::string_view name = i == 0 ? NameOf(m, i, &scratch_) : next;
    const std::string_view line = lines_.line();
    if (lines_.at_end() || !line.starts_with(kCopy))
      return fail(1, TBatchExpected::kCopyLine, name);
    const std::size_t len = MatchName(line.substr(kCopy.size()), name);
    if (len == std::string_view::npos)
      return fail(kCopy.size() + 1, TBatchExpected::kCopyLine, name);
    block.names.push_back(line.substr(kCopy.size(), len));
    const std::size_t dest_at = kCopy.size() + len + 1;
    const std::string_view dest = line.substr(dest_at);
    if (i == 0) {
      if (!Destination(dest, dest_at + 1, &block.dest)) return stop();
      block.dest_words = dest;
    } else if (dest != block.dest_words) {
      return fail(dest_at + 1, TBatchExpected::kSameDestination);
    }
    if (i + 1 < count) next = NameOf(m, i + 1, &scratch_);
    // Most names need no quotes: when this one needed none, the next line
    // is likely this one with the next name.
    const bool read = i + 1 < count && line[kCopy.size()] != '"'
                          ? AdvanceToCopy(next, block.dest_words)
                          : lines_.Advance();
    if (!read) return stop();
  }
  if (!lines_.at_end() && !lines_.line().empty())
    return fail(1, TBatchExpected::kEndOfBlock);
  block.ok = true;
  return block;
}

bool TCopyBlocks::ReadSecondBlock(const TBlock& first, std::string* dest) {
  std::string_view dest_words;
  for (std::size_t i = 0; i < first.names.size(); ++i) {
    const std::string_view word = first.names[i];
    const std::string_view line = lines_.line();
    const std::size_t dest_at = kCopy.size() + word.size() + 1;
    if (lines_.at_end() || !line.starts_with(kCopy) || line.size() <= dest_at ||
        line.substr(kCopy.size(), word.size()) != word ||
        line[dest_at - 1] != ' ') {
      std::string name;
      DecodeWord(word, false, &name);
      return lines_.Refuse(
          lines_.at_end() || !line.starts_with(kCopy) ? 1 : kCopy.size() + 1,
          TBatchExpected::kCopyLine, name);
    }
    if (i == 0) {
      dest_words = line.substr(dest_at);
      if (!Destination(dest_words, dest_at + 1, dest)) return false;
    } else if (line.substr(dest_at) != dest_words) {
      return lines_.Refuse(dest_at + 1, TBatchExpected::kSameDestination);
    }
    const bool read = i + 1 < first.names.size()
                          ? AdvanceToCopy(first.names[i + 1], dest_words)
                          : lines_.Advance();
    if (!read) return false;
  }
  if (!lines_.at_end()) return lines_.Refuse(1, TBatchExpected::kEndOfFile);
  return true;
}

bool TCopyBlocks::Read(TJobCopy* copy) {
  *copy = TJobCopy();
  if (lines_.at_end()) return true;
  // The compile lines ended at an empty line: the first block follows.
  if (!lines_.Advance()) return false;
  lines_.Mark();
  // The method whose first name the first line holds is tried first; when
  // both give the very same lines, the made files are taken.
  TMethod first = TMethod::kAll;
  if (!lines_.at_end() && lines_.line().starts_with(kCopy) &&
      MatchName(lines_.line().substr(kCopy.size()),
                NameOf(TMethod::kMade, 0, &scratch_)) != std::string_view::npos)
    first = TMethod::kMade;
  const TMethod second =
      first == TMethod::kAll ? TMethod::kMade : TMethod::kAll;
  TMethod method = first;
  TBlock block = MatchBlock(first);
  if (block.stopped) return false;
  if (!block.ok) {
    lines_.Rewind();
    TBlock other = MatchBlock(second);
    if (other.stopped) return false;
    // The method that explains more lines says what was expected.
    if (!other.ok)
      return lines_.Stop(
          std::move((other.lines > block.lines ? other : block).refusal));
    block = std::move(other);
    method = second;
  } else {
    lines_.Forget();
  }
  copy->Enabled = true;
  copy->AllFiles = method == TMethod::kAll;
  copy->Dest1 = std::move(block.dest);
  if (lines_.at_end()) return true;
  // The empty line before the second destination's lines.
  if (!lines_.Advance()) return false;
  return ReadSecondBlock(block, &copy->Dest2);
}

}  // namespace dovrin
