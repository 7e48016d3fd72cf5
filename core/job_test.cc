#include "core/job.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/batch_reader.h"
#include "core/exa_job.h"
#include "core/messages.h"
#include "core/out_job.h"
#include "core/test_util.h"

namespace dovrin {
namespace {

using test::Sjis;

// An exa job as a front end holds it; every text in UTF-8.
struct ExaRow {
  const char* name;
  std::string compiler_dir = "C:\\ayac";
  std::vector<std::string> sources = {"C:\\src\\a.aya"};
  bool encrypt = false;
  std::string passphrase;
  bool copy = false;
  std::string dest1;
  std::string dest2;
  // The complaint expected, or none when the job reads.
  std::optional<TJobField> field;
  std::size_t item = 0;
  bool uncarriable = false;
  std::size_t offset = 0;
};

void PrintTo(const ExaRow& row, std::ostream* os) { *os << row.name; }

TJob JobOf(const ExaRow& row) {
  TJob t;
  t.Kind = TJobKind::kExa;
  t.CompilerDir = row.compiler_dir;
  t.Sources = row.sources;
  t.Encrypt = row.encrypt;
  t.Passphrase = row.passphrase;
  t.StopEvery = 3;
  t.Copy = {row.copy, row.dest1, row.dest2, false};
  return t;
}

// GCC 12 warns about members left to their default initializers in a
// designated initializer, which is what the rows are written for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// "🍣" is no character of code page 932; "\t" and "\"" no batch line carries.
const ExaRow kExaRows[] = {
    {.name = "Japanese",
     .compiler_dir = "C:\\綾織\\ayac",
     .sources = {"C:\\作業 場\\ソース.aya", "C:\\x.aya"},
     .encrypt = true,
     .passphrase = "ひみつのあいことば1234",
     .copy = true,
     .dest1 = "D:\\配布",
     .dest2 = "E:\\"},
    {.name = "UnusedDestinationsNeitherConvertedNorRefused",
     .dest1 = "D:\\🍣",
     .dest2 = "E:\\\"q\""},
    {.name = "UnusedPassphraseNeitherConvertedNorRefused", .passphrase = "🍣\t"},
    {.name = "CompilerDirComesFirst",
     .compiler_dir = "C:\\🍣",
     .sources = {"C:\\\"a\".aya"},
     .field = TJobField::kCompilerDir,
     .offset = 3},
    // Texts converted before the one that fails come back as given.
    {.name = "JapaneseSourcesBackAsGiven",
     .sources = {"C:\\作業\\ソース.aya", "C:\\ｱ①\\髙.aya", "C:\\🍣.aya"},
     .field = TJobField::kSource,
     .item = 2,
     .offset = 3},
    {.name = "EverySourceBackAsGivenAfterADestination",
     .sources = {"C:\\作業\\ソース.aya", "C:\\表.aya"},
     .copy = true,
     .dest1 = "D:\\🍣",
     .field = TJobField::kDest1,
     .offset = 3},
    {.name = "SourcesInListOrder",
     .sources = {"C:\\a.aya", "C:\\🍣.aya", "C:\\\t.aya"},
     .field = TJobField::kSource,
     .item = 1,
     .offset = 3},
    {.name = "UncarriableBeforeUnconvertibleInOneText",
     .sources = {"C:\\🍣\t.aya"},
     .field = TJobField::kSource,
     .uncarriable = true,
     .offset = 7},
    {.name = "SourcesBeforePassphrase",
     .sources = {"C:\\\"a.aya"},
     .encrypt = true,
     .passphrase = "🍣🍣🍣🍣🍣🍣🍣🍣🍣🍣🍣🍣🍣🍣🍣🍣",
     .field = TJobField::kSource,
     .uncarriable = true,
     .offset = 3},
    {.name = "PassphraseBeforeDestinations",
     .encrypt = true,
     .passphrase = "abcdefghijklmnop\x7f",
     .copy = true,
     .dest1 = "D:\\🍣",
     .field = TJobField::kPassphrase,
     .uncarriable = true,
     .offset = 16},
    {.name = "Dest1BeforeDest2",
     .copy = true,
     .dest1 = "D:\\🍣",
     .dest2 = "E:\\\"",
     .field = TJobField::kDest1,
     .offset = 3},
    {.name = "Dest2",
     .copy = true,
     .dest1 = "D:\\dist",
     .dest2 = "E:\\\"",
     .field = TJobField::kDest2,
     .uncarriable = true,
     .offset = 3},
};
#pragma GCC diagnostic pop

class MakeExaBatchTest : public ::testing::TestWithParam<ExaRow> {};

TEST_P(MakeExaBatchTest, GivesTheBatchOrTheFirstComplaint) {
  const ExaRow& row = GetParam();
  const TJobOutcome outcome = MakeBatch(JobOf(row));
  if (!row.field) {
    // The texts that count, in code page 932, and nothing else.
    TExaJob expected;
    expected.CompilerDir = Sjis(row.compiler_dir);
    for (const std::string& s : row.sources) {
      expected.Sources.push_back(Sjis(s));
    }
    expected.Encrypt = row.encrypt;
    if (row.encrypt) expected.Passphrase = Sjis(row.passphrase);
    expected.StopEvery = 3;
    expected.Copy.Enabled = row.copy;
    expected.Copy.AllFiles = false;
    if (row.copy) {
      expected.Copy.Dest1 = Sjis(row.dest1);
      expected.Copy.Dest2 = Sjis(row.dest2);
    }
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value(), BuildExaScript(expected).Render());
    return;
  }
  ASSERT_NE(test::ProblemOf(outcome), nullptr);
  const TTextProblem& p = *test::ProblemOf(outcome);
  EXPECT_EQ(p.Field, *row.field);
  EXPECT_EQ(p.Item, row.item);
  EXPECT_EQ(p.Uncarriable, row.uncarriable);
  EXPECT_EQ(p.Offset, row.offset);
  if (!row.uncarriable) {
    EXPECT_EQ(p.Conversion.character, "🍣");
    EXPECT_FALSE(p.Conversion.invalid_input);
  }
  // The job comes back as given, so that the complaint can show the text.
  EXPECT_EQ(outcome.error().Job.Sources, row.sources);
}

INSTANTIATE_TEST_SUITE_P(Rows, MakeExaBatchTest, ::testing::ValuesIn(kExaRows),
                         [](const ::testing::TestParamInfo<ExaRow>& row) {
                           return std::string(row.param.name);
                         });

TJob OutJob(std::vector<TJobEntry> entries) {
  TJob t;
  t.Kind = TJobKind::kOut;
  t.CompilerDir = "C:\\ayac";
  t.Entries = std::move(entries);
  return t;
}

TEST(MakeOutBatchTest, ReadsEveryEntryInOrder) {
  TJob t =
      OutJob({{"aya00.out", "C:\\a.aya"}, {"出力 1.out", "C:\\ソ\\b.aya"}});
  t.StopEvery = 1;
  t.Copy = {true, "D:\\", "", true};
  TOutJob expected;
  expected.CompilerDir = "C:\\ayac";
  expected.Entries = {{"aya00.out", "C:\\a.aya"},
                      {Sjis("出力 1.out"), Sjis("C:\\ソ\\b.aya")}};
  expected.StopEvery = 1;
  expected.Copy = {true, "D:\\", "", true};
  const TJobOutcome outcome = MakeBatch(t);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.value(), BuildOutScript(expected).Render());
}

