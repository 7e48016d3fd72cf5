// TBatchScript: the in-memory form of one batch file, an ordered list of
// lines in code page 932, and the line builders and pause rule that both
// job generators share.

#ifndef DOVRIN_CORE_BATCH_SCRIPT_H_
#define DOVRIN_CORE_BATCH_SCRIPT_H_

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace dovrin {

class Env;

// A write of a script failed. what() is the message in code page 932 with
// the path bytes inserted as passed; front ends that show text in another
// encoding build their own message from kind() and path().
class EFileWriteError : public std::runtime_error {
 public:
  enum class Kind { kCreate, kWrite };
  EFileWriteError(Kind kind, std::string path, const std::string& message)
      : std::runtime_error(message), kind_(kind), path_(std::move(path)) {}
  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }

 private:
  Kind kind_;
  std::string path_;
};

// The file could not be created: "ファイル %s を作成できません".
class EFCreateError : public EFileWriteError {
 public:
  explicit EFCreateError(const std::string& path);
};

// The bytes could not all be written: "ストリームへの書き込みエラー".
class EWriteError : public EFileWriteError {
 public:
  explicit EWriteError(const std::string& path);
};

class TBatchScript {
 public:
  // Appends `line` unchanged as the new last line. A line may contain
  // CR LF; it stays one line and its bytes reach the file as they are.
  void AppendLine(std::string_view line);
  // Appends one line made of `pieces`, joined with nothing between them.
  void AppendLine(std::initializer_list<std::string_view> pieces);

  // Makes room for `lines` lines of `bytes` bytes in all, CR LF excluded;
  // a hint, it changes no content.
  void Reserve(std::size_t lines, std::size_t bytes);

  // The bytes of the file: every line followed by CR LF, the last one too.
  // No byte-order mark, no end-of-file mark. No lines render to nothing.
  const std::string& Render() const { return text_; }
  // Render()'s bytes, handed over without a copy; the script is then empty.
  std::string Release() { return std::move(text_); }

  // Writes Render() to `path` through `env` (the platform's by default).
  // Throws EFCreateError or EWriteError; a file already at `path` is then
  // left unchanged.
  void WriteToFile(const std::string& path, Env* env = nullptr) const;

 private:
  // The script is kept rendered as it grows: one buffer instead of one
  // allocation per line, and writing needs no second copy.
  std::string text_;
};

// "cd /d " + BatchWord(folder) + CR LF: the folder as cmd.exe reads it back
// (a folder that needs no quotes and holds no "%" is used unchanged);
// rendered, the script thus starts with the cd command and one empty line.
// Without /d, cd changes only the current folder of the folder's drive, and
// a batch started on another drive would look for ayac there. `folder`
// must be carriable (IsCarriable).
std::string PreambleLine(std::string_view folder);
// The destination of a copy line: BatchWord of `dest` with a "\" added, so
// that COPY takes it as a folder. Without one, COPY makes a file of that name
// when no such folder exists, and copies every file onto it in turn; with
// one, a missing folder stops the line with an error. Nothing is added when
// `dest` already ends in a path delimiter, or when it is a bare drive ("D:"):
// that names the drive's current folder, which "D:\" would turn into its
// root. `dest` must be carriable.
std::string CopyDestinationWord(std::string_view dest);
// The empty line that opens every copy block.
std::string SeparatorLine();
// "pause".
std::string PauseLine();
// Whether a pause line follows the k-th compile line (k from 1) of a script
// whose pause interval is n (0 to 10): true exactly when n >= 1 and k is a
// multiple of n.
bool PauseFollows(int k, int n);

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_SCRIPT_H_
