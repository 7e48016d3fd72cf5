// The lines of a batch file as its reader takes them, one at a time: from
// bytes already in memory, or from a file read piece by piece, so that a
// file is refused at its first line that cannot belong to a batch Dovrin
// wrote, reading no further.
//
// What every line must be, whatever it holds, is checked here as the line
// is reached, never earlier:
// - at most TBatchLimits::MaxLineBytes bytes, and within the first
//   MaxFileBytes bytes of the file;
// - no control character but its line end (LF or CR LF);
// - ended: Dovrin ends every line, so a last line without its LF (or with
//   a CR alone) means the file was cut off;
// - not the start of a file in UTF-16 or with UTF-8's byte order mark.
// Empty lines at the end of the file are no lines at all, as cmd.exe skips
// them: the file ends at the first of them.
//
// Memory: the lines read stay where they were read (the reader keeps views
// of them), but what is read never runs ahead of the line asked for by
// more than one piece, and a run of empty lines is counted, not kept.

#ifndef DOVRIN_CORE_BATCH_LINES_H_
#define DOVRIN_CORE_BATCH_LINES_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_refusal.h"
#include "core/env.h"
#include "core/input_limits.h"
#include "core/utf8_look.h"
#include "text/cp932.h"

namespace dovrin {

// Why reading stopped before the job is whole: the file layer failed
// (status), or the file is refused.
struct TBatchStop {
  Status status;
  TBatchRefusal refusal;
};

class TBatchLines {
 public:
  // Over `bytes`, which outlive this; lines are views of them.
  TBatchLines(std::string_view bytes, const TBatchLimits& limits,
              Cp932Codec& codec);
  // Over `file`, read piece by piece; lines are views of blocks that this
  // keeps.
  TBatchLines(SequentialFile* file, const TBatchLimits& limits,
              Cp932Codec& codec);
  TBatchLines(const TBatchLines&) = delete;
  TBatchLines& operator=(const TBatchLines&) = delete;

  // Every step below that can stop reading returns false where it stops,
  // and stop() says why; the lines are then not to be read on.

  // To the first line; stops for an empty file and what the first bytes
  // tell (UTF-16, a byte order mark).
  [[nodiscard]] bool Start();
  // To the next line; stops where it cannot be one.
  [[nodiscard]] bool Advance();

  std::string_view line() const { return at_.text; }  // without its end
  std::size_t number() const { return at_.number; }   // from 1
  bool at_end() const { return at_.at_end; }
  const TBatchLimits& limits() const { return limits_; }

  // The bytes after the current line that are already read, to match an
  // expected line against without taking it apart; empty while replaying.
  std::string_view Ahead() const;
  // Takes the next `size` bytes of Ahead() as the next line and `end` (1 or
  // 2) bytes as its line end; the caller knows they hold no control
  // character. false, and nothing taken, when that line would pass
  // MaxFileBytes.
  bool TakeAhead(std::size_t size, std::size_t end);

  // From here on the lines are kept, so that Rewind can come back here
  // once.
  void Mark();
  void Rewind();
  // No Rewind will come.
  void Forget();

  // Whether a line after the first held a "!".
  bool bang_after_first() const { return bang_; }
  // Whether every line that holds a byte over 0x7F reads as UTF-8 text
  // (valid UTF-8 of the scripts and signs a Japanese user's text holds),
  // and at least one does: the file is UTF-8, not code page 932. The
  // refusal that says so names the first such line.
  bool LooksUtf8() const { return utf8_.LooksUtf8(); }
  TBatchRefusal Utf8Refusal() const { return utf8_.Refusal(); }

  // A refusal at `column` of the current line.
  TBatchRefusal Refusal(std::size_t column, TBatchExpected expected,
                        std::string_view detail = {}) const;
  // Stops reading with that refusal: false.
  bool Refuse(std::size_t column, TBatchExpected expected,
              std::string_view detail = {}) {
    return Stop(Refusal(column, expected, detail));
  }
  // Stops reading with `refusal`: false.
  bool Stop(TBatchRefusal refusal);

  // Why reading stopped, once it has.
  TBatchStop& stop() { return stop_; }

 private:
  struct TLine {
    std::string_view text;
    std::size_t number = 0;
    bool at_end = false;
    bool bang = false;  // a "!" stands in it
  };

  // The next line from the bytes, at `number`, into `*line`; a refusal
  // instead where it cannot be one. Empty lines are read as lines here.
  bool ReadRaw(std::size_t number, TLine* line, TBatchRefusal* refusal);
  // More bytes into the window; false at the end of the file.
  bool Fill();
  // Whether only empty lines follow line `number` to the end of the file.
  // Consumes them; when another line follows, it is read as next_ (or its
  // refusal) and the empty lines before it are counted in *skipped.
  bool OnlyEmptyLinesFollow(std::size_t number, std::size_t* skipped);
  void Note(const TLine& line);
  // The current line into kept_ while marked.
  void Keep();

  const TBatchLimits& limits_;
  Cp932Codec& codec_;
  SequentialFile* file_ = nullptr;

  // The window of bytes read and not yet taken: [p_, e_) of the current
  // block (or of the bytes in memory).
  const char* p_ = nullptr;
  const char* e_ = nullptr;
  std::size_t offset_ = 0;  // of p_ in the file
  std::size_t read_ = 0;    // bytes read from the file so far
  bool eof_ = false;
  // Just past the last line given out that is not empty: a block before
  // it may be viewed by the reader.
  const char* given_ = nullptr;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_size_ = 0;  // of blocks_.back()

  TLine at_;
  // Empty lines that come before `next_`, found by looking for the end.
  std::size_t pending_empty_ = 0;
  bool has_next_ = false;
  TLine next_;
  TBatchRefusal next_refusal_;
  bool next_refused_ = false;

  TBatchStop stop_;

  bool marked_ = false;
  std::vector<TLine> kept_;
  std::size_t replay_ = 0;  // next line of kept_ to give again

  bool bang_ = false;
  TUtf8Look utf8_;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_LINES_H_
