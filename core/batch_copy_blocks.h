// The copy blocks of a batch file read back (the lines of step 4 in
// core/batch_reader.h): which copy method wrote them, and to which
// destinations.
//
// The names are matched against what each method expects, from the texts
// of the compile lines; the method whose first name the first line holds
// is tried first, and when both give the very same lines (a source named
// "*.aya", an entry named "aya??.out"), the made files are taken. Where
// neither fits, the one that explains more lines says what was expected.

#ifndef DOVRIN_CORE_BATCH_COPY_BLOCKS_H_
#define DOVRIN_CORE_BATCH_COPY_BLOCKS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_lines.h"
#include "core/batch_refusal.h"
#include "core/batch_words.h"
#include "core/job.h"

namespace dovrin {

class TCopyBlocks {
 public:
  // `names`: the texts of the compile lines in code page 932, in order:
  // the output names of an out job, the sources of an exa job.
  TCopyBlocks(TBatchLines& lines, TBatchWords& words, TJobKind kind,
              const std::vector<std::string_view>& names)
      : lines_(lines), words_(words), kind_(kind), names_(names) {}
  TCopyBlocks(const TCopyBlocks&) = delete;
  TCopyBlocks& operator=(const TCopyBlocks&) = delete;

  // From the line that ended the compile lines (an empty one, or the end
  // of the file) to the end of the file: the copying into *copy. No copy
  // block: copying off, both destinations empty and the method every file.
  // false where the file is refused (lines.stop() says why).
  [[nodiscard]] bool Read(TJobCopy* copy);

 private:
  enum class TMethod { kMade, kAll };

  // A copy block as matched against the names a method expects.
  struct TBlock {
    bool ok = false;
    bool stopped = false;   // refused whatever the method: lines_.stop()
    std::size_t lines = 0;  // the lines that matched
    TBatchRefusal refusal;  // when neither
    std::vector<std::string_view> names;  // each line's name word
    std::string_view dest_words;          // as the first line writes it
    std::string dest;                     // UTF-8
  };

  // Advance, where the next line is expected to be copy NAME DEST, both
  // texts of lines already looked at: when it is, it holds no control
  // character, and comparing is all it takes.
  [[nodiscard]] bool AdvanceToCopy(std::string_view name,
                                   std::string_view dest);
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
  // its destination in UTF-8 into *dest.
  [[nodiscard]] bool ReadSecondBlock(const TBlock& first, std::string* dest);
  // The destination written as `raw` at `column`, in UTF-8 into *dest.
  [[nodiscard]] bool Destination(std::string_view raw, std::size_t column,
                                 std::string* dest);

  TBatchLines& lines_;
  TBatchWords& words_;
  const TJobKind kind_;
  const std::vector<std::string_view>& names_;

  std::vector<std::string> folders_;
  bool folders_known_ = false;
  mutable std::vector<std::size_t> missed_;  // see MissedNames
  mutable bool missed_known_ = false;
  std::string scratch_, word_;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_COPY_BLOCKS_H_
