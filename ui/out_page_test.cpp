// The page "綾織" on the offscreen platform: the real TForm1, found by
// objectName and driven with Qt's event simulation; its file dialogs and
// message boxes are the real ones, answered from the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "core/messages.h"
#include "core/worked_examples.h"
#include "text/cp932.h"
#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/test_helpers.h"
#include "ui/text_boundary.h"

using namespace Qt::StringLiterals;

namespace dovrin {
namespace {

using ui_test::Cancel;
using ui_test::ChooseFile;
using ui_test::Click;
using ui_test::ClickRow;
using ui_test::Commit;
using ui_test::DoubleClickRow;
using ui_test::ModalScript;
using ui_test::Press;
using ui_test::ReadAll;
using ui_test::Rows;
using ui_test::Selected;
using ui_test::WarningSeen;

// The fixture drives a real TForm1 and reaches its controls through the OutPage base. Names() and
// Sources() read the page's own table rather than the list widget, so a test can check the stored
// entries against what OL shows.
class OutPageTest : public ui_test::FolderTest, protected ui_test::OutPage {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FolderTest::SetUp());
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    // Assigning through the OutPage base replaces only the base part, so the fixture's form_ stays
    // as it is. This comes after the window is exposed, and any failure recorded while the
    // controls were being found stops the test before its body runs.
    static_cast<OutPage&>(*this) = OutPage(form_);
    ASSERT_FALSE(HasFailure()) << "a control is missing";
  }

  void Key(QWidget* w, Qt::Key key,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // keyClick sends the press and release straight to `w`, whatever has the focus, so a key
    // reaches a field even while the window is inactive.
    QTest::keyClick(w, key, modifiers);
  }
  // Adds an entry named `name` and, when given, types its source into CL.
  void AddEntry(const QString& name, const QString& source = QString()) {
    // The source is typed one key at a time after the new last row is selected, so it reaches the
    // entry the way a user's typing does. selectAll first makes the typing replace whatever CL
    // showed for the row that was selected before.
    OE->setText(name);
    Click(add);
    if (source.isEmpty()) return;
    ClickRow(OL, OL->count() - 1);
    CL->selectAll();
    QTest::keyClicks(CL, source);
  }

  // Reads form_.OutTable(), the page's table_, not OL, so comparing it with Rows(OL) checks that
  // the model and the view agree.
  QStringList Names() const {
    QStringList names;
    for (const auto& row : form_.OutTable()) names << row.OutputName;
    return names;
  }
  QStringList Sources() const {
    QStringList sources;
    for (const auto& row : form_.OutTable()) sources << row.SourcePath;
    return sources;
  }

  TForm1 form_;
};

// Trace: the counter starts at 0 and OE offers aya00.out. Return adds it and empties OE. Down sets
// the counter to 1 and offers aya01.out, Return adds that, and Down and then keypad Enter give
// aya02.out. The counter ends at 2.
TEST_F(OutPageTest, EnterDownEnterDownEnterAddsThreeCountedNames) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return,
                      Qt::Key_Down, Qt::Key_Enter}) {
    Key(OE, key);
  }
  const QStringList expected = {"aya00.out", "aya01.out", "aya02.out"};
  EXPECT_EQ(Rows(OL), expected);
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Sources(), QStringList(3, QString()));
  EXPECT_EQ(OE->text(), "");
  EXPECT_EQ(form_.NameCounter(), 2);

  // OE is empty now: Enter adds nothing; a disabled add does not stop it.
  Key(OE, Qt::Key_Return);
  EXPECT_EQ(OL->count(), 3);
  // With add disabled, Return still adds, so the key does not go through the button. "x" becomes
  // "x.out".
  add->setEnabled(false);
  OE->setText("x");
  Key(OE, Qt::Key_Return);
  EXPECT_EQ(Rows(OL).last(), "x.out");
}

TEST_F(OutPageTest, AddAppendsOutUnlessTheNameHoldsIt) {
  struct Case {
    QString typed;
    QString added;
  };
  // contains() is case-sensitive and checks anywhere in the name. So "ABC.OUT" gains ".out", while
  // "x.outline" and ".out" stay as typed. Only the first line counts: "first\nsecond.out" becomes
  // first.out, and "\nsecond" has an empty first line, which becomes ".out". Add does not check
  // for duplicates, so a repeated name gets its own row.
  const Case cases[] = {
      {"aya00", "aya00.out"},     {"aya00.out", "aya00.out"},
      {"aya00.out", "aya00.out"},  // the same name once more: its own row
      {"x.outline", "x.outline"}, {"ABC.OUT", "ABC.OUT.out"},
      {"a.ou", "a.ou.out"},       {".out", ".out"},
      {u"綾織"_s, u"綾織.out"_s}, {"first\nsecond.out", "first.out"},
      {"\nsecond", ".out"},
  };
  // A selected row, CL's text and the buttons stay as they are.
  AddEntry("keep", "C:\\keep.aya");
  ClickRow(OL, 0);
  QStringList expected = {"keep.out"};
  for (const Case& c : cases) {
    OE->setText(c.typed);
    Click(add);
    expected << c.added;
    EXPECT_EQ(Rows(OL), expected) << c.typed.toStdString();
    EXPECT_EQ(OE->text(), "");
    // Add pushes a step but does not call PutRows, so the selection on row 0 stays. The new row is
    // selected only when the step is redone.
    EXPECT_EQ(Selected(OL), 0);
    EXPECT_EQ(CL->text(), "C:\\keep.aya");
    EXPECT_TRUE(hiraku->isEnabled());
    EXPECT_TRUE(dell1->isEnabled());
  }
  EXPECT_EQ(Names(), expected);
  // Every added row starts with an empty SourcePath, so only "keep" has one.
  EXPECT_EQ(Sources().count(""), expected.size() - 1);

  // An empty OE adds nothing.
  OE->setText("");
  Click(add);
  EXPECT_EQ(OL->count(), expected.size());
}

