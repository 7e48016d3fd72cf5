// Writes the manual page of dovrin-batch, built from the same option table
// as its --help, to the file named by the one argument.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "cli/cli.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_manpage OUTPUT\n";
    return 2;
  }
  const std::string page = dovrin::DovrinBatchManPage();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (!out) {
    std::cerr << "make_manpage: cannot write " << argv[1] << "\n";
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
