// Every field of the window whose text goes into a batch line, on the
// offscreen platform through the real TForm1: a text cmd.exe would misread
// is written quoted, and a character a batch line cannot carry is refused
// with a warning that names the field, before the save dialog opens.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string_view>

#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/test_helpers.h"
#include "ui/text_boundary.h"

using namespace Qt::StringLiterals;

namespace dovrin {
namespace {

using ui_test::ChooseFile;
using ui_test::ChooseFiles;
using ui_test::Click;
using ui_test::ClickRow;
using ui_test::Commit;
using ui_test::Cp932;
using ui_test::ExaPage;
using ui_test::MakeEmptyFile;
using ui_test::ModalScript;
using ui_test::OutPage;
using ui_test::Press;
using ui_test::ReadAll;
using ui_test::Type;
using ui_test::WarningSeen;

// Shows a real TForm1 and looks up the controls of both pages. dir_, from FolderTest, is the
// folder where picked sources and saved batch files go.
class BatchFieldsTest : public ui_test::FolderTest {
 protected:
  void SetUp() override {
    // Stops here if the base setup failed fatally, before the form is shown.
    ASSERT_NO_FATAL_FAILURE(FolderTest::SetUp());
    form_.show();
    // Clicks and key presses reach the widgets only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    out_ = OutPage(form_);
    exa_ = ExaPage(form_);
    // Any non-fatal failure so far, such as from the page lookups, ends the setup.
    ASSERT_FALSE(HasFailure()) << "a control is missing";
  }

  // One entry on the page "綾織": its name from OE, its source typed in CL.
  void AddOutEntry(const QString& name, const QString& source) {
    out_.OE->setPlainText(name);
    Click(out_.add);
    // Selects the new last row, so that typing into CL edits this entry's source.
    ClickRow(out_.OL, out_.OL->count() - 1);
    // Selecting all first makes the typed source replace what CL held.
    out_.CL->selectAll();
    Type(out_.CL, source);
  }

  // Picks the file `name` (under the test folder, made empty) in OD97.
  void PickExaSource(const QString& name) {
    const QFileInfo info(dir_.filePath(name));
    ASSERT_TRUE(QDir().mkpath(info.absolutePath()));
    QFile file(info.absoluteFilePath());
    // Opening for writing creates the empty file, so the open dialog has something to pick.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ModalScript script;
    script.Then(ChooseFiles(info.absolutePath(), {info.fileName()}));
    Click(exa_.add97);
    // Exactly one dialog, the multi-file open one, was answered.
    ASSERT_EQ(script.Seen(), QStringList({"file:open-many"}));
  }

  // Presses `button` and saves the batch file; its bytes.
  std::string Save(QPushButton* button) {
    const QString path = dir_.filePath("out.bat");
    ModalScript script;
    script.Then(ChooseFile(path));
    Click(button);
    // EXPECT rather than ASSERT, because the helper returns a value. If no save dialog appeared,
    // the bytes read may be those of no new file.
    EXPECT_EQ(script.Seen(), QStringList({"file:save"}));
    return ReadAll(path).toStdString();
  }

