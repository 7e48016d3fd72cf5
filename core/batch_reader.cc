#include "core/batch_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "core/batch_format.h"
#include "core/batch_lines.h"
#include "core/batch_text.h"
#include "core/exa_job.h"
#include "core/out_job.h"
#include "core/path_helpers.h"
#include "text/cp932.h"
#include "text/lead_byte.h"

namespace dovrin {
namespace {

using batch::kCd;
using batch::kCdDrive;
using batch::kCompile;
using batch::kCopy;
using batch::kExaWildcard;
using batch::kOutPattern;
using batch::kOutputSwitch;
using batch::kPassphraseSwitch;

// Whether `rest`, after kCompile, opens with the passphrase's quoted word.
bool OpensPassphrase(std::string_view rest) {
  return rest.starts_with(kPassphraseSwitch) &&
         rest.size() > kPassphraseSwitch.size() &&
         rest[kPassphraseSwitch.size()] == '"';
}

// The bytes of the code page 932 character at the start of `s`: 2 for a
// lead byte and a byte that can end a double-byte character, else 1.
std::size_t CharacterBytes(std::string_view s) {
  if (s.size() < 2 || !IsLeadByte(static_cast<unsigned char>(s[0]))) return 1;
  return IsTrailByte(static_cast<unsigned char>(s[1])) ? 2 : 1;
}

enum class TMethod { kMade, kAll };

// A copy block as matched against the names a method expects.
struct TBlock {
  bool ok = false;
  std::size_t lines = 0;  // the lines that matched
  TBatchRefusal refusal;
  std::vector<std::string_view> names;  // each line's name word
  std::string_view dest_words;          // as the first line writes it
  std::string dest;                     // UTF-8
};

class Reader {
 public:
  Reader(TBatchLines& lines, Cp932Codec& codec)
      : lines_(lines), codec_(codec) {}

  TJob Read();

 private:
  // Advance, where the next line is expected to be copy NAME DEST, both
  // texts of lines already looked at: when it is, it holds no control
  // character, and comparing is all it takes.
  void AdvanceToCopy(std::string_view name, std::string_view dest);

  TBatchRefusal Refusal(std::size_t column, TBatchExpected expected,
                        std::string_view detail = {}) const {
    return lines_.Refusal(column, expected, detail);
  }
  [[noreturn]] void Refuse(std::size_t column, TBatchExpected expected,
                           std::string_view detail = {}) const {
    lines_.Refuse(column, expected, detail);
  }
  void Advance() { lines_.Advance(); }

  // `text`, read from the word at `column`, in UTF-8 into `out`; refused
  // when it names what Windows cannot, by `names` (nothing: no name).
  void Utf8(std::string_view text, const TDecodedWord& d, std::size_t column,
            std::string* out, std::optional<TWildcards> names = {});
  std::string Utf8(std::string_view text, const TDecodedWord& d,
                   std::size_t column, std::optional<TWildcards> names = {}) {
    std::string out;
    Utf8(text, d, column, &out, names);
    return out;
  }
  // The text of the word `raw` at `column` of the current line, or a
  // refusal for `expected`; empty refused too. A view of `raw` when that is
  // the text, else of a text the reader keeps.
  std::string_view Text(std::string_view raw, std::size_t column, bool argument,
                        TBatchExpected expected, TDecodedWord* d);
  // A copy of `text` in `decoded_`.
  std::string_view Keep(std::string_view text);

  void ReadFolder(TJob* job);
  void ReadCompileLines(TJob* job);
  void ReadOutLine(TJob* job);
  void ReadExaLine(TJob* job, bool first);
  void ReadCopyBlocks(TJob* job);

  std::size_t MethodCount(TMethod m) const;
  const std::vector<std::size_t>& MissedNames() const;
  // The name that line `i` of a block copies by method `m`, in `scratch`.
  std::string_view NameOf(TMethod m, std::size_t i, std::string* scratch);
  // The length of the word at the start of `rest` that was written from
  // `name`, followed by a blank; npos when there is none.
  std::size_t MatchName(std::string_view rest, std::string_view name);
  // Matches the lines from the cursor against method `m`: the first block.
  TBlock MatchBlock(TMethod m);
  // The second block, which has the first one's names in the same words;
  // its destination in UTF-8.
  std::string ReadSecondBlock(const TBlock& first);
  // The destination written as `raw` at `column`, in UTF-8.
  std::string Destination(std::string_view raw, std::size_t column);

