// How dovrin-batch shows the user's texts in its messages, and says why a
// text was refused. Every message goes to a terminal, so a text is never
// shown raw: control characters and bytes that are not UTF-8 are written
// as codes, a long text is cut, and a secret (the passphrase) shows only
// where its fault is. All of these are pure functions of their arguments.

#ifndef DOVRIN_CLI_MESSAGE_TEXT_H_
#define DOVRIN_CLI_MESSAGE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace dovrin {
struct ConversionError;
}

namespace dovrin::cli {

// `text` (UTF-8, or not) as a message shows it: a control character (C0,
// DEL, C1) as <U+001B>, a byte that is not part of a well-formed UTF-8
// character as <0xFF>, every other character as it is. At most `max_chars`
// characters are kept; a cut is marked with "…", at the end, or at the
// start when `keep_end` (to show the part that leads up to a fault).
std::string Shown(std::string_view text, std::size_t max_chars = 64,
                  bool keep_end = false);

// Shown(text, max_chars) in double quotes.
std::string Quoted(std::string_view text, std::size_t max_chars = 64);

// Where a fault at byte `offset` of `text` is: "byte N" (counted from 1),
// then `, after "..."` with the last characters before it, unless the text
// is a secret or the fault is at its start.
std::string PlaceOf(std::string_view text, std::size_t offset, bool secret);

// "U+XXXX" (at least four hex digits) for one well-formed UTF-8 character.
std::string CodePointText(std::string_view utf8_character);

// Why `text` did not convert to code page 932, from the converter's `e`:
// "is not valid UTF-8 (...)" or "holds "é" (U+00E9), which cannot be
// converted to CP932 (...)", with the place in the parentheses. A secret
// does not show the character; a control character shows only its code.
std::string DescribeFailure(std::string_view text, const ConversionError& e,
                            bool secret);

// Why `text` cannot go into a batch line, `at` being the offending byte (a
// control character or a double quote): "holds ..., which a batch line
// cannot carry (...)". A secret says only which kinds of byte are refused.
// For a line of a list file (`list_line`), a CR adds a hint that the file's
// lines may end in CR alone.
std::string DescribeUncarriable(std::string_view text, std::size_t at,
                                bool secret, bool list_line = false);

// Why --wine-paths cannot name the Linux path `path`, `at` being the byte
// that FirstUnnamableByte found: "the path holds a colon (:), which no
// Windows name holds, ... (byte N, after "...")", or "the path has a name
// that ends in a blank, ...". Only the piece before the fault is shown.
std::string DescribeUnnamable(std::string_view path, std::size_t at);

// Why `text` names no file or folder Windows can hold, the fault being
// the `length` bytes at `at`: a character ("holds a vertical bar (|),
// which no Windows file or folder name holds (byte N, after "...")"), or
// with `device` the component that names a device. For a `source`, a "?"
// or "*" is at fault only in a folder's name, and is told so.
std::string DescribeNameFault(std::string_view text, std::size_t at,
                              std::size_t length, bool device, bool source);

}  // namespace dovrin::cli

#endif  // DOVRIN_CLI_MESSAGE_TEXT_H_
