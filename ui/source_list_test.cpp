#include "ui/source_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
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

// Each kind of step, done, undone and redone: the list is as before and
// after, the model stays one views can trust, and the rows the step
// touched are named when it is undone and redone, never when first done.
TEST(SourceListTest, EveryStepIsUndoneAndRedoneNamingTheRowsItTouched) {
  TSourceList list;
  QAbstractItemModelTester tester(
      &list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::vector<TRows> shown;
  QObject::connect(&list, &TSourceList::rowsShown,
                   [&](const TRows& rows) { shown.push_back(rows); });
  const auto texts = [](const char* joined) {
    return QString::fromLatin1(joined).split(' ', Qt::SkipEmptyParts);
  };

  struct Step {
    const char* name;
    std::function<void()> make;
    const char* after;
    TRows undone;  // the rows named when undone
    TRows redone;  // ... and when redone
  };
  const Step steps[] = {
      {"pick",
       [&] { list.AppendStep(texts("a b c d e")); },
       "a b c d e",
       {},
       {0, 1, 2, 3, 4}},
      {"pick with a repeat",
       [&] { list.AppendStep(texts("f a")); },
       "a b c d e f a",
       {},
       {5, 6}},
      {"empty pick", [&] { list.AppendStep({}); }, "a b c d e f a", {}, {}},
      {"scattered removal",
       [&] {
         list.RemoveStep({0, 2, 3, 6});
       },
       "b e f",
       {0, 2, 3, 6},
       {}},
      {"move", [&] { list.MoveStep({2}, {0}); }, "f b e", {2}, {0}},
      {"move nowhere", [&] { list.MoveStep({1}, {1}); }, "f b e", {2}, {0}},
      {"opened batch file",
       [&] {
         list.ReplaceStep({"x", "y"});
       },
       "x y",
       {},
       {}},
      {"removal of all",
       [&] {
         list.RemoveStep({0, 1});
       },
       "",
       {0, 1},
       {}},
  };
  std::vector<QStringList> states = {{}};
  int pushed = 0;
  for (const Step& step : steps) {
    const int before = list.Steps()->count();
    step.make();
    EXPECT_EQ(list.PathTexts(), texts(step.after)) << step.name;
    if (list.Steps()->count() > before) {
      ++pushed;
      states.push_back(list.PathTexts());
    }
  }
  EXPECT_EQ(pushed, 6);  // no step for the empty pick and the move nowhere
  EXPECT_TRUE(shown.empty());

  const Step* done[] = {&steps[0], &steps[1], &steps[3],
                        &steps[4], &steps[6], &steps[7]};
  for (int i = pushed; i-- > 0;) {
    list.Steps()->undo();
    EXPECT_EQ(list.PathTexts(), states[static_cast<std::size_t>(i)])
        << "undone: " << done[i]->name;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), done[i]->undone) << done[i]->name;
  }
  for (int i = 0; i < pushed; ++i) {
    list.Steps()->redo();
    EXPECT_EQ(list.PathTexts(), states[static_cast<std::size_t>(i) + 1])
        << "redone: " << done[i]->name;
    EXPECT_EQ(shown.back(), done[i]->redone) << done[i]->name;
  }
  EXPECT_EQ(shown.size(), 2u * static_cast<std::size_t>(pushed));

  // The replaced list comes back whole, in UTF-8 as it was held.
  list.Steps()->undo();
  list.Steps()->undo();
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{"f", "b", "e"}));
}

}  // namespace
}  // namespace dovrin
