// A file picked in OD inside a Wine prefix goes into the table, the field
// and the batch file with the name Wine gives it; a typed path stays as
// typed.

#include "ui/dialog_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "core/test_util.h"
#include "ui/form1.h"
#include "ui/test_helpers.h"

namespace dovrin {
namespace {

using namespace Qt::StringLiterals;

using ui_test::ChooseFile;
using ui_test::ChooseFiles;
using ui_test::ClickRow;
using ui_test::ModalScript;
using ui_test::Press;
using ui_test::Rows;
using ui_test::WarningSeen;

#ifndef _WIN32
class DialogPathsTest : public ui_test::FolderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FolderTest::SetUp());
    prefix_ = test::MakeWinePrefix(dir_.path().toStdString()).string();
    wine_prefix_.emplace(prefix_);
  }

  std::string prefix_;
  std::optional<test::ScopedWinePrefix> wine_prefix_;
};

TEST_F(DialogPathsTest, OdPickInsideThePrefixIsItsWindowsName) {
  const QString picked =
      QString::fromStdString(prefix_) + "/drive_c/work/ソース表.aya";
  ASSERT_TRUE(QFile(picked).open(QIODevice::WriteOnly));

  TForm1 form;
  form.show();
  const ui_test::OutPage out(form);
  QTest::mouseClick(out.add, Qt::LeftButton);
  ASSERT_EQ(out.OL->count(), 1);
  ClickRow(out.OL, 0);

  ModalScript script;
  script.Then(ChooseFile(picked));
  QTest::mouseClick(out.hiraku, Qt::LeftButton);
  EXPECT_EQ(script.Seen(), QStringList{"file:open"});
  EXPECT_EQ(out.CL->text(), "C:\\work\\ソース表.aya");
  EXPECT_EQ(form.OutTable()[0].SourcePath, "C:\\work\\ソース表.aya");

  // Typed by hand, a Linux path stays as it is.
  out.CL->selectAll();
  QTest::keyClicks(out.CL, "/tmp/typed.aya");
  EXPECT_EQ(out.CL->text(), "/tmp/typed.aya");
  EXPECT_EQ(form.OutTable()[0].SourcePath, "/tmp/typed.aya");
}

TEST_F(DialogPathsTest, OutsideEveryDriveRootIsZ) {
  EXPECT_EQ(DialogPaths({"/tmp/src/a.aya",
                         QString::fromStdString(prefix_) + "/drive_c"}),
            QStringList({"Z:\\tmp\\src\\a.aya", "C:\\"}));
}

// A Linux name that holds a "\" has no Windows name, and Wine would read the
// "\" as a separator: each way a picked path comes in refuses it with a
// warning that names it, and changes nothing.
struct RefusedPick {
  const char* name;
  bool folder;  // the pick is the folder x\y, else the file x\y.aya
  // Answers in `script` and starts the pick; a.aya sits beside x\y.aya.
  std::function<void(TForm1&, ModalScript&, const QString& folder)> pick;
  QStringList dialogs;  // what the script sees before the warning
  std::function<QStringList(TForm1&)> state;  // what must not change
};

void PrintTo(const RefusedPick& row, std::ostream* os) { *os << row.name; }

class RefusedPickTest : public DialogPathsTest,
                        public ::testing::WithParamInterface<RefusedPick> {};

TEST_P(RefusedPickTest, WarnsNamingThePathAndChangesNothing) {
  const RefusedPick& row = GetParam();
  const QString folder = QString::fromStdString(prefix_) + "/drive_c";
  const QString bad = folder + "/x\\y";
  ASSERT_TRUE(QFile(folder + "/a.aya").open(QIODevice::WriteOnly));
  ASSERT_TRUE(QFile(bad + ".aya").open(QIODevice::WriteOnly));
  ASSERT_TRUE(QDir().mkpath(bad));

  TForm1 form;
  form.show();
  const ui_test::OutPage out(form);
  QTest::mouseClick(out.add, Qt::LeftButton);
  ClickRow(out.OL, 0);
  out.CL->setText("C:\\typed.aya");
  ui_test::ExaPage(form).options.ayaedit->setText("C:\\typed");
  const QStringList before = row.state(form);

  ModalScript script;
  row.pick(form, script, folder);
  const QString named = row.folder ? bad : bad + ".aya";
  EXPECT_EQ(
      script.Seen(),
      row.dialogs + QStringList{WarningSeen(UnnamablePathMessage(named))});
  EXPECT_TRUE(script.AllAnswered());
  EXPECT_EQ(row.state(form), before);
}

