// The lines of a batch file, from bytes in memory or from a file read in
// pieces of any size: the same lines, the same refusals, and no reading
// beyond the line that is refused.

#include "core/batch_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/test_util.h"
#include "tests/case_name.h"

namespace dovrin {
namespace {

using test::PieceFile;

// Every line up to the end, as "NUMBER:TEXT", or the refusal as
// "refused LINE:COLUMN:EXPECTED".
std::vector<std::string> LinesOf(TBatchLines& lines) {
  std::vector<std::string> out;
  bool read = lines.Start();
  for (; read && !lines.at_end(); read = lines.Advance()) {
    out.push_back(std::to_string(lines.number()) + ":" +
                  std::string(lines.line()));
  }
  if (read) {
    out.push_back("end " + std::to_string(lines.number()));
  } else {
    const TBatchStop& stop = lines.stop();
    out.push_back("refused " + std::to_string(stop.refusal.Line) + ":" +
                  std::to_string(stop.refusal.Column) + ":" +
                  std::to_string(static_cast<int>(stop.refusal.Expected)));
  }
  return out;
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> want;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

std::string Refused(std::size_t line, std::size_t column, TBatchExpected e) {
  return "refused " + std::to_string(line) + ":" + std::to_string(column) +
         ":" + std::to_string(static_cast<int>(e));
}

using E = TBatchExpected;

const LinesCase kCases[] = {
    {"CrLf",
     "cd /d C:\\a\r\n\r\nayac a\r\n",
     {"1:cd /d C:\\a", "2:", "3:ayac a", "end 4"}},
    {"LfOnly", "cd a\n\nayac a\n", {"1:cd a", "2:", "3:ayac a", "end 4"}},
    // Empty lines at the end are none: the end is at the first of them.
    {"EmptyLinesAtTheEnd", "a\r\n\r\n\r\n\n", {"1:a", "end 2"}},
    {"EmptyLinesInside",
     "a\r\n\r\n\r\nb\r\n",
     {"1:a", "2:", "3:", "4:b", "end 5"}},
    // A last line without its LF, or with a CR alone, was cut off.
    {"CutInALine",
     "cd a\r\nayac C:\\wo",
     {"1:cd a", Refused(2, 11, E::kLineEnd)}},
    {"CutBetweenCrAndLf",
     "cd a\r\nayac b\r",
     {"1:cd a", Refused(2, 7, E::kLineEnd)}},
    {"CrInside", "cd a\rb\r\n", {Refused(1, 5, E::kNoControlCharacter)}},
    {"ControlInside",
     "cd a\r\nx\x01y\r\n",
     {"1:cd a", Refused(2, 2, E::kNoControlCharacter)}},
    {"Empty", "", {Refused(1, 1, E::kBatchFile)}},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "cd a\r\n",
     {Refused(1, 1, E::kNotUtf8ByteOrderMark)}},
    {"Utf16Le",
     "\xFF\xFE"
     "c\0d\0",
     {Refused(1, 1, E::kNotUtf16)}},
    {"Utf16LeWithoutMark",
     std::string("c\0d\0 \0", 6),
     {Refused(1, 1, E::kNotUtf16)}},
    {"Utf16Be", std::string("\0c\0d", 4), {Refused(1, 1, E::kNotUtf16)}},
    // The limits of the test below: 40 bytes a file, 10 a line.
    {"LongLine",
     "a\r\n0123456789A\r\n",
     {"1:a", Refused(2, 11, E::kShorterLine)}},
    {"LongLineCut", "0123456789ABCDEF", {Refused(1, 11, E::kShorterLine)}},
    {"TenBytesAndCr", "0123456789\r\n", {"1:0123456789", "end 2"}},
    {"LargeFile",
     "0123\r\n0123\r\n0123\r\n0123\r\n0123\r\n0123\r\n0123\r\n",
     {"1:0123", "2:0123", "3:0123", "4:0123", "5:0123", "6:0123",
      Refused(7, 5, E::kSmallerFile)}},
    {"FortyBytesExactly",
     "012345678\r\n012345678\r\n012345678\r\n01234\r\n",
     {"1:012345678", "2:012345678", "3:012345678", "4:01234", "end 5"}},
    {"FortyOneBytes",
     "012345678\r\n012345678\r\n012345678\r\n012345\r\n",
     {"1:012345678", "2:012345678", "3:012345678",
      Refused(4, 8, E::kSmallerFile)}},

};

class BatchLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(BatchLinesTest, SameLinesInMemoryAndInEveryPieceSize) {
  const LinesCase& c = GetParam();
  const TBatchLimits limits{40, 10};
  Cp932Codec codec;
  TBatchLines memory(c.bytes, limits, codec);
  EXPECT_EQ(LinesOf(memory), c.want) << "in memory";
  for (std::size_t piece : {1, 2, 3, 7, 4096}) {
    PieceFile file(c.bytes, piece);
    TBatchLines lines(&file, limits, codec);
    EXPECT_EQ(LinesOf(lines), c.want) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchLinesTest, testing::ValuesIn(kCases),
                         test::CaseName<LinesCase>);

// Lines are looked at many bytes a step: a "!" after the first line, and a
// control character, are found wherever they stand in a line.
TEST(BatchLinesScanTest, FindsABangAndAControlCharacterAnywhereInALine) {
  const TBatchLimits limits{1 << 20, 1 << 16};
  Cp932Codec codec;
  const auto read_all = [&](const std::string& bytes, bool* bang) {
    TBatchLines lines(bytes, limits, codec);
    std::vector<std::string> got = LinesOf(lines);
    *bang = lines.bang_after_first();
    return got;
  };
  for (std::size_t size = 1; size <= 40; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      SCOPED_TRACE(testing::Message() << size << " bytes, at " << at);
      std::string line(size, 'x');
      bool bang = true;
      // A "!" in the first line alone does not count.
      read_all("cd /d C:\\a!\r\n" + line + "\r\n", &bang);
      EXPECT_FALSE(bang);
      line[at] = '!';
      read_all("cd /d C:\\a\r\n" + line + "\r\n", &bang);
      EXPECT_TRUE(bang);
      line[at] = '\x1F';
      EXPECT_EQ(read_all("cd a\r\n" + line + "\r\n", &bang).back(),
                Refused(2, at + 1, E::kNoControlCharacter));
      line[at] = '\x7F';
      EXPECT_EQ(read_all("cd a\r\n" + line + "\r\n", &bang).back(),
                Refused(2, at + 1, E::kNoControlCharacter));
    }
  }
}

// An endless input is refused at its first line that cannot be one,
// reading no more than that line and one piece beyond.
TEST(BatchLinesEndlessTest, StopsAtTheFirstLineThatCannotBeOne) {
  Cp932Codec codec;
  const TBatchLimits limits;  // the real ones
  struct Endless {
    const char* name;
    std::string start;
    char fill;
    std::size_t lines_before;
  } cases[] = {
      {"endless line", "", 'y', 0},
      {"control bytes", "cd a\r\n", '\0', 1},
  };
  for (const Endless& e : cases) {
    PieceFile file(e.start, 4096, e.fill);
    TBatchLines lines(&file, limits, codec);
    const std::vector<std::string> got = LinesOf(lines);
    EXPECT_EQ(got.size(), e.lines_before + 1) << e.name;
    EXPECT_TRUE(got.back().starts_with("refused")) << e.name;
    EXPECT_LE(file.given(), limits.MaxLineBytes + (std::size_t{2} << 20))
        << e.name;
  }
}

// Empty lines are counted, not kept: an endless run of them costs no
// memory, and ends at the bound of the file.
TEST(BatchLinesEndlessTest, AnEndlessRunOfEmptyLinesEndsAtTheBound) {
  Cp932Codec codec;
  const TBatchLimits limits{std::size_t{256} << 10, 100};
  PieceFile file("cd a\r\n", 65536, '\n');
  TBatchLines lines(&file, limits, codec);
  const std::vector<std::string> got = LinesOf(lines);
  // The empty lines one by one (none is the end of the file), then the
  // line where the bound is passed: after the 6 bytes of line 1, one byte a
  // line.
  const std::size_t passed = limits.MaxFileBytes - 6 + 2;
  ASSERT_EQ(got.size(), passed);
  EXPECT_EQ(got[passed - 2], std::to_string(passed - 1) + ":");
  EXPECT_EQ(got.back(), Refused(passed, 1, TBatchExpected::kSmallerFile));
  EXPECT_LE(file.given(), limits.MaxFileBytes + 1);
}

// A line longer than the first blocks that hold it is read whole, after
// lines that stay where they were read.
TEST(BatchLinesLongTest, ALineLongerThanABlockIsReadWhole) {
  Cp932Codec codec;
  const TBatchLimits limits;
  const std::string longest(limits.MaxLineBytes, 'a');
  for (std::size_t piece : {4096, 65536, 1 << 20}) {
    PieceFile file("cd a\r\n" + longest + "\r\nb\r\n", piece);
    TBatchLines lines(&file, limits, codec);
    ASSERT_TRUE(lines.Start());
    const std::string_view first = lines.line();
    ASSERT_TRUE(lines.Advance());
    EXPECT_EQ(lines.line(), longest) << piece;
    ASSERT_TRUE(lines.Advance());
    EXPECT_EQ(lines.line(), "b") << piece;
    EXPECT_EQ(first, "cd a") << piece;
    ASSERT_TRUE(lines.Advance());
    EXPECT_TRUE(lines.at_end()) << piece;
  }
}

// Rewinding gives the kept lines again, then reads on.
TEST(BatchLinesMarkTest, RewindGivesTheKeptLinesAgain) {
  Cp932Codec codec;
  const TBatchLimits limits;
  PieceFile file("a\r\nb\r\nc\r\nd\r\n", 1);
  TBatchLines lines(&file, limits, codec);
  ASSERT_TRUE(lines.Start());
  ASSERT_TRUE(lines.Advance());  // b
  lines.Mark();
  ASSERT_TRUE(lines.Advance());  // c
  lines.Rewind();
  EXPECT_EQ(lines.line(), "b");
  ASSERT_TRUE(lines.Advance());
  EXPECT_EQ(lines.line(), "c");
  EXPECT_EQ(lines.number(), 3u);
  ASSERT_TRUE(lines.Advance());
  EXPECT_EQ(lines.line(), "d");
  ASSERT_TRUE(lines.Advance());
  EXPECT_TRUE(lines.at_end());
}

}  // namespace
}  // namespace dovrin
