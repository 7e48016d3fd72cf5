// Reading a file through the platform layer, the same on both platforms:
// names in any script (through the wide-character API on Windows, in any
// ANSI code page), long paths, and the reasons a file cannot be read.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "core/env.h"
#include "core/test_util.h"
#include "tests/case_name.h"

namespace dovrin {
namespace {

namespace fs = std::filesystem;

// The form of `p` that the test's own file calls take at any length.
fs::path Own(const fs::path& p) {
#ifdef _WIN32
  return fs::path(L"\\\\?\\" + fs::path(p).make_preferred().wstring());
#else
  return p;
#endif
}

// Reads the whole file at `path` in pieces of `piece` bytes; the bytes, or
// "error: " and the reason, with the failure in `*failure`.
std::string ReadAll(const std::string& path, std::size_t piece,
                    std::optional<std::uint64_t>* size = nullptr,
                    Status* failure = nullptr) {
  std::unique_ptr<SequentialFile> file;
  if (const Status s = Env::Default()->OpenForReading(path, &file); !s.ok()) {
    EXPECT_EQ(s.code(), Status::Code::kCannotRead);
    EXPECT_EQ(file, nullptr);
    if (failure != nullptr) *failure = s;
    return "error: " + s.message();
  }
  if (size != nullptr) *size = file->Size();
  std::string data;
  std::string buffer(piece, '\0');
  for (;;) {
    std::size_t got = 0;
    if (const Status s = file->Read(buffer.data(), buffer.size(), &got);
        !s.ok()) {
      EXPECT_EQ(s.code(), Status::Code::kCannotRead);
      if (failure != nullptr) *failure = s;
      return "error: " + s.message();
    }
    if (got == 0) return data;
    data.append(buffer, 0, got);
  }
}

struct ReadCase {
  const char* name;
  std::string relative;  // UTF-8, "/" between folders
  std::string bytes;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

using test::CaseName;

class EnvRead : public test::TempDirTest,
                public ::testing::WithParamInterface<ReadCase> {};

TEST_P(EnvRead, ReadsEveryByteAndKnowsTheSize) {
  const ReadCase& c = GetParam();
  const fs::path p = dir_ / test::PathFromUtf8(c.relative).make_preferred();
  fs::create_directories(Own(p).parent_path());
  Write(Own(p), c.bytes);
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
    std::optional<std::uint64_t> size;
    EXPECT_EQ(ReadAll(test::Utf8Path(p), piece, &size), c.bytes) << piece;
    EXPECT_EQ(size, c.bytes.size());
  }
  // The fixture's folder walk stops at MAX_PATH on Windows: the file and
  // its folders go one by one.
  fs::remove(Own(p));
  for (fs::path d = p.parent_path(); d != dir_; d = d.parent_path()) {
    fs::remove(Own(d));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, EnvRead,
    ::testing::Values(
        ReadCase{"Ascii", "list.txt", "C:\\a.aya\r\nC:\\b.aya\r\n"},
        ReadCase{"Empty", "empty", ""},
        ReadCase{"JapaneseWithBlanks", "作業 場/一覧 ①.txt",
                 "\xEF\xBB\xBF" "C:\\作業\\a.aya\n"},
        // 0x5C as the second byte of a character in the code page 932
        // form of the name: a name the code page would cut at that byte.
        ReadCase{"TrailByte5C", "表 ソ/能.txt", std::string("a\0b", 3)},
        ReadCase{"OutsideCodePage932", "caf\xc3\xa9 \xf0\x9f\x98\x80.txt", "x"},
        ReadCase{"PastMaxPath", std::string(120, 'd') + "/" +
                 std::string(120, 'e') + "/" + std::string(60, 'f') + ".txt",
                 std::string(100000, 'z')}),
    CaseName<ReadCase>);
// clang-format on

class EnvReadFailure : public test::TempDirTest {};

// Each failure says why, with the system's own text beside it: as the C
// library words it on POSIX, as the system does (in the user's language)
// on Windows. A folder opens on POSIX and fails when read; on Windows it
// does not open as a file. Either way it is named as a folder.
TEST_F(EnvReadFailure, MissingFileAndFolderCannotBeOpenedOrRead) {
  const fs::path folder =
      dir_ / test::PathFromUtf8("フォルダ").make_preferred();
  fs::create_directory(folder);
  const struct {
    const char* name;
    std::string path;
    Status::Reason reason;
    int posix_error;
  } kCases[] = {
      {"MissingFile",
       test::Utf8Path(dir_ /
                      test::PathFromUtf8("無い 一覧.txt").make_preferred()),
       Status::Reason::kNotFound, ENOENT},
      {"MissingFolder", test::Utf8Path(dir_ / "no-folder" / "x"),
       Status::Reason::kNotFound, ENOENT},
      {"EmptyName", "", Status::Reason::kNotFound, ENOENT},
      {"Folder", test::Utf8Path(folder), Status::Reason::kIsFolder, EISDIR},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Status s;
    const std::string got = ReadAll(c.path, 64, nullptr, &s);
    EXPECT_EQ(got, "error: " + s.message());
    EXPECT_EQ(s.reason(), c.reason) << s.message();
    EXPECT_FALSE(s.message().empty());
    EXPECT_NE(s.error(), 0);
#ifndef _WIN32
    EXPECT_EQ(s.message(), std::strerror(c.posix_error));
#else
    (void)c.posix_error;
    // The system's words, not the C runtime's English.
    EXPECT_NE(s.message(), std::strerror(c.posix_error));
#endif
  }
}

// A device has no size to go by: it is read to its end.
TEST(EnvReadDevice, NullDeviceReadsEmpty) {
#ifdef _WIN32
  const std::string null_device = "NUL";
#else
  const std::string null_device = "/dev/null";
#endif
  std::optional<std::uint64_t> size = 1;
  EXPECT_EQ(ReadAll(null_device, 64, &size), "");
  EXPECT_EQ(size, std::nullopt);
}

}  // namespace
}  // namespace dovrin
