// The Windows file layer: the cases only Windows has (wide-character and
// long paths, read-only and locked files), run under Wine.

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/batch_script.h"
#include "core/env.h"
#include "core/env_reason.h"
#include "core/test_util.h"
#include "tests/case_name.h"

namespace dovrin {
namespace {

namespace fs = std::filesystem;

class WindowsEnvTest : public test::TempDirTest {};

using test::CaseName;

struct TargetCase {
  const char* name;
  std::string relative;  // UTF-8, under the test's folder
};

class WindowsEnvTarget : public WindowsEnvTest,
                         public ::testing::WithParamInterface<TargetCase> {};

// The form of an absolute path that the test's own file calls take at any
// length.
fs::path LongForm(fs::path p) {
  return fs::path(L"\\\\?\\" + p.make_preferred().wstring());
}

// Creating and then replacing a longer file leaves exactly the new bytes
// and no temporary file. The target is given as it is, the long one too.
TEST_P(WindowsEnvTarget, CreatesAndReplaces) {
  const fs::path p = dir_ / test::PathFromUtf8(GetParam().relative);
  const fs::path own = LongForm(p);
  fs::create_directories(own.parent_path());
  ASSERT_TRUE(Env::Default()
                  ->ReplaceFile(test::Utf8Path(p), std::string(5000, 'x'))
                  .ok());
  ASSERT_TRUE(Env::Default()
                  ->ReplaceFile(test::Utf8Path(p), "cd C:\\ayac\r\n\r\n")
                  .ok());
  EXPECT_EQ(Read(own), "cd C:\\ayac\r\n\r\n");
  // The folder holds the target alone; the file API directly, since the
  // library's folder walk stops at MAX_PATH.
  std::size_t files = 0;
  WIN32_FIND_DATAW found;
  const HANDLE find =
      FindFirstFileW((own.parent_path().wstring() + L"\\*").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do {
    files += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  EXPECT_EQ(files, 1u);
  DeleteFileW(own.c_str());
  for (fs::path d = p.parent_path(); d != dir_ && d.has_relative_path();
       d = d.parent_path()) {
    RemoveDirectoryW(LongForm(d).c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsEnvTarget,
    ::testing::Values(TargetCase{"Plain", "make.bat"},
                      TargetCase{"JapaneseNames", "綾織\\表ソ①.bat"},
                      TargetCase{"ForwardSlashes", "sub/dir/make.bat"},
                      // Well past MAX_PATH (260) in all, each part within 255.
                      TargetCase{"LongPath", std::string(120, 'a') + "\\" +
                                                 std::string(120, 'b') + "\\" +
                                                 std::string(120, 'c') +
                                                 "\\make.bat"}),
    CaseName<TargetCase>);

TEST_F(WindowsEnvTest, RelativePathIsUnderTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  const Status s = Env::Default()->ReplaceFile("rel.bat", "x");
  fs::current_path(before);
  EXPECT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(Read(dir_ / "rel.bat"), "x");
}

struct RefusedCase {
  const char* name;
  // Prepares the test's folder; returns the target.
  fs::path (*prepare)(const fs::path& dir);
  // Why it fails; kOther comes with the system's own message.
  Status::Reason reason;
};

class WindowsEnvRefused : public WindowsEnvTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

// A target that cannot be created fails with the create error, leaves a
// file already there as it was and leaves no temporary file.
TEST_P(WindowsEnvRefused, CannotCreateAndChangesNothing) {
  const fs::path target = GetParam().prepare(dir_);
  const std::vector<std::string> before = Entries();
  const bool existed = fs::is_regular_file(target);
  const std::string old_bytes = existed ? Read(target) : "";

  TBatchScript script;
  script.AppendLine("pause");
  const Status s = script.WriteToFile(*Env::Default(), test::Utf8Path(target));
  EXPECT_EQ(s.code(), Status::Code::kCannotCreate);
  EXPECT_EQ(s.reason(), GetParam().reason) << s.message();
  EXPECT_FALSE(s.message().empty());
  if (existed) {
    EXPECT_EQ(Read(target), old_bytes);
  }
  EXPECT_EQ(Entries(), before);
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);  // to clean up
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WindowsEnvRefused,
    ::testing::Values(
        RefusedCase{"MissingFolder",
                    [](const fs::path& d) { return d / "no" / "make.bat"; },
                    Status::Reason::kNotFound},
        RefusedCase{"Folder",
                    [](const fs::path& d) {
                      fs::create_directory(d / "sub");
                      return d / "sub";
                    },
                    Status::Reason::kIsFolder},
        RefusedCase{"TrailingBackslash",
                    [](const fs::path& d) {
                      fs::create_directory(d / "sub");
                      return fs::path(d.wstring() + L"\\sub\\");
                    },
                    Status::Reason::kIsFolder},
        RefusedCase{"ReadOnlyFile",
                    [](const fs::path& d) {
                      const fs::path p = d / "ro.bat";
                      std::ofstream(p, std::ios::binary) << "old";
                      SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_READONLY);
                      return p;
                    },
                    Status::Reason::kNoPermission},
        RefusedCase{"InvalidName",
                    [](const fs::path& d) { return d / "a?b.bat"; },
                    Status::Reason::kOther},
        // A device is no file to replace; the layer does not write one.
        RefusedCase{"NullDevice",
                    [](const fs::path&) { return fs::path(L"NUL"); },
                    Status::Reason::kOther},
        RefusedCase{"DeviceNamespace",
                    [](const fs::path&) { return fs::path(L"\\\\.\\CON"); },
                    Status::Reason::kOther}),
    CaseName<RefusedCase>);

// Another program holding the file open without letting it be replaced:
// the old bytes stay and the temporary file is gone.
TEST_F(WindowsEnvTest, FileHeldOpenElsewhereStaysAsItWas) {
  const fs::path p = dir_ / "held.bat";
  Write(p, "old");
  const HANDLE held = CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const Status s = Env::Default()->ReplaceFile(test::Utf8Path(p), "new");
  CloseHandle(held);
  EXPECT_EQ(s.code(), Status::Code::kCannotCreate);
  // Wine says access is denied, Windows may say the file is in use: either
  // way the system's own words come along.
  EXPECT_TRUE(s.reason() == Status::Reason::kNoPermission ||
              s.reason() == Status::Reason::kInUse)
      << s.message();
  EXPECT_FALSE(s.message().empty());
  EXPECT_EQ(Read(p), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"held.bat"});
}

// A file that cannot be read says why in the system's terms, not as the C
// runtime words it in English: a missing file or folder, and a folder
// named as the file, each with the catalog's words in the run's language.
TEST_F(WindowsEnvTest, ReadFailuresSayWhyInTheRunsLanguage) {
  fs::create_directory(dir_ / L"綾織 ジョブ");
  const struct {
    const char* name;
    fs::path path;
    Status::Reason reason;
    const char* japanese;
    const char* english;
  } kCases[] = {
      {"MissingFile", dir_ / L"綾織 ジョブ" / L"無い.bat",
       Status::Reason::kNotFound, "ファイル(またはそのフォルダ)がありません",
       "the file (or a folder of its path) does not exist"},
      {"MissingFolder", dir_ / L"無い" / L"a.bat", Status::Reason::kNotFound,
       "ファイル(またはそのフォルダ)がありません",
       "the file (or a folder of its path) does not exist"},
      {"Folder", dir_ / L"綾織 ジョブ", Status::Reason::kIsFolder,
       "ファイルではなくフォルダです", "it is a folder, not a file"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SequentialFile> file;
    const Status s =
        Env::Default()->OpenForReading(test::Utf8Path(c.path), &file);
    EXPECT_EQ(s.code(), Status::Code::kCannotRead);
    EXPECT_EQ(s.reason(), c.reason) << s.message();
    EXPECT_NE(s.error(), 0);
    EXPECT_NE(s.message(), std::strerror(ENOENT));
    EXPECT_EQ(FileFailureReason(s, TLanguage::kJapanese), c.japanese);
    EXPECT_EQ(FileFailureReason(s, TLanguage::kEnglish), c.english);
  }
}

// A reason the catalog has no words for is the system's own message, asked
// for in the run's language: English is always there, and a Japanese run
// gets the Japanese message where the system has one, else the user's.
TEST_F(WindowsEnvTest, OtherReasonsAreTheSystemsMessageInTheRunsLanguage) {
  const std::string english =
      SystemErrorText(ERROR_INVALID_NAME, TLanguage::kEnglish);
  EXPECT_FALSE(english.empty());
  for (const char c : english) {
    EXPECT_LT(static_cast<unsigned char>(c), 0x80) << english;
  }
  EXPECT_FALSE(english.ends_with(".") || english.ends_with("\n")) << english;
  EXPECT_FALSE(
      SystemErrorText(ERROR_INVALID_NAME, TLanguage::kJapanese).empty());
  EXPECT_EQ(SystemErrorText(0, TLanguage::kJapanese), "");
  // An invalid name is such a reason.
  const Status s =
      Env::Default()->ReplaceFile(test::Utf8Path(dir_ / L"a<b.bat"), "x");
  EXPECT_EQ(s.reason(), Status::Reason::kOther);
  EXPECT_EQ(FileFailureReason(s, TLanguage::kEnglish),
            "system error: " + SystemErrorText(s.error(), TLanguage::kEnglish));
}

TEST_F(WindowsEnvTest, PathThatIsNotUtf8CannotBeCreated) {
  EXPECT_EQ(Env::Default()
                ->ReplaceFile(test::Utf8Path(dir_) + "\\\x95\x5c.bat", "x")
                .code(),
            Status::Code::kCannotCreate);
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace dovrin