TEST(MakeOutBatchTest, NameBeforeItsSourceAndEntriesInOrder) {
  struct Case {
    const char* name;
    const char* source;
    TJobField field;
    std::size_t item;
  };
  const Case cases[] = {
      {"a.out", "C:\\🍣", TJobField::kSource, 1},  // row 1's source
      {"🍣.out", "C:\\\".aya", TJobField::kOutputName, 1},
      {"出力.out", "C:\\ソ\\b.aya", TJobField::kDest1, 0},  // after them all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TJob t =
        OutJob({{"出力 0.out", "C:\\作業\\ok.aya"}, {c.name, c.source}});
    TJob given = t;
    given.Copy = {true, "D:\\🍣", "", true};  // later than every entry
    const TJobOutcome outcome = MakeBatch(given);
    ASSERT_NE(test::ProblemOf(outcome), nullptr);
    EXPECT_EQ(test::ProblemOf(outcome)->Field, c.field);
    EXPECT_EQ(test::ProblemOf(outcome)->Item, c.item);
    EXPECT_EQ(TextOf(outcome.error().Job, *test::ProblemOf(outcome)),
              c.field == TJobField::kSource       ? c.source
              : c.field == TJobField::kOutputName ? c.name
                                                  : "D:\\🍣");
    // Every entry comes back as given, those converted before it included.
    ASSERT_EQ(outcome.error().Job.Entries.size(), t.Entries.size());
    for (std::size_t i = 0; i < t.Entries.size(); ++i) {
      EXPECT_EQ(outcome.error().Job.Entries[i].OutputName,
                t.Entries[i].OutputName);
      EXPECT_EQ(outcome.error().Job.Entries[i].SourcePath,
                t.Entries[i].SourcePath);
    }
  }
}

