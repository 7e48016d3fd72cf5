// Helpers shared by the core tests.

#ifndef DOVRIN_CORE_TEST_UTIL_H_
#define DOVRIN_CORE_TEST_UTIL_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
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

// A fixture with a fresh folder of its own, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    // No mkdtemp: try fresh random names until one is created.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      const std::filesystem::path p =
          std::filesystem::temp_directory_path() /
          ("dovrin-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(p)) dir_ = p;
    }
    ASSERT_FALSE(dir_.empty());
#else
    char tmpl[] = "/tmp/dovrin-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
#endif
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The names in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace dovrin::test

#endif  // DOVRIN_CORE_TEST_UTIL_H_
