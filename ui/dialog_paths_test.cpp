// A file picked in OD inside a Wine prefix goes into the table, the field
// and the batch file with the name Wine gives it; a typed path stays as
// typed.

#include "ui/dialog_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "ui/main.h"
#include "ui/page_test_helpers.h"

namespace dovrin {
namespace {

using page_test::ChooseFile;
using page_test::ModalScript;

#ifndef _WIN32
class DialogPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    ASSERT_TRUE(dir_.isValid());
    prefix_ = dir_.filePath("prefix").toStdString();
    fs::create_directories(fs::path(prefix_) / "dosdevices");
    fs::create_directories(fs::path(prefix_) / "drive_c" / "work");
    fs::create_symlink("../drive_c", fs::path(prefix_) / "dosdevices" / "c:");
    fs::create_symlink("/", fs::path(prefix_) / "dosdevices" / "z:");
    const char* old = getenv("WINEPREFIX");
    had_ = old != nullptr;
    if (had_) saved_ = old;
    setenv("WINEPREFIX", prefix_.c_str(), 1);
  }
  void TearDown() override {
    if (had_) {
      setenv("WINEPREFIX", saved_.c_str(), 1);
    } else {
      unsetenv("WINEPREFIX");
    }
  }

  QTemporaryDir dir_;
  std::string prefix_;
  std::string saved_;
  bool had_ = false;
};

TEST_F(DialogPathsTest, OdPickInsideThePrefixIsItsWindowsName) {
  const QString picked =
      QString::fromStdString(prefix_) + "/drive_c/work/ソース表.aya";
  ASSERT_TRUE(QFile(picked).open(QIODevice::WriteOnly));

  TForm1 form;
  form.show();
  auto* add = form.findChild<QPushButton*>("add");
  auto* hiraku = form.findChild<QPushButton*>("hiraku");
  auto* OL = form.findChild<QListWidget*>("OL");
  auto* CL = form.findChild<QLineEdit*>("CL");
  ASSERT_TRUE(add && hiraku && OL && CL);
  QTest::mouseClick(add, Qt::LeftButton);
  ASSERT_EQ(OL->count(), 1);
  OL->setCurrentRow(0);
  QTest::mouseClick(OL->viewport(), Qt::LeftButton, {},
                    OL->visualItemRect(OL->item(0)).center());

  ModalScript script;
  script.Then(ChooseFile(picked));
  QTest::mouseClick(hiraku, Qt::LeftButton);
  EXPECT_EQ(script.Seen(), QStringList{"file:open"});
  EXPECT_EQ(CL->text(), "C:\\work\\ソース表.aya");
  EXPECT_EQ(form.OutTable()[0].SourcePath, "C:\\work\\ソース表.aya");

  // Typed by hand, a Linux path stays as it is.
  CL->selectAll();
  QTest::keyClicks(CL, "/tmp/typed.aya");
  EXPECT_EQ(CL->text(), "/tmp/typed.aya");
  EXPECT_EQ(form.OutTable()[0].SourcePath, "/tmp/typed.aya");
}

TEST_F(DialogPathsTest, OutsideEveryDriveRootIsZ) {
  EXPECT_EQ(DialogPaths({"/tmp/src/a.aya", QString::fromStdString(prefix_) +
                                               "/drive_c"}),
            QStringList({"Z:\\tmp\\src\\a.aya", "C:\\"}));
}
#endif

}  // namespace
}  // namespace dovrin
