// TBatchScript: the in-memory form of one batch file, an ordered list of
// lines in code page 932, and the line builders and pause rule that both
// job generators share.

#ifndef DOVRIN_CORE_BATCH_SCRIPT_H_
#define DOVRIN_CORE_BATCH_SCRIPT_H_

#include <string>
#include <string_view>
#include <utility>

#include "core/batch_text.h"
#include "core/env.h"

namespace dovrin {

class TBatchScript {
 public:
  // Appends one line made of `pieces`, joined with nothing between them,
  // as the new last line: bytes as they are (anything a std::string_view
  // is made from) and words (TWordPiece). A line may contain CR LF; it
  // stays one line and its bytes reach the file as they are. Throws
  // EUncarriableText for a word that is not carriable; the script is then
  // not to be used.
  template <class... Pieces>
  void AppendLine(const Pieces&... pieces) {
    (AppendPiece(pieces), ...);
    text_.append("\r\n");
  }

  // Makes room for `lines` lines of `bytes` bytes in all, CR LF excluded;
  // a hint, it changes no content.
  void Reserve(std::size_t lines, std::size_t bytes);

  // The bytes of the file: every line followed by CR LF, the last one too.
  // No byte-order mark, no end-of-file mark. No lines render to nothing.
  const std::string& Render() const { return text_; }
  // Render()'s bytes, handed over without a copy; the script is then empty.
  std::string Release() { return std::move(text_); }

  // Writes Render() to `path` through `env`. A failure is kCannotCreate or
  // kWriteFailed; a file already at `path` is then left unchanged.
  Status WriteToFile(Env& env, const std::string& path) const;

 private:
  void AppendPiece(std::string_view bytes) { text_.append(bytes); }
  void AppendPiece(const TWordPiece& word) { word.AppendTo(&text_); }

  // The script is kept rendered as it grows: one buffer instead of one
  // allocation per line, and writing needs no second copy.
  std::string text_;
};

// Counts what the same AppendLine calls would add to a script, to size it
// from the very lines it gets.
class TScriptSize {
 public:
  template <class... Pieces>
  void AppendLine(const Pieces&... pieces) {
    ++lines_;
    bytes_ += (std::size_t{0} + ... + SizeOf(pieces));
  }
  std::size_t lines() const { return lines_; }
  std::size_t bytes() const { return bytes_; }  // CR LF excluded

 private:
  static std::size_t SizeOf(std::string_view bytes) { return bytes.size(); }
  static std::size_t SizeOf(const TWordPiece& word) { return word.size(); }

  std::size_t lines_ = 0;
  std::size_t bytes_ = 0;
};

// The script that `append(script)` writes, called once on a TScriptSize and
// then on the script, reserved from that count: one allocation for a script
// of any size, from one statement of its lines.
template <class Append>
TBatchScript BuildSized(const Append& append) {
  TScriptSize size;
  append(&size);
  TBatchScript script;
  script.Reserve(size.lines(), size.bytes());
  append(&script);
  return script;
}

// "setlocal DisableDelayedExpansion": the first line, before the preamble,
// of every script any of whose written texts holds a "!" (and of no other).
// Where delayed expansion is on (cmd /v:on, or the DelayedExpansion value of
// the registry key Software\Microsoft\Command Processor, which a double
// click obeys), cmd.exe reads !NAME! in a line as a variable and drops a
// lone "!", quoted or not; no escape of a batch line survives it. The line
// turns it off for the rest of the script. When the script ends, cmd.exe
// ends the setlocal too, and restores the variables and the current folder
// as they were before the script.
std::string DelayedExpansionOffLine();

// "cd /d " + BatchWord(folder) + CR LF: the folder as cmd.exe reads it back
// (a folder that needs no quotes and holds no "%" is used unchanged);
// rendered, the script thus starts with the cd command and one empty line.
// Without /d, cd changes only the current folder of the folder's drive, and
// a batch started on another drive would look for ayac there. `folder`
// must be carriable (IsCarriable).
std::string PreambleLine(std::string_view folder);
// The empty line that opens every copy block.
std::string SeparatorLine();
// "pause".
std::string PauseLine();
// Whether a pause line follows the k-th compile line (k from 1) of a script
// whose pause interval is n (0 to 10): true exactly when n >= 1 and k is a
// multiple of n.
inline bool PauseFollows(int k, int n) { return n >= 1 && k % n == 0; }

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_SCRIPT_H_
