#include "ui/source_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace dovrin {
namespace {

QStringList Shown(const TSourceList& list) {
  QStringList rows;
  for (int i = 0; i < list.rowCount(); ++i) {
    rows << list.data(list.index(i), Qt::DisplayRole).toString();
  }
  return rows;
}

// Row i shows path i through every change, a many-thousand pick goes in as
// one insertion, and the model stays one that views can trust (Qt's own
// model checker watches every change).
TEST(SourceListTest, RowsArePathsThroughEveryChange) {
  TSourceList list;
  QAbstractItemModelTester tester(
      &list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);

  QStringList pick;
  for (int i = 0; i < 5000; ++i) pick << QStringLiteral("C:\\w\\%1.aya").arg(i);
  list.Append(pick);
  EXPECT_EQ(inserted.count(), 1);
  list.Append({QStringLiteral("C:\\w\\0.aya")});  // a repeat stays a repeat
  list.Append(QStringList());
  EXPECT_EQ(inserted.count(), 2);
  QStringList expected = pick + QStringList{QStringLiteral("C:\\w\\0.aya")};
  EXPECT_EQ(list.PathTexts(), expected);
  EXPECT_EQ(Shown(list), expected);

  list.RemoveAt(1);
  list.RemoveAt(static_cast<int>(list.Paths().size()) - 1);
  list.RemoveAt(0);
  expected.removeAt(1);
  expected.removeLast();
  expected.removeFirst();
  EXPECT_EQ(list.PathTexts(), expected);
  EXPECT_EQ(Shown(list), expected);

  // An opened job's sources move in after what the list holds, and are
  // kept as the job held them, in UTF-8.
  std::vector<std::string> opened = {"C:\\作業\\表.aya", "C:\\w\\1.aya"};
  list.Append(std::move(opened));
  EXPECT_EQ(inserted.count(), 3);
  expected << QStringLiteral("C:\\作業\\表.aya")
           << QStringLiteral("C:\\w\\1.aya");
  EXPECT_EQ(list.PathTexts(), expected);
  EXPECT_EQ(Shown(list), expected);
  EXPECT_EQ(list.Paths().back(), "C:\\w\\1.aya");
  list.Append(std::vector<std::string>{});
  EXPECT_EQ(inserted.count(), 3);

  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.rowCount(), 0);
  EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole), QVariant());
}

}  // namespace
}  // namespace dovrin
