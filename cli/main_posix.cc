// dovrin-batch on POSIX systems.

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/language.h"
#include "core/env.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#endif

namespace {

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
#else
void PrepareHeap() {}  // other allocators keep their defaults
#endif

int Run(std::vector<std::string> args) {
  try {
    return dovrin::RunDovrinBatch(args, std::cin, std::cout, std::cout,
                                  std::cerr, dovrin::cli::UserLanguage(),
                                  *dovrin::Env::Default());
  } catch (const std::exception& e) {
    // Nothing expected reaches here; no file has been put in place, so it
    // is not reported as a failed write.
    std::cerr << "dovrin-batch: " << e.what() << "\n";
    return dovrin::kExitUsage;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) must fail the write, with its message and
  // exit status, instead of ending the process half-way.
  signal(SIGXFSZ, SIG_IGN);
  PrepareHeap();
  std::ios::sync_with_stdio(false);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
