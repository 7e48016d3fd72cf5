// The option panels of both pages and the folder chooser, on the offscreen
// platform with the real TForm1 driven by simulated mouse and keys.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "ui/browse_folder.h"
#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/test_helpers.h"

namespace dovrin::panel_test {
namespace {

using ui_test::OpenChoosers;
using ui_test::PressAccept;
using ui_test::Type;

// Picks `folder` by making it the chooser's current directory and then pressing its accept button.
void Choose(QFileDialog* dialog, const QString& folder) {
  dialog->setDirectory(folder);
  PressAccept(dialog);
}

// Destroys the objects whose deleteLater is still pending, so that closed choosers are gone before
// OpenChoosers is asked again.
void DeleteLeftovers() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The static_cast assumes that any field that is not a QLineEdit is a QPlainTextEdit, as the copy
// memos are read here.
QString TextOf(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
  return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

void SetTextOf(QWidget* field, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) {
    edit->setText(text);
  } else {
    static_cast<QPlainTextEdit*>(field)->setPlainText(text);
  }
}

// TearDown rejects every chooser a test left open and flushes the pending deletions, so that one
// test's non-modal choosers never appear in the next test's OpenChoosers.
class PanelTest : public ui_test::WindowTest {
 protected:
  void TearDown() override {
    for (QFileDialog* d : OpenChoosers()) d->reject();
    DeleteLeftovers();
  }

  // What the page's panel reads into a job.
  TOptionPanel& Options(bool exaPage) const {
    // `exaPage` true selects the page "綾織 0.97", whose controls carry the suffix "97"; false
    // selects the page "綾織".
    return exaPage ? form_->exaOptions : form_->outOptions;
  }
  // The page's panel's controls.
  const ui_test::OptionControls& Controls(bool exaPage) const {
    return exaPage ? exa_.options : out_.options;
  }

  void Show(bool exaPage) const {
    if (exaPage) {
      exa_.Show();
    } else {
      out_.Show();
    }
  }

