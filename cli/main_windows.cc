// dovrin-batch on Windows: the arguments come as UTF-16, and text for a
// console is written as such.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/language.h"
#include "text/utf16.h"

namespace {
// Text for a console goes through WriteConsoleW, which shows it whatever
// the console's code page; redirected, it stays UTF-8 bytes. Returns false
// when `h` is no console.
bool WriteToConsole(HANDLE h, const std::string& utf8) {
  DWORD mode = 0;
  if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return false;
  std::wstring w;
  dovrin::Utf16FromUtf8(utf8, &w, dovrin::IllFormedUtf8::kReplace);
  for (std::size_t done = 0; done < w.size();) {
    DWORD written = 0;
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(w.size() - done, 8192));
    if (!WriteConsoleW(h, w.data() + done, chunk, &written, nullptr) ||
        written == 0) {
      break;
    }
    done += written;
  }
  return true;
}

void WriteBytes(std::FILE* f, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Bytes pass unchanged: the script keeps its CR LF (no CR CR LF), the
  // messages their LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  // Windows hands out the command line in UTF-16. A lone surrogate comes
  // out as ill-formed UTF-8, so the argument is reported as not UTF-8
  // instead of holding a replacement character.
  for (int i = 1; i < argc; ++i)
    args.push_back(dovrin::Utf8FromUtf16(std::wstring_view(argv[i])));

  const HANDLE out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  const bool out_console = GetConsoleMode(out_handle, &mode) != 0;
  std::ostringstream out;  // only for a console: the usage is shown as text
  std::ostringstream err;
  int status = 0;
  try {
    status =
        dovrin::RunDovrinBatch(args, std::cin, out_console ? out : std::cout,
                               err, dovrin::cli::UserLanguage());
  } catch (const std::exception& e) {
    err << "dovrin-batch: " << e.what() << "\n";
    status = dovrin::kExitUsage;
  }
  std::cout.flush();
  if (out_console) {
    const std::string text = out.str();
    if (text != dovrin::DovrinBatchUsage() ||
        !WriteToConsole(out_handle, text)) {
      WriteBytes(stdout, text);  // a script: its code page 932 bytes
    }
  }
  const std::string messages = err.str();
  if (!WriteToConsole(GetStdHandle(STD_ERROR_HANDLE), messages)) {
    WriteBytes(stderr, messages);
  }
  return status;
}
