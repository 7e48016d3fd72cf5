// Helpers shared by the tests of core, the command line and the window.

#ifndef DOVRIN_CORE_TEST_UTIL_H_
#define DOVRIN_CORE_TEST_UTIL_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_script.h"
#include "core/env.h"
#include "core/job.h"
#include "core/messages.h"
#include "tests/case_name.h"
#include "text/cp932.h"

namespace dovrin {

// A job as a failed comparison shows it: every field, texts as C strings
// with their bytes escaped.
inline void PrintTo(const TJob& job, std::ostream* os) {
  const auto text = [os](std::string_view t) {
    *os << ::testing::PrintToString(std::string(t));
  };
  *os << (job.Kind == TJobKind::kOut ? "out" : "exa") << " job {dir ";
  text(job.CompilerDir);
  for (const TJobEntry& e : job.Entries) {
    *os << ", entry ";
    text(e.OutputName);
    *os << "=";
    text(e.SourcePath);
  }
  for (const std::string& s : job.Sources) {
    *os << ", source ";
    text(s);
  }
  *os << ", encrypt " << job.Encrypt << " passphrase ";
  text(job.Passphrase);
  *os << ", stop every " << job.StopEvery << ", copy " << job.Copy.Enabled
      << (job.Copy.AllFiles ? " all" : " made") << " ";
  text(job.Copy.Dest1);
  *os << " ";
  text(job.Copy.Dest2);
  *os << "}";
}

}  // namespace dovrin

namespace dovrin::test {

// Test texts are written in UTF-8 and turned into the generator's bytes.
inline std::string Sjis(std::string_view utf8) {
  return Cp932FromUtf8OrThrow(utf8);
}

// The Japanese texts of `messages` (UTF-8), as the window shows them.
inline std::vector<std::string> JapaneseTexts(
    const std::vector<TMessage>& messages) {
  std::vector<std::string> texts;
  for (const TMessage& m : messages)
    texts.push_back(m.In(TLanguage::kJapanese));
  return texts;
}
// The same in the generator's bytes.
inline std::vector<std::string> SjisTexts(
    const std::vector<TMessage>& messages) {
  std::vector<std::string> texts;
  for (const std::string& t : JapaneseTexts(messages)) texts.push_back(Sjis(t));
  return texts;
}

// The text problem of `outcome`, or null when it has none.
inline const TTextProblem* ProblemOf(const TJobOutcome& outcome) {
  if (outcome.ok() || !outcome.error().Problem) return nullptr;
  return &*outcome.error().Problem;
}
// The Japanese messages of the rules `outcome` breaks; none when it breaks
// none.
inline std::vector<std::string> RulesOf(const TJobOutcome& outcome) {
  if (outcome.ok()) return {};
  return JapaneseTexts(outcome.error().BrokenRules);
}

// The file bytes of `lines`, each followed by CR LF, from UTF-8 texts.
inline std::string FileOf(const std::vector<std::string>& utf8_lines) {
  std::string out;
  for (const std::string& l : utf8_lines) out += Sjis(l) + "\r\n";
  return out;
}

// The lines of a rendered script: its bytes cut after every CR LF, which
// is dropped. A line that holds CR LF itself (the preamble's) comes out as
// two.
inline std::vector<std::string> LinesOf(const TBatchScript& script) {
  std::vector<std::string> lines;
  std::string_view text = script.Render();
  for (std::size_t end; (end = text.find("\r\n")) != text.npos;) {
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  EXPECT_EQ(text, "") << "a script ends in CR LF";
  return lines;
}

// Paths in UTF-8, as the core and dovrin-batch take them, on every platform
// (std::filesystem would use the ANSI code page on Windows).
inline std::string Utf8Path(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}
inline std::filesystem::path PathFromUtf8(std::string_view s) {
  return std::filesystem::path(std::u8string(s.begin(), s.end()));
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

#ifndef _WIN32
// A Wine prefix under `root` as Wine sets one up: dosdevices/c: links to its
// drive_c (which holds a folder "work"), z: to "/". Returns the prefix.
inline std::filesystem::path MakeWinePrefix(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  const fs::path prefix = root / "prefix";
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c" / "work");
  fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::create_symlink("/", prefix / "dosdevices" / "z:");
  return prefix;
}

// $WINEPREFIX points at `prefix` while this lives; then it is as before.
class ScopedWinePrefix {
 public:
  explicit ScopedWinePrefix(const std::string& prefix) {
    if (const char* old = getenv("WINEPREFIX")) saved_ = old;
    setenv("WINEPREFIX", prefix.c_str(), 1);
  }
  ~ScopedWinePrefix() {
    if (saved_) {
      setenv("WINEPREFIX", saved_->c_str(), 1);
    } else {
      unsetenv("WINEPREFIX");
    }
  }
  ScopedWinePrefix(const ScopedWinePrefix&) = delete;
  ScopedWinePrefix& operator=(const ScopedWinePrefix&) = delete;

 private:
  std::optional<std::string> saved_;
};
#endif

// A file that gives at most `piece` bytes per read and counts what it
// gave; past `data` it is endless when `fill` is set.
class PieceFile : public SequentialFile {
 public:
  PieceFile(std::string data, std::size_t piece, std::optional<char> fill = {})
      : data_(std::move(data)), piece_(piece), fill_(fill) {}
  Status Read(char* buffer, std::size_t n, std::size_t* got) override {
    std::size_t k = std::min(n, piece_);
    if (!fill_) k = std::min(k, data_.size() - at_);
    for (std::size_t i = 0; i < k; ++i, ++at_) {
      buffer[i] = at_ < data_.size() ? data_[at_] : *fill_;
    }
    *got = k;
    return Status::OK();
  }
  std::optional<std::uint64_t> Size() const override { return std::nullopt; }
  std::size_t given() const { return at_; }

 private:
  std::string data_;
  std::size_t piece_;
  std::optional<char> fill_;
  std::size_t at_ = 0;
};

}  // namespace dovrin::test

#endif  // DOVRIN_CORE_TEST_UTIL_H_
