// The page "綾織 0.97" on the offscreen platform: the real TForm1, found by
// objectName and driven with Qt's event simulation; OD97, GD and the
// message boxes are the real ones, answered from the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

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
using ui_test::ChooseFiles;
using ui_test::Click;
using ui_test::ClickRow;
using ui_test::Commit;
using ui_test::Cp932;
using ui_test::ModalScript;
using ui_test::Press;
using ui_test::ReadAll;
using ui_test::RowCount;
using ui_test::Rows;
using ui_test::Selected;
using ui_test::Type;
using ui_test::WarningSeen;

class ExaPageTest : public ui_test::FolderTest, protected ui_test::ExaPage {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FolderTest::SetUp());
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    // Base classes are built before data members, so the ExaPage base cannot be made from form_ at
    // construction; it is assigned here, once the form exists and is shown.
    static_cast<ExaPage&>(*this) = ExaPage(form_);
    // The lookup records a missing control as a failure; stopping here keeps later steps from
    // using a null control.
    ASSERT_FALSE(HasFailure()) << "a control is missing";
    Show();
    // Opening for writing creates each file empty, and QFile closes it when it goes out of scope.
    for (const char* name : {"a.aya", "b.aya", "c.aya"}) {
      QFile file(dir_.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }

  // Picks `names` of the test folder in one go in OD97.
  void Pick(const QStringList& names) {
    // The script answers the next modal dialogs in order and records what each one was, so Seen()
    // tells whether the expected dialog appeared.
    ModalScript script;
    script.Then(ChooseFiles(dir_.path(), names));
    Click(add97);
    ASSERT_EQ(script.Seen(), QStringList({"file:open-many"}));
  }

  TForm1 form_;
};

TEST_F(ExaPageTest, OnePickAppendsEveryFileInTheOrderReported) {
  // The rows follow the dialog's own report of the files, not the typed
  // order and not a sort of the window's.
  Pick({"c.aya", "a.aya", "b.aya"});
  // As the batch file names them (on Linux, as Wine does).
  const QStringList reported = DialogPaths(form_.OD97()->selectedFiles());
  // Guards the row comparison below: if the dialog reported nothing, both sides would be empty and
  // the check would pass vacuously.
  ASSERT_EQ(reported.size(), 3);
  EXPECT_EQ(Rows(CL97), reported);
  EXPECT_EQ(form_.ExaSources(), reported);

  // A file listed already is listed again; the selection and dell97 stay.
  ClickRow(CL97, 1);
  // A second pick of a.aya adds a fourth row rather than being dropped as a duplicate.
  Pick({"a.aya"});
  EXPECT_EQ(Rows(CL97), reported + QStringList({DialogPath(Path("a.aya"))}));
  EXPECT_EQ(form_.ExaSources(), Rows(CL97));
  EXPECT_EQ(Selected(CL97), 1);
  EXPECT_TRUE(dell97->isEnabled());

  // Cancelled: nothing changes.
  ModalScript script;
  script.Then(Cancel());
  Click(add97);
  EXPECT_EQ(script.Seen(), QStringList({"file:open-many"}));
  // The four rows from the two picks are still there.
  EXPECT_EQ(RowCount(CL97), 4);
  EXPECT_EQ(Selected(CL97), 1);
}

