// Reading the files dovrin-batch is given: the list files of
// --sources-from and --entries-from, and the passphrase file. They are
// opened through the file layer the front end chose (`env`, core/env.h) by
// their UTF-8 names, on Windows too,
// and read as bytes (UTF-8 by contract; converting and checking them is the
// job runner's); "-" is standard input. Inputs without end (/dev/zero, a
// pipe that never closes) are bounded by the length of one line and by the
// size of the whole (core/input_limits.h). Every fault raises UsageError,
// its message beginning with the caller's `where` (the option and the
// file).

#ifndef DOVRIN_CLI_INPUT_FILES_H_
#define DOVRIN_CLI_INPUT_FILES_H_

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "core/env.h"
#include "core/input_limits.h"
#include "core/messages.h"

namespace dovrin::cli {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// `text` without a leading UTF-8 byte-order mark.
std::string_view WithoutBom(std::string_view text);

// Calls `line(text, number)` for each non-empty line of `text`, numbered
// from 1 with the empty lines counted; lines end in LF or CR LF and the last
// one may lack its end.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view l = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (l.ends_with('\r')) l.remove_suffix(1);
    if (!l.empty()) line(l, number);
  }
}

// The number of lines of `text` that ForEachLine passes on: what a list
// needs room for, where counting every LF would reserve an item for each
// empty line.
std::size_t CountNonEmptyLines(std::string_view text);

// The message for line `number` of the file `where` being over `max_line`.
std::string LineTooLong(const std::string& where, std::size_t number,
                        std::size_t max_line = kMaxLine);

// How much one kind of input may hold, and the message (of usage_texts.h:
// %1 the bound in bytes, %2 in MiB) when it holds more.
struct InputBound {
  std::size_t max_bytes;
  std::size_t max_line;
  const TText* too_large;
};

// The bounds of a list file.
InputBound ListBound();

// The message for the input `where` holding more than `bound` allows.
std::string InputTooLarge(const std::string& where,
                          const InputBound& bound = ListBound());

// Reads the file at `path`, or `in` when `path` is "-", whole into `data`,
// byte-order mark and line ends included. An endless or huge input stops as
// soon as one line grows beyond kMaxLine (with a little room: the exact
// length is checked line by line by the caller) or the whole beyond
// kMaxInputBytes; a regular file over that is refused before it is read.
void ReadListFile(const std::string& path, const std::string& where,
                  std::string* data, std::istream& in, Env& env);

// ReadListFile under other bounds.
void ReadBoundedFile(const std::string& path, const std::string& where,
                     const InputBound& bound, std::string* data,
                     std::istream& in, Env& env);

// The file at `path`, or `in` when `path` is "-", opened to be read piece
// by piece (a batch file: its reader says how far).
std::unique_ptr<SequentialFile> OpenInput(const std::string& path,
                                          const std::string& where,
                                          std::istream& in, Env& env);

// The message of a failure to read the file `where`.
[[noreturn]] void ThrowReadError(const std::string& where, const Status& s);

// The first line of the file at `path`, or of `in` when `path` is "-",
// without a byte-order mark and its line end. Reads no further than the
// first LF, and refuses a line over kMaxLine.
std::string ReadPassphraseLine(const std::string& path,
                               const std::string& where, std::istream& in,
                               Env& env);

}  // namespace dovrin::cli

#endif  // DOVRIN_CLI_INPUT_FILES_H_