// The rules run only once every text is a batch text; their messages come
// back in rule order, in UTF-8, and the kinds keep their own rules.
TEST(MakeBatchTest, BrokenRulesInRuleOrder) {
  TJob out;
  out.Kind = TJobKind::kOut;
  out.Entries = {{"aya00.out", ""}};
  TJob exa;
  exa.Kind = TJobKind::kExa;
  exa.Encrypt = true;
  exa.Passphrase = "short";
  exa.Entries = {{"aya00.out", ""}};  // not the exa page's: ignored
  const TJobOutcome o = MakeBatch(out);
  const TJobOutcome e = MakeBatch(exa);
  EXPECT_EQ(
      test::RulesOf(o),
      (std::vector<std::string>{
          "ayacが置いてあるディレクトリを指定してください",
          "コンパイルするファイルが追加されていないアウトファイルがあります"}));
  EXPECT_EQ(
      test::RulesOf(e),
      (std::vector<std::string>{
          "ayacが置いてあるディレクトリを指定してください",
          "コンパイルするファイルが追加されていません",
          "暗号化のパスフレーズがたりません 最低16バイト以上にしてください"}));
  EXPECT_FALSE(o.ok());
  EXPECT_EQ(test::ProblemOf(o), nullptr);

  // A text problem comes first: no rule is looked at.
  out.CompilerDir = "C:\\\t";
  EXPECT_TRUE(test::RulesOf(MakeBatch(out)).empty());
  EXPECT_NE(test::ProblemOf(MakeBatch(out)), nullptr);
}

// What the reader could not open again is not made: a line over its
// bound (a source of % signs, each written doubled), and nothing near the
// bound is refused.
TEST(MakeBatchTest, ALineTheReaderWouldRefuseIsNotMade) {
  TJob job;
  job.Kind = TJobKind::kExa;
  job.CompilerDir = "C:\\ayac";
  // "ayac " and at most two quotes around the doubled signs.
  const std::size_t fits = (kMaxBatchLineBytes - 7) / 2;
  job.Sources = {std::string(fits, '%')};
  const TJobOutcome near = MakeBatch(job);
  ASSERT_TRUE(near.ok());
  EXPECT_TRUE(ReadJob(near.value()).ok());
  job.Sources = {"a.aya", std::string(120000, '%') + std::string(fits, 'x')};
  const TJobOutcome over = MakeBatch(job);
  ASSERT_EQ(test::RulesOf(over).size(), 1u);
  EXPECT_EQ(
      test::RulesOf(over)[0],
      msg::Fill(msg::kBatchLineTooLong, {"4", std::to_string(5 + 240000 + fits),
                                         std::to_string(kMaxBatchLineBytes)}));
}