  TBatchLines& lines_;
  Cp932Codec& codec_;

  TJobKind kind_ = TJobKind::kOut;
  // Code page 932, in order: views of the file where a word is its text,
  // else of `decoded_`.
  std::vector<std::string_view> names_;
  // The texts that differ from their words, packed into large blocks that
  // never grow, so that the views of them stay valid: one allocation per
  // block, not one per text.
  std::vector<std::string> decoded_;
  std::string compile_prefix_;  // exa: "ayac " or "ayac -p"..." "
  std::vector<std::string> folders_;
  bool folders_known_ = false;
  mutable std::vector<std::size_t> missed_;  // see MissedNames
  mutable bool missed_known_ = false;
  std::string scratch_, word_, back_, utf8_;
};

void Reader::AdvanceToCopy(std::string_view name, std::string_view dest) {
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
    Advance();
}

// Whether `text` may hold a code that another code of the same character
// precedes: NEC's row 13 (0x87) repeats signs of row 2, and the IBM
// extensions (0xFA-0xFC) and NEC's selection of them (0xED, 0xEE) repeat
// each other. Converting such a text back is the only way to be sure.
bool MayHoldRepeatedCode(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  // Whether some byte of `x` is 0: exact for the word, though not for
  // which byte.
  const auto zero = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    // ~x has a byte below 6 where x has one of 0xFA or more.
    if (zero(x ^ (kOnes * 0x87)) | zero(x ^ (kOnes * 0xED)) |
        zero(x ^ (kOnes * 0xEE)) | ((~x - kOnes * 6) & x & kHigh))
      return true;
  }
  for (; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == 0x87 || b == 0xED || b == 0xEE || b >= 0xFA) return true;
  }
  return false;
}

void Reader::Utf8(std::string_view text, const TDecodedWord& d,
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
      Refuse(column_of(u.Offset), TBatchExpected::kWindowsName);
  }
  // Most texts are ASCII, the same bytes in UTF-8.
  if (codec_.ConvertsToItself(text)) {
    out->assign(text);
    return;
  }
  ConversionError error;
  // Into a buffer that is kept, then copied at its own size: a job may
  // hold many texts.
  bool ok = codec_.ToUtf8(text, &utf8_, &error);
  if (ok && MayHoldRepeatedCode(text)) {
    // Making the batch again would write the other code: refused as a
    // character not of code page 932's own.
    if (codec_.FromUtf8(utf8_, &back_) && back_ == text) {
      out->assign(utf8_);
      return;
    }
    ok = false;
    std::string one, again;
    error.offset = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::string_view c = text.substr(i, CharacterBytes(text.substr(i)));
      if (!codec_.ToUtf8(c, &one) || !codec_.FromUtf8(one, &again) ||
          again != c)
        break;
      i += c.size();
      error.offset = i;
    }
    if (error.offset == text.size()) error.offset = 0;
  }
  if (ok) {
    out->assign(utf8_);
    return;
  }
  // Bytes that are no code page 932 in a file that reads as UTF-8 so far:
  // the file is UTF-8.
  if (lines_.LooksUtf8()) throw TBatchStop{{}, lines_.Utf8Refusal()};
  Refuse(column_of(error.offset), TBatchExpected::kCodePage932);
}

std::string_view Reader::Text(std::string_view raw, std::size_t column,
                              bool argument, TBatchExpected expected,
                              TDecodedWord* d) {
  if (!raw.empty() && raw.find('"') == std::string_view::npos &&
      raw.find('%') == std::string_view::npos) {
    *d = TDecodedWord{true, false, false};  // most words: as typed
    return raw;
  }
  *d = DecodeWord(raw, argument, &word_);
  if (!d->ok || word_.empty()) Refuse(column, expected);
  return Keep(word_);
}

