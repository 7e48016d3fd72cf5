// For the tests that drive dovrin-batch from outside on Windows: runs a
// program with its standard streams read from and written to files.

#ifndef DOVRIN_CLI_TEST_PROCESS_WINDOWS_H_
#define DOVRIN_CLI_TEST_PROCESS_WINDOWS_H_

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "text/utf16.h"

namespace dovrin::test {

// UTF-8 to UTF-16 for a command line. A byte that is not part of a
// well-formed character becomes the lone surrogate U+DC00 + byte, so a test
// can hand the program an argument that is not valid Unicode.
inline std::wstring WideFromUtf8(const std::string& s) {
  std::wstring w;
  Utf16FromUtf8(s, &w, IllFormedUtf8::kSurrogate);
  return w;
}

// One argument quoted as the C runtime splits a command line: between
// double quotes, a quote as \", and backslashes doubled where they come
// before a quote.
inline void AppendQuoted(const std::wstring& arg, std::wstring* line) {
  line->push_back(L'"');
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    line->append(backslashes, L'\\');
    backslashes = 0;
    line->push_back(c);
  }
  line->append(backslashes * 2, L'\\');
  line->push_back(L'"');
}

// Wine starts a test with no console, and a program without one writes
// redirected text in the ANSI code page. So that the programs' messages come
// back whole under any code page, this process takes a console without a
// window in UTF-8 (code page 65001), which the programs it runs share: a
// cmd.exe makes it and holds it until this process is attached. True when
// this process has a console, whatever its code page.
inline bool HaveConsole() {
  static const bool have = [] {
    if (GetConsoleOutputCP() != 0) return true;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return false;
    SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = read;
    si.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    wchar_t line[] = L"cmd.exe /q /k";
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
    // Started in the system's folder, so that it holds no test's folder.
    const BOOL started =
        CreateProcessW(cmd.c_str(), line, nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW, nullptr, system, &si, &pi);
    CloseHandle(read);
    bool attached = false;
    if (started) {
      FreeConsole();
      // Its console exists once it runs.
      for (int i = 0; i < 250 && !attached; ++i) {
        attached = AttachConsole(pi.dwProcessId) != 0;
        if (!attached) Sleep(20);
      }
    }
    CloseHandle(write);  // the cmd.exe reads its end and leaves
    if (started) {
      if (WaitForSingleObject(pi.hProcess, 2000) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 0);  // the console stays with us
      }
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
    return attached && SetConsoleOutputCP(CP_UTF8) != 0;
  }();
  return have;
}

// The console a program run by RunProgram has: this process's, in code
// page `code_page`, or none (`code_page` 0).
struct Console {
  UINT code_page = CP_UTF8;
};

// Runs argv[0] with the UTF-8 arguments `argv`; returns its exit code, or
// -1 when it could not be started. `err` may be `out`: both streams then go
// into the one file, as `2>&1` has it.
inline int RunProgram(const std::vector<std::string>& argv,
                      const std::filesystem::path& in,
                      const std::filesystem::path& out,
                      const std::filesystem::path& err, Console console = {}) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  const auto open = [&](const std::filesystem::path& p, bool write) {
    return CreateFileW(p.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  DWORD flags = DETACHED_PROCESS;
  if (console.code_page != 0) {
    if (!HaveConsole() || !SetConsoleOutputCP(console.code_page)) {
      std::fprintf(stderr, "RunProgram: no console in code page %u\n",
                   console.code_page);
      return -1;
    }
    flags = 0;  // the program shares the console
  }
  const HANDLE h_in = open(in, false), h_out = open(out, true),
               h_err = err == out ? h_out : open(err, true);
  int status = -1;
  if (h_in != INVALID_HANDLE_VALUE && h_out != INVALID_HANDLE_VALUE &&
      h_err != INVALID_HANDLE_VALUE) {
    std::wstring line;
    for (const std::string& a : argv) {
      if (!line.empty()) line.push_back(L' ');
      AppendQuoted(WideFromUtf8(a), &line);
    }
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = h_in;
    si.hStdOutput = h_out;
    si.hStdError = h_err;
    PROCESS_INFORMATION pi = {};
    const std::wstring program = WideFromUtf8(argv[0]);
    // Wine, starting many processes at once, now and then fails one with
    // ERROR_INTERNAL_ERROR before it runs at all; that start is tried again.
    // Any other failure, or one that stays, is the test's.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
      if (attempt > 0) Sleep(50 * attempt);
      started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr,
                               TRUE, flags, nullptr, nullptr, &si, &pi);
      if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
    }
    if (!started) {
      std::fprintf(stderr,
                   "RunProgram: the program did not start (error %lu)\n",
                   GetLastError());
    }
    if (started) {
      WaitForSingleObject(pi.hProcess, INFINITE);
      DWORD code = 0;
      if (GetExitCodeProcess(pi.hProcess, &code))
        status = static_cast<int>(code);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
  }
  for (const HANDLE h : {h_in, h_out, h_err == h_out ? nullptr : h_err}) {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  return status;
}

}  // namespace dovrin::test

#endif  // DOVRIN_CLI_TEST_PROCESS_WINDOWS_H_
