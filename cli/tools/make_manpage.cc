// Writes the manual page of dovrin-batch, built from the same option table
// as its --help, to the file named by the one argument; with --markdown
// first, the Markdown page docs/cli.md instead.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/cli.h"

int main(int argc, char** argv) {
  const bool markdown = argc == 3 && std::string_view(argv[1]) == "--markdown";
  if (argc != 2 && !markdown) {
    std::cerr << "usage: make_manpage [--markdown] OUTPUT\n";
    return 2;
  }
  const char* const path = argv[argc - 1];
  const std::string page =
      markdown ? dovrin::DovrinBatchMarkdown() : dovrin::DovrinBatchManPage();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (!out) {
    std::cerr << "make_manpage: cannot write " << path << "\n";
    std::remove(path);
    return 1;
  }
  return 0;
}