INSTANTIATE_TEST_SUITE_P(
    EachWayIn, RefusedPickTest,
    ::testing::Values(
        RefusedPick{"Od",
                    false,
                    [](TForm1& f, ModalScript& script, const QString& folder) {
                      script.Then(ChooseFile(folder + "/x\\y.aya"))
                          .Then(Press(QMessageBox::Ok));
                      f.hirakuClick();
                    },
                    {"file:open"},
                    [](TForm1& f) {
                      return QStringList{ui_test::OutPage(f).CL->text(),
                                         f.OutTable()[0].SourcePath};
                    }},
        RefusedPick{"Od97",
                    false,
                    [](TForm1& f, ModalScript& script, const QString& folder) {
                      script.Then(ChooseFiles(folder, {"a.aya", "x\\y.aya"}))
                          .Then(Press(QMessageBox::Ok));
                      f.add97Click();
                    },
                    {"file:open-many"},
                    [](TForm1& f) { return Rows(ui_test::ExaPage(f).CL97); }},
        RefusedPick{"FolderChooser",
                    true,
                    [](TForm1& f, ModalScript& script, const QString& folder) {
                      script.Then(Press(QMessageBox::Ok));
                      ui_test::ExaPage(f).options.ayaopen->click();
                      const QList<QFileDialog*> open = ui_test::OpenChoosers();
                      ASSERT_EQ(open.size(), 1);
                      open.front()->setDirectory(folder + "/x\\y");
                      ui_test::PressAccept(open.front());
                    },
                    {},
                    [](TForm1& f) {
                      return QStringList{
                          ui_test::ExaPage(f).options.ayaedit->text()};
                    }}),
    ui_test::CaseName<RefusedPick>);
// Every form of Linux name that no Windows name can be, each refused, in a
// pick and in a drop, with a warning that names the character, or the name
// that ends in a blank or a dot; the other files of the pick count for
// nothing either.
struct UnnamedForm {
  const char* name;
  QString file;  // under the prefix's drive_c; "/" makes a folder
  QString fault;  // the warning after the path: "文字「:」" or "…名前「x 」"
};

void PrintTo(const UnnamedForm& row, std::ostream* os) { *os << row.name; }

class UnnamedFormTest : public DialogPathsTest,
                        public ::testing::WithParamInterface<UnnamedForm> {};

TEST_P(UnnamedFormTest, PickAndDropWarnAndTakeNothing) {
  const UnnamedForm& row = GetParam();
  const QString folder = QString::fromStdString(prefix_) + "/drive_c";
  const QString good = folder + "/a.aya";
  const QString bad = folder + "/" + row.file;
  ASSERT_TRUE(QFileInfo(bad).dir().mkpath("."));
  ASSERT_TRUE(QFile(good).open(QIODevice::WriteOnly));
  ASSERT_TRUE(QFile(bad).open(QIODevice::WriteOnly)) << bad.toStdString();
  const QString warning = u"「"_s + bad + u"」に Windows のパスに書けない"_s +
                          row.fault + u"があります。"_s;
  {
    ModalScript script;
    script.Then(Press(QMessageBox::Ok));
    EXPECT_EQ(DialogPathsOrWarn({good, bad}), std::nullopt);
    EXPECT_EQ(script.Seen(), QStringList{WarningSeen(warning)});
  }
  {
    ModalScript script;
    script.Then(Press(QMessageBox::Ok));
    EXPECT_EQ(
        DroppedFiles({QUrl::fromLocalFile(good), QUrl::fromLocalFile(bad)}),
        std::nullopt);
    EXPECT_EQ(script.Seen(), QStringList{WarningSeen(warning)});
  }
  // A pick of the good one alone is taken.
  EXPECT_EQ(DialogPathsOrWarn({good}), QStringList{"C:\\a.aya"});
}

INSTANTIATE_TEST_SUITE_P(
    EachForm, UnnamedFormTest,
    ::testing::Values(UnnamedForm{"Backslash", "x\\y.aya", u"文字「\\」"_s},
                      UnnamedForm{"Colon", "12:30.aya", u"文字「:」"_s},
                      UnnamedForm{"Asterisk", "a*.aya", u"文字「*」"_s},
                      UnnamedForm{"QuestionMark", "a?.aya", u"文字「?」"_s},
                      UnnamedForm{"DoubleQuote", "\"a\".aya", u"文字「\"」"_s},
                      UnnamedForm{"LessThan", "a<b.aya", u"文字「<」"_s},
                      UnnamedForm{"GreaterThan", "a>b.aya", u"文字「>」"_s},
                      UnnamedForm{"VerticalBar", "a|b.aya", u"文字「|」"_s},
                      UnnamedForm{"InAFolderName", "d|x/a.aya", u"文字「|」"_s},
                      UnnamedForm{"FileEndsInBlank", "a.aya ",
                                  u"、空白で終わる名前「a.aya 」"_s},
                      UnnamedForm{"FileEndsInDot", "a.aya.",
                                  u"、ピリオドで終わる名前「a.aya.」"_s},
                      UnnamedForm{"FolderEndsInBlank", "ソース /a.aya",
                                  u"、空白で終わる名前「ソース 」"_s},
                      UnnamedForm{"FolderEndsInDot", "src./a.aya",
                                  u"、ピリオドで終わる名前「src.」"_s}),
    ui_test::CaseName<UnnamedForm>);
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
  const ui_test::OutPage out(form);
  QTest::mouseClick(out.add, Qt::LeftButton);
  ASSERT_EQ(out.OL->count(), 1);
  ClickRow(out.OL, 0);

  ModalScript script;
  script.Then(ChooseFile(picked));
  QTest::mouseClick(out.hiraku, Qt::LeftButton);
  EXPECT_EQ(script.Seen(), QStringList{"file:open"});
  const QString windows = QDir::toNativeSeparators(picked);
  EXPECT_TRUE(windows.contains(u'\\') && !windows.contains(u'/'));
  EXPECT_EQ(out.CL->text(), windows);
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
