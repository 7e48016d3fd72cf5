/*
 * Checks the exa job's validation and script building against fixed expected text. WorkedExample
 * builds one job, which is rendered byte for byte and then varied. Table-driven cases compare
 * either the validation messages, decoded from Shift-JIS by SjisTexts, or the script's lines after
 * the fixed preamble of a "cd /d" line and a blank line. Texts written here in UTF-8 pass through
 * Sjis before reaching the builder, so byte counts and trail bytes are those of Shift-JIS.
 */
#include "core/exa_job.h"

#include <gtest/gtest.h>

#include "core/test_util.h"
#include "core/worked_examples.h"

namespace dovrin {
namespace {

using test::FileOf;
using test::Sjis;

// Three sources in two folders, encrypted, with a pause after every second compile and copying on
// to one destination with AllFiles set. A first copy flag of false turns copying off, as the "copy
// off" case below shows.
TExaJob WorkedExample() {
  TExaJob job;
  job.CompilerDir = "C:\\ayac";
  job.Sources = {"C:\\work\\game\\title.aya", "C:\\work\\lib\\util.aya",
                 "C:\\work\\game\\main.aya"};
  job.Encrypt = true;
  job.Passphrase = test::kExaWorkedExamplePassphrase;
  job.StopEvery = 2;
  job.Copy = {true, "D:\\dist", "", true};
  return job;
}

TEST(ExaJobTest, WorkedExampleByteForByte) {
  const TExaJob job = WorkedExample();
  ASSERT_TRUE(ValidateExaJob(job).empty());
  EXPECT_EQ(BuildExaScript(job).Render(), test::kExaWorkedExample);
}

// With StopEvery 2 and three sources, the pause follows only the second compile: the count reaches
// 2 there and 3 after the last. Turning AllFiles off gives one copy line per source, and each
// destination gets its own section after a blank line.
TEST(ExaJobTest, WorkedExampleVariants) {
  TExaJob plain = WorkedExample();
  plain.Encrypt = false;
  plain.Copy.AllFiles = false;
  plain.Copy.Dest2 = "E:\\backup";
  EXPECT_EQ(BuildExaScript(plain).Render(),
            "cd /d C:\\ayac\r\n"
            "\r\n"
            "ayac C:\\work\\game\\title.aya\r\n"
            "ayac C:\\work\\lib\\util.aya\r\n"
            "pause\r\n"
            "ayac C:\\work\\game\\main.aya\r\n"
            "\r\n"
            "copy C:\\work\\game\\title.exa D:\\dist\\\r\n"
            "copy C:\\work\\lib\\util.exa D:\\dist\\\r\n"
            "copy C:\\work\\game\\main.exa D:\\dist\\\r\n"
            "\r\n"
            "copy C:\\work\\game\\title.exa E:\\backup\\\r\n"
            "copy C:\\work\\lib\\util.exa E:\\backup\\\r\n"
            "copy C:\\work\\game\\main.exa E:\\backup\\\r\n");
}

TEST(ExaJobTest, ValidationMessagesInRuleOrder) {
  const std::string dir =
      Sjis("ayacが置いてあるディレクトリを指定してください");
  const std::string none = Sjis("コンパイルするファイルが追加されていません");
  const std::string pass =
      Sjis("暗号化のパスフレーズがたりません 最低16バイト以上にしてください");
  struct Case {
    std::string folder;
    std::vector<std::string> sources;
    bool encrypt;
    std::string passphrase;
    std::vector<std::string> messages;
  };
  // Passphrase length is counted in Shift-JIS bytes: seven double-byte characters and "p" make 15
  // bytes and fail, while eight make 16 and pass. A passphrase is ignored without Encrypt, and a
  // compiler folder of one blank is not empty, so it passes.
  const std::vector<Case> cases = {
      {"", {}, true, "", {dir, none, pass}},
      {"", {}, false, "", {dir, none}},
      {"x", {"a"}, true, std::string(15, 'p'), {pass}},
      {"x", {"a"}, true, Sjis("一二三四五六七") + "p", {pass}},  // 15 bytes
      {"x", {"a"}, true, std::string(16, 'p'), {}},
      {"x", {"a"}, true, Sjis("一二三四五六七八"), {}},  // 16 bytes
      {"x", {"a"}, false, "", {}},
      {" ", {"a"}, false, "short", {}},
  };
  for (const Case& c : cases) {
    TExaJob job;
    job.CompilerDir = c.folder;
    job.Sources = c.sources;
    job.Encrypt = c.encrypt;
    job.Passphrase = c.passphrase;
    EXPECT_EQ(test::SjisTexts(ValidateExaJob(job)), c.messages) << c.passphrase;
  }
}

TEST(ExaJobTest, CompileAndCopySections) {
  struct Case {
    const char* name;
    std::vector<std::string> sources;
    bool encrypt;
    std::string passphrase;
    int stop;
    TCopyOption copy;
    std::vector<std::string> tail;  // the lines after the preamble
  };
  // A source listed twice is compiled and copied twice, but the wildcard form copies its folder
  // once. With stop 1 a pause follows every compile. With copying on but both destinations empty,
  // no copy section and no blank line follow. The expected wildcard lines fix the folder order the
  // builder produces.
  const std::vector<Case> cases = {
      {"passphrase with blanks and signs, kept whole by its quotes",
       {"a.aya"},
       true,
       "say 'hi' & <1234567>",
       0,
       {},
       {"ayac -p\"say 'hi' & <1234567>\" a.aya"}},
      {"one source, wildcard",
       {"C:\\s\\a.aya"},
       false,
       "",
       0,
       {true, "D:\\d", "", true},
       {"ayac C:\\s\\a.aya", "", "copy C:\\s\\*.exa D:\\d\\"}},
      {"a source listed twice",
       {"C:\\s\\a.aya", "C:\\s\\a.aya"},
       false,
       "",
       0,
       {true, "D:\\d", "E:\\e", false},
       {"ayac C:\\s\\a.aya", "ayac C:\\s\\a.aya", "",
        "copy C:\\s\\a.exa D:\\d\\", "copy C:\\s\\a.exa D:\\d\\", "",
        "copy C:\\s\\a.exa E:\\e\\", "copy C:\\s\\a.exa E:\\e\\"}},
      {"the same source twice, wildcard",
       {"C:\\s\\a.aya", "C:\\s\\a.aya"},
       false,
       "",
       0,
       {true, "D:\\d", "", true},
       {"ayac C:\\s\\a.aya", "ayac C:\\s\\a.aya", "",
        "copy C:\\s\\*.exa D:\\d\\"}},
      {"sub-folder splits the parent's run",
       {"C:\\a\\b.aya", "C:\\a\\c\\d.aya", "C:\\a\\e.aya"},
       false,
       "",
       0,
       {true, "", "E:\\e", true},
       {"ayac C:\\a\\b.aya", "ayac C:\\a\\c\\d.aya", "ayac C:\\a\\e.aya", "",
        "copy C:\\a\\*.exa E:\\e\\", "copy C:\\a\\c\\*.exa E:\\e\\",
        "copy C:\\a\\*.exa E:\\e\\"}},
      {"no delimiter, wildcard",
       {"a.aya"},
       false,
       "",
       0,
       {true, "D:\\d", "", true},
       {"ayac a.aya", "", "copy *.exa D:\\d\\"}},
      {"pause each, copy on with no destinations",
       {"a", "b", "c"},
       false,
       "",
       1,
       {true, "", "", true},
       {"ayac a", "pause", "ayac b", "pause", "ayac c", "pause"}},
      {"copy off",
       {"a"},
       false,
       "",
       10,
       {false, "D:\\d", "E:\\e", true},
       {"ayac a"}},
      {"wildcard to both in the same order",
       {"C:\\z\\a", "C:\\b\\c"},
       false,
       "",
       0,
       {true, "D:\\d", "E:\\e", true},
       {"ayac C:\\z\\a", "ayac C:\\b\\c", "", "copy C:\\b\\*.exa D:\\d\\",
        "copy C:\\z\\*.exa D:\\d\\", "", "copy C:\\b\\*.exa E:\\e\\",
        "copy C:\\z\\*.exa E:\\e\\"}},
  };
  for (const Case& c : cases) {
    TExaJob job;
    job.CompilerDir = "C:\\ayac";
    job.Sources = c.sources;
    job.Encrypt = c.encrypt;
    job.Passphrase = c.passphrase;
    job.StopEvery = c.stop;
    job.Copy = c.copy;
    // Every script starts with the same two lines, so only the tail differs per case.
    std::vector<std::string> want = {"cd /d C:\\ayac", ""};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(test::LinesOf(BuildExaScript(job)), want) << c.name;
  }
}

TEST(ExaJobTest, AMadeFileIsQuotedByItsOwnNameNotItsSources) {
  // The copy line names the .exa file: what the last four bytes of the
  // source held is gone from it, and so are the quotes they asked for.
  struct Case {
    const char* source;     // UTF-8
    const char* copy_line;  // to D:\d
  };
  // ExaStemOf drops the last four bytes, so "ab(1)" leaves "a". In Shift-JIS ポ ends in 0x7C, the
  // byte of "|", which goes with the cut and asks for nothing. A source shorter than four bytes
  // keeps its whole name, and with it the quotes that "&" needs.
  const std::vector<Case> cases = {
      {"C:\\d\\ab.a&b", "copy C:\\d\\ab.exa D:\\d\\"},
      {"C:\\d\\ab.a b", "copy C:\\d\\ab.exa D:\\d\\"},
      {"C:\\d\\ab(1)", "copy C:\\d\\a.exa D:\\d\\"},
      {"C:\\d\\ab.a^b", "copy C:\\d\\ab.exa D:\\d\\"},
      {"C:\\d\\ab.%ab", "copy C:\\d\\ab.exa D:\\d\\"},
      {"C:\\d\\ab.ポ|", "copy C:\\d\\ab.exa D:\\d\\"},  // ポ is 0x83 0x7C
      // What stays keeps its quotes and doubled percents.
      {"C:\\R&D\\x.aya", "copy \"C:\\R&D\\x.exa\" D:\\d\\"},
      {"C:\\100%\\x.a b", "copy C:\\100%%\\x.exa D:\\d\\"},
      {"C:\\a b\\x.aya", "copy \"C:\\a b\\x.exa\" D:\\d\\"},
      {"a&b", "copy \"a&b.exa\" D:\\d\\"},  // shorter than four bytes
      {"C:\\d\\タポ.aya", "copy C:\\d\\タポ.exa D:\\d\\"},
  };
  for (const Case& c : cases) {
    TExaJob job;
    job.CompilerDir = "C:\\ayac";
    job.Sources = {Sjis(c.source)};
    job.Copy = {true, "D:\\d", "", false};
    const std::vector<std::string> lines = test::LinesOf(BuildExaScript(job));
    // Five lines: the preamble, the compile line, a blank line, then the single copy line at index
    // 4. The assertion stops the test before lines[4] is read.
    ASSERT_EQ(lines.size(), 5u) << c.source;
    EXPECT_EQ(lines[4], Sjis(c.copy_line)) << c.source;
  }
}

TEST(ExaJobTest, DoubleByteNamesAndDelimiters) {
  TExaJob job;
  job.CompilerDir = Sjis("C:\\綾織");
  job.Sources = {Sjis("C:\\src\\a.綾織"), Sjis("C:\\表\\b.aya")};
  job.Copy = {true, Sjis("D:\\配布"), "", false};
  // The four bytes cut from "a.綾織" are its two double-byte characters, leaving "a." and so
  // "a..exa". With AllFiles set, each source's folder gets one wildcard line instead.
  EXPECT_EQ(BuildExaScript(job).Render(),
            FileOf({"cd /d C:\\綾織", "", "ayac C:\\src\\a.綾織",
                    "ayac C:\\表\\b.aya", "", "copy C:\\src\\a..exa D:\\配布\\",
                    "copy C:\\表\\b.exa D:\\配布\\"}));
  job.Copy.AllFiles = true;
  EXPECT_EQ(BuildExaScript(job).Render(),
            FileOf({"cd /d C:\\綾織", "", "ayac C:\\src\\a.綾織",
                    "ayac C:\\表\\b.aya", "", "copy C:\\src\\*.exa D:\\配布\\",
                    "copy C:\\表\\*.exa D:\\配布\\"}));
}

}  // namespace
}  // namespace dovrin