  TForm1 form_;
  OutPage out_;
  ExaPage exa_;
};

// Each text goes through as cmd.exe reads it. A blank or an & makes a text quoted, as in "C:\\My
// Tools" and "C:\\R&D\\タポ.aya". The unquoted E:\\100% gets its % doubled. The output name gets
// ".out" and is quoted. Cp932 encodes the expected text because タポ is not ASCII.
TEST_F(BatchFieldsTest, OutPageTextsAreWrittenAsCmdReadsThem) {
  out_.options.ayaedit->setText(u"C:\\My Tools"_s);
  AddOutEntry(u"my out"_s, u"C:\\R&D\\タポ.aya"_s);
  Click(out_.options.dirchk);
  QTest::keyClicks(out_.options.diredit, "D:\\out dir");
  Commit(out_.options.diredit2, u"E:\\100%"_s);
  Click(out_.options.dirgr->button(0));  // the made files, one line each
  EXPECT_EQ(Save(out_.sakusei1),
            Cp932("cd /d \"C:\\My Tools\"\r\n"
                  "\r\n"
                  "ayac -o\"my out.out\" \"C:\\R&D\\タポ.aya\"\r\n"
                  "\r\n"
                  "copy \"my out.out\" \"D:\\out dir\\\"\r\n"
                  "\r\n"
                  "copy \"my out.out\" E:\\100%%\\\r\n"));
}

TEST_F(BatchFieldsTest, ExaPageTextsAreWrittenAsCmdReadsThem) {
  exa_.Show();
  PickExaSource(u"my games/a.aya"_s);
  exa_.options.ayaedit->setText(u"C:\\Program Files (x86)\\ayac"_s);
  Click(exa_.keychk);
  // The passphrase holds &, %, ^ and |. It is written quoted, with each % doubled.
  Commit(exa_.keyedit, u"abcdefgh&%PATH%^|"_s);
  Click(exa_.options.dirchk);
  QTest::keyClicks(exa_.options.diredit, "D:\\out dir");
  Commit(exa_.options.diredit2, u"E:\\R&D"_s);
  // The folder path ends in a slash, so "a.aya" and "*.exa" follow it directly.
  const std::string source =
      DialogPath(dir_.path() + "/my games/").toStdString();
  EXPECT_EQ(Save(exa_.sakusei97),
            "cd /d \"C:\\Program Files (x86)\\ayac\"\r\n"
            "\r\n"
            "ayac -p\"abcdefgh&%%PATH%%^|\" \"" +
                source +
                "a.aya\"\r\n"
                "\r\n"
                "copy \"" +
                source +
                "*.exa\" \"D:\\out dir\\\"\r\n"
                "\r\n"
                "copy \"" +
                source + "*.exa\" \"E:\\R&D\\\"\r\n");
}

// One refused character in each kind of field; everything else ordinary.
struct RefusalRow {
  const char* name;
  bool exaPage;
  // Takes the fixture, so that a row can pick a source file through PickExaSource.
  std::function<void(BatchFieldsTest*, const OutPage&, const ExaPage&)> spoil;
  // The text the warning box is expected to show.
  QString warning;
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

// PickExaSource is made public here, so that a row's lambda, which is no member, can call it
// through a cast.
class RefusalTest : public BatchFieldsTest,
                    public ::testing::WithParamInterface<RefusalRow> {
 public:
  using BatchFieldsTest::PickExaSource;
};

TEST_P(RefusalTest, NamesTheFieldAndWritesNothing) {
  const RefusalRow& row = GetParam();
#ifdef _WIN32
  if (std::string_view(row.name) == "ExaSourceTab") {
    GTEST_SKIP() << "no Windows file name holds a tab, so none is picked";
  }
#endif
  // Every field of the page gets an ordinary value first, so that the spoiled one is the only
  // reason for a refusal.
  if (row.exaPage) {
    exa_.Show();
    exa_.options.ayaedit->setText("C:\\ayac");
    Click(exa_.options.dirchk);
    exa_.options.diredit->setPlainText("D:\\d");
    exa_.options.diredit2->setPlainText("E:\\e");
    Click(exa_.keychk);
    exa_.keyedit->setText("0123456789abcdef");
  } else {
    out_.options.ayaedit->setText("C:\\ayac");
    AddOutEntry("a", "C:\\a.aya");
    Click(out_.options.dirchk);
    out_.options.diredit->setPlainText("D:\\d");
    out_.options.diredit2->setPlainText("E:\\e");
  }
  row.spoil(this, out_, exa_);
  ModalScript script;
  // The one expected box, the warning, is answered with Ok.
  script.Then(Press(QMessageBox::Ok));
  Click(row.exaPage ? exa_.sakusei97 : out_.sakusei1);
  // An entry's or a source's warning also names which one it is.
  ASSERT_EQ(script.Seen().size(), 1);
  const QString seen = script.Seen().front();
  const QString want = WarningSeen(row.warning);
  // An entry-named warning appends the entry's ordinal and name. The second entry is accepted
  // because OutputNameQuote adds its spoiled entry after the ordinary one.
  const bool entry_named = (seen.startsWith(want + u"（1番目「"_s) ||
                            seen.startsWith(want + u"（2番目「"_s)) &&
                           seen.endsWith(u"」）"_s);
  EXPECT_TRUE(seen == want || entry_named) << seen.toStdString();
  // A refused save leaves no .bat file in the folder.
  EXPECT_TRUE(QDir(dir_.path()).entryList({"*.bat"}, QDir::Files).isEmpty());
}

// The fields' names as the warnings give them.
const QString kDir = u"ayacがあるディレクトリ"_s;
const QString kSource = u"コンパイルするファイル"_s;
const QString kDest1 = u"コピー先ディレクトリ1"_s;
const QString kDest2 = u"コピー先ディレクトリ2"_s;

INSTANTIATE_TEST_SUITE_P(
    EachField, RefusalTest,
    ::testing::Values(
        RefusalRow{"OutCompilerFolderTab", false,
                   [](BatchFieldsTest*, const OutPage& out, const ExaPage&) {
                     out.options.ayaedit->setText("C:\\a\tb");
                   },
                   UncarriableMessage(kDir, 0x09)},
        RefusalRow{"OutputNameQuote", false,
                   [](BatchFieldsTest*, const OutPage& out, const ExaPage&) {
                     // A second entry whose name holds double quotes.
                     out.OE->setPlainText("x\"&calc&\"");
                     QTest::mouseClick(out.add, Qt::LeftButton);
                   },
                   UncarriableMessage(u"出力するファイル"_s, '"')},
        RefusalRow{"OutSourceEscape", false,
                   [](BatchFieldsTest*, const OutPage& out, const ExaPage&) {
                     Commit(out.CL, u"\x1b[2J"_s);
                   },
                   UncarriableMessage(kSource, 0x1B)},
        RefusalRow{"OutDestination1LineBreak", false,
                   [](BatchFieldsTest*, const OutPage& out, const ExaPage&) {
                     // The line break typed here is expected to be reported as 0x0D.
                     out.options.diredit->setPlainText("D:\\d\ndel /q C:\\*");
                   },
                   UncarriableMessage(kDest1, 0x0D)},
        RefusalRow{"OutDestination2Quote", false,
                   [](BatchFieldsTest*, const OutPage& out, const ExaPage&) {
                     out.options.diredit2->setPlainText("E:\\\"e");
                   },
                   UncarriableMessage(kDest2, '"')},
        RefusalRow{"ExaCompilerFolderDelete", true,
                   [](BatchFieldsTest*, const OutPage&, const ExaPage& exa) {
                     // 0x7F is refused along with the control characters.
                     exa.options.ayaedit->setText("C:\\ayac\x7f");
                   },
                   UncarriableMessage(kDir, 0x7F)},
        RefusalRow{
            "ExaSourceTab", true,
            [](BatchFieldsTest* fixture, const OutPage&, const ExaPage&) {
              // The tab is in the picked file's own name.
              static_cast<RefusalTest*>(fixture)->PickExaSource(u"a\tb.aya"_s);
            },
            UncarriableMessage(kSource, 0x09)},
        RefusalRow{"PassphraseQuote", true,
                   [](BatchFieldsTest*, const OutPage&, const ExaPage& exa) {
                     // A secret's warning names only the field, whatever the character.
                     exa.keyedit->setText("0123456789abcdef\"&calc&\"");
                   },
                   UncarriableSecretMessage(u"パスフレーズ"_s)},
        RefusalRow{"PassphraseLineBreak", true,
                   [](BatchFieldsTest*, const OutPage&, const ExaPage& exa) {
                     exa.keyedit->setText(u"0123456789abcdef\r\nsecret"_s);
                   },
                   UncarriableSecretMessage(u"パスフレーズ"_s)},
        RefusalRow{"ExaDestination1Nul", true,
                   [](BatchFieldsTest*, const OutPage&, const ExaPage& exa) {
                     // The NUL is added as a QChar, because a C string literal would end at it.
                     exa.options.diredit->setPlainText(u"D:\\a"_s + QChar(0) +
                                                       u"b"_s);
                   },
                   UncarriableMessage(kDest1, 0x00)},
        RefusalRow{"ExaDestination2Quote", true,
                   [](BatchFieldsTest*, const OutPage&, const ExaPage& exa) {
                     exa.options.diredit2->setPlainText("E:\\\"");
                   },
                   UncarriableMessage(kDest2, '"')}),
    ui_test::CaseName<RefusalRow>);

TEST(UncarriableMessage, NamesControlCharactersByTheirCode) {
  // A double quote is shown as itself, while control characters are shown by their code point.
  // 0x0A also gets a name, but 0x1F gets only its code.
  EXPECT_EQ(
      UncarriableMessage(u"出力するファイル"_s, '"'),
      u"「出力するファイル」にバッチファイルに書けない文字「\"」があります。"_s);
  EXPECT_EQ(
      UncarriableMessage(kSource, 0x0A),
      u"「コンパイルするファイル」にバッチファイルに書けない制御文字（U+000A "
      u"改行）があります。"_s);
  EXPECT_EQ(
      UncarriableMessage(kSource, 0x1F),
      u"「コンパイルするファイル」にバッチファイルに書けない制御文字（U+001F）"
      u"があります。"_s);
  // The secret's message tells what kind of character, never which.
  EXPECT_EQ(UncarriableSecretMessage(u"パスフレーズ"_s),
            u"「パスフレーズ」にバッチファイルに書けない文字（制御文字か「\"」"
            u"）があります。"_s);
}

}  // namespace
}  // namespace dovrin