// --- Texts that name what Windows cannot --------------------------------

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// One text of a job that is otherwise sound, put into `field` (entry or
// source 1 of two, so that the item is named); what MakeBatch says of it.
struct NameRow {
  const char* name;
  TJobKind kind;
  TJobField field;
  std::string text;         // UTF-8
  TNameFault fault;         // kNone: the job is made
  std::string before = "";  // UTF-8: the text before the fault
  std::string named = "";   // UTF-8: the character or component at fault
};

void PrintTo(const NameRow& row, std::ostream* os) { *os << row.name; }

TJob NameJob(const NameRow& row) {
  TJob t;
  t.Kind = row.kind;
  t.CompilerDir = "C:\\ayac";
  t.Entries = {{"aya00.out", "C:\\s\\a.aya"}, {"aya01.out", "C:\\s\\b.aya"}};
  t.Sources = {"C:\\s\\a.aya", "C:\\s\\b.aya"};
  t.Encrypt = true;
  t.Passphrase = "abcdefghijklmnop";
  t.Copy = {true, "D:\\d", "E:\\e", false};
  switch (row.field) {
    case TJobField::kCompilerDir:
      t.CompilerDir = row.text;
      break;
    case TJobField::kOutputName:
      t.Entries[1].OutputName = row.text;
      break;
    case TJobField::kSource:
      t.Entries[1].SourcePath = row.text;
      t.Sources[1] = row.text;
      break;
    case TJobField::kPassphrase:
      t.Passphrase = row.text;
      break;
    case TJobField::kDest1:
      t.Copy.Dest1 = row.text;
      break;
    case TJobField::kDest2:
      t.Copy.Dest2 = row.text;
      break;
  }
  return t;
}

constexpr TJobKind kOut = TJobKind::kOut;
constexpr TJobKind kExa = TJobKind::kExa;
constexpr TNameFault kMade = TNameFault::kNone;
constexpr TNameFault kChar = TNameFault::kCharacter;
constexpr TNameFault kDevice = TNameFault::kDevice;

// Oracle: in every text but the passphrase no "<", ">", "|", ":" but a
// drive's, nor a device's name (con, prn, aux, nul, com1-9, lpt1-9, any
// case, any extension) as a component; "?" and "*" only in a source's
// file name. The second byte of a double-byte character is no sign.
const NameRow kNameRows[] = {
    {"OrdinaryTexts", kOut, TJobField::kSource, "C:\\R&D\\100%\\タポ.aya",
     kMade},
    {"TrailByteBarInAName", kOut, TJobField::kOutputName, "ポ.out", kMade},
    {"TrailByteBackslashInAFolder", kExa, TJobField::kCompilerDir,
     "C:\\表\\ayac", kMade},
    {"DriveRelativeDestination", kOut, TJobField::kDest1, "D:dist", kMade},
    {"PatternAsSourceFileName", kExa, TJobField::kSource, "C:\\s\\*.aya",
     kMade},
    {"PatternAsEntrySource", kOut, TJobField::kSource, "C:\\s\\a?.aya", kMade},
    {"PassphraseNamesNothing", kExa, TJobField::kPassphrase,
     "con|<>?*:abcdefghij", kMade},

    {"QuestionMarkInName", kOut, TJobField::kOutputName, "a?b.out", kChar, "a",
     "?"},
    {"AsteriskInName", kOut, TJobField::kOutputName, "aya*.out", kChar, "aya",
     "*"},
    {"ConAsName", kOut, TJobField::kOutputName, "con", kDevice, "", "con"},
    {"NulOutAsName", kOut, TJobField::kOutputName, "nul.out", kDevice, "",
     "nul.out"},
    {"Lpt1AfterJapanese", kOut, TJobField::kOutputName, "出力\\LPT1.out",
     kDevice, "出力\\", "LPT1.out"},
    {"BarInDestination", kOut, TJobField::kDest1, "D:\\x|y", kChar, "D:\\x",
     "|"},
    {"QuestionMarkInDestination", kExa, TJobField::kDest2, "D:\\x?", kChar,
     "D:\\x", "?"},
    {"DeviceDestination", kExa, TJobField::kDest1, "D:\\Aux", kDevice, "D:\\",
     "Aux"},
    {"ColonInCompilerDir", kExa, TJobField::kCompilerDir, "C:\\綾織:x", kChar,
     "C:\\綾織", ":"},
    {"PatternInCompilerDir", kOut, TJobField::kCompilerDir, "C:\\ay*", kChar,
     "C:\\ay", "*"},
    {"GreaterThanInSource", kExa, TJobField::kSource, "C:\\a>b.aya", kChar,
     "C:\\a", ">"},
    {"PatternInSourceFolder", kExa, TJobField::kSource, "C:\\s?\\a.aya", kChar,
     "C:\\s", "?"},
    {"ComInEntrySourceFolder", kOut, TJobField::kSource, "C:\\com3\\a.aya",
     kDevice, "C:\\", "com3"},
    {"LessThanAfterKana", kOut, TJobField::kSource, "C:\\ｱｲ<.aya", kChar,
     "C:\\ｱｲ", "<"},
};