std::string_view Reader::Keep(std::string_view text) {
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

void Reader::ReadFolder(TJob* job) {
  if (lines_.at_end() || !lines_.line().starts_with(kCd))
    Refuse(1, TBatchExpected::kCdLine);
  // cd /d X is the folder X; the older cd wrote the folder alone.
  const std::string_view line = lines_.line();
  const std::size_t at =
      line.starts_with(kCdDrive) ? kCdDrive.size() : kCd.size();
  // cd /d and nothing but blanks names no folder: not the older cd with
  // the folder "/d". Nor do blanks alone unquoted.
  const std::string_view rest = line.substr(kCd.size());
  const std::size_t typed = rest.find_first_not_of(' ');
  if (typed == std::string_view::npos ||
      (rest.substr(typed).starts_with(batch::kDriveSwitch) &&
       rest.find_first_not_of(' ', typed + batch::kDriveSwitch.size()) ==
           std::string_view::npos))
    Refuse(line.size() + 1, TBatchExpected::kFolder);
  TDecodedWord d;
  const std::string_view folder = Text(lines_.line().substr(at), at + 1, false,
                                       TBatchExpected::kFolder, &d);
  Utf8(folder, d, at + 1, &job->CompilerDir, TWildcards::kNowhere);
  Advance();
  // The end of the file here is where a compile line was expected.
  if (lines_.at_end()) return;
  if (!lines_.line().empty()) Refuse(1, TBatchExpected::kEmptyLine);
  Advance();
}

// The name and the source of ayac -oNAME SOURCE, after "-o"; the name up to
// its closing quote, or unquoted to the first blank.
struct TOutSplit {
  bool ok = false;
  TBatchExpected why = TBatchExpected::kOutputName;
  std::size_t at = 0;  // where it failed, in the text split
  std::string_view name, source;
};

TOutSplit SplitOut(std::string_view s) {
  TOutSplit split;
  std::size_t end;
  if (!s.empty() && s[0] == '"') {
    end = s.find('"', 1);
    if (end == std::string_view::npos) return split;
    ++end;
    if (end >= s.size() || s[end] != ' ') {
      split.at = end;
      return split;
    }
  } else {
    end = s.find(' ');
    if (end == 0) return split;
    if (end == std::string_view::npos) {
      split.why = TBatchExpected::kSource;
      split.at = s.size();
      return split;
    }
  }
  split.name = s.substr(0, end);
  split.source = s.substr(end + 1);
  if (split.source.empty()) {
    split.why = TBatchExpected::kSource;
    split.at = end + 1;
    return split;
  }
  split.ok = true;
  return split;
}

void Reader::ReadOutLine(TJob* job) {
  constexpr std::size_t kName = kCompile.size() + kOutputSwitch.size();
  const std::string_view line = lines_.line();
  if (!line.substr(kCompile.size()).starts_with(kOutputSwitch))
    Refuse(kCompile.size() + 1, TBatchExpected::kOutCompileLine);
  const TOutSplit split = SplitOut(line.substr(kName));
  if (!split.ok) Refuse(kName + 1 + split.at, split.why);
  TDecodedWord dn, ds;
  const std::string_view name =
      Text(split.name, kName + 1, true, TBatchExpected::kOutputName, &dn);
  const std::size_t source_at = kName + split.name.size() + 2;
  const std::string_view source =
      Text(split.source, source_at, true, TBatchExpected::kSource, &ds);
  TJobEntry& entry = job->Entries.emplace_back();
  Utf8(name, dn, kName + 1, &entry.OutputName, TWildcards::kNowhere);
  Utf8(source, ds, source_at, &entry.SourcePath, TWildcards::kInFileName);
  names_.push_back(name);
}

void Reader::ReadExaLine(TJob* job, bool first) {
  const std::string_view line = lines_.line();
  const std::string_view rest = line.substr(kCompile.size());
  if (first) {
    compile_prefix_ = kCompile;
    if (OpensPassphrase(rest)) {
      constexpr std::size_t kOpen = kPassphraseSwitch.size();  // its quote
      const std::size_t close = rest.find('"', kOpen + 1);
      const std::size_t at = kCompile.size() + kOpen + 1;
      if (close == std::string_view::npos || close + 1 >= rest.size() ||
          rest[close + 1] != ' ')
        Refuse(at, TBatchExpected::kPassphrase);
      std::string passphrase;
      const TDecodedWord d =
          DecodeWord(rest.substr(kOpen, close - kOpen + 1), true, &passphrase);
      if (!d.ok) Refuse(at, TBatchExpected::kPassphrase);
      if (passphrase.size() < kMinPassphraseBytes)
        Refuse(at, TBatchExpected::kLongerPassphrase);
      job->Encrypt = true;
      job->Passphrase = Utf8(passphrase, d, at);
      compile_prefix_ = line.substr(0, kCompile.size() + close + 2);
    }
  } else if (!line.starts_with(compile_prefix_)) {
    Refuse(kCompile.size() + 1, job->Encrypt ? TBatchExpected::kSamePassphrase
                                             : TBatchExpected::kExaCompileLine);
  } else if (!job->Encrypt && OpensPassphrase(rest)) {
    Refuse(kCompile.size() + 1, TBatchExpected::kExaCompileLine);
  }
  const std::size_t at = compile_prefix_.size() + 1;
  TDecodedWord d;
  const std::string_view source = Text(line.substr(compile_prefix_.size()), at,
                                       true, TBatchExpected::kSource, &d);
  Utf8(source, d, at, &job->Sources.emplace_back(), TWildcards::kInFileName);
  names_.push_back(source);
}

void Reader::ReadCompileLines(TJob* job) {
  if (lines_.at_end() || !lines_.line().starts_with(kCompile))
    Refuse(1, TBatchExpected::kCompileLine);
  // The first line decides the kind: an entry whenever it splits as one.
  {
    const std::string_view rest = lines_.line().substr(kCompile.size());
    kind_ = rest.starts_with(kOutputSwitch) &&
                    SplitOut(rest.substr(kOutputSwitch.size())).ok
                ? TJobKind::kOut
                : TJobKind::kExa;
  }
  job->Kind = kind_;
  int k = 0;         // compile lines so far
  int interval = 0;  // known from the first pause
  bool paused = false;
  const auto pause_due = [&] {
    return interval > 0 && k % interval == 0 && !paused;
  };
  while (!lines_.at_end() && !lines_.line().empty()) {
    const auto digits = [&] { return std::to_string(interval); };
    if (lines_.line() == batch::kPause) {
      if (paused || (interval > 0 && k % interval != 0))
        Refuse(1, TBatchExpected::kNoPause, digits());
      if (interval == 0) {
        if (k > 10) Refuse(1, TBatchExpected::kShorterInterval);
        interval = k;
      }
      paused = true;
    } else if (lines_.line().starts_with(kCompile)) {
      if (pause_due()) Refuse(1, TBatchExpected::kPause, digits());
      if (kind_ == TJobKind::kOut) {
        ReadOutLine(job);
      } else {
        ReadExaLine(job, k == 0);
      }
      ++k;
      paused = false;
    } else {
      Refuse(1, TBatchExpected::kNextLine);
    }
    Advance();
  }
  if (pause_due()) Refuse(1, TBatchExpected::kPause, std::to_string(interval));
  job->StopEvery = interval;
}

std::size_t Reader::MethodCount(TMethod m) const {
  if (m == TMethod::kMade) return names_.size();
  if (kind_ == TJobKind::kOut) return 1 + MissedNames().size();
  return folders_.size();
}

// The all-files copy block of an out job: the pattern, then the made-files
// line of each entry the pattern does not take, in table order.
const std::vector<std::size_t>& Reader::MissedNames() const {
  if (!missed_known_) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (!OutPatternTakes(names_[i])) missed_.push_back(i);
    }
    missed_known_ = true;
  }
  return missed_;
}