// OfferCounterName returns before changing anything at 0 (going down) or INT_MAX (going up). That
// is why the first Up leaves "typed" in OE. Shift and Ctrl still step the counter, and Left does
// not.
TEST_F(OutPageTest, UpAndDownStepTheCounterWhateverOeHolds) {
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int counter;
    QString shown;
  };
  OE->setText("typed");
  const Step steps[] = {
      {Qt::Key_Up, Qt::NoModifier, 0, "typed"},  // at 0: OE untouched
      {Qt::Key_Down, Qt::NoModifier, 1, "aya01.out"},
      {Qt::Key_Down, Qt::ShiftModifier, 2, "aya02.out"},
      {Qt::Key_Up, Qt::ControlModifier, 1, "aya01.out"},
      {Qt::Key_Up, Qt::NoModifier, 0, "aya00.out"},
      {Qt::Key_Up, Qt::NoModifier, 0, "aya00.out"},
      {Qt::Key_Left, Qt::NoModifier, 0, "aya00.out"},
  };
  for (const Step& s : steps) {
    Key(OE, s.key, s.modifiers);
    EXPECT_EQ(form_.NameCounter(), s.counter);
    EXPECT_EQ(OE->text(), s.shown);
  }

  // The counter never follows OE.
  OE->setText("aya05.out");
  // The counter is still 0, so Down offers aya01.out however OE was edited.
  Key(OE, Qt::Key_Down);
  EXPECT_EQ(OE->text(), "aya01.out");

  // From 1, eight Downs reach 9. "%02d" pads to two digits, so the name is aya09.out, and the next
  // Down gives aya10.out.
  for (int i = 1; i < 9; ++i) Key(OE, Qt::Key_Down);
  EXPECT_EQ(OE->text(), "aya09.out");
  Key(OE, Qt::Key_Down);
  EXPECT_EQ(OE->text(), "aya10.out");
  Key(OE, Qt::Key_Up);
  EXPECT_EQ(OE->text(), "aya09.out");
  // Ninety-one Downs from 9 reach 100. The width in "%02d" is only a minimum, so the name becomes
  // aya100.out. Offering names never adds to the table.
  for (int i = 9; i < 100; ++i) Key(OE, Qt::Key_Down);
  EXPECT_EQ(OE->text(), "aya100.out");
  EXPECT_TRUE(form_.OutTable().empty());
}

