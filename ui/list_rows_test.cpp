// Where Alt+Up, Alt+Down and a drop within a list move the selected rows,
// and a move applied to a list's items and undone again.

#include "ui/list_rows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/case_name.h"

namespace dovrin {
namespace {

// The items of a list of `count` rows, "0", "1", ...
std::vector<std::string> Items(int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(std::to_string(i));
  return items;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += item + " ";
  return joined;
}

struct StepCase {
  const char* name;
  TRows rows;
  bool up;
  // The list of 6 rows afterwards, from "0 1 2 3 4 5".
  const char* after;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepRowsTest : public ::testing::TestWithParam<StepCase> {};

// Each run of selected rows passes the row beside it; a run that reaches
// the end it moves towards stays there, and the runs behind it close up.
TEST_P(StepRowsTest, MovesEachRunPastItsNeighbourAndBackAgain) {
  const StepCase& c = GetParam();
  std::vector<std::string> items = Items(6);
  const TRows to = StepRows(c.rows, 6, c.up);
  MoveRows(items, c.rows, to);
  EXPECT_EQ(Joined(items), c.after);
  // The moved rows are where their items went, and each row is found again.
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(items[static_cast<std::size_t>(to[i])],
              std::to_string(c.rows[i]));
  }
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(items[static_cast<std::size_t>(MovedRow(c.rows, to, row))],
              std::to_string(row))
        << "row " << row;
  }
  MoveRows(items, to, c.rows);
  EXPECT_EQ(Joined(items), "0 1 2 3 4 5 ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepRowsTest,
    ::testing::Values(
        StepCase{"OneUp", {3}, true, "0 1 3 2 4 5 "},
        StepCase{"OneDown", {3}, false, "0 1 2 4 3 5 "},
        StepCase{"FirstUpStays", {0}, true, "0 1 2 3 4 5 "},
        StepCase{"LastDownStays", {5}, false, "0 1 2 3 4 5 "},
        StepCase{"RunUp", {2, 3, 4}, true, "0 2 3 4 1 5 "},
        StepCase{"ScatteredUp", {1, 3, 5}, true, "1 0 3 2 5 4 "},
        StepCase{"ScatteredDown", {0, 2, 4}, false, "1 0 3 2 5 4 "},
        StepCase{"RunAtTopStaysOthersClimb", {0, 1, 4}, true, "0 1 2 4 3 5 "},
        StepCase{
            "RunAtBottomStaysOthersSink", {1, 4, 5}, false, "0 2 1 3 4 5 "},
        StepCase{"EveryRow", {0, 1, 2, 3, 4, 5}, true, "0 1 2 3 4 5 "}),
    test::CaseName<StepCase>);

struct DropCase {
  const char* name;
  TRows rows;
  int before;  // the row they are dropped before, 0 to 6
  const char* after;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class GatherRowsTest : public ::testing::TestWithParam<DropCase> {};

// Dropped rows go together, in their order, where the row they were
// dropped before was; the others keep their order.
TEST_P(GatherRowsTest, GathersTheRowsBeforeTheRowDroppedOn) {
  const DropCase& c = GetParam();
  std::vector<std::string> items = Items(6);
  const TRows to = GatherRows(c.rows, c.before);
  MoveRows(items, c.rows, to);
  EXPECT_EQ(Joined(items), c.after);
  MoveRows(items, to, c.rows);
  EXPECT_EQ(Joined(items), "0 1 2 3 4 5 ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GatherRowsTest,
    ::testing::Values(
        DropCase{"OneToTheTop", {4}, 0, "4 0 1 2 3 5 "},
        DropCase{"OneToTheEnd", {1}, 6, "0 2 3 4 5 1 "},
        DropCase{"OneDownPastTwo", {1}, 4, "0 2 3 1 4 5 "},
        DropCase{"OnItselfOrJustAfter", {2}, 3, "0 1 2 3 4 5 "},
        DropCase{"ScatteredToTheMiddle", {0, 5}, 3, "1 2 0 5 3 4 "},
        DropCase{"ScatteredIntoTheirMidst", {1, 3, 5}, 3, "0 2 1 3 5 4 "},
        DropCase{"ARunToTheTop", {3, 4}, 0, "3 4 0 1 2 5 "}),
    test::CaseName<DropCase>);

TEST(ListRowsTest, RunsAreTheConsecutiveRows) {
  using Pairs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Runs({}), Pairs{});
  EXPECT_EQ(Runs({4}), (Pairs{{4, 4}}));
  EXPECT_EQ(Runs({0, 1, 2, 5, 7, 8}), (Pairs{{0, 2}, {5, 5}, {7, 8}}));
}

}  // namespace
}  // namespace dovrin