std::string_view Reader::NameOf(TMethod m, std::size_t i,
                                std::string* scratch) {
  if (kind_ == TJobKind::kOut) {
    if (m == TMethod::kMade) return names_[i];
    return i == 0 ? kOutPattern : names_[MissedNames()[i - 1]];
  }
  if (m == TMethod::kMade) {
    scratch->assign(ExaStemOf(names_[i]));
    scratch->append(kExaExtension);
  } else {
    scratch->assign(folders_[i]);
    scratch->append(kExaWildcard);
  }
  return *scratch;
}

std::size_t Reader::MatchName(std::string_view rest, std::string_view name) {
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

std::string Reader::Destination(std::string_view raw, std::size_t column) {
  std::string folder;
  const TDecodedWord d = DecodeWord(raw, false, &folder);
  if (!d.ok || folder.empty()) Refuse(column, TBatchExpected::kDestination);
  return Utf8(DestinationOf(folder), d, column, TWildcards::kNowhere);
}

TBlock Reader::MatchBlock(TMethod m) {
  TBlock block;
  const auto fail = [&](std::size_t column, TBatchExpected e,
                        std::string_view detail = {}) {
    block.refusal = Refusal(column, e, detail);
    return block;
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
      block.dest = Destination(dest, dest_at + 1);
      block.dest_words = dest;
    } else if (dest != block.dest_words) {
      return fail(dest_at + 1, TBatchExpected::kSameDestination);
    }
    if (i + 1 < count) next = NameOf(m, i + 1, &scratch_);
    // Most names need no quotes: when this one needed none, the next line
    // is likely this one with the next name.
    if (i + 1 < count && line[kCopy.size()] != '"') {
      AdvanceToCopy(next, block.dest_words);
    } else {
      Advance();
    }
  }
  if (!lines_.at_end() && !lines_.line().empty())
    return fail(1, TBatchExpected::kEndOfBlock);
  block.ok = true;
  return block;
}

