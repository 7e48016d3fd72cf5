// dovrin-batch: writes the batch scripts of Dovrin from the command line.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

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

int Run(std::vector<std::string> args) {
  try {
    return dovrin::RunDovrinBatch(args, std::cin, std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Nothing expected reaches here (out of memory at most); no file has
    // been put in place.
    std::cerr << "dovrin-batch: " << e.what() << "\n";
    return dovrin::kExitWriteFailed;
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
  std::ios::sync_with_stdio(false);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
