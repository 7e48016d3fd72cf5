// Helpers shared by the core tests.

#ifndef DOVRIN_CORE_TEST_UTIL_H_
#define DOVRIN_CORE_TEST_UTIL_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/cp932.h"

namespace dovrin::test {

// Test texts are written in UTF-8 and turned into the generator's bytes.
inline std::string Sjis(std::string_view utf8) {
  return Cp932FromUtf8OrThrow(utf8);
}

// The file bytes of `lines`, each followed by CR LF, from UTF-8 texts.
inline std::string FileOf(const std::vector<std::string>& utf8_lines) {
  std::string out;
  for (const std::string& l : utf8_lines) out += Sjis(l) + "\r\n";
  return out;
}

}  // namespace dovrin::test

#endif  // DOVRIN_CORE_TEST_UTIL_H_
