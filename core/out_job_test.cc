/*
 * Tests of the out-file job: which validation messages a job gets, and the exact script
 * BuildOutScript writes for it. Scripts are compared either whole, as Render's bytes with CRLF
 * line ends, or as lines from test::LinesOf. Every script begins with "cd /d" and the compiler
 * folder, then a blank line. The all-files test builds its expected script from one-entry scripts,
 * so it checks the pattern rule without restating how names are quoted.
 */
#include "core/out_job.h"

#include <gtest/gtest.h>

#include "core/test_util.h"
#include "core/worked_examples.h"

namespace dovrin {
namespace {

using test::FileOf;
using test::Sjis;

// Three entries with a pause every 2. Pauses follow entry numbers divisible by StopEvery, so one
// pause comes after the second compile line and none after the third. Other tests reuse this job
// and change its copy options.
TOutJob ThreeEntryJob() {
  TOutJob job;
  job.CompilerDir = "C:\\ayac";
  job.Entries = {{"aya00.out", "C:\\work\\title.aya"},
                 {"aya01.out", "C:\\work\\main.aya"},
                 {"aya02.out", "C:\\work\\ending.aya"}};
  job.StopEvery = 2;
  job.Copy.Enabled = true;
  job.Copy.Dest1 = "D:\\game\\data";
  // All three names are ones the pattern takes. Copying by name here gives one line per entry; the
  // AllFiles test below turns these into the one pattern line.
  job.Copy.AllFiles = false;
  return job;
}

TEST(OutJobTest, WorkedExampleByteForByte) {
  const TOutJob job = ThreeEntryJob();
  ASSERT_TRUE(ValidateOutJob(job).empty());
  EXPECT_EQ(BuildOutScript(job).Render(), test::kOutWorkedExample);
}

TEST(OutJobTest, ValidationMessagesInRuleOrder) {
  const std::string dir =
      Sjis("ayacが置いてあるディレクトリを指定してください");
  const std::string none = Sjis("*.outのファイルが一つも作成されていません");
  const std::string nosrc =
      Sjis("コンパイルするファイルが追加されていないアウトファイルがあります");
  struct Case {
    std::string folder;
    std::vector<TOutEntry> entries;
    std::vector<std::string> messages;
  };
  // A folder of blanks is not empty, so only the missing entries are reported. Two entries without
  // a source still give the message once.
  const std::vector<Case> cases = {
      {"", {}, {dir, none}},
      {"", {{"a.out", "a.aya"}}, {dir}},
      {"", {{"a.out", ""}}, {dir, nosrc}},
      {"   ", {}, {none}},  // blanks are a folder
      {"C:\\ayac", {{"a.out", "a"}, {"b.out", ""}, {"c.out", ""}}, {nosrc}},
      {"C:\\ayac", {{"a.out", "a"}}, {}},
  };
  for (const Case& c : cases) {
    TOutJob job;
    job.CompilerDir = c.folder;
    job.Entries = c.entries;
    EXPECT_EQ(test::SjisTexts(ValidateOutJob(job)), c.messages);
  }
}

TEST(OutJobTest, PauseAndCopySections) {
  struct Case {
    const char* name;
    int entries;
    int stop;
    TCopyOption copy;
    std::vector<std::string> tail;  // the lines after the preamble
  };
  const std::vector<Case> cases = {
      {"one entry, nothing else", 1, 0, {}, {"ayac -oa0.out s0"}},
      {"pause after each",
       3,
       1,
       {},
       {"ayac -oa0.out s0", "pause", "ayac -oa1.out s1", "pause",
        "ayac -oa2.out s2", "pause"}},
      {"interval beyond the count",
       4,
       10,
       {},
       {"ayac -oa0.out s0", "ayac -oa1.out s1", "ayac -oa2.out s2",
        "ayac -oa3.out s3"}},
      {"copy on, no destinations",
       1,
       1,
       {true, "", "", false},
       {"ayac -oa0.out s0", "pause"}},
      {"copy off with destinations",
       1,
       0,
       {false, "D:\\x", "E:\\y", false},
       {"ayac -oa0.out s0"}},
      {"second destination only",
       2,
       0,
       {true, "", "E:\\y", false},
       {"ayac -oa0.out s0", "ayac -oa1.out s1", "", "copy a0.out E:\\y\\",
        "copy a1.out E:\\y\\"}},
      {"wildcard to both, then by name the files it misses",
       2,
       0,
       {true, "D:\\x", "E:\\y", true},
       {"ayac -oa0.out s0", "ayac -oa1.out s1", "", "copy aya??.out D:\\x\\",
        "copy a0.out D:\\x\\", "copy a1.out D:\\x\\", "",
        "copy aya??.out E:\\y\\", "copy a0.out E:\\y\\",
        "copy a1.out E:\\y\\"}},
      {"names to both, destinations with blanks quoted",
       2,
       0,
       {true, "D:\\my dir", "E:\\y ", false},
       {"ayac -oa0.out s0", "ayac -oa1.out s1", "",
        "copy a0.out \"D:\\my dir\\\"", "copy a1.out \"D:\\my dir\\\"", "",
        "copy a0.out \"E:\\y \\\"", "copy a1.out \"E:\\y \\\""}},
  };
  for (const Case& c : cases) {
    TOutJob job;
    job.CompilerDir = "C:\\ayac";
    // Entry i is named "a<i>.out" and compiled from "s<i>", so each line can be predicted.
    for (int i = 0; i < c.entries; ++i)
      job.Entries.push_back(
          {"a" + std::to_string(i) + ".out", "s" + std::to_string(i)});
    job.StopEvery = c.stop;
    job.Copy = c.copy;
    std::vector<std::string> want = {"cd /d C:\\ayac", ""};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(test::LinesOf(BuildOutScript(job)), want) << c.name;
  }
}

// Checks OutPatternTakes through the script: a name gets its own copy line exactly when the
// pattern is not sure to take it.
TEST(OutJobTest, AllFilesCopiesByNameWhatThePatternMisses) {
  // Whether COPY takes the name for aya??.out on every cmd.exe, as measured
  // under Wine and documented for Windows: "aya", exactly two characters
  // (a double-byte character is one), ".out", single-byte letters in any
  // case. Windows lets a "?" before the dot stand for nothing as well; Wine
  // does not, so such names get a line too.
  struct Case {
    const char* name;  // UTF-8
    bool taken;
  };
  const std::vector<Case> cases = {
      {"aya00.out", true},
      {"AYA01.OUT", true},
      {"Aya02.oUt", true},
      {"aya 1.out", true},
      {"aya%1.out", true},
      {"aya&(.out", true},
      {"aya表表.out", true},
      {"ayaソソ.out", true},  // trail bytes 0x5C
      {"ayaｱｲ.out", true},    // half-width kana are single bytes
      {"aya.out", false},     // Windows takes it, Wine does not
      {"aya1.out", false},
      {"aya表.out", false},
      {"aya100.out", false},  // the name counter's hundred-and-first
      {"title.out", false},
      {"aya00", false},
      {"aya00.outx", false},
      {"aya00.out.out", false},
      {"aya.1.out", false},
      {"aya0.0.out", false},
      {"ＡＹＡ12.out", false},  // full-width letters do not fold
      {"aya12.ＯＵＴ", false},
      {"sub\\aya00.out", false},  // not in the compiler's folder
      {"aya*1.out", false},
      {"aya 0 1.out", false},
      {"my out.out", false},
  };
  // StopEvery is 0 and Dest2 is empty, so the script has no pauses and one copy block.
  TOutJob job;
  job.CompilerDir = "C:\\ayac";
  job.Copy = {true, "D:\\d", "", true};
  std::vector<std::string> want = {"cd /d C:\\ayac", ""};
  // The copy block's opening blank line and its pattern line come before any line for a single
  // name.
  std::vector<std::string> copies = {"", "copy aya??.out D:\\d\\"};
  for (const Case& c : cases) {
    job.Entries.push_back({Sjis(c.name), "a.aya"});
    // The entry alone, copied by "作成したファイルのみ": its compile line
    // and its copy line, word for word.
    TOutJob alone = job;
    alone.Entries = {job.Entries.back()};
    alone.Copy.AllFiles = false;
    const std::vector<std::string> lines = test::LinesOf(BuildOutScript(alone));
    ASSERT_EQ(lines.size(), 5u) << c.name;
    want.push_back(lines[2]);
    // Names the pattern misses are copied in table order, the same order the cases are listed in.
    if (!c.taken) copies.push_back(lines[4]);
  }
  want.insert(want.end(), copies.begin(), copies.end());
  EXPECT_EQ(test::LinesOf(BuildOutScript(job)), want);
}

TEST(OutJobTest, ATableThePatternTakesWholeWritesTheOneLine) {
  TOutJob job = ThreeEntryJob();
  job.Copy.AllFiles = true;
  job.Copy.Dest2 = "E:\\backup";
  EXPECT_EQ(BuildOutScript(job).Render(),
            "cd /d C:\\ayac\r\n"
            "\r\n"
            "ayac -oaya00.out C:\\work\\title.aya\r\n"
            "ayac -oaya01.out C:\\work\\main.aya\r\n"
            "pause\r\n"
            "ayac -oaya02.out C:\\work\\ending.aya\r\n"
            "\r\n"
            "copy aya??.out D:\\game\\data\\\r\n"
            "\r\n"
            "copy aya??.out E:\\backup\\\r\n");
}

// Double-byte text passes through unchanged. The folder, which has a blank, is quoted with its
// trailing "\" kept. The output name is quoted both after -o and in the copy line. The source and
// the destination hold no blank, so neither is quoted.
TEST(OutJobTest, DoubleByteTextsAreUsedUnchangedAndBlanksQuoted) {
  TOutJob job;
  job.CompilerDir = Sjis("D:\\綾織 ツール\\");
  job.Entries = {{Sjis("出力 表.out"), Sjis("C:\\ソース\\a.綾織")}};
  job.Copy = {true, Sjis("E:\\表"), "", false};
  EXPECT_EQ(BuildOutScript(job).Render(),
            FileOf({"cd /d \"D:\\綾織 ツール\\\"", "",
                    "ayac -o\"出力 表.out\" C:\\ソース\\a.綾織", "",
                    "copy \"出力 表.out\" E:\\表\\"}));
}

}  // namespace
}  // namespace dovrin