  // A real click on a check box, on its indicator.
  static void Tick(QCheckBox* check) {
    // x 6 falls on the indicator at the box's left edge, so the click toggles the box through the
    // indicator whatever the caption's length.
    QTest::mouseClick(check, Qt::LeftButton, {},
                      QPoint(6, check->height() / 2));
  }
};

// --- The toggles.

class CopyToggleTest : public PanelTest,
                       public ::testing::WithParamInterface<bool> {
 protected:
  const ui_test::OptionControls& Panel() const { return Controls(GetParam()); }
};

TEST_P(CopyToggleTest, EnablesAndDisablesItsControlsAndKeepsTheirState) {
  Show(GetParam());
  const ui_test::OptionControls& p = Panel();
  // The test expects enabled memos to show the palette's Base colour and disabled ones its Button
  // colour.
  const QColor window = QApplication::palette().color(QPalette::Base);
  const QColor face = QApplication::palette().color(QPalette::Button);

  Tick(p.dirchk);
  ASSERT_TRUE(p.dirchk->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{
           p.diropen, p.diredit, p.diropen2, p.diredit2, p.dirgr,
           p.dirgr->button(0)}) {
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }
  for (TOneLineMemo* memo : {p.diredit, p.diredit2}) {
    EXPECT_EQ(memo->palette().color(QPalette::Active, QPalette::Base), window);
  }

  // Blanks at both ends check that switching the rows off and on keeps the text exactly.
  QTest::keyClicks(p.diredit, " C:\\out ");
  Type(p.diredit2, "D:\\二");
  // Method 0 differs from the start index 1, so a method that is kept can be told from a reset.
  QTest::mouseClick(p.dirgr->button(0), Qt::LeftButton);
  ASSERT_EQ(p.dirgr->itemIndex(), 0);

  Tick(p.dirchk);
  ASSERT_FALSE(p.dirchk->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{
           p.diropen, p.diredit, p.diropen2, p.diredit2, p.dirgr,
           p.dirgr->button(1)}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  for (TOneLineMemo* memo : {p.diredit, p.diredit2}) {
    EXPECT_EQ(memo->palette().color(QPalette::Active, QPalette::Base), face);
  }
  EXPECT_EQ(p.diredit->toPlainText(), " C:\\out ");
  EXPECT_EQ(p.diredit2->toPlainText(), "D:\\二");
  EXPECT_EQ(p.dirgr->itemIndex(), 0);

  // Switched on again, the same texts and the same method.
  Tick(p.dirchk);
  EXPECT_TRUE(p.diredit->isEnabled());
  EXPECT_EQ(p.diredit->toPlainText(), " C:\\out ");
  EXPECT_EQ(p.dirgr->itemIndex(), 0);
}

// Both pages' pause combos and the key controls of the page "綾織 0.97" start disabled and must stay
// disabled after the copy toggle.
TEST_P(CopyToggleTest, TouchesNothingElse) {
  Show(GetParam());
  Tick(Panel().dirchk);
  for (QWidget* w : std::initializer_list<QWidget*>{
           out_.options.stopcombo, exa_.options.stopcombo, exa_.keyedit,
           exa_.keylen, exa_.path16label, exa_.blabel}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  const QColor face = QApplication::palette().color(QPalette::Button);
  EXPECT_EQ(exa_.keyedit->palette().color(QPalette::Base), face);
  // The other page's copy panel stays off.
  EXPECT_FALSE(Controls(!GetParam()).diredit->isEnabled());
}

TEST_P(CopyToggleTest, PauseToggleSwitchesOnlyTheComboAndKeepsItsChoice) {
  Show(GetParam());
  QCheckBox* check = Panel().stopchk;
  QComboBox* combo = Panel().stopcombo;

  Tick(check);
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_EQ(combo->currentText(), "設定");
  EXPECT_EQ(Options(GetParam()).StopEvery(), 0);  // no item chosen yet

  // Index 2 is "3回ごと", so the count is 3.
  combo->setCurrentIndex(2);
  EXPECT_EQ(Options(GetParam()).StopEvery(), 3);
  Tick(check);
  EXPECT_FALSE(combo->isEnabled());
  // While disabled, the combo keeps its item and its text, but StopEvery reads 0 because the box
  // is unchecked.
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(combo->currentText(), "3回ごと");
  EXPECT_EQ(Options(GetParam()).StopEvery(), 0);
  Tick(check);
  EXPECT_EQ(Options(GetParam()).StopEvery(), 3);  // without choosing again
  EXPECT_FALSE(Panel().diredit->isEnabled());
}

// Runs every toggle test once per page, with the case named "Exa" or "Out".
INSTANTIATE_TEST_SUITE_P(BothPages, CopyToggleTest, ::testing::Bool(),
                         [](const auto& param_info) {
                           return param_info.param ? "Exa" : "Out";
                         });

// --- Reading the panels into a job.

struct StopRow {
  const char* name;
  bool checked;
  // -1 means that no item is selected.
  int index;
  QString field;  // typed into the combo's field; never read
  int stopEvery;
};

void PrintTo(const StopRow& row, std::ostream* os) {
  *os << (row.checked ? "checked" : "unchecked") << ", item " << row.index
      << ", field \"" << row.field.toStdString() << "\"";
}

class StopEveryTest
    : public PanelTest,
      public ::testing::WithParamInterface<std::tuple<bool, StopRow>> {};

TEST_P(StopEveryTest, IsTheChosenItemPlusOneWhileChecked) {
  const auto& [exaPage, row] = GetParam();
  QCheckBox* check = Controls(exaPage).stopchk;
  QComboBox* combo = Controls(exaPage).stopcombo;
  // setChecked alone leaves the combo disabled. StopEvery reads only the check box and the index,
  // so the enabled state does not change the result.
  check->setChecked(row.checked);
  combo->setCurrentIndex(row.index);
  // Set after the index, so that the field can disagree with the item. In "ItemOverFieldText",
  // index 1 with field "毎回" still gives 2.
  if (!row.field.isEmpty()) combo->setEditText(row.field);
  EXPECT_EQ(Options(exaPage).StopEvery(), row.stopEvery);
  EXPECT_EQ(Options(!exaPage).StopEvery(), 0);  // the other page's own
}

// Every row runs on both pages. "FieldTextOnly" shows that typed text never yields a count.
INSTANTIATE_TEST_SUITE_P(
    Rule, StopEveryTest,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(StopRow{"Unchecked", false, -1, "", 0},
                          StopRow{"NoItem", true, -1, "", 0},
                          StopRow{"FieldTextOnly", true, -1, "5回ごと", 0},
                          StopRow{"First", true, 0, "", 1},
                          StopRow{"Third", true, 2, "", 3},
                          StopRow{"Tenth", true, 9, "", 10},
                          StopRow{"UncheckedWithItem", false, 2, "", 0},
                          StopRow{"ItemOverFieldText", true, 1, "毎回", 2})),
    [](const auto& param_info) {
      return std::string(std::get<0>(param_info.param) ? "Exa" : "Out") + "_" +
             std::get<1>(param_info.param).name;
    });

TEST_F(PanelTest, CopyAndCompilerFolderAreReadAsTyped) {
  for (const bool exaPage : {false, true}) {
    SCOPED_TRACE(exaPage);
    TJobCopy start = Options(exaPage).CopyOptionTexts();
    EXPECT_FALSE(start.Enabled);
    // Method index 1 at start reads as AllFiles true.
    EXPECT_TRUE(start.AllFiles);  // the second method is chosen at start
    EXPECT_EQ(start.Dest1, "");
    EXPECT_EQ(start.Dest2, "");
    EXPECT_EQ(Options(exaPage).CompilerDirText(), "");
  }

  Show(true);
  const ui_test::OptionControls& exa = Controls(true);
  Tick(exa.dirchk);
  QTest::keyClicks(exa.ayaedit, "  C:\\ayac\\ ");
  exa.diredit->setPlainText(" E:\\a\nb ");  // a pasted line break
  Type(exa.diredit2, "F:\\表");
  QTest::mouseClick(exa.dirgr->button(0), Qt::LeftButton);

  const TJobCopy copy = Options(true).CopyOptionTexts();
  EXPECT_TRUE(copy.Enabled);
  EXPECT_EQ(copy.Dest1, " E:\\a\r\nb ");
  EXPECT_EQ(copy.Dest2, "F:\\表");
  EXPECT_FALSE(copy.AllFiles);
  EXPECT_EQ(Options(true).CompilerDirText(), "  C:\\ayac\\ ");
  // The page "綾織" reads only its own controls.
  EXPECT_FALSE(Options(false).CopyOptionTexts().Enabled);
  EXPECT_TRUE(Options(false).CopyOptionTexts().AllFiles);
  EXPECT_EQ(Options(false).CompilerDirText(), "");

  // Switched off, the texts are kept but copying is off.
  Tick(exa.dirchk);
  // With copying off, Enabled is false but the typed destinations are still read.
  const TJobCopy off = Options(true).CopyOptionTexts();
  EXPECT_FALSE(off.Enabled);
  EXPECT_EQ(off.Dest2, "F:\\表");
}

// --- The folder chooser behind the six "参照" buttons.

struct BrowseRow {
  const char* button;
  const char* target;
  bool exaPage;
  bool copyPanel;  // the copy check box must be on first
};

void PrintTo(const BrowseRow& row, std::ostream* os) { *os << row.button; }

class BrowseTest : public PanelTest,
                   public ::testing::WithParamInterface<BrowseRow> {
 protected:
  // The copy rows' browse buttons are enabled only after their check box is ticked, so copyPanel
  // rows tick it before the enabled check.
  void SetUp() override {
    PanelTest::SetUp();
    const BrowseRow& row = GetParam();
    Show(row.exaPage);
    if (row.copyPanel) Tick(Controls(row.exaPage).dirchk);
    button_ = Find<QPushButton>(row.button);
    target_ = Find(row.target);
    ASSERT_NE(button_, nullptr);
    ASSERT_NE(target_, nullptr);
    ASSERT_TRUE(button_->isEnabled());
  }

  // Tells the new chooser apart by comparing the open choosers before and after the click. It
  // returns null and records a failure if none appeared.
  QFileDialog* Browse() {
    const QList<QFileDialog*> before = OpenChoosers();
    QTest::mouseClick(button_, Qt::LeftButton);
    for (QFileDialog* d : OpenChoosers()) {
      if (!before.contains(d)) return d;
    }
    ADD_FAILURE() << "no folder chooser opened";
    return nullptr;
  }

  QPushButton* button_ = nullptr;
  QWidget* target_ = nullptr;
};

TEST_P(BrowseTest, AChosenFolderReplacesTheWholeText) {
  QTemporaryDir dir;
  SetTextOf(target_, "typed by hand");
  QFileDialog* chooser = Browse();
  ASSERT_NE(chooser, nullptr);
  // Only folders, no way to make one, and the window stays usable.
  EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(chooser->testOption(QFileDialog::ShowDirsOnly));
  EXPECT_TRUE(chooser->testOption(QFileDialog::ReadOnly));
  auto* make = chooser->findChild<QToolButton*>("newFolderButton");
  ASSERT_NE(make, nullptr);
  EXPECT_FALSE(make->isVisible());
  EXPECT_FALSE(chooser->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(form_->isEnabled());
  // The target changes only when the non-modal chooser is accepted, and then it holds DialogPath
  // of the folder, not the raw path.
  EXPECT_EQ(TextOf(target_), "typed by hand");  // not until it closes

  Choose(chooser, dir.path());
  EXPECT_EQ(TextOf(target_), DialogPath(dir.path()));
  DeleteLeftovers();
  EXPECT_TRUE(OpenChoosers().isEmpty());
}

TEST_P(BrowseTest, ACancelledChooserChangesNothing) {
  for (const QString& before : {QString(), QStringLiteral("C:\\keep")}) {
    SetTextOf(target_, before);
    QFileDialog* chooser = Browse();
    ASSERT_NE(chooser, nullptr);
    // Moving the directory before rejecting checks that a cancelled chooser's current folder is
    // never taken.
    chooser->setDirectory(QDir::tempPath());
    chooser->reject();
    EXPECT_EQ(TextOf(target_), before);
  }
}

// One case per browse button. The copy rows' buttons need their page's copy box ticked first.
INSTANTIATE_TEST_SUITE_P(
    SixButtons, BrowseTest,
    ::testing::Values(BrowseRow{"ayaopen", "ayaedit", false, false},
                      BrowseRow{"diropen", "diredit", false, true},
                      BrowseRow{"diropen2", "diredit2", false, true},
                      BrowseRow{"ayaopen97", "ayaedit97", true, false},
                      BrowseRow{"diropen97", "diredit97", true, true},
                      BrowseRow{"diropen297", "diredit297", true, true}),
    [](const auto& param_info) {
      return std::string(param_info.param.button);
    });

TEST_F(PanelTest, TwoChoosersEachFillTheirOwnTargetInTheOrderTheyClose) {
  QTemporaryDir first;
  QTemporaryDir second;
  const ui_test::OptionControls& out = Controls(false);
  Tick(out.dirchk);
  QTest::mouseClick(out.diropen, Qt::LeftButton);
  ASSERT_EQ(OpenChoosers().size(), 1);
  QFileDialog* forDest1 = OpenChoosers().front();
  // The window still takes input while the first chooser is open.
  QTest::mouseClick(out.diropen2, Qt::LeftButton);
  ASSERT_EQ(OpenChoosers().size(), 2);
  // OpenChoosers gives no order, so the second chooser is whichever one is not forDest1.
  QFileDialog* forDest2 = OpenChoosers().front() == forDest1
                              ? OpenChoosers().back()
                              : OpenChoosers().front();

  // Accepting the later chooser first shows that each chooser fills only the field whose button
  // opened it.
  Choose(forDest2, second.path());
  EXPECT_EQ(out.diredit2->toPlainText(), DialogPath(second.path()));
  EXPECT_EQ(out.diredit->toPlainText(), "");

  Choose(forDest1, first.path());
  EXPECT_EQ(out.diredit->toPlainText(), DialogPath(first.path()));
  EXPECT_EQ(out.diredit2->toPlainText(), DialogPath(second.path()));
}

TEST_F(PanelTest, AChooserLeftOpenGoesWithTheWindow) {
  QTest::mouseClick(out_.options.ayaopen, Qt::LeftButton);
  ASSERT_EQ(OpenChoosers().size(), 1);
  form_.reset();
  // Empty without DeleteLeftovers, so the open chooser goes with the window itself.
  EXPECT_TRUE(OpenChoosers().isEmpty());
}

// --- TBrowseFolder on its own.

TEST(BrowseFolder, ExecuteWaitsAndTellsWhetherAFolderWasChosen) {
  QTemporaryDir dir;
  TBrowseFolder picker;
  EXPECT_EQ(picker.Title, "");
  EXPECT_EQ(picker.FolderPath, "");
  picker.Title = "フォルダを選んでください";

  QString label;
  // Execute waits until the chooser closes, so a zero-delay timer scripts the chooser from inside
  // that wait.
  QTimer::singleShot(0, [&] {
    ASSERT_EQ(OpenChoosers().size(), 1);
    QFileDialog* d = OpenChoosers().front();
    label = d->labelText(QFileDialog::LookIn);
    Choose(d, dir.path());
  });
  EXPECT_TRUE(picker.Execute());
  EXPECT_EQ(picker.FolderPath, DialogPath(dir.path()));
  EXPECT_EQ(label, "フォルダを選んでください");

  QTimer::singleShot(0, [] {
    ASSERT_EQ(OpenChoosers().size(), 1);
    OpenChoosers().front()->reject();
  });
  EXPECT_FALSE(picker.Execute());
  // A cancelled Execute returns false and keeps the FolderPath chosen before.
  EXPECT_EQ(picker.FolderPath, DialogPath(dir.path()));

#ifndef _WIN32
  // A folder that no Windows name can hold is refused with a warning, and
  // so not chosen.
  const QString unnamable = dir.filePath("x\\y");
  ASSERT_TRUE(QDir().mkpath(unnamable));
  ui_test::ModalScript script;
  // Dismisses the one warning box that the refusal raises. Seen() then confirms that exactly one
  // box appeared.
  script.Then(ui_test::Press(QMessageBox::Ok));
  QTimer::singleShot(0, [&] {
    ASSERT_EQ(OpenChoosers().size(), 1);
    Choose(OpenChoosers().front(), unnamable);
  });
  EXPECT_FALSE(picker.Execute());
  EXPECT_EQ(script.Seen().size(), 1);
  EXPECT_EQ(picker.FolderPath, DialogPath(dir.path()));
#endif
}

}  // namespace
}  // namespace dovrin::panel_test
