/*
 * Checks how TBatchScript renders and writes its bytes, the line builders, sizing from a
 * TScriptSize count, copy-destination words and the pause rule. Writing goes through
 * Env::ReplaceFile. The tests use a temporary folder for real files, and FullDiskEnv stands in for
 * a disk on which every write fails. FileFailureReason turns the resulting Status into a Japanese
 * line that a user can read.
 */
#include "core/batch_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "core/env.h"
#include "core/env_reason.h"
#include "core/test_util.h"

namespace dovrin {
namespace {

using test::Sjis;
namespace fs = std::filesystem;

TEST(TBatchScriptTest, RendersEveryLineWithCrLf) {
  struct Case {
    std::vector<std::string> lines;
    std::string bytes;
  };
  // With no lines the output is empty. A single empty line still gives its CR LF.
  const std::vector<Case> cases = {
      {{}, ""},
      {{""}, "\r\n"},
      {{"a", "b"}, "a\r\nb\r\n"},
      // A line holding CR LF stays one line; its bytes pass unchanged.
      {{"cd x\r\n", "y"}, "cd x\r\n\r\ny\r\n"},
      // Double-byte text, including a trail byte 0x5C, is copied as is.
      {{Sjis("cd C:\\綾織\\表"), "  "}, Sjis("cd C:\\綾織\\表") + "\r\n  \r\n"},
  };
  for (const Case& c : cases) {
    TBatchScript script;
    for (const std::string& l : c.lines) script.AppendLine(l);
    EXPECT_EQ(script.Render(), c.bytes);
  }
}

TEST(TBatchScriptTest, LineBuilders) {
  EXPECT_EQ(PreambleLine(""), "cd /d \r\n");
  EXPECT_EQ(PreambleLine("C:\\ayac"), "cd /d C:\\ayac\r\n");
  // A folder of spaces alone is quoted. Otherwise cmd.exe would read nothing after "cd /d".
  EXPECT_EQ(PreambleLine("   "), "cd /d \"   \"\r\n");
  EXPECT_EQ(PreambleLine("C:\\My Tools"), "cd /d \"C:\\My Tools\"\r\n");
  // The "%" is doubled so that cmd.exe does not read it as the start of a variable.
  EXPECT_EQ(PreambleLine("D:\\100%"), "cd /d D:\\100%%\r\n");
  EXPECT_EQ(SeparatorLine(), "");
  EXPECT_EQ(PauseLine(), "pause");
  EXPECT_EQ(DelayedExpansionOffLine(), "setlocal DisableDelayedExpansion");

  TBatchScript script;
  script.AppendLine(PreambleLine("C:\\ayac"));
  // The preamble's own CR LF plus the one AppendLine adds gives the empty second line.
  EXPECT_EQ(script.Render(), "cd /d C:\\ayac\r\n\r\n");
}

TEST(TBatchScriptTest, ASizedScriptIsCountedFromTheLinesItGets) {
  // The lambda is generic, so the same statement of lines runs once on a TScriptSize and once on a
  // TBatchScript.
  const auto append = [](auto* script) {
    script->AppendLine(PreambleLine("C:\\a b"));
    script->AppendLine("copy ", TWordPiece::Word("C:\\1 %\\"), " ", "D:\\");
    script->AppendLine(SeparatorLine());
    script->AppendLine("ayac ", TWordPiece::Argument("C:\\x y\\"));
  };
  TScriptSize size;
  append(&size);
  const TBatchScript script = BuildSized(append);
  EXPECT_EQ(script.Render(),
            "cd /d \"C:\\a b\"\r\n\r\n"
            "copy \"C:\\1 %%\\\" D:\\\r\n"
            "\r\n"
            "ayac \"C:\\x y\\\\\"\r\n");
  EXPECT_EQ(size.lines(), 4u);
  // TScriptSize counts without CR LF. Adding 2 per line (8 for these 4 lines) must give the
  // rendered length exactly.
  EXPECT_EQ(size.bytes() + 2 * size.lines(), script.Render().size());
}

TEST(TBatchScriptTest, ACopyDestinationIsWrittenAsAFolder) {
  struct Case {
    const char* dest;  // UTF-8
    const char* word;
  };
  // A backslash is added unless the destination already ends in a delimiter or is a bare drive.
  // "1:" is not a bare drive, because '1' is not a letter.
  const std::vector<Case> cases = {
      {"D:\\dist", "D:\\dist\\"},
      {"D:\\new dir", "\"D:\\new dir\\\""},
      {"D:\\50%", "D:\\50%%\\"},
      {"\\\\srv\\share", "\\\\srv\\share\\"},
      {"dist", "dist\\"},
      {"..", "..\\"},
      // A delimiter at the end already makes it a folder.
      {"D:\\", "D:\\"},
      {"D:\\dist\\", "D:\\dist\\"},
      {"D:\\new dir\\", "\"D:\\new dir\\\""},
      {"D:\\ソ\\", "D:\\ソ\\"},
      // ソ and 表 end in 0x5C, which is part of the character.
      {"D:\\ソ", "D:\\ソ\\"},
      {"E:\\表", "E:\\表\\"},
      {"D:\\ソ ソ", "\"D:\\ソ ソ\\\""},
      // A drive alone names its current folder; "D:\" would be its root.
      {"D:", "D:"},
      {"d:", "d:"},
      {"1:", "1:\\"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CopyDestinationWord(Sjis(c.dest)), Sjis(c.word)) << c.dest;
}

TEST(PauseFollowsTest, EveryNthCompileLine) {
  struct Case {
    int n;
    int lines;
    std::vector<int> pauses;  // the k after which a pause follows
  };
  const std::vector<Case> cases = {
      {0, 12, {}},    {1, 4, {1, 2, 3, 4}}, {2, 4, {2, 4}},
      {3, 7, {3, 6}}, {10, 9, {}},          {10, 20, {10, 20}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (int k = 1; k <= c.lines; ++k)
      if (PauseFollows(k, c.n)) got.push_back(k);
    EXPECT_EQ(got, c.pauses) << "n=" << c.n;
  }
}

using WriteToFileTest = test::TempDirTest;

TEST_F(WriteToFileTest, WritesTheRenderedBytes) {
  TBatchScript script;
  script.AppendLine(PreambleLine(Sjis("C:\\綾織")));
  script.AppendLine("ayac a.aya");
  const fs::path p = dir_ / "make.bat";
  ASSERT_TRUE(script.WriteToFile(*Env::Default(), p.string()).ok());
  EXPECT_EQ(Read(p), script.Render());
  // The write leaves only make.bat in the folder, with no other file beside it.
  EXPECT_EQ(Entries(), std::vector<std::string>{"make.bat"});
}

TEST_F(WriteToFileTest, ReplacesALongerFileWhole) {
  const fs::path p = dir_ / "make.bat";
  Write(p, std::string(1000, 'x'));
  TBatchScript script;
  script.AppendLine("a");
  ASSERT_TRUE(script.WriteToFile(*Env::Default(), p.string()).ok());
  // The 1000 old bytes are gone, not just overwritten at the front.
  EXPECT_EQ(Read(p), "a\r\n");

  TBatchScript empty;
  ASSERT_TRUE(empty.WriteToFile(*Env::Default(), p.string()).ok());
  EXPECT_TRUE(fs::exists(p));
  // An empty script still replaces the file, leaving one of zero bytes.
  EXPECT_EQ(fs::file_size(p), 0u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"make.bat"});
}

TEST_F(WriteToFileTest, CannotCreateReportsThePathAsPassed) {
  fs::create_directory(dir_ / "folder");
  // Both a missing parent folder and an empty path give kNotFound. A folder gives kIsFolder, with
  // or without a trailing separator.
  const std::vector<std::pair<std::string, Status::Reason>> cases = {
      {(dir_ / "missing" / "make.bat").string(), Status::Reason::kNotFound},
      {(dir_ / "folder").string(), Status::Reason::kIsFolder},
      // a folder, trailing slash
      {(dir_ / "folder" / "").string(), Status::Reason::kIsFolder},
      {"", Status::Reason::kNotFound},
  };
  for (const auto& [path, reason] : cases) {
    TBatchScript script;
    script.AppendLine("a");
    const Status s = script.WriteToFile(*Env::Default(), path);
    EXPECT_EQ(s.code(), Status::Code::kCannotCreate) << path;
    EXPECT_EQ(s.reason(), reason) << path;
  }
  // A failed create adds nothing to the temporary folder, and the folder at the target path stays
  // empty.
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

// An environment whose writes all fail, as a full disk would.
class FullDiskEnv : public Env {
 public:
  Status ReplaceFile(const std::string&, std::string_view) override {
    // Every path gets the same failure, so any write attempted through this Env is refused.
    return Status::WriteFailed(Status::Reason::kDiskFull,
                               "No space left on device");
  }
  Status OpenForReading(const std::string&,
                        std::unique_ptr<SequentialFile>*) override {
    return Status::CannotRead(Status::Reason::kOther, "Input/output error");
  }
};

TEST_F(WriteToFileTest, ShortWriteIsAWriteFailure) {
  FullDiskEnv env;
  TBatchScript script;
  script.AppendLine("a");
  const Status s = script.WriteToFile(env, "x.bat");
  // WriteToFile hands back the Env's status with its code and reason unchanged.
  EXPECT_EQ(s.code(), Status::Code::kWriteFailed);
  EXPECT_EQ(s.reason(), Status::Reason::kDiskFull);
  EXPECT_EQ(FileFailureReason(s, TLanguage::kJapanese),
            "ディスクに十分な空き領域がありません");
}

std::string JapaneseReason(const Status& status) {
  return FileFailureReason(status, TLanguage::kJapanese);
}

// Each reason the front ends word has its own line, which does not repeat
// the system's text; any other reason shows that text; a status without a
// reason adds no line.
TEST(WriteFailureReasonTest, WordsEachReasonOrShowsTheSystemsText) {
  const std::pair<Status::Reason, const char*> kWorded[] = {
      {Status::Reason::kIsFolder, "同じ名前のフォルダがあります"},
      {Status::Reason::kNotFound, "フォルダがありません"},
      {Status::Reason::kNoPermission, "書き込む権限がありません"},
      {Status::Reason::kReadOnlyDisk, "ディスクが書き込み禁止になっています"},
      {Status::Reason::kDiskFull, "ディスクに十分な空き領域がありません"},
  };
  for (const auto& [reason, line] : kWorded) {
    EXPECT_EQ(JapaneseReason(Status::CannotCreate(reason, "sys text")), line);
  }
  // A reason with no wording of its own shows the system's text after a fixed prefix.
  EXPECT_EQ(JapaneseReason(Status::CannotCreate(
                Status::Reason::kOther, "Too many levels of symbolic links")),
            "システムのエラー: Too many levels of symbolic links");
  // A Status with no reason, including a failure with kNone, adds no line at all.
  EXPECT_EQ(JapaneseReason(Status()), "");
  EXPECT_EQ(JapaneseReason(Status::WriteFailed(Status::Reason::kNone, "")), "");
}

}  // namespace
}  // namespace dovrin
