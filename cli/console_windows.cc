#include "cli/console_windows.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "text/utf16.h"

namespace dovrin::cli {
namespace {

// The console a window program took over from its parent, when it did.
HANDLE g_parent_console = INVALID_HANDLE_VALUE;

bool IsConsole(HANDLE h) {
  DWORD mode = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

// The handle `which` writes to: the standard one, else the console taken
// over from the parent.
HANDLE HandleOf(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  if (h != nullptr && h != INVALID_HANDLE_VALUE) return h;
  return g_parent_console;
}

// A console gets `bytes` in one write, so that no character is split; a
// file or pipe in pieces of 1 MiB.
bool WriteAll(HANDLE h, std::string_view bytes) {
  const std::size_t piece = IsConsole(h) ? MAXDWORD : std::size_t{1} << 20;
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), piece));
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool WriteConsoleText(HANDLE h, std::string_view text) {
  std::wstring w;
  Utf16FromUtf8(text, &w, IllFormedUtf8::kReplace);
  for (std::size_t done = 0; done < w.size();) {
    DWORD written = 0;
    const auto chunk =
        static_cast<DWORD>(std::min<std::size_t>(w.size() - done, 8192));
    if (!WriteConsoleW(h, w.data() + done, chunk, &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

THandleBytes::int_type THandleBytes::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
  const char byte = traits_type::to_char_type(c);
  return WriteAll(handle_, std::string_view(&byte, 1)) ? c : traits_type::eof();
}

std::streamsize THandleBytes::xsputn(const char* s, std::streamsize n) {
  return WriteAll(handle_, std::string_view(s, static_cast<std::size_t>(n)))
             ? n
             : 0;
}

void UseParentConsole() {
  const auto missing = [](DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE;
  };
  // Attached also when both are files or pipes: its code page is the one
  // their text is in.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!missing(STD_OUTPUT_HANDLE) && !missing(STD_ERROR_HANDLE)) return;
  g_parent_console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
}

UINT RedirectedTextCodePage() {
  const UINT console = GetConsoleOutputCP();  // 0 without a console
  return console != 0 ? console : GetACP();
}

std::string TextInCodePage(std::string_view text, UINT code_page) {
  if (code_page == CP_UTF8 || text.empty()) return std::string(text);
  std::wstring w;
  Utf16FromUtf8(text, &w, IllFormedUtf8::kReplace);
  // No best fit: a character the code page lacks shows as "?", never as a
  // look-alike that says something else.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int size = WideCharToMultiByte(code_page, flags, w.data(),
                                       static_cast<int>(w.size()), nullptr, 0,
                                       nullptr, nullptr);
  if (size <= 0) return std::string(text);  // a code page Windows lacks
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, flags, w.data(), static_cast<int>(w.size()),
                      bytes.data(), size, nullptr, nullptr);
  return bytes;
}

bool WriteText(DWORD which, std::string_view text) {
  if (text.empty()) return true;
  const HANDLE h = HandleOf(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  if (IsConsole(h)) return WriteConsoleText(h, text);
  return WriteAll(h, TextInCodePage(text, RedirectedTextCodePage()));
}

}  // namespace dovrin::cli
