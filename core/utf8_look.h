// Whether a batch file is in UTF-8 rather than code page 932, judged line by
// line as the lines are read: it is when every line that holds a byte over
// 0x7F reads as UTF-8 text (valid UTF-8 of the scripts and signs a Japanese
// user's text holds), and at least one does. A code page 932 text read as
// UTF-8 by chance gives other code points, and so is told from one saved
// in UTF-8. The refusal that says so names the first such line.

#ifndef DOVRIN_CORE_UTF8_LOOK_H_
#define DOVRIN_CORE_UTF8_LOOK_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "core/batch_refusal.h"

namespace dovrin {

class TUtf8Look {
 public:
  // Line `number` (from 1), `text` without its end.
  void Note(std::string_view text, std::size_t number);
  bool LooksUtf8() const { return line_ != 0 && all_; }
  // The refusal of the file as UTF-8, at the first line noted over 0x7F.
  TBatchRefusal Refusal() const;

 private:
  std::size_t line_ = 0;  // first line with a byte over 0x7F
  std::size_t column_ = 0;
  std::string piece_;
  bool secret_ = false;
  bool all_ = true;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_UTF8_LOOK_H_
