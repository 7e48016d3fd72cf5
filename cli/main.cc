// dovrin-batch: writes the batch scripts of Dovrin from the command line.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <sstream>
#include <string_view>

#include "text/utf16.h"
#endif

namespace {

#ifdef _WIN32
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
#endif

#if defined(__linux__) && defined(__GLIBC__)
// A job of many sources is hundreds of thousands of small strings and a few
// buffers of megabytes. Touching that memory 4 KB at a time costs more in
// page faults than the work itself, most of all on virtual machines (tens
// of microseconds a fault). So every block below 32 MB comes from one heap,
// reserved at once and never trimmed, and the kernel is asked to back it
// with huge pages. Untouched parts of the reservation cost nothing.
void PrepareHeap() {
  constexpr std::size_t kReserve = std::size_t{256} << 20;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto page = static_cast<std::uintptr_t>(getpagesize());
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, -1);
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  const auto begin = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // A block a page larger than the free top of the heap grows the heap by
  // the pad. Of the new part, only the page where the block ends is written
  // (the heap's top begins there until the block is freed); a huge page
  // cannot back memory already touched, so they begin after that page.
  const std::size_t size = mallinfo2().keepcost + page;
  char* volatile block = static_cast<char*>(std::malloc(size));
  const auto written = reinterpret_cast<std::uintptr_t>(block) + size;
  std::free(block);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, 128 << 10);  // glibc's default again
  const std::uintptr_t first =
      (std::max(begin, written + 64) + kHugePage - 1) & ~(kHugePage - 1);
  if (end > first) {
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  }
#ifdef MADV_POPULATE_WRITE
  // Below that the heap has small pages: they are filled in with one call
  // rather than a fault each.
  const std::uintptr_t head = begin & ~(page - 1);
  if (std::min(first, end) > head) {
    madvise(reinterpret_cast<void*>(head), std::min(first, end) - head,
            MADV_POPULATE_WRITE);
  }
#endif
}
#endif

#ifndef _WIN32
int Run(std::vector<std::string> args) {
  try {
    return dovrin::RunDovrinBatch(args, std::cin, std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Nothing expected reaches here; no file has been put in place, so it
    // is not reported as a failed write.
    std::cerr << "dovrin-batch: " << e.what() << "\n";
    return dovrin::kExitUsage;
  }
}
#endif

}  // namespace

#ifdef _WIN32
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
    status = dovrin::RunDovrinBatch(args, std::cin,
                                    out_console ? out : std::cout, err);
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
#else
int main(int argc, char** argv) {
  // A file size limit (ulimit -f) must fail the write, with its message and
  // exit status, instead of ending the process half-way.
  signal(SIGXFSZ, SIG_IGN);
#if defined(__linux__) && defined(__GLIBC__)
  PrepareHeap();  // glibc's allocator only; others keep their defaults
#endif
  std::ios::sync_with_stdio(false);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
