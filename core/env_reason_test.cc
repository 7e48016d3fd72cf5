// How a failure of the file layer is worded, the same for both front ends
// and in either language.

#include "core/env_reason.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/env.h"
#include "core/messages.h"

namespace dovrin {
namespace {

using Code = Status::Code;
using Reason = Status::Reason;

constexpr Reason kWorded[] = {
    Reason::kIsFolder,     Reason::kNotFound,    Reason::kNoPermission,
    Reason::kReadOnlyDisk, Reason::kDiskFull,    Reason::kTooLarge,
    Reason::kInUse,        Reason::kNameTooLong, Reason::kLinkLoop,
    Reason::kTooManyOpen,  Reason::kOutOfMemory, Reason::kIoError,
};

bool IsAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Each reason has words of its own in each language, which never repeat
// the system's text: English in ASCII, Japanese in code page 932 with at
// least one character beyond ASCII.
TEST(FileFailureReasonTest, EachReasonHasItsOwnWordsInBothLanguages) {
  for (const Code code :
       {Code::kCannotCreate, Code::kWriteFailed, Code::kCannotRead}) {
    std::set<std::string> english, japanese;
    for (const Reason reason : kWorded) {
      const Status s = Status::Failure(code, reason, "sys text", 5);
      const std::string en = FileFailureReason(s, TLanguage::kEnglish);
      const std::string ja = FileFailureReason(s, TLanguage::kJapanese);
      SCOPED_TRACE(en);
      EXPECT_TRUE(IsAscii(en));
      EXPECT_FALSE(IsAscii(ja));
      EXPECT_NO_THROW(Cp932Of(ja));
      EXPECT_EQ(en.find("sys text"), std::string::npos);
      EXPECT_EQ(ja.find("sys text"), std::string::npos);
      english.insert(en);
      japanese.insert(ja);
    }
    EXPECT_EQ(english.size(), std::size(kWorded));
    EXPECT_EQ(japanese.size(), std::size(kWorded));
  }
}

// A file being read is missing itself; one being created, its folder. A
// file size limit is not a full disk.
TEST(FileFailureReasonTest, WordsFitWhatFailed) {
  const auto ja = [](Code code, Reason reason) {
    return FileFailureReason(Status::Failure(code, reason, "x"),
                             TLanguage::kJapanese);
  };
  EXPECT_EQ(ja(Code::kCannotCreate, Reason::kNotFound), "フォルダがありません");
  EXPECT_EQ(ja(Code::kCannotRead, Reason::kNotFound),
            "ファイル(またはそのフォルダ)がありません");
  EXPECT_EQ(ja(Code::kCannotCreate, Reason::kNoPermission),
            "書き込む権限がありません");
  EXPECT_EQ(ja(Code::kCannotRead, Reason::kNoPermission),
            "読み込む権限がありません");
  EXPECT_EQ(ja(Code::kWriteFailed, Reason::kDiskFull),
            "ディスクに十分な空き領域がありません");
  EXPECT_EQ(
      ja(Code::kWriteFailed, Reason::kTooLarge),
      "ファイルがシステムで許される大きさ(ファイルサイズの上限)を超えます");
}

// Any other reason shows the system's text, after words in the run's
// language; a status without a reason adds nothing.
TEST(FileFailureReasonTest, OtherReasonsShowTheSystemsText) {
  const Status plain =
      Status::CannotCreate(Reason::kOther, "Too many levels of symbolic links");
  EXPECT_EQ(FileFailureReason(plain, TLanguage::kJapanese),
            "システムのエラー: Too many levels of symbolic links");
  EXPECT_EQ(FileFailureReason(plain, TLanguage::kEnglish),
            "system error: Too many levels of symbolic links");
  // With the system's number, its text in the run's language.
  const int error = 5;
  const Status numbered = Status::CannotRead(Reason::kOther, "x", error);
  for (const TLanguage language : {TLanguage::kEnglish, TLanguage::kJapanese}) {
    const std::string system = SystemErrorText(error, language);
    EXPECT_FALSE(system.empty());
    EXPECT_TRUE(FileFailureReason(numbered, language).ends_with(": " + system));
  }
  EXPECT_EQ(FileFailureReason(Status(), TLanguage::kJapanese), "");
  EXPECT_EQ(FileFailureReason(Status::WriteFailed(Reason::kNone, ""),
                              TLanguage::kEnglish),
            "");
}

// The file named on the first line, by what failed; the reason on the
// second.
TEST(DescribeFileFailureTest, NamesTheFileThenSaysWhy) {
  const struct {
    Status status;
    TLanguage language;
    const char* text;
  } kRows[] = {
      {Status::CannotCreate(Reason::kIsFolder, "x"), TLanguage::kJapanese,
       "ファイル C:\\作業\\a.bat "
       "を作成できません\n同じ名前のフォルダがあります"},
      {Status::WriteFailed(Reason::kTooLarge, "x"), TLanguage::kJapanese,
       "ファイル C:\\作業\\a.bat に書き込めません\nファイルがシステムで"
       "許される大きさ(ファイルサイズの上限)を超えます"},
      {Status::CannotRead(Reason::kNotFound, "x"), TLanguage::kJapanese,
       "ファイル C:\\作業\\a.bat を読み込めません\nファイル(またはその"
       "フォルダ)がありません"},
      {Status::CannotRead(Reason::kIsFolder, "x"), TLanguage::kEnglish,
       "cannot read the file C:\\作業\\a.bat\nit is a folder, not a file"},
      {Status::WriteFailed(Reason::kDiskFull, "x"), TLanguage::kEnglish,
       "cannot write the file C:\\作業\\a.bat\nthere is not enough free space "
       "on the disk"},
      {Status::WriteFailed(Reason::kNone, ""), TLanguage::kEnglish,
       "cannot write the file C:\\作業\\a.bat"},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(DescribeFileFailure(row.status, "C:\\作業\\a.bat", row.language),
              row.text);
  }
}

}  // namespace
}  // namespace dovrin