// When the selection goes empty while dell1 is enabled and there is a current row, WireSelection
// puts the current row back. A removal disables dell1 before the rows go, which is why only a
// removal ends the selection.
TEST_F(OutPageTest, SelectingARowEnablesItsButtonsAndShowsItsSource) {
  AddEntry("a", "C:\\a.aya");
  AddEntry("b");
  // Clicking empty space, Ctrl+clicking the selected row and Ctrl+Space do
  // not end the selection: only a removal does.
  ClickRow(OL, 0);
  EXPECT_EQ(CL->text(), "C:\\a.aya");
  // A click below the last row, in the viewport's empty space.
  QTest::mouseClick(OL->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(5, OL->viewport()->height() - 3));
  ClickRow(OL, 0, Qt::ControlModifier);
  EXPECT_EQ(Selected(OL), 0);
  Key(OL, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(Selected(OL), 0);
  EXPECT_TRUE(hiraku->isEnabled());
  EXPECT_TRUE(dell1->isEnabled());

  // By keyboard; showing a source stores nothing.
  Key(OL, Qt::Key_Down);
  // Row b's empty source is shown, then row a's again. Sources() then shows that displaying a
  // source wrote nothing back into the table.
  EXPECT_EQ(Selected(OL), 1);
  EXPECT_EQ(CL->text(), "");
  Key(OL, Qt::Key_Up);
  EXPECT_EQ(CL->text(), "C:\\a.aya");
  EXPECT_EQ(Sources(), QStringList({"C:\\a.aya", ""}));
}

// Removing the single selected row: ShowRows({}) changes CL only when CL was disabled, so CL keeps
// row 1's old source "C:\2.aya".
TEST_F(OutPageTest, RemovingKeepsTheOtherEntriesAndEndsTheSelection) {
  AddEntry("first", "C:\\1.aya");
  AddEntry("second", "C:\\2.aya");
  AddEntry("third", "C:\\3.aya");
  ClickRow(OL, 1);
  Click(dell1);
  EXPECT_EQ(Rows(OL), QStringList({"first.out", "third.out"}));
  EXPECT_EQ(Names(), Rows(OL));
  EXPECT_EQ(Sources(), QStringList({"C:\\1.aya", "C:\\3.aya"}));
  EXPECT_EQ(Selected(OL), -1);
  EXPECT_FALSE(hiraku->isEnabled());
  EXPECT_FALSE(dell1->isEnabled());
  EXPECT_EQ(CL->text(), "C:\\2.aya");

  // Nothing selected: dell1, dell2, Enter and typing in CL change nothing.
  ModalScript script;
  // RemoveSelected returns when no row is selected, even with dell1 forced on. The ModalScript has
  // no answers queued, and its empty Seen() shows that no dialog opened.
  dell1->setEnabled(true);
  Click(dell1);
  Click(dell2);
  Key(OL, Qt::Key_Return);
  QTest::mouseDClick(OL->viewport(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(5, OL->viewport()->height() - 3));
  // The "x" lands in CL, but TakeTypedSource stores only when exactly one row is selected, so the
  // table keeps its sources.
  QTest::keyClicks(CL, "x");
  EXPECT_TRUE(script.Seen().isEmpty());
  EXPECT_EQ(CL->text(), "C:\\2.ayax");
  EXPECT_EQ(Sources(), QStringList({"C:\\1.aya", "C:\\3.aya"}));
  // ShowSelection writes the entry's source into CL and replaces the typed text.
  ClickRow(OL, 1);  // selecting shows the entry's source over what was typed
  EXPECT_EQ(CL->text(), "C:\\3.aya");

  // Emptied and filled again, each new entry with an empty source.
  for (int round = 0; round < 3; ++round) {
    // Each round empties the table one row at a time through select-and-remove. It then shows that
    // new entries added after emptying start with an empty source again.
    while (OL->count() > 0) {
      ClickRow(OL, 0);
      Click(dell1);
    }
    EXPECT_TRUE(form_.OutTable().empty());
    AddEntry("p", "C:\\p.aya");
    AddEntry("q");
    EXPECT_EQ(Sources(), QStringList({"C:\\p.aya", ""}));
  }
  ClickRow(OL, 1);
  EXPECT_EQ(CL->text(), "");
}

// dell2 empties CL and the selected entry's source through ClearSelectedSources. The entry itself
// stays, so the count is still 2.
TEST_F(OutPageTest, ClClearedByDell2OnlyWithASelection) {
  AddEntry("a", "C:\\a.aya");
  AddEntry("b", "C:\\b.aya");
  ClickRow(OL, 0);
  Click(dell2);
  EXPECT_EQ(CL->text(), "");
  EXPECT_EQ(Sources(), QStringList({"", "C:\\b.aya"}));
  EXPECT_EQ(OL->count(), 2);
}

TEST_F(OutPageTest, EveryUserChangeOfClIsStoredInTheSelectedEntry) {
  AddEntry("a");
  AddEntry("b", "C:\\b.aya");
  ClickRow(OL, 0);
  const auto source = [&] { return form_.OutTable()[0].SourcePath; };

  // Each key press is stored at once: after the backspace, the entry already holds the shortened
  // text.
  QTest::keyClicks(CL, "C:\\typed.aya");
  EXPECT_EQ(source(), "C:\\typed.aya");
  Key(CL, Qt::Key_Backspace);
  EXPECT_EQ(source(), "C:\\typed.ay");

  QApplication::clipboard()->setText("D:\\pasted.aya");
  CL->selectAll();
  Key(CL, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(source(), "D:\\pasted.aya");

  // The context menu's paste and cut press no key.
  QApplication::clipboard()->setText("E:\\menu.aya");
  // paste() and cut() change the text without a key event. These checks fail if storing waits for
  // a key press.
  CL->selectAll();
  CL->paste();
  EXPECT_EQ(source(), "E:\\menu.aya");
  CL->selectAll();
  CL->cut();
  EXPECT_EQ(source(), "");

  // Only the selected row's source is written. Row b keeps its own.
  EXPECT_EQ(form_.OutTable()[1].SourcePath, "C:\\b.aya");
}

TEST_F(OutPageTest, HirakuDoubleClickAndEnterChooseTheSourceWithOd) {
  const QString chosen = QDir::toNativeSeparators(Path("src.aya"));
  ASSERT_TRUE(QFile(chosen).open(QIODevice::WriteOnly));
  AddEntry("a");
  AddEntry("b");
  AddEntry("c");

  struct Way {
    const char* name;
    std::function<void()> act;
  };
  // The four ways to open the file dialog: hiraku, a left double click, a right double click and
  // Enter. Each must show exactly one "file:open" dialog. A cancelled dialog changes nothing, and
  // a chosen file becomes both CL's text and the selected entry's source.
  const Way ways[] = {
      {"hiraku",
       [&] {
         ClickRow(OL, 0);
         Click(hiraku);
       }},
      {"left double click", [&] { DoubleClickRow(OL, 1, Qt::LeftButton); }},
      {"right double click", [&] { DoubleClickRow(OL, 2, Qt::RightButton); }},
      {"Enter",
       [&] {
         ClickRow(OL, 0);
         Key(OL, Qt::Key_Return);
       }},
  };
  for (const Way& way : ways) {
    {
      ModalScript script;
      script.Then(Cancel());
      way.act();
      EXPECT_EQ(script.Seen(), QStringList({"file:open"})) << way.name;
      EXPECT_EQ(CL->text(), "") << way.name;
    }
    ModalScript script;
    script.Then(ChooseFile(chosen));
    way.act();
    EXPECT_EQ(script.Seen(), QStringList({"file:open"})) << way.name;
    EXPECT_EQ(CL->text(), DialogPath(chosen)) << way.name;
    EXPECT_EQ(form_.OutTable()[Selected(OL)].SourcePath, DialogPath(chosen))
        << way.name;
    // dell2 empties the source again, so the next way, and the Enter way's reuse of row 0, starts
    // from an empty CL. Otherwise the cancel check would see the previous path.
    Click(dell2);
  }
}

// Each case starts from an empty table. Its messages are answered with OK in the order given, and
// "作成" must show exactly those warnings. It must not reach the save dialog or write anything into
// dir_.
TEST_F(OutPageTest, ValidationShowsEachMessageInOrderAndNoSaveDialog) {
  struct Case {
    const char* name;
    QString folder;
    std::vector<QString> sources;  // one entry each; empty: no source
    std::vector<std::string_view> messages;
  };
  const Case cases[] = {
      {"empty folder, empty table",
       "",
       {},
       {msg::kNoCompilerDir, msg::kNoOutEntries}},
      {"three of five without a source",
       "C:\\ayac",
       {"C:\\1.aya", "", "", "C:\\4.aya", ""},
       {msg::kOutEntryWithoutSource}},
      {"empty folder only", "", {"C:\\1.aya"}, {msg::kNoCompilerDir}},
      {"both", "", {""}, {msg::kNoCompilerDir, msg::kOutEntryWithoutSource}},
  };
  for (const Case& c : cases) {
    while (OL->count() > 0) {
      ClickRow(OL, 0);
      Click(dell1);
    }
    options.ayaedit->setText(c.folder);
    // Every entry is named "n". Duplicates are allowed, and an empty source means nothing is
    // typed, so the entry has no source.
    for (const QString& source : c.sources) AddEntry("n", source);
    ModalScript script;
    QStringList expected;
    // Three of five sourceless entries still give one warning, not one per entry.
    for (std::string_view message : c.messages) {
      script.Then(Press(QMessageBox::Ok));
      expected << WarningSeen(message);
    }
    Click(sakusei1);
    EXPECT_EQ(script.Seen(), expected) << c.name;
    EXPECT_TRUE(QDir(dir_.path()).isEmpty()) << c.name;
  }
}

TEST_F(OutPageTest, UnconvertibleTextIsRefusedWithAWarningNamingIt) {
  options.ayaedit->setText("C:\\ayac");
  AddEntry("a", "C:\\");
  // The source ends as "C:\" plus the emoji plus ".aya". The warning quotes that whole text along
  // with the entry's number, 1.
  Commit(CL, u"😀"_s);
  QTest::keyClicks(CL, ".aya");
  // A destination is not used while copying is off: no warning for it.
  options.diredit->setText(u"D:\\😀"_s);
  {
    ModalScript script;
    script.Then(Press(QMessageBox::Ok));
    Click(sakusei1);
    // The warning names the entry too.
    EXPECT_EQ(script.Seen(),
              QStringList({WarningSeen(
                  UnconvertibleMessage(u"コンパイルするファイル"_s, u"😀"_s) +
                  u"（1番目「C:\\😀.aya」）"_s)}));
  }

  // With a plain source typed in its place, "作成" passes the checks and reaches the save dialog,
  // which is cancelled.
  ClickRow(OL, 0);
  CL->selectAll();
  QTest::keyClicks(CL, "C:\\a.aya");
  ModalScript saving;
  saving.Then(Cancel());
  Click(sakusei1);
  EXPECT_EQ(saving.Seen(), QStringList({"file:save"}));
}

// The job of the worked example: three entries, a pause after every second
// compile line, copying the made files to one folder.
class OutPageExampleTest : public OutPageTest {
 protected:
  // StopEvery returns currentIndex() + 1 while stopchk is checked, so index 1 gives a pause every
  // 2 lines. Each source is typed with its row alone selected, so CL is enabled and stores it.
  void FillExample() {
    QTest::keyClicks(options.ayaedit, "C:\\ayac");
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return,
                        Qt::Key_Down, Qt::Key_Return}) {
      Key(OE, key);
    }
    const char* sources[] = {"C:\\work\\title.aya", "C:\\work\\main.aya",
                             "C:\\work\\ending.aya"};
    for (int i = 0; i < 3; ++i) {
      ClickRow(OL, i);
      QTest::keyClicks(CL, sources[i]);
    }
    Click(options.stopchk);
    options.stopcombo->setCurrentIndex(1);  // 2回ごと
    Click(options.dirchk);
    QTest::keyClicks(options.diredit, "D:\\game\\data");
    Click(options.dirgr->button(0));
  }

  // What the window holds, to see that "作成" changes none of it.
  QStringList State() const {
    // A snapshot of the table, the fields, the counter, the selection and the row buttons.
    // Comparing it before and after shows that writing a file changes none of them.
    QStringList state = Rows(OL) + Names() + Sources();
    state << OE->text() << QString::number(form_.NameCounter()) << CL->text()
          << QString::number(Selected(OL))
          << QString::number(hiraku->isEnabled())
          << QString::number(dell1->isEnabled()) << options.ayaedit->text();
    return state;
  }

  static QByteArray Expected() { return dovrin::test::kOutWorkedExample; }
};

TEST_F(OutPageExampleTest, WritesTheWorkedExampleAndCanWriteItAgainAtOnce) {
  FillExample();
  const QStringList before = State();
  const QString path = Path("out.bat");
  {
    ModalScript script;
    script.Then(ChooseFile(path));
    Click(sakusei1);
    EXPECT_EQ(script.Seen(), QStringList({"file:save"}));
  }
  EXPECT_EQ(ReadAll(path), Expected());
  EXPECT_EQ(State(), before);

  // Again to the same file: GD asks before replacing it, and nothing else
  // is shown.
  QFile::resize(path, 0);
  // The file is emptied first, so matching bytes afterwards prove that the second write happened.
  // The second dialog is the replace question, answered Yes.
  ModalScript script;
  script.Then(ChooseFile(path)).Then(Press(QMessageBox::Yes));
  Click(sakusei1);
  ASSERT_EQ(script.Seen().size(), 2) << script.Seen().join(" / ").toStdString();
  EXPECT_EQ(script.Seen()[0], "file:save");
  EXPECT_TRUE(script.Seen()[1].startsWith("box:"))
      << script.Seen()[1].toStdString();
  EXPECT_EQ(ReadAll(path), Expected());
  EXPECT_EQ(State(), before);
}

// Cancelling leaves dir_ empty and the window unchanged.
TEST_F(OutPageExampleTest, CancellingTheSaveDialogWritesAndShowsNothing) {
  FillExample();
  const QStringList before = State();
  ModalScript script;
  script.Then(Cancel());
  Click(sakusei1);
  EXPECT_EQ(script.Seen(), QStringList({"file:save"}));
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
  EXPECT_EQ(State(), before);
}

TEST_F(OutPageExampleTest, AWriteFailureShowsTheErrorBoxAndKeepsTheState) {
  FillExample();
  // Row 1 is selected first, so the snapshot also checks that a failed write keeps the selection.
  ClickRow(OL, 1);
  const QStringList before = State();
  ASSERT_TRUE(QDir(dir_.path()).mkdir("gone"));
  const QString path = Path("gone/out.bat");
  ModalScript script;
  // The folder goes after the dialog has closed, before the write.
  script
      .Then([&](QWidget* w) {
        // The folder is deleted inside the dialog's answer, after the path is chosen, so the write
        // itself fails. Only the error box follows, and no file is created.
        ChooseFile(path)(w);
        QDir(Path("gone")).removeRecursively();
      })
      .Then(Press(QMessageBox::Ok));
  Click(sakusei1);
  EXPECT_EQ(script.Seen(),
            QStringList({"file:save",
                         QStringLiteral(u"box:%1:ファイル %2 を作成できません\n"
                                        u"フォルダがありません.")
                             .arg(QCoreApplication::applicationName(),
                                  QDir::toNativeSeparators(path))}));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(State(), before);
}

// Add checks the size against kMaxOutEntries before it reads the name, so the 101st entry is
// refused with OE untouched. This holds for both the button and Return. The ASSERT also ties
// kMaxOutEntries to 100.
TEST_F(OutPageTest, TheTableHoldsAHundredEntriesAndSaysSoOnTheNext) {
  for (int i = 0; i < kMaxOutEntries; ++i) {
    OE->setText(QString::number(i));
    Click(add);
  }
  ASSERT_EQ(OL->count(), 100);
  for (const auto& act :
       {std::function<void()>([&] { Click(add); }),
        std::function<void()>([&] { Key(OE, Qt::Key_Return); })}) {
    OE->setText("one more");
    ModalScript script;
    script.Then(Press(QMessageBox::Ok));
    act();
    EXPECT_EQ(script.Seen(),
              QStringList({WarningSeen(
                  u"アウトファイルは100個までしか追加できません"_s)}));
    EXPECT_EQ(OL->count(), 100);
    EXPECT_EQ(form_.OutTable().size(), 100u);
    EXPECT_EQ(OE->text(), "one more");
    EXPECT_EQ(Rows(OL).last(), "99.out");
  }
  // Room again after a removal.
  ClickRow(OL, 0);
  Click(dell1);
  // After one removal the size check passes, and OE, still "one more", is added as "one more.out".
  Click(add);
  EXPECT_EQ(Rows(OL).last(), "one more.out");
}

// A name no Windows file can have is refused on adding, the field and the
// fault named, and nothing changes; the name stays for mending. "作成"
// refuses it in a source too, naming the entry.
TEST_F(OutPageTest, NamesNoWindowsFileCanHaveAreRefused) {
  // ".out" is appended before the name is checked. So "con" is refused as "con.out", while
  // "NUL.out" already holds ".out" and is checked as typed.
  struct Case {
    QString typed;
    QString says;
  };
  const Case cases[] = {
      {u"con"_s,
       u"「出力するファイル」の「con.out」の「con."
       u"out」はWindowsの装置の名前で、"
       u"ファイルやフォルダの名前にできません。"_s},
      {u"a?b*"_s,
       u"「出力するファイル」の「a?b*.out」に、Windowsのファイルやフォルダの"
       u"名前に使えない文字「?」があります。"_s},
      {u"NUL.out"_s,
       u"「出力するファイル」の「NUL.out」の「NUL."
       u"out」はWindowsの装置の名前で、"
       u"ファイルやフォルダの名前にできません。"_s},
      {u"x|y"_s,
       u"「出力するファイル」の「x|y.out」に、Windowsのファイルやフォルダの"
       u"名前に使えない文字「|」があります。"_s},
  };
  AddEntry(u"aya00.out"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    OE->setText(c.typed);
    ModalScript script;
    script.Then(Press(QMessageBox::Ok));
    // Add returns before OE is emptied, so the refused text stays in OE and the table keeps its
    // one row.
    Key(OE, Qt::Key_Return);
    EXPECT_EQ(script.Seen(), QStringList({WarningSeen(c.says)}));
    EXPECT_EQ(Rows(OL), QStringList({u"aya00.out"_s}));
    EXPECT_EQ(OE->text(), c.typed);
  }
  // What code page 932 makes of ポ (0x83 0x7C) is no "|".
  AddEntry(u"ポ"_s);
  // The name check is made on the converted bytes, and this name passes it.
  EXPECT_EQ(Rows(OL), QStringList({u"aya00.out"_s, u"ポ.out"_s}));

  ClickRow(OL, 0);
  CL->selectAll();
  QTest::keyClicks(CL, u"C:\\aux\\a.aya"_s);
  options.ayaedit->setText(u"C:\\ayac"_s);
  ModalScript script;
  script.Then(Press(QMessageBox::Ok));
  // The source check runs only at "作成", and its message names the entry's number, 1, and its full
  // source.
  Click(sakusei1);
  EXPECT_EQ(
      script.Seen(),
      QStringList({WarningSeen(
          u"「コンパイルするファイル」の1番目「C:\\aux\\a.aya」の「aux」は"
          u"Windowsの装置の名前で、ファイルやフォルダの名前にできません。"_s)}));
}

TEST_F(OutPageTest, ClosingTheWindowReleasesEveryEntry) {
  for (int count : {0, 1, 100}) {
    TForm1 form;
    const OutPage page(form);
    for (int i = 0; i < count; ++i) {
      page.OE->setText("n");
      // addClick is called directly, without showing the form, to build tables of 0, 1 and 100
      // entries.
      form.addClick();
    }
    form.show();
    // A table that changed is not made into a batch file: いいえ.
    ModalScript script;
    // Only a table that has changed makes the window ask at close, so the No answer is queued only
    // then. Clear then empties both table_ and OL.
    if (count > 0) script.Then(Press(QMessageBox::No));
    ASSERT_TRUE(form.close());
    EXPECT_TRUE(script.AllAnswered()) << count;
    EXPECT_TRUE(form.OutTable().empty()) << count;
    EXPECT_EQ(page.OL->count(), 0) << count;
  }
}

// --- Several entries, their order and undoing changes, by the keys and
// buttons of an active window.

class OutListTest : public OutPageTest {
 protected:
  // The window must be active, since Ctrl+Z, Delete and the Alt keys are handled as the window's
  // keys.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OutPageTest::SetUp());
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }

  // An entry for each letter of `letters`, "a" with the source C:\a.aya.
  void AddEntries(const QString& letters) {
    // Each letter becomes "x.out", with source C:\x.aya, typed in the way AddEntry types it.
    for (const QChar letter : letters) {
      AddEntry(letter, QStringLiteral("C:\\%1.aya").arg(letter));
    }
  }
  // A key on OL, as when it has the focus.
  void ListKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Active again after a dialog, as a window is for the user's keys.
    form_.activateWindow();
    // A closed dialog can leave the window inactive. Activating it again first lets the key be
    // handled as a user's key would be.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    OL->setFocus();
    Key(OL, key, modifiers);
  }
  // The table as "name <- source" per entry; OL must show its names.
  QStringList Table() const {
    // Each call also checks that OL shows exactly the table's names.
    QStringList table;
    for (const auto& row : form_.OutTable()) {
      table << row.OutputName + " <- " + row.SourcePath;
    }
    EXPECT_EQ(Rows(OL), Names());
    return table;
  }
};

