// How a text the user typed is written into a batch line so that cmd.exe
// reads it back exactly as typed, and which texts a line cannot carry at
// all. Texts are code page 932 byte strings; positions count bytes.
//
// In code page 932 a trail byte is 0x40-0x7E or 0x80-0xFC, so no trail byte
// is a control character (0x00-0x1F, 0x7F), a double quote (0x22) or a
// percent sign (0x25): for these a plain byte scan is exact. Of the
// characters that make a text need quotes only "|" (0x7C) and "^" (0x5E)
// can be trail bytes (ポ is 0x83 0x7C, タ is 0x83 0x5E); "\" (0x5C) can be
// one too (ソ is 0x83 0x5C), which matters before a closing quote.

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

// Whether `text` holds a "!", which cmd.exe expands where delayed expansion
// is on. 0x21 is never the second byte of a double-byte character, so a
// byte scan is exact.
inline bool HoldsExclamationMark(std::string_view text) {
  return text.find('!') != std::string_view::npos;
}

// `text` with every "%" doubled, so that cmd.exe expands none of them.
std::string DoublePercents(std::string_view text);

// The number of "\" that end `text` and are not the second byte of a
// double-byte character: 1 for "a\", 0 for "表" (0x95 0x5C), 2 for "ソ\\".
std::size_t TrailingBackslashes(std::string_view text);

// What BatchWord does to a text, and what the text asks of its line, found
// in one pass over it.
struct TWordShape {
  bool carriable = true;  // IsCarriable
  // cmd.exe would split or misread the text unquoted: one of its
  // single-byte characters (a trail byte is never one) is a blank or one of
  // & | < > ^ ( ) , ; = + /. COPY reads an unquoted "+" as joining files
  // and an unquoted "/" as the start of a switch, even inside a path.
  bool quote = false;
  // The text holds a "!", which no way of writing the word keeps where
  // delayed expansion is on (DelayedExpansionOffLine).
  bool exclamation = false;
  std::size_t percents = 0;  // the number of "%"
  // TrailingBackslashes when quoted, else 0: what an argument word doubles.
  std::size_t closing_backslashes = 0;
  // BatchWord leaves the text as it is (and so does ArgumentWord).
  bool Plain() const { return !quote && percents == 0; }
  // The bytes BatchWord adds.
  std::size_t Extra() const { return percents + (quote ? 2 : 0); }
  // The bytes ArgumentWord adds.
  std::size_t ArgumentExtra() const { return Extra() + closing_backslashes; }
};
TWordShape WordShapeOf(std::string_view text);

// `text` as one word of a batch line: every "%" doubled and, when its
// shape says `quote`, the whole in double quotes. A text that needs neither
// comes back byte for byte. Each of these throws EUncarriableText, and
// writes nothing, when `text` is not carriable: no builder of a line can
// pass such a text on.
std::string BatchWord(std::string_view text);
// Appends BatchWord(text) to `out` without building it apart; with the
// text's shape when it is known already.
void AppendBatchWord(std::string_view text, std::string* out);
void AppendBatchWord(std::string_view text, const TWordShape& shape,
                     std::string* out);
// BatchWord(text) without a copy for a plain word: `text` itself, or the
// word built in `storage` (overwritten; the view lives as long as it).
std::string_view BatchWordView(std::string_view text, std::string* storage);

// `text` as one argument of the compiler: BatchWord(text), and when that
// puts it in quotes, the backslashes that end it (TrailingBackslashes)
// doubled. The compiler splits its command line by the Windows rules
// (CommandLineToArgvW, the C runtime's parser), where backslashes before a
// double quote are halved and an odd one escapes the quote: "a b\\" reads
// as a b\, "a b\" would run on into the next argument. Those parsers read
// UTF-16, where ソ holds no backslash. cmd.exe's own commands (cd, copy)
// take no such escapes: their words are BatchWord's.
std::string ArgumentWord(std::string_view text);
void AppendArgumentWord(std::string_view text, const TWordShape& shape,
                        std::string* out);
