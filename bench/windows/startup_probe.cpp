// One start of a Windows window program, timed and weighed as Windows sees
// it: startup_probe.exe PROGRAM TITLE [SETTLE-MS]
// Starts PROGRAM, waits (at most 30 s) until a top-level window of its
// process named TITLE is shown and painted (visible, no part of it left
// to paint), then SETTLE-MS more (default 300), and prints the
// milliseconds from the start to the painted frame and the process's peak
// working set in kB; then ends the process. Exits 1 when no such window
// comes.
#include <windows.h>
// after windows.h
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
  DWORD pid;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK match(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid || !IsWindowVisible(hwnd)) return TRUE;
  wchar_t text[256] = L"";
  GetWindowTextW(hwnd, text, 256);
  if (std::wcscmp(text, search->title) != 0) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup_probe PROGRAM TITLE [SETTLE-MS]\n");
    return 2;
  }
  const DWORD settle =
      argc > 3 ? static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)) : 300;
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "startup_probe: cannot start %ls (error %lu)\n",
                 argv[1], GetLastError());
    return 1;
  }
  Search search{process.dwProcessId, argv[2], nullptr};
  bool painted = false;
  for (;;) {
    QueryPerformanceCounter(&now);
    if (now.QuadPart - start.QuadPart > 30 * frequency.QuadPart) break;
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    search.found = nullptr;
    EnumWindows(match, reinterpret_cast<LPARAM>(&search));
    // Shown windows start with all of them to paint; painting validates.
    if (search.found && !GetUpdateRect(search.found, nullptr, FALSE)) {
      painted = true;
      break;
    }
    Sleep(2);
  }
  const double ms = static_cast<double>(now.QuadPart - start.QuadPart) *
                    1000.0 / static_cast<double>(frequency.QuadPart);
  if (painted) Sleep(settle);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  const bool weighed =
      GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!painted || !weighed) {
    std::fprintf(stderr,
                 "startup_probe: no painted window named %ls from %ls\n",
                 argv[2], argv[1]);
    return 1;
  }
  std::printf(
      "%.0f %llu\n", ms,
      static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
  return 0;
}
