// Starts a program as Explorer or a shortcut starts a window program: with
// no console and no standard handles of its own. Its console, if any, is
// the one it attaches to: this program's. Waits for it and exits with its
// status.
// Usage: start_detached.exe PROGRAM ARGS...   (the rest of the command line
// is passed on as it stands)

#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** /*argv*/) {
  if (argc < 2) return 125;
  // The command line after this program's own name (quoted or not) and
  // the blanks that follow it.
  wchar_t* line = GetCommandLineW();
  const bool quoted = *line == L'"';
  line += quoted ? 1 : 0;
  while (*line != L'\0' && *line != (quoted ? L'"' : L' ')) ++line;
  if (*line == L'"') ++line;
  while (*line == L' ') ++line;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, DETACHED_PROCESS,
                      nullptr, nullptr, &si, &pi)) {
    return 126;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 127;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}
