// How a text the user typed is written into a batch line so that cmd.exe
// reads it back exactly as typed, and which texts a line cannot carry at
// all. Texts are code page 932 byte strings; positions count bytes.
//
// In code page 932 a trail byte is 0x40-0x7E or 0x80-0xFC, so no trail byte
// is a control character (0x00-0x1F, 0x7F), a double quote (0x22) or a
// percent sign (0x25): for these a plain byte scan is exact. Of the
// characters that make a text need quotes only "|" (0x7C) and "^" (0x5E)
// can be trail bytes (ポ is 0x83 0x7C, タ is 0x83 0x5E).

#ifndef DOVRIN_CORE_BATCH_TEXT_H_
#define DOVRIN_CORE_BATCH_TEXT_H_

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dovrin {

// Index of the first byte of `text` that a batch line cannot carry: a
// control character (0x00-0x1F, 0x7F) or a double quote;
// std::string_view::npos when there is none. A CR or LF would end the line
// early, the other controls reach cmd.exe raw, and a double quote would end
// the quotes that keep the text whole.
std::size_t FindUncarriableByte(std::string_view text);

// Whether `text` can be written into a batch line at all.
inline bool IsCarriable(std::string_view text) {
  return FindUncarriableByte(text) == std::string_view::npos;
}

// A script builder was handed a text that is not carriable. Front ends
// refuse such texts first, naming the field; this only keeps a missed
// check from writing a line the user never typed. what() is a message in
// code page 932.
class EUncarriableText : public std::invalid_argument {
 public:
  EUncarriableText();
};

// Throws EUncarriableText unless IsCarriable(text).
void RequireCarriable(std::string_view text);

// "バッチファイルに書けない文字があります" in code page 932.
extern const char kUncarriableTextMessage[];

// `text` with every "%" doubled, so that cmd.exe expands none of them.
std::string DoublePercents(std::string_view text);

// Whether cmd.exe would split or misread `text` unquoted: one of its
// single-byte characters (a trail byte is never one) is a blank or one of
// & | < > ^ ( ) , ; =.
bool NeedsQuotes(std::string_view text);

// `text` as one word of a batch line: every "%" doubled and, when
// NeedsQuotes(text), the whole in double quotes. A text that needs neither
// comes back byte for byte. `text` must be carriable.
std::string BatchWord(std::string_view text);
// Appends BatchWord(text) to `out` without building it apart.
void AppendBatchWord(std::string_view text, std::string* out);
// The size of BatchWord(text) in bytes.
std::size_t BatchWordSize(std::string_view text);
// Whether BatchWord(text) is `text` itself: no "%" and no need of quotes.
bool IsPlainWord(std::string_view text);
// BatchWord(text) without a copy for a plain word: `text` itself, or the
// word built in `storage` (overwritten; the view lives as long as it).
std::string_view BatchWordView(std::string_view text, std::string* storage);

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_TEXT_H_