std::string Reader::ReadSecondBlock(const TBlock& first) {
  std::string dest;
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
      Refuse(lines_.at_end() || !line.starts_with(kCopy) ? 1 : kCopy.size() + 1,
             TBatchExpected::kCopyLine, name);
    }
    if (i == 0) {
      dest_words = line.substr(dest_at);
      dest = Destination(dest_words, dest_at + 1);
    } else if (line.substr(dest_at) != dest_words) {
      Refuse(dest_at + 1, TBatchExpected::kSameDestination);
    }
    if (i + 1 < first.names.size()) {
      AdvanceToCopy(first.names[i + 1], dest_words);
    } else {
      Advance();
    }
  }
  if (!lines_.at_end()) Refuse(1, TBatchExpected::kEndOfFile);
  return dest;
}

void Reader::ReadCopyBlocks(TJob* job) {
  job->Copy = TJobCopy();
  if (lines_.at_end()) return;
  // The compile lines ended at an empty line: the first block follows.
  Advance();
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
  if (!block.ok) {
    lines_.Rewind();
    TBlock other = MatchBlock(second);
    // The method that explains more lines says what was expected.
    if (!other.ok)
      throw TBatchStop{{}, (other.lines > block.lines ? other : block).refusal};
    block = std::move(other);
    method = second;
  } else {
    lines_.Forget();
  }
  job->Copy.Enabled = true;
  job->Copy.AllFiles = method == TMethod::kAll;
  job->Copy.Dest1 = std::move(block.dest);
  if (lines_.at_end()) return;
  Advance();  // the empty line before the second destination's lines
  job->Copy.Dest2 = ReadSecondBlock(block);
}

TJob Reader::Read() {
  TJob job;
  const bool delayed_off =
      !lines_.at_end() && lines_.line() == batch::kDelayedExpansionOff;
  TBatchRefusal delayed_refusal;
  if (delayed_off) {
    delayed_refusal = Refusal(1, TBatchExpected::kDelayedExpansionLine);
    Advance();
  }
  ReadFolder(&job);
  ReadCompileLines(&job);
  ReadCopyBlocks(&job);
  // Written only when some text holds a "!": 0x21 is no trail byte, and no
  // fixed word of a batch holds one, so a plain search of the lines is
  // exact.
  if (delayed_off && !lines_.bang_after_first())
    throw TBatchStop{{}, std::move(delayed_refusal)};
  if (lines_.LooksUtf8()) throw TBatchStop{{}, lines_.Utf8Refusal()};
  return job;
}

// A codec learns each code once; kept, it serves every later reading.
Cp932Codec& ThreadCodec() {
  thread_local Cp932Codec codec;
  return codec;
}

Status Read(TBatchLines& lines, TBatchReading* reading) {
  try {
    lines.Start();
    Reader reader(lines, ThreadCodec());
    *reading = TBatchReading(reader.Read());
    return Status::OK();
  } catch (TBatchStop& stop) {
    if (!stop.status.ok()) return std::move(stop.status);
    *reading = TBatchReading(std::move(stop.refusal));
    return Status::OK();
  }
}

}  // namespace

TBatchReading ReadJob(std::string_view bytes, const TBatchLimits& limits) {
  TBatchLines lines(bytes, limits, ThreadCodec());
  TBatchReading reading{TBatchRefusal()};
  Read(lines, &reading);  // bytes in memory: no read can fail
  return reading;
}

Status ReadJob(SequentialFile* file, TBatchReading* reading,
               const TBatchLimits& limits) {
  TBatchLines lines(file, limits, ThreadCodec());
  return Read(lines, reading);
}

}  // namespace dovrin
