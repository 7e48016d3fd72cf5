// The texts of a batch file's words, as the reader takes them from the
// current line: each word decoded into the text it was written from
// (DecodeWord, core/batch_text.h), kept where the reader can view it, and
// converted to UTF-8, or refused at the byte of the line where a batch
// Dovrin wrote could not have held it.
//
// A text must be valid code page 932 that makes the same bytes again
// (core/cp932_check.h), and every text but the passphrase must name what
// Windows can (FindUnnamable). A file whose every line with a byte over
// 0x7F reads as UTF-8 is refused as a UTF-8 file instead, as cmd.exe would
// misread it.

#ifndef DOVRIN_CORE_BATCH_WORDS_H_
#define DOVRIN_CORE_BATCH_WORDS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_lines.h"
#include "core/batch_refusal.h"
#include "core/batch_text.h"
#include "core/cp932_check.h"
#include "core/path_helpers.h"
#include "text/cp932.h"

namespace dovrin {

// Each step returns false where it refuses the file (lines.stop() says
// why).
class TBatchWords {
 public:
  TBatchWords(TBatchLines& lines, Cp932Codec& codec)
      : lines_(lines), cp932_(codec) {}
  TBatchWords(const TBatchWords&) = delete;
  TBatchWords& operator=(const TBatchWords&) = delete;

  // The text of the word `raw` at `column` of the current line into
  // *text, as `d` says it was written (`argument`: an argument of the
  // compiler); refused for `expected` when it is no word, or empty. A view
  // of `raw` when that is the text, else of a text kept here.
  [[nodiscard]] bool Text(std::string_view raw, std::size_t column,
                          bool argument, TBatchExpected expected,
                          TDecodedWord* d, std::string_view* text);
  // `text`, read from the word at `column` as `d` says, in UTF-8 into
  // `out`; refused when it names what Windows cannot, by `names` (nothing:
  // no name), or is no code page 932 of its own.
  [[nodiscard]] bool Utf8(std::string_view text, const TDecodedWord& d,
                          std::size_t column, std::string* out,
                          std::optional<TWildcards> names = {});
  // A copy of `text` that lives as long as this.
  std::string_view Keep(std::string_view text);

 private:
  TBatchLines& lines_;
  TCp932Check cp932_;
  // The texts that differ from their words, packed into large blocks that
  // never grow, so that the views of them stay valid: one allocation per
  // block, not one per text.
  std::vector<std::string> decoded_;
  std::string word_;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_WORDS_H_