TEST_F(OutListTest, ShiftCtrlAndShiftArrowsSelectSeveralAndBothRemoveThemAll) {
  AddEntries("abcdef");
  ClickRow(OL, 1);
  ClickRow(OL, 3, Qt::ShiftModifier);
  EXPECT_EQ(ui_test::SelectedRows(OL), QList<int>({1, 2, 3}));
  // Ctrl+click on 5 adds a row and Ctrl+click on 2 takes one away: {1,2,3} becomes {1,3,5}.
  ClickRow(OL, 5, Qt::ControlModifier);
  ClickRow(OL, 2, Qt::ControlModifier);
  EXPECT_EQ(ui_test::SelectedRows(OL), QList<int>({1, 3, 5}));
  EXPECT_TRUE(dell1->isEnabled());
  EXPECT_TRUE(hiraku->isEnabled());

  // RemoveSelected erases the rows from the highest down (5, then 3, then 1), so the lower indices
  // stay valid. That leaves a, c and e.
  Click(dell1);
  EXPECT_EQ(Table(), QStringList({"a.out <- C:\\a.aya", "c.out <- C:\\c.aya",
                                  "e.out <- C:\\e.aya"}));
  EXPECT_TRUE(ui_test::SelectedRows(OL).isEmpty());
  EXPECT_FALSE(dell1->isEnabled());
  EXPECT_FALSE(hiraku->isEnabled());
  EXPECT_TRUE(CL->isEnabled());

  // By keyboard: Shift+Down from the first row, then Delete.
  ClickRow(OL, 0);
  // Shift+Down from row 0 selects rows 0 and 1, which are a and c, and Delete removes both.
  ListKey(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(ui_test::SelectedRows(OL), QList<int>({0, 1}));
  ListKey(Qt::Key_Delete);
  EXPECT_EQ(Table(), QStringList({"e.out <- C:\\e.aya"}));
  EXPECT_FALSE(dell1->isEnabled());
  ListKey(Qt::Key_Delete);  // nothing selected: nothing removed
  EXPECT_EQ(OL->count(), 1);
  ClickRow(OL, 0);
  ListKey(Qt::Key_Delete);
  EXPECT_TRUE(form_.OutTable().empty());
  EXPECT_FALSE(dell1->isEnabled());
}

TEST_F(OutListTest, SeveralEntriesLeaveClEmptyAndDisabledAndTakeOneSourceEach) {
  AddEntries("abc");
  ClickRow(OL, 0);
  ClickRow(OL, 2, Qt::ControlModifier);
  // With two rows selected, ShowSelection disables CL, empties it and shows kSeveralEntries as its
  // placeholder.
  EXPECT_EQ(CL->text(), "");
  EXPECT_FALSE(CL->isEnabled());
  EXPECT_EQ(CL->placeholderText(), u"複数の行が選択されています"_s);

  // "開く" and Enter give the chosen file to each selected entry.
  const QString chosen = QDir::toNativeSeparators(Path("new.aya"));
  ASSERT_TRUE(QFile(chosen).open(QIODevice::WriteOnly));
  for (const bool enter : {false, true}) {
    // dell2 clears both selected sources first, so each round can show the chosen file arriving in
    // rows 0 and 2 while row 1 keeps its own.
    Click(dell2);
    EXPECT_EQ(Sources(), QStringList({"", "C:\\b.aya", ""}));
    ModalScript script;
    script.Then(ChooseFile(chosen));
    if (enter) {
      ListKey(Qt::Key_Return);
    } else {
      Click(hiraku);
    }
    EXPECT_EQ(script.Seen(), QStringList({"file:open"}));
    EXPECT_EQ(Sources(), QStringList({DialogPath(chosen), "C:\\b.aya",
                                      DialogPath(chosen)}));
    EXPECT_EQ(ui_test::SelectedRows(OL), QList<int>({0, 2}));
    // SetSelectedSource writes CL only for a single selected row, so CL stays empty and disabled.
    EXPECT_EQ(CL->text(), "");
    EXPECT_FALSE(CL->isEnabled());
  }

  // One entry again: CL shows its source and takes typing.
  ClickRow(OL, 1);
  // A single row selected enables CL again and clears the placeholder, and typing into CL is
  // stored in that entry.
  EXPECT_TRUE(CL->isEnabled());
  EXPECT_EQ(CL->text(), "C:\\b.aya");
  EXPECT_EQ(CL->placeholderText(), "");
  QTest::keyClicks(CL, "x");
  EXPECT_EQ(Sources()[1], "C:\\b.ayax");

  // Several removed: CL is enabled again, showing no entry's source.
  ClickRow(OL, 0, Qt::ShiftModifier);
  Click(dell1);
  // CL was disabled for the multiple selection, so ShowRows({}) enables it and empties it. A
  // single removal, by contrast, leaves CL's text as it was.
  EXPECT_TRUE(CL->isEnabled());
  EXPECT_EQ(CL->text(), "");
  EXPECT_EQ(CL->placeholderText(), "");
}

TEST_F(OutListTest, AltUpAndAltDownMoveEntriesWithTheirSourcesAndMakeFollows) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return,
                      Qt::Key_Down, Qt::Key_Return}) {
    Key(OE, key);
  }
  for (int i = 0; i < 3; ++i) {
    ClickRow(OL, i);
    QTest::keyClicks(CL, QStringLiteral("C:\\%1.aya").arg(i));
  }
  // Row 2 goes up twice to the top, and the third Alt+Up changes nothing. Order: aya02, aya00,
  // aya01, each with its own source.
  ClickRow(OL, 2);
  ListKey(Qt::Key_Up, Qt::AltModifier);
  ListKey(Qt::Key_Up, Qt::AltModifier);
  ListKey(Qt::Key_Up, Qt::AltModifier);  // at the top already
  EXPECT_EQ(Table(),
            QStringList({"aya02.out <- C:\\2.aya", "aya00.out <- C:\\0.aya",
                         "aya01.out <- C:\\1.aya"}));
  EXPECT_EQ(ui_test::SelectedRows(OL), QList<int>({0}));
  EXPECT_EQ(CL->text(), "C:\\2.aya");

  // Shift+Down selects rows 0 and 1. Alt+Down moves them to 1 and 2, giving aya01, aya02, aya00,
  // and they stay selected.
  ListKey(Qt::Key_Down, Qt::ShiftModifier);
  ListKey(Qt::Key_Down, Qt::AltModifier);
  ListKey(Qt::Key_Down, Qt::AltModifier);  // at the bottom already
  const QStringList moved = {"aya01.out <- C:\\1.aya", "aya02.out <- C:\\2.aya",
                             "aya00.out <- C:\\0.aya"};
  EXPECT_EQ(Table(), moved);
  EXPECT_EQ(ui_test::SelectedRows(OL), QList<int>({1, 2}));
  EXPECT_TRUE(dell1->isEnabled());

  // "作成" writes the entries in their new order.
  options.ayaedit->setText("C:\\ayac");
  const QString path = QDir::toNativeSeparators(Path("moved.bat"));
  {
    ModalScript script;
    script.Then(ChooseFile(path));
    Click(sakusei1);
    EXPECT_EQ(script.Seen(), QStringList({"file:save"}));
  }
  // One compile line per entry, in the table's order after the moves.
  EXPECT_EQ(ReadAll(path), QByteArray("cd /d C:\\ayac\r\n"
                                      "\r\n"
                                      "ayac -oaya01.out C:\\1.aya\r\n"
                                      "ayac -oaya02.out C:\\2.aya\r\n"
                                      "ayac -oaya00.out C:\\0.aya\r\n"));

  // Opened again, in that order; the name field offers the name after the
  // highest, not after the last row's.
  ModalScript script;
  script.Then(Press(QMessageBox::Yes));
  form_.OpenBatchFile(path);
  EXPECT_EQ(script.Seen().size(), 1);
  EXPECT_EQ(Table(), moved);
  // Put sets the counter with CounterAfter. The highest counter name is aya02, so the offer is 2 +
  // 1 = 3 and OE shows aya03.out, not aya01.out, which would follow the last row's aya00.
  EXPECT_EQ(OE->text(), "aya03.out");
}