class MakeBatchNameTest : public ::testing::TestWithParam<NameRow> {};

TEST_P(MakeBatchNameTest, RefusesWhatNamesNoWindowsFile) {
  const NameRow& row = GetParam();
  const TJob given = NameJob(row);
  const TJobOutcome outcome = MakeBatch(given);
  if (row.fault == kMade) {
    EXPECT_TRUE(outcome.ok());
    return;
  }
  ASSERT_NE(test::ProblemOf(outcome), nullptr);
  const TTextProblem& p = *test::ProblemOf(outcome);
  EXPECT_EQ(p.Field, row.field);
  const bool listed =
      row.field == TJobField::kOutputName || row.field == TJobField::kSource;
  EXPECT_EQ(p.Item, listed ? 1u : 0u);
  EXPECT_EQ(p.Unnamable, row.fault);
  EXPECT_FALSE(p.Uncarriable);
  EXPECT_EQ(p.Offset, row.before.size());
  EXPECT_EQ(p.Length, row.named.size());
  EXPECT_EQ(TextOf(outcome.error().Job, p), row.text);
  EXPECT_EQ(outcome.error().Job.Entries.size(), given.Entries.size());

  // The window's own check on the field says the same.
  Cp932Codec codec;
  const std::optional<TTextProblem> alone =
      NameFaultOf(row.text, row.field, codec);
  ASSERT_TRUE(alone.has_value());
  EXPECT_EQ(alone->Unnamable, row.fault);
  EXPECT_EQ(alone->Offset, p.Offset);
  EXPECT_EQ(alone->Length, p.Length);
}

INSTANTIATE_TEST_SUITE_P(Rows, MakeBatchNameTest,
                         ::testing::ValuesIn(kNameRows),
                         test::CaseName<NameRow>);

TEST(MakeBatchNameTest, TextsThatDoNotCountAreNotLookedAt) {
  TJob t = NameJob({"", kExa, TJobField::kDest1, "D:\\con", kMade});
  t.Copy.Enabled = false;
  t.Encrypt = false;
  EXPECT_TRUE(MakeBatch(t).ok());
}

// Within a text a character no batch line carries, then one code page 932
// cannot hold, then the name; across texts the order of the road.
TEST(MakeBatchNameTest, NamesComeAfterCarryingAndConverting) {
  Cp932Codec codec;
  TJob t = NameJob({"", kExa, TJobField::kSource, "C:\\|\t.aya", kMade});
  EXPECT_TRUE(test::ProblemOf(MakeBatch(t))->Uncarriable);
  t.Sources[1] = "C:\\|🍣.aya";
  EXPECT_EQ(test::ProblemOf(MakeBatch(t))->Conversion.character, "🍣");
  EXPECT_FALSE(NameFaultOf(t.Sources[1], TJobField::kSource, codec));
  t.Sources = {"C:\\con", "C:\\🍣"};
  const TJobOutcome first = MakeBatch(t);
  EXPECT_EQ(test::ProblemOf(first)->Item, 0u);
  EXPECT_EQ(test::ProblemOf(first)->Unnamable, TNameFault::kDevice);
}

