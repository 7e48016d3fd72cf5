// How the programs' texts (the usage, the version, the messages) reach the
// user on Windows. A console shows characters whatever its code page, so
// text goes to it through WriteConsoleW. A file or pipe gets bytes: text in
// the console's output code page, or in the ANSI code page where there is
// no console, so that on Japanese Windows the messages read alike with a
// batch (code page 932) in one file (`2>&1`) and in `| more`. A batch
// itself is never text: its bytes pass unchanged.

#ifndef DOVRIN_CLI_CONSOLE_WINDOWS_H_
#define DOVRIN_CLI_CONSOLE_WINDOWS_H_

#include <windows.h>

#include <streambuf>
#include <string>
#include <string_view>

namespace dovrin::cli {

// Standard output as bytes, for a batch: each write goes to the handle
// whole, with no buffer or conversion between. A console (Wine's) shows a
// double-byte character right only when both its bytes come in one write,
// which the C runtime's unbuffered console stream does not do.
class THandleBytes : public std::streambuf {
 public:
  explicit THandleBytes(HANDLE handle) : handle_(handle) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  HANDLE handle_;
};

// For a window program (dovrin.exe), which has no console of its own: the
// console of the program that started it (a command prompt's) becomes its
// own, and where its standard output or error is no handle its texts show
// there. Does nothing where there is none.
void UseParentConsole();

// Writes the UTF-8 `text` to the standard handle `which`
// (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) as text, as said above; an
// ill-formed byte shows as U+FFFD, a character the code page lacks as "?".
// False when it could not be written.
bool WriteText(DWORD which, std::string_view text);

// The code page of text that goes to a file or pipe.
UINT RedirectedTextCodePage();

// `text` (UTF-8) in code page `code_page`, as WriteText writes it.
std::string TextInCodePage(std::string_view text, UINT code_page);

}  // namespace dovrin::cli

#endif  // DOVRIN_CLI_CONSOLE_WINDOWS_H_
