// A file picked in OD inside a Wine prefix goes into the table, the field
// and the batch file with the name Wine gives it; a typed path stays as
// typed.

#include "ui/dialog_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "core/test_util.h"
#include "ui/main.h"
#include "ui/page_test_helpers.h"

namespace dovrin {
namespace {

using page_test::ChooseFile;
using page_test::ClickRow;
using page_test::ModalScript;

#ifndef _WIN32
class DialogPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    prefix_ = test::MakeWinePrefix(dir_.path().toStdString()).string();
    wine_prefix_.emplace(prefix_);
  }

  QTemporaryDir dir_;
  std::string prefix_;
  std::optional<test::ScopedWinePrefix> wine_prefix_;
};

TEST_F(DialogPathsTest, OdPickInsideThePrefixIsItsWindowsName) {
  const QString picked =
      QString::fromStdString(prefix_) + "/drive_c/work/ソース表.aya";
  ASSERT_TRUE(QFile(picked).open(QIODevice::WriteOnly));

  TForm1 form;
  form.show();
  QTest::mouseClick(form.add, Qt::LeftButton);
  ASSERT_EQ(form.OL->count(), 1);
  ClickRow(form.OL, 0);

  ModalScript script;
  script.Then(ChooseFile(picked));
  QTest::mouseClick(form.hiraku, Qt::LeftButton);
  EXPECT_EQ(script.Seen(), QStringList{"file:open"});
  EXPECT_EQ(form.CL->text(), "C:\\work\\ソース表.aya");
  EXPECT_EQ(form.OutTable()[0].SourcePath, "C:\\work\\ソース表.aya");

  // Typed by hand, a Linux path stays as it is.
  form.CL->selectAll();
  QTest::keyClicks(form.CL, "/tmp/typed.aya");
  EXPECT_EQ(form.CL->text(), "/tmp/typed.aya");
  EXPECT_EQ(form.OutTable()[0].SourcePath, "/tmp/typed.aya");
}

TEST_F(DialogPathsTest, OutsideEveryDriveRootIsZ) {
  EXPECT_EQ(DialogPaths({"/tmp/src/a.aya",
                         QString::fromStdString(prefix_) + "/drive_c"}),
            QStringList({"Z:\\tmp\\src\\a.aya", "C:\\"}));
}
#else
// On Windows a pick comes back with Windows separators, whatever the
// dialog gives; the tests drive Qt's own dialogs, the program the system's.
TEST(DialogPathsWindows, APickIsWrittenWithWindowsSeparators) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picked = dir.filePath("作業 場/ソース表.aya");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("作業 場")));
  ASSERT_TRUE(QFile(picked).open(QIODevice::WriteOnly));

  TForm1 form;
  form.show();
  QTest::mouseClick(form.add, Qt::LeftButton);
  ASSERT_EQ(form.OL->count(), 1);
  ClickRow(form.OL, 0);

  ModalScript script;
  script.Then(ChooseFile(picked));
  QTest::mouseClick(form.hiraku, Qt::LeftButton);
  EXPECT_EQ(script.Seen(), QStringList{"file:open"});
  const QString windows = QDir::toNativeSeparators(picked);
  EXPECT_TRUE(windows.contains(u'\\') && !windows.contains(u'/'));
  EXPECT_EQ(form.CL->text(), windows);
  EXPECT_EQ(form.OutTable()[0].SourcePath, windows);
  EXPECT_EQ(DialogPaths({"C:/a/b.aya", "D:/"}),
            QStringList({"C:\\a\\b.aya", "D:\\"}));
}

TEST(DialogPathsWindows, TheProgramShowsTheSystemsDialogs) {
  ASSERT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
  EXPECT_FALSE(UsesSystemDialogs());
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
  EXPECT_TRUE(UsesSystemDialogs());
  EXPECT_FALSE(DialogOptions(QFileDialog::ReadOnly)
                   .testFlag(QFileDialog::DontUseNativeDialog));
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  EXPECT_TRUE(DialogOptions().testFlag(QFileDialog::DontUseNativeDialog));
}
#endif

}  // namespace
}  // namespace dovrin