#pragma GCC diagnostic pop

TJob EntriesJob(std::size_t n) {
  TJob t;
  t.Kind = TJobKind::kOut;
  t.CompilerDir = "C:\\ayac";
  for (std::size_t i = 0; i < n; ++i) {
    t.Entries.push_back({"aya" + std::to_string(i) + ".out", "a.aya"});
  }
  return t;
}

// The window's table holds at most 100 entries; a job holds no more, from
// either front end, in the window's words and after the other rules.
TEST(MakeBatchTest, AnOutJobHoldsAtMostAHundredEntries) {
  EXPECT_TRUE(MakeBatch(EntriesJob(100)).ok());
  TJob over = EntriesJob(101);
  over.CompilerDir.clear();
  EXPECT_EQ(test::RulesOf(MakeBatch(over)),
            (std::vector<std::string>{
                "ayacが置いてあるディレクトリを指定してください",
                "アウトファイルは100個までしか追加できません"}));
  TJob exa;
  exa.Kind = TJobKind::kExa;
  exa.CompilerDir = "C:\\ayac";
  exa.Sources.assign(1000, "a.aya");
  EXPECT_TRUE(MakeBatch(exa).ok());
}

// A batch file opened again holds a job that makes a batch again: a name
// MakeBatch refuses is refused where it stands, as a hand edit may put it.
TEST(ReadJobNameTest, RefusesWhatMakeBatchRefuses) {
  const std::string cd = "cd /d C:\\ayac\r\n\r\n";
  struct Case {
    const char* name;
    std::string file;          // UTF-8, tested in code page 932
    std::size_t line, column;  // 0: read
  };
  const Case cases[] = {
      {"a pattern as a source's file name", cd + "ayac C:\\s\\*.aya\r\n", 0, 0},
      {"a second byte that looks like a bar",
       cd + "ayac -oポ.out C:\\ポ\\a.aya\r\n", 0, 0},
      {"a device as the compiler's folder", "cd /d C:\\nul\r\n\r\nayac a\r\n",
       1, 10},
      {"an older cd's folder", "cd C:\\a|b\r\n\r\nayac a\r\n", 1, 8},
      {"a device as a name", cd + "ayac -oa.out a\r\nayac -oCON.txt b\r\n", 4,
       8},
      {"a question mark in a quoted name", cd + "ayac -o\"a ?.out\" b\r\n", 3,
       11},
      {"a pattern in a source's folder", cd + "ayac C:\\s?\\a.aya\r\n", 3, 10},
      {"a colon after a doubled percent sign",
       cd + "ayac C:\\100%%\\a:b.aya\r\n", 3, 16},
      {"a device as a destination",
       cd + "ayac a.aya\r\n\r\ncopy a.exa D:\\aux\\\r\n", 5, 15},
      {"a bar in the second destination",
       cd + "ayac a.aya\r\n\r\ncopy a.exa D:\\\r\n\r\n"
            "copy a.exa \"E:\\|\\\"\r\n",
       7, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TBatchReading read = ReadJob(Sjis(c.file));
    if (c.line == 0) {
      ASSERT_TRUE(read.ok()) << read.error().Line;
      EXPECT_TRUE(MakeBatch(read.value()).ok());
      continue;
    }
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().Expected, TBatchExpected::kWindowsName);
    EXPECT_EQ(read.error().Line, c.line);
    EXPECT_EQ(read.error().Column, c.column);
  }
}

TEST(ReadBatchTextTest, InvalidUtf8IsAConversionProblem) {
  Cp932Codec codec;
  const auto read = ReadBatchText("ab\xff", codec);
  ASSERT_FALSE(read.ok());
  const TTextProblem& p = read.error();
  EXPECT_FALSE(p.Uncarriable);
  EXPECT_TRUE(p.Conversion.invalid_input);
  EXPECT_EQ(p.Offset, 2u);
}

}  // namespace
}  // namespace dovrin
