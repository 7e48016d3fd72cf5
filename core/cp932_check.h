// Whether a text of a batch file is code page 932 that makes the same bytes
// again, and its UTF-8 when it is. Reading a job converts every text to
// UTF-8 and making the batch converts it back: only a text that survives
// both ways may be read, or the batch made from the job would differ from
// the file it was read from.
//
// Some characters have two codes in code page 932 (NEC's row 13 repeats
// signs of row 2; the IBM extensions and NEC's selection of them repeat
// each other), and converting back always writes one of them: a text that
// holds the other is refused at its first such character, as one that is
// not code page 932's own.

#ifndef DOVRIN_CORE_CP932_CHECK_H_
#define DOVRIN_CORE_CP932_CHECK_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "text/cp932.h"

namespace dovrin {

class TCp932Check {
 public:
  explicit TCp932Check(Cp932Codec& codec) : codec_(codec) {}
  TCp932Check(const TCp932Check&) = delete;
  TCp932Check& operator=(const TCp932Check&) = delete;

  // `text` in UTF-8 into `out`, true; false, `out` unchanged, when some
  // character of it is no code page 932 or would come back as other bytes,
  // *offset the byte of `text` where the first such character starts.
  bool ToUtf8(std::string_view text, std::string* out, std::size_t* offset);

 private:
  Cp932Codec& codec_;
  // Kept for the next text: a job holds many.
  std::string utf8_, back_, one_, again_;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_CP932_CHECK_H_