TEST_F(OutListTest, CtrlZUndoesEachChangeAndCtrlYAndCtrlShiftZRedoIt) {
  const QString chosen = QDir::toNativeSeparators(Path("chosen.aya"));
  ASSERT_TRUE(QFile(chosen).open(QIODevice::WriteOnly));
  const QString opened = QDir::toNativeSeparators(Path("opened.bat"));
  {
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "cd /d C:\\ayac\r\n\r\nayac -ox.out C:\\x.aya\r\n"
        "ayac -oy.out C:\\y.aya\r\n");
  }
  struct Change {
    const char* name;
    std::function<void()> make;
    QList<int> selectedWhenUndone;
  };
  // selectedWhenUndone is the touchedBefore each change pushes. An addition and an opened file
  // push nothing. A source change pushes {1}. The move from row 1 to row 0 gives back {1}. Typed
  // sources are kept because undo first copies the current table into after_, and redo puts that
  // copy back.
  const Change changes[] = {
      // Typing a source is no step of its own: it goes with the table.
      {"addition", [&] { AddEntry("a", "C:\\a.aya"); }, {}},
      {"another addition", [&] { AddEntry("b"); }, {}},
      {"chosen source",
       [&] {
         ClickRow(OL, 1);
         ModalScript script;
         script.Then(ChooseFile(chosen));
         Click(hiraku);
       },
       {1}},
      {"cleared source", [&] { Click(dell2); }, {1}},
      {"move", [&] { ListKey(Qt::Key_Up, Qt::AltModifier); }, {1}},
      {"removal of several",
       [&] {
         ClickRow(OL, 0);
         ClickRow(OL, 1, Qt::ShiftModifier);
         ListKey(Qt::Key_Delete);
       },
       {0, 1}},
      {"opened batch file",
       [&] {
         ModalScript script;
         script.Then(Press(QMessageBox::Yes));
         form_.OpenBatchFile(opened);
       },
       {}},
  };
  std::vector<QStringList> states = {Table()};
  for (const Change& change : changes) {
    change.make();
    states.push_back(Table());
    // Every change must change the table, so each undo and redo below can be told apart.
    ASSERT_NE(states.back(), states[states.size() - 2]) << change.name;
  }

  // Counts down from the last change to the first, undoing them in reverse.
  for (std::size_t i = std::size(changes); i-- > 0;) {
    ListKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(), states[i]) << "undone: " << changes[i].name;
    EXPECT_EQ(ui_test::SelectedRows(OL), changes[i].selectedWhenUndone)
        << changes[i].name;
    // Step disables the row buttons. They come back on only when the step selects rows again, so
    // they are enabled exactly when rows are selected.
    EXPECT_EQ(dell1->isEnabled(), !changes[i].selectedWhenUndone.isEmpty());
    EXPECT_EQ(hiraku->isEnabled(), dell1->isEnabled());
  }
  ListKey(Qt::Key_Z, Qt::ControlModifier);  // nothing left to undo
  EXPECT_EQ(Table(), states[0]);

  // Ctrl+Y and Ctrl+Shift+Z take turns, so each redo key is tried. A step's first redo is skipped
  // by first_, because the change was already made before the push.
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    if (i % 2 == 0) {
      ListKey(Qt::Key_Y, Qt::ControlModifier);
    } else {
      ListKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(Table(), states[i + 1]) << "redone: " << changes[i].name;
  }
  ListKey(Qt::Key_Y, Qt::ControlModifier);  // nothing left to redo
  EXPECT_EQ(Table(), states.back());

  // Undone from a button too: the window's keys, not only the list's.
  sakusei1->setFocus();
  QTest::keyClick(sakusei1, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Table(), states[states.size() - 2]);

  // A new change after an undo drops what was undone.
  OE->setText("c");
  // Pushing onto a QUndoStack drops the undone steps above it, so the Ctrl+Y that follows has
  // nothing to redo.
  Click(add);
  ListKey(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Names().last(), "c.out");
  EXPECT_EQ(Names().size(), states[states.size() - 2].size() + 1);
}

