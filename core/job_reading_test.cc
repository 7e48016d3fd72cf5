/*
 * Tests ReadExaJob through a table of rows, each a job held in UTF-8 strings that TextsOf turns
 * into views. A row with no field must read into a job whose counted texts are their code page 932
 * bytes and whose uncounted ones stay empty; a row with a field must give exactly that first
 * complaint, with its item, kind and offset. Two ReadOutJob tests check that entries come back in
 * order and that an entry's name is checked before its source. A last test shows invalid UTF-8
 * reported as a conversion problem.
 */
#include "core/job_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/test_util.h"

namespace dovrin {
namespace {

using test::Sjis;

// An exa job as a front end holds it; every text in UTF-8.
struct ExaRow {
  // Also the test's name, through the instantiation's lambda, so each must be unique and made only
  // of letters, digits and underscores.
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
  // A byte offset in the UTF-8 text: "C:\\🍣\t" gives 7, three bytes of "C:\\" and four of the
  // emoji before the tab.
  std::size_t offset = 0;
};

// Lets gtest print a failing row by its name rather than member by member.
void PrintTo(const ExaRow& row, std::ostream* os) { *os << row.name; }

// The views refer to the row's own strings, so the row must outlive the returned texts; in the
// test it is GetParam's, alive for the whole test.
TExaJobTexts TextsOf(const ExaRow& row) {
  TExaJobTexts t;
  t.CompilerDir = row.compiler_dir;
  for (const std::string& s : row.sources) t.Sources.push_back(s);
  t.Encrypt = row.encrypt;
  t.Passphrase = row.passphrase;
  // Fixed values the rows never set, so the test can check they pass through unchanged.
  t.StopEvery = 3;
  // In member order: Enabled, Dest1, Dest2, AllFiles; AllFiles false differs from TCopyTexts'
  // default of true.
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

class ReadExaJobTest : public ::testing::TestWithParam<ExaRow> {};

TEST_P(ReadExaJobTest, GivesTheJobOrTheFirstComplaint) {
  const ExaRow& row = GetParam();
  // The temporary texts live until the end of this statement, which covers the whole call.
  const auto read = ReadExaJob(TextsOf(row));
  if (!row.field) {
    ASSERT_TRUE(std::holds_alternative<TExaJob>(read));
    const TExaJob& job = std::get<TExaJob>(read);
    EXPECT_EQ(job.CompilerDir, Sjis(row.compiler_dir));
    ASSERT_EQ(job.Sources.size(), row.sources.size());
    for (std::size_t i = 0; i < row.sources.size(); ++i) {
      EXPECT_EQ(job.Sources[i], Sjis(row.sources[i]));
    }
    EXPECT_EQ(job.Encrypt, row.encrypt);
    // Without encryption the passphrase is never read, so even "🍣\t" must come back as an empty
    // string.
    EXPECT_EQ(job.Passphrase, row.encrypt ? Sjis(row.passphrase) : "");
    EXPECT_EQ(job.StopEvery, 3);
    EXPECT_EQ(job.Copy.Enabled, row.copy);
    EXPECT_FALSE(job.Copy.AllFiles);
    EXPECT_EQ(job.Copy.Dest1, row.copy ? Sjis(row.dest1) : "");
    EXPECT_EQ(job.Copy.Dest2, row.copy ? Sjis(row.dest2) : "");
    return;
  }
  ASSERT_TRUE(std::holds_alternative<TTextProblem>(read));
  const TTextProblem& p = std::get<TTextProblem>(read);
  EXPECT_EQ(p.Field, *row.field);
  EXPECT_EQ(p.Item, row.item);
  EXPECT_EQ(p.Uncarriable, row.uncarriable);
  EXPECT_EQ(p.Offset, row.offset);
  // Only unconvertible rows carry a conversion error to check; each of them uses the same emoji.
  if (!row.uncarriable) {
    EXPECT_EQ(p.Conversion.character, "🍣");
    EXPECT_FALSE(p.Conversion.invalid_input);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadExaJobTest, ::testing::ValuesIn(kExaRows),
                         [](const ::testing::TestParamInfo<ExaRow>& row) {
                           return std::string(row.param.name);
                         });

// Entry 1 holds Japanese text, so a copied UTF-8 string would not pass as its code page 932 form.
TEST(ReadOutJobTest, ReadsEveryEntryInOrder) {
  const std::string names[] = {"aya00.out", "出力 1.out"};
  const std::string sources[] = {"C:\\a.aya", "C:\\ソ\\b.aya"};
  TOutJobTexts t;
  t.CompilerDir = "C:\\ayac";
  t.Entries = {{names[0], sources[0]}, {names[1], sources[1]}};
  t.StopEvery = 1;
  t.Copy = {true, "D:\\", "", true};
  const auto read = ReadOutJob(t);
  ASSERT_TRUE(std::holds_alternative<TOutJob>(read));
  const TOutJob& job = std::get<TOutJob>(read);
  ASSERT_EQ(job.Entries.size(), 2u);
  EXPECT_EQ(job.Entries[1].OutputName, Sjis(names[1]));
  EXPECT_EQ(job.Entries[1].SourcePath, Sjis(sources[1]));
  // ASCII bytes are the same in both encodings, so no Sjis is needed here.
  EXPECT_EQ(job.Copy.Dest1, "D:\\");
  EXPECT_EQ(job.StopEvery, 1);
}

TEST(ReadOutJobTest, NameBeforeItsSourceAndEntriesInOrder) {
  struct Case {
    const char* name;
    const char* source;
    TJobField field;
    std::size_t item;
  };
  // The first case's entry 1 source is replaced by "C:\\🍣" below; in the second the name fails
  // while its source would fail too, showing the name is checked first.
  const Case cases[] = {
      {"a.out", "C:\\a.aya", TJobField::kSource, 1},  // row 1's source
      {"🍣.out", "C:\\\".aya", TJobField::kOutputName, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOutJobTexts t;
    t.CompilerDir = "C:\\ayac";
    t.Entries = {{"ok.out", "C:\\ok.aya"}, {c.name, c.source}};
    if (c.field == TJobField::kSource) t.Entries[1].SourcePath = "C:\\🍣";
    // Dest1 fails as well but is checked after every entry, so it must never be reported.
    t.Copy = {true, "D:\\🍣", "", true};  // later, so never the complaint
    const auto read = ReadOutJob(t);
    ASSERT_TRUE(std::holds_alternative<TTextProblem>(read));
    EXPECT_EQ(std::get<TTextProblem>(read).Field, c.field);
    EXPECT_EQ(std::get<TTextProblem>(read).Item, c.item);
  }
}

TEST(ReadBatchTextTest, InvalidUtf8IsAConversionProblem) {
  Cp932Codec codec;
  const auto read = ReadBatchText("ab\xff", codec);
  ASSERT_TRUE(std::holds_alternative<TTextProblem>(read));
  const TTextProblem& p = std::get<TTextProblem>(read);
  EXPECT_FALSE(p.Uncarriable);
  EXPECT_TRUE(p.Conversion.invalid_input);
  // "ab" is two bytes, so the stray 0xff byte stands at offset 2.
  EXPECT_EQ(p.Offset, 2u);
}

}  // namespace
}  // namespace dovrin