TEST_F(ExaPageTest, RemovingTheSelectedSourceEndsTheSelection) {
  Pick({"a.aya", "b.aya", "c.aya"});
  // Picking selects nothing, so dell97 keeps the disabled state it starts with.
  EXPECT_FALSE(dell97->isEnabled());
  ClickRow(CL97, 1);
  EXPECT_TRUE(dell97->isEnabled());
  // Neither Ctrl+Space nor a Ctrl+click ends the selection.
  QTest::keyClick(CL97, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(Selected(CL97), 1);
  ClickRow(CL97, 1, Qt::ControlModifier);
  EXPECT_EQ(Selected(CL97), 1);
  EXPECT_TRUE(dell97->isEnabled());

  Click(dell97);
  EXPECT_EQ(Rows(CL97), DialogPaths({Path("a.aya"), Path("c.aya")}));
  EXPECT_EQ(form_.ExaSources(), Rows(CL97));
  EXPECT_EQ(Selected(CL97), -1);
  EXPECT_FALSE(dell97->isEnabled());
  // dell97 is forced on so the click reaches RemoveSelected, whose own HasSelection check must
  // then refuse it.
  dell97->setEnabled(true);
  Click(dell97);  // nothing selected: nothing removed
  EXPECT_EQ(RowCount(CL97), 2);

  ClickRow(CL97, 1);
  EXPECT_TRUE(dell97->isEnabled());
  Click(dell97);
  ClickRow(CL97, 0);
  Click(dell97);
  EXPECT_TRUE(form_.ExaSources().isEmpty());

  // With a compiler folder set, the only warning left is for the empty source list.
  options.ayaedit->setText("C:\\ayac");
  ModalScript script;
  script.Then(Press(QMessageBox::Ok));
  Click(sakusei97);
  EXPECT_EQ(script.Seen(), QStringList({WarningSeen(msg::kNoSources)}));
}

TEST_F(ExaPageTest, KeylenCountsThePassphraseInCodePage932Bytes) {
  Click(keychk);
  struct Step {
    const char* name;
    std::function<void()> act;
    QString count;
  };
  // The steps run in order on the same field, so each count is the running total: 1, then 1 + 2 =
  // 3, then 3 + 1 = 4; the emoji and é add nothing, so the total stays 4.
  const Step steps[] = {
      {"one single-byte character", [&] { Type(keyedit, "a"); }, "1"},
      {"one double-byte character", [&] { Type(keyedit, u"あ"_s); }, "3"},
      {"half-width katakana", [&] { Type(keyedit, u"ｱ"_s); }, "4"},
      // A character that code page 932 cannot hold counts nothing.
      {"unconvertible", [&] { Commit(keyedit, u"😀é"_s); }, "4"},
      {"backspace", [&] { QTest::keyClick(keyedit, Qt::Key_Backspace); }, "4"},
      {"backspace twice",
       [&] {
         // The single backspace removed é, which counted nothing, so the total stayed 4; these two
         // take off the emoji (0) and ｱ (1): 4 → 3.
         QTest::keyClick(keyedit, Qt::Key_Backspace);
         QTest::keyClick(keyedit, Qt::Key_Backspace);
       },
       "3"},
      {"deleted",
       [&] {
         // The emptied field counts 0, the result Cp932Length gives for an empty string.
         keyedit->selectAll();
         QTest::keyClick(keyedit, Qt::Key_Delete);
       },
       "0"},
      {"eight double-byte characters",
       [&] { Type(keyedit, u"秘密のパスワード"_s); }, "16"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(keylen->text(), s.count) << s.name;
  }
}

TEST_F(ExaPageTest, KeychkSwitchesThePassphraseControlsAndKeepsTheirTexts) {
  const auto base = [](QWidget* w) {
    return w->palette().color(QPalette::Base);
  };
  const QColor window = QApplication::palette().color(QPalette::Base);
  const QColor face = QApplication::palette().color(QPalette::Button);
  // Round 1 types nothing, so it checks that the round-0 text, あいう (6 bytes) plus abc (3) = 9, and
  // its count survive keychk going off and on.
  for (int round = 0; round < 2; ++round) {
    Click(keychk);  // on
    for (QWidget* w : std::initializer_list<QWidget*>{keyedit, keylen, blabel,
                                                      path16label}) {
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    // ShowEncryption switches the fields through SetFieldEnabled: their Base colour is the window
    // colour while they are on and the button face while they are off.
    EXPECT_EQ(base(keyedit), window);
    EXPECT_EQ(base(keylen), window);
    if (round == 0) Type(keyedit, u"あいうabc"_s);
    EXPECT_EQ(keyedit->text(), u"あいうabc"_s);
    EXPECT_EQ(keylen->text(), "9");

    Click(keychk);  // off
    for (QWidget* w : std::initializer_list<QWidget*>{keyedit, keylen, blabel,
                                                      path16label}) {
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_EQ(base(keyedit), face);
    EXPECT_EQ(base(keylen), face);
    EXPECT_EQ(keyedit->text(), u"あいうabc"_s);
    EXPECT_EQ(keylen->text(), "9");
  }
  // The keyboard switches it too.
  keychk->setFocus();
  QTest::keyClick(keychk, Qt::Key_Space);
  EXPECT_TRUE(keyedit->isEnabled());
}

TEST_F(ExaPageTest, ValidationShowsEachMessageInOrderAndNoSaveDialog) {
  struct Case {
    const char* name;
    QString folder;
    QStringList picked;
    bool encrypt;
    QString passphrase;
    std::vector<std::string_view> messages;  // empty: GD is shown
  };
  const Case cases[] = {
      {"everything missing",
       "",
       {},
       true,
       "",
       {msg::kNoCompilerDir, msg::kNoSources, msg::kShortPassphrase}},
      {"15 bytes",
       "C:\\ayac",
       {"a.aya"},
       true,
       u"秘密のパスワーx"_s,
       {msg::kShortPassphrase}},
      {"16 bytes", "C:\\ayac", {"a.aya"}, true, u"秘密のパスワード"_s, {}},
      {"encryption off, no passphrase", "C:\\ayac", {"a.aya"}, false, "", {}},
      {"empty folder only", "", {"a.aya"}, false, "", {msg::kNoCompilerDir}},
  };
  // Each case uses a fresh TForm1, so nothing picked, typed or checked carries over from one case
  // to the next.
  for (const Case& c : cases) {
    TForm1 form;
    form.show();
    // The fixture's controls belong to form_, so this form's controls are looked up separately.
    const ExaPage page(form);
    page.options.ayaedit->setText(c.folder);
    if (!c.picked.isEmpty()) {
      ModalScript picking;
      picking.Then(ChooseFiles(dir_.path(), c.picked));
      Click(page.add97);
    }
    if (c.encrypt) Click(page.keychk);
    Type(page.keyedit, c.passphrase);
    ModalScript script;
    QStringList expected;
    // One OK is queued per expected warning, so a missing, extra or reordered warning shows up as
    // a mismatch in Seen().
    for (std::string_view message : c.messages) {
      script.Then(Press(QMessageBox::Ok));
      expected << WarningSeen(message);
    }
    if (c.messages.empty()) {
      script.Then(Cancel());  // nothing is written
      expected << "file:save";
    }
    Click(page.sakusei97);
    EXPECT_EQ(script.Seen(), expected) << c.name;
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3) << c.name;
  }
}

TEST_F(ExaPageTest, UnconvertiblePassphraseIsRefusedOnlyWithEncryptionOn) {
  options.ayaedit->setText("C:\\ayac");
  Pick({"a.aya"});
  Click(keychk);
  // The sixteen ASCII bytes meet the length rule, so only the emoji, which code page 932 cannot
  // hold, can cause the refusal.
  Type(keyedit, "0123456789abcdef");
  Commit(keyedit, u"😀"_s);
  {
    ModalScript script;
    script.Then(Press(QMessageBox::Ok));
    Click(sakusei97);
    // The field is named but the masked passphrase's character is not shown.
    EXPECT_EQ(script.Seen(),
              QStringList({WarningSeen(
                  UnconvertibleSecretMessage(u"パスフレーズ"_s))}));
    // The warning text must not contain the emoji.
    EXPECT_FALSE(script.Seen().front().contains(u"😀"_s));
  }
  // With encryption off, the same passphrase no longer blocks: the save dialog appears.
  Click(keychk);
  ModalScript script;
  script.Then(Cancel());
  Click(sakusei97);
  EXPECT_EQ(script.Seen(), QStringList({"file:save"}));
}

// The worked example: three sources, an encrypted compile, a pause after
// every second line, one wildcard copy line per source folder. The sources
// sit in the example's folders under the test folder, picked one by one in
// OD97.
TEST_F(ExaPageTest, WritesTheWorkedExampleThroughTheWindow) {
  const QStringList names = {"work/game/title.aya", "work/lib/util.aya",
                             "work/game/main.aya"};
  // Each file is created in its own folder and picked in a separate dialog, giving three separate
  // appends.
  for (const QString& name : names) {
    const QFileInfo info(Path(name));
    ASSERT_TRUE(QDir().mkpath(info.absolutePath()));
    QFile file(info.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ModalScript script;
    script.Then(ChooseFiles(info.absolutePath(), {info.fileName()}));
    Click(add97);
    ASSERT_EQ(script.Seen(), QStringList({"file:open-many"}));
  }
  const QString prefix = dir_.path() + "/";
  EXPECT_EQ(Rows(CL97), DialogPaths({prefix + names[0], prefix + names[1],
                                     prefix + names[2]}));
  QTest::keyClicks(options.ayaedit, "C:\\ayac");
  Click(keychk);
  const QString passphrase = u"綾織の暗号 <key> 2024"_s;  // 10 + 11 bytes
  Type(keyedit, passphrase);
  EXPECT_EQ(keylen->text(), "21");
  Click(options.stopchk);
  options.stopcombo->setCurrentIndex(1);  // 2回ごと
  Click(options.dirchk);
  QTest::keyClicks(options.diredit, "D:\\dist");
  const QStringList sources = form_.ExaSources();

  const QString path = Path("exa.bat");
  ModalScript script;
  script.Then(ChooseFile(path));
  Click(sakusei97);
  EXPECT_EQ(script.Seen(), QStringList({"file:save"}));

  const std::string p = Cp932("綾織の暗号 <key> 2024");
  // The passphrase's bytes, spelled out: 綾 88 BB, 織 90 44, の 82 CC,
  // 暗 88 C3, 号 8D 86.
  EXPECT_EQ(p.substr(0, 10), "\x88\xbb\x90\x44\x82\xcc\x88\xc3\x8d\x86");
  // The test folder as the batch file spells it, prefixed to each source's relative path below.
  const std::string at = DialogPath(prefix).toStdString();
  // CRLF lines: the cd line and a blank line; one ayac line with the quoted passphrase per source,
  // with pause after the second compile only; another blank line; then one wildcard copy line per
  // source folder in order of first appearance, so game comes once and before lib.
  const std::string expected =
      "cd /d C:\\ayac\r\n"
      "\r\n"
      "ayac -p\"" +
      p + "\" " + at +
      "work\\game\\title.aya\r\n"
      "ayac -p\"" +
      p + "\" " + at +
      "work\\lib\\util.aya\r\n"
      "pause\r\n"
      "ayac -p\"" +
      p + "\" " + at +
      "work\\game\\main.aya\r\n"
      "\r\n"
      "copy " +
      at +
      "work\\game\\*.exa D:\\dist\\\r\n"
      "copy " +
      at + "work\\lib\\*.exa D:\\dist\\\r\n";
  EXPECT_EQ(ReadAll(path).toStdString(), expected);
  EXPECT_EQ(form_.ExaSources(), sources);
  EXPECT_EQ(keyedit->text(), passphrase);
}

// --- Several sources, their order and undoing changes, by the keys and
// buttons of an active window.

class ExaListTest : public ExaPageTest {
 protected:
  // Key handling is tested in an active window, and d.aya, e.aya and f.aya are added so there are
  // six sources to work with.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ExaPageTest::SetUp());
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    for (const char* name : {"d.aya", "e.aya", "f.aya"}) {
      QFile file(dir_.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }

  // A key on CL97, as when it has the focus.
  void ListKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Active again after a dialog, as a window is for the user's keys.
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    CL97->setFocus();
    QTest::keyClick(CL97, key, modifiers);
  }
  // The file names of the listed sources, "a b c"; CL97 must show them.
  QString Names() const {
    QStringList names;
    for (const QString& path : form_.ExaSources()) {
      // Sources are kept with backslash separators, so the name is everything after the last
      // backslash.
      names << path.mid(path.lastIndexOf(u'\\') + 1);
    }
    // Each call also checks that CL97's rows match the window's sources.
    EXPECT_EQ(Rows(CL97), form_.ExaSources());
    return names.join(' ');
  }
  // Picks the six files, one by one: the rows are a to f.
  void PickSix() {
    // Six picks make six separate undo steps, one row each.
    for (const char* name :
         {"a.aya", "b.aya", "c.aya", "d.aya", "e.aya", "f.aya"}) {
      Pick({name});
    }
    ASSERT_EQ(Names(), "a.aya b.aya c.aya d.aya e.aya f.aya");
  }
};

// Click 0, Shift-click 2 selects 0–2, Ctrl-click 4 adds 4, and Ctrl-click 1 drops 1, leaving {0,
// 2, 4}: a, c and e, which Delete removes.
TEST_F(ExaListTest, SeveralSourcesAreSelectedAndRemovedByDeleteAndDell97) {
  PickSix();
  ClickRow(CL97, 0);
  ClickRow(CL97, 2, Qt::ShiftModifier);
  ClickRow(CL97, 4, Qt::ControlModifier);
  ClickRow(CL97, 1, Qt::ControlModifier);
  EXPECT_EQ(ui_test::SelectedRows(CL97), QList<int>({0, 2, 4}));
  EXPECT_TRUE(dell97->isEnabled());
  ListKey(Qt::Key_Delete);
  EXPECT_EQ(Names(), "b.aya d.aya f.aya");
  EXPECT_TRUE(ui_test::SelectedRows(CL97).isEmpty());
  EXPECT_FALSE(dell97->isEnabled());

  // f is clicked and Shift+Up extends the selection to d, so dell97 removes rows {1, 2}.
  ClickRow(CL97, 2);
  ListKey(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(ui_test::SelectedRows(CL97), QList<int>({1, 2}));
  Click(dell97);
  EXPECT_EQ(Names(), "b.aya");
  EXPECT_FALSE(dell97->isEnabled());
  ListKey(Qt::Key_Delete);  // nothing selected: nothing removed
  EXPECT_EQ(Names(), "b.aya");
}

// Alt+Up moves each selected row up one, and the rows move with their selection. From b d a f c e
// with {0, 1, 3}, Alt+Down gives a b d c f e with {1, 2, 4}, then a c b d e f with {2, 3, 5}.
TEST_F(ExaListTest, AltUpAndAltDownMoveTheSelectedSourcesAndMakeFollows) {
  PickSix();
  ClickRow(CL97, 1);
  ClickRow(CL97, 3, Qt::ControlModifier);
  ClickRow(CL97, 5, Qt::ControlModifier);
  ListKey(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Names(), "b.aya a.aya d.aya c.aya f.aya e.aya");
  EXPECT_EQ(ui_test::SelectedRows(CL97), QList<int>({0, 2, 4}));
  ListKey(Qt::Key_Up, Qt::AltModifier);  // the first at the top: it stays
  EXPECT_EQ(Names(), "b.aya d.aya a.aya f.aya c.aya e.aya");
  EXPECT_EQ(ui_test::SelectedRows(CL97), QList<int>({0, 1, 3}));
  ListKey(Qt::Key_Down, Qt::AltModifier);
  ListKey(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(Names(), "a.aya c.aya b.aya d.aya e.aya f.aya");
  EXPECT_EQ(ui_test::SelectedRows(CL97), QList<int>({2, 3, 5}));
  EXPECT_TRUE(dell97->isEnabled());

  options.ayaedit->setText("C:\\ayac");
  const QString path = Path("moved.bat");
  ModalScript script;
  script.Then(ChooseFile(path));
  Click(sakusei97);
  EXPECT_EQ(script.Seen(), QStringList({"file:save"}));
  // This form never checked stopchk or keychk, so the file holds the cd line, a blank line, and
  // one plain ayac line per source in the moved order.
  QByteArray expected = "cd /d C:\\ayac\r\n\r\n";
  for (const QString& source : form_.ExaSources()) {
    expected += "ayac " + source.toUtf8() + "\r\n";
  }
  EXPECT_EQ(ReadAll(path), expected);
}

TEST_F(ExaListTest, CtrlZUndoesEachChangeAndCtrlYAndCtrlShiftZRedoIt) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath("folder/deep"));
  for (const char* name : {"folder/g.aya", "folder/deep/h.aya"}) {
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A batch file with three compile lines; opening it replaces the whole list in one step.
  const QString opened = Path("opened.bat");
  {
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "cd /d C:\\ayac\r\n\r\nayac C:\\x.aya\r\n"
        "ayac C:\\y.aya\r\nayac C:\\z.aya\r\n");
  }
  struct Change {
    const char* name;
    std::function<void()> make;
    QList<int> selectedWhenUndone;
    QList<int> selectedWhenRedone;
  };
  // Each change has the rows it should leave selected when undone and when redone: a move
  // reselects its row at the old or new place, and an undone removal reselects the rows it brings
  // back.
  const Change changes[] = {
      {"pick",
       [&] {
         Pick({"a.aya", "b.aya", "c.aya"});
       },
       {},
       {0, 1, 2}},
      {"another pick", [&] { Pick({"d.aya"}); }, {}, {3}},
      {"folder drop",
       [&] {
         const auto data =
             ui_test::UrlData({QUrl::fromLocalFile(dir_.filePath("folder"))});
         EXPECT_TRUE(ui_test::DragAndDrop(CL97->viewport(), *data));
       },
       {},
       {4, 5}},
      {"move",
       [&] {
         ClickRow(CL97, 4);
         ListKey(Qt::Key_Up, Qt::AltModifier);
       },
       {4},
       {3}},
      {"removal of several",
       [&] {
         ClickRow(CL97, 0);
         ClickRow(CL97, 2, Qt::ControlModifier);
         ClickRow(CL97, 5, Qt::ControlModifier);
         ListKey(Qt::Key_Delete);
       },
       {0, 2, 5},
       {}},
      {"opened batch file",
       [&] {
         ModalScript script;
         script.Then(Press(QMessageBox::Yes));
         form_.OpenBatchFile(QDir::toNativeSeparators(opened));
       },
       {},
       {}},
  };
  // states[0] is the empty start; states[i + 1] is the list after change i.
  std::vector<QString> states = {Names()};
  for (const Change& change : changes) {
    change.make();
    states.push_back(Names());
    // Every change must alter the list, or the undo and redo counts below would not line up with
    // the changes.
    ASSERT_NE(states.back(), states[states.size() - 2]) << change.name;
  }
  ASSERT_EQ(states.back(), "x.aya y.aya z.aya");

  // Counts i down from the last change to 0 without an unsigned wraparound check.
  for (std::size_t i = std::size(changes); i-- > 0;) {
    ListKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(), states[i]) << "undone: " << changes[i].name;
    EXPECT_EQ(ui_test::SelectedRows(CL97), changes[i].selectedWhenUndone)
        << changes[i].name;
    // dell97 follows the selection: a step selects its rows through rowsShown, which enables
    // dell97, while Step itself first disables it.
    EXPECT_EQ(dell97->isEnabled(), !changes[i].selectedWhenUndone.isEmpty());
  }
  // Step returns early when nothing is left to undo, so the list stays empty.
  ListKey(Qt::Key_Z, Qt::ControlModifier);  // nothing left to undo
  EXPECT_EQ(Names(), "");

  for (std::size_t i = 0; i < std::size(changes); ++i) {
    // Redo alternates Ctrl+Y and Ctrl+Shift+Z, so both shortcuts are covered.
    if (i % 2 == 0) {
      ListKey(Qt::Key_Y, Qt::ControlModifier);
    } else {
      ListKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(Names(), states[i + 1]) << "redone: " << changes[i].name;
    EXPECT_EQ(ui_test::SelectedRows(CL97), changes[i].selectedWhenRedone)
        << changes[i].name;
    EXPECT_EQ(dell97->isEnabled(), !changes[i].selectedWhenRedone.isEmpty());
  }

  // In the passphrase field, Ctrl+Z is the field's own.
  Click(keychk);
  keyedit->setFocus();
  QTest::keyClicks(keyedit, "k");
  // With the focus in keyedit, Ctrl+Z undoes the typed k in the field itself and leaves the list's
  // undo steps alone.
  QTest::keyClick(keyedit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(keyedit->text(), "");
  EXPECT_EQ(Names(), states.back());
}

}  // namespace
}  // namespace dovrin