TEST_F(OutListTest, CtrlZInATextFieldIsTheFieldsOwn) {
  AddEntries("ab");
  const QStringList table = Table();

  OE->setFocus();
  QTest::keyClicks(OE, "x");
  // Ctrl+Z in OE undoes only OE's own typing. The table keeps its entries.
  Key(OE, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(OE->text(), "");
  EXPECT_EQ(Table(), table);

  // CL filled anew: its own history starts there.
  ClickRow(OL, 0);
  // Selecting row 1 sets CL's text from the table, and setText clears a QLineEdit's undo history.
  // Undo therefore stops at "C:\b.aya".
  ClickRow(OL, 1);
  CL->setFocus();
  QTest::keyClicks(CL, "z");
  Key(CL, Qt::Key_Z, Qt::ControlModifier);
  // The undone text is stored too, so the table's source for b is back to "C:\b.aya".
  EXPECT_EQ(CL->text(), "C:\\b.aya");
  EXPECT_EQ(Table(), table);
  // Redo keys in CL stay with the field and never redo a step of the table.
  for (const Qt::KeyboardModifiers redo :
       {Qt::KeyboardModifiers(Qt::ControlModifier),
        Qt::ControlModifier | Qt::ShiftModifier}) {
    Key(CL, redo == Qt::ControlModifier ? Qt::Key_Y : Qt::Key_Z, redo);
    EXPECT_EQ(Names(), QStringList({"a.out", "b.out"}));
  }
}

}  // namespace
}  // namespace dovrin
