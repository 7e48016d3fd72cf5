// dovrin-batch: writes the batch scripts of Dovrin from the command line.

#include <csignal>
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
#endif

namespace {

#ifdef _WIN32
// Windows hands out the command line in UTF-16; the front end takes UTF-8.
std::string Utf8FromWide(const wchar_t* w) {
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) {
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  }
  return s;
}
#endif

#if defined(__linux__) && defined(__GLIBC__)
// A job of many sources is hundreds of thousands of small strings and a few
// buffers of megabytes. Touching that memory 4 KB at a time costs more in
// page faults than the work itself, most of all on virtual machines. So
// every block below 32 MB comes from one heap, reserved at once and never
// trimmed, and the kernel is asked to back it with huge pages. Untouched
// parts of the reservation cost nothing.
void PrepareHeap() {
  constexpr std::size_t kReserve = std::size_t{256} << 20;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, -1);
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  const auto begin = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Grows the heap by the pad; volatile, so the pair is not optimised away.
  void* volatile block = std::malloc(std::size_t{1} << 20);
  std::free(block);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, 128 << 10);  // glibc's default again
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  if (end > first) {
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  }
}
#endif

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

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  // The script goes to standard output byte for byte, CR LF included.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
  return Run(std::move(args));
}
#else
int main(int argc, char** argv) {
  // A file size limit (ulimit -f) must fail the write, with its message and
  // exit status, instead of ending the process half-way.
  signal(SIGXFSZ, SIG_IGN);
  PrepareHeap();
  std::ios::sync_with_stdio(false);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