// ArgumentWord(text) as BatchWordView gives BatchWord(text).
std::string_view ArgumentWordView(std::string_view text, std::string* storage);
// A text written into a batch line as one word, from its known shape: what
// BatchWord (or, for an argument of the compiler, ArgumentWord) makes of
// it, written straight into the line. A script is sized and written from
// the same words (TBatchScript::AppendLine, TScriptSize), so each line's
// form is stated once.
class TWordPiece {
 public:
  // BatchWord(text + tail), where `shape` is WordShapeOf(text + tail):
  // `tail` goes inside the same quotes, so a name and its extension need
  // not be joined first.
  static TWordPiece Word(std::string_view text, const TWordShape& shape,
                         std::string_view tail = {}) {
    return TWordPiece(text, tail, shape, false);
  }
  static TWordPiece Word(std::string_view text) {
    return Word(text, WordShapeOf(text));
  }
  // ArgumentWord(text), where `shape` is WordShapeOf(text).
  static TWordPiece Argument(std::string_view text, const TWordShape& shape) {
    return TWordPiece(text, {}, shape, true);
  }
  static TWordPiece Argument(std::string_view text) {
    return Argument(text, WordShapeOf(text));
  }

  // The number of bytes AppendTo writes.
  std::size_t size() const {
    return text_.size() + tail_.size() +
           (argument_ ? shape_.ArgumentExtra() : shape_.Extra());
  }
  // Appends the word to `out`. Throws EUncarriableText, appending nothing,
  // when its text is not carriable.
  void AppendTo(std::string* out) const {
    if (shape_.carriable && shape_.Plain()) {
      out->append(text_);
      if (!tail_.empty()) out->append(tail_);
    } else {
      AppendChangedTo(out);
    }
  }

 private:
  TWordPiece(std::string_view text, std::string_view tail,
             const TWordShape& shape, bool argument)
      : text_(text), tail_(tail), shape_(shape), argument_(argument) {}
  void AppendChangedTo(std::string* out) const;

  std::string_view text_;
  std::string_view tail_;
  TWordShape shape_;
  bool argument_;
};

// `text` in double quotes as the compiler reads it back: every "%" doubled
// and the backslashes that end it doubled, quoted or not (the passphrase).
// Throws EUncarriableText when `text` is not carriable.
std::string QuotedArgument(std::string_view text);

// The destination of a copy line: BatchWord of `dest` with a "\" added, so
// that COPY takes it as a folder. Without one, COPY makes a file of that name
// when no such folder exists, and copies every file onto it in turn; with
// one, a missing folder stops the line with an error. Nothing is added when
// `dest` already ends in a path delimiter, or when it is a bare drive ("D:"):
// that names the drive's current folder, which "D:\" would turn into its
// root. `dest` must be carriable.
std::string CopyDestinationWord(std::string_view dest);

// Reading a word back: the inverses of the words above, for the texts of a
// batch file, which an older version may have written in a plainer way.

// What DecodeWord found the word to be.
struct TDecodedWord {
  bool ok = false;      // a text came out
  bool quoted = false;  // the word was in double quotes
  bool halved = false;  // every "%%" became "%"
};

// The text the word `raw` (one word of a line, as cmd.exe's reader splits
// it) was written from, into `out`: the inverse of BatchWord, and with
// `argument` of ArgumentWord and QuotedArgument. Quotes around the whole
// are dropped; "%%" is one "%" when every run of "%" in the word has even
// length, otherwise the word is as an older version typed it; in a quoted
// argument an even run of "\" before the closing quote is halved, an odd
// one is as typed. Not ok for a double quote inside the word or a quote
// left open.
TDecodedWord DecodeWord(std::string_view raw, bool argument, std::string* out);

// The destination that CopyDestinationWord wrote as `folder` (a word
// already decoded): without the "\" it adds, wherever it would add it
// again. What is left when that "\" goes must be no bare drive, not empty,
// and not end in a delimiter itself: "D:\dist\" reads as "D:\dist", "D:\"
// stays "D:\". For a folder that ends in a delimiter,
// CopyDestinationWord(DestinationOf(folder)) is BatchWord(folder): reading
// and writing again gives the same line. An older file's "D:\dist" (no
// "\" added) reads as it stands.
std::string_view DestinationOf(std::string_view folder);

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_TEXT_H_
