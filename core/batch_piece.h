// What a refusal of a batch file shows of the line it stops at: a piece of
// the line from the byte where reading stopped, in UTF-8 that any window
// can show, and never a passphrase's characters.

#ifndef DOVRIN_CORE_BATCH_PIECE_H_
#define DOVRIN_CORE_BATCH_PIECE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "core/batch_refusal.h"
#include "text/cp932.h"

namespace dovrin {

// The characters a piece shows at most.
inline constexpr std::size_t kPieceCharacters = 16;

// Whether `b` is a control character: 0x00-0x1F or 0x7F.
constexpr bool IsControl(unsigned char b) { return b < 0x20 || b == 0x7F; }

// Up to `max_chars` characters of the code page 932 `bytes` in UTF-8, "…"
// when more follow; what is no code page 932 character, or a control
// character, as \xNN.
std::string Escaped(std::string_view bytes, std::size_t max_chars,
                    Cp932Codec& codec);

// Up to `max_chars` characters of the UTF-8 text `s`, "…" when more follow.
std::string Utf8Piece(std::string_view s, std::size_t max_chars);

// Whether a refusal at `column` (from 1) of `line` would show a
// passphrase: the line is an encrypted compile line and the piece from
// there would hold some of it (to its closing quote, or all of the line
// when none).
bool ShowsPassphrase(std::string_view line, std::size_t column);

// The refusal at `column` of line `number`, whose bytes are `text`
// (`at_end`: reading stopped at the end of the file): its piece escaped, or
// Secret where it would show a passphrase; `detail` escaped whole.
TBatchRefusal RefusalAt(std::string_view text, std::size_t number, bool at_end,
                        std::size_t column, TBatchExpected expected,
                        std::string_view detail, Cp932Codec& codec);

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_PIECE_H_
