// Each page as the window of a document: the title names the batch file of
// the page in front, each page's save dialog offers only its own file,
// closing with a change not yet made asks first; sources given as the
// program's arguments; and nothing the dialogs remember is kept.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ui/browse_folder.h"
#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/test_helpers.h"

namespace dovrin::document_test {
namespace {

using ui_test::ActiveWindowTest;
using ui_test::Click;
using ui_test::ModalScript;
using ui_test::On;
using ui_test::Press;
using ui_test::Rows;

// An out job and an exa job, as Dovrin writes them.
const char kOutBatch[] =
    "cd /d C:\\ayac\r\n\r\nayac -oaya00.out C:\\w\\a.aya\r\n";
const char kExaBatch[] = "cd /d C:\\ayac97\r\n\r\nayac C:\\w\\b.aya\r\n";

class DocumentTest : public ActiveWindowTest {
 protected:
  QString Write(const QString& name, const char* bytes) {
    const QString path = QDir::toNativeSeparators(Path(name));
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Runs "作成" of `button`, answering GD with `path` (typed whole), and
  // reports the file GD offered first.
  QString MakeInto(QPushButton* button, const QString& path) {
    QString offered;
    ModalScript script;
    script.Then(On<QFileDialog>([&](QFileDialog* d) {
      const QStringList files = d->selectedFiles();
      offered = files.isEmpty() ? QString() : files.front();
      ui_test::TypeName(d, path);
      ui_test::PressAccept(d);
    }));
    script.Then(Press(QMessageBox::Yes));  // replacing an existing file
    Click(button);
    return offered;
  }
};

TEST_F(DocumentTest, TitleNamesTheFileOfThePageInFront) {
  EXPECT_EQ(form_->windowTitle(), "Dovrin");
  form_->OpenBatchFile(Write("ビルド.bat", kOutBatch));
  EXPECT_EQ(form_->windowTitle(), "ビルド.bat - Dovrin");
  exa_.Show();
  EXPECT_EQ(form_->windowTitle(), "Dovrin");
  exa_.options.ayaedit->setText("C:\\ayac");
  exa_.Show();
  form_->AppendExaSources({"C:\\w\\x.aya"});
  MakeInto(exa_.sakusei97, Path("made.bat"));
  EXPECT_TRUE(QFile::exists(Path("made.bat")));
  EXPECT_EQ(form_->windowTitle(), "made.bat - Dovrin");
  out_.Show();
  EXPECT_EQ(form_->windowTitle(), "ビルド.bat - Dovrin");
}

// Started with an out job's file, then an exa job's file opened: each
// page's "作成" offers its own file, never the other page's.
TEST_F(DocumentTest, EachPageOffersOnlyTheFileOfItsOwnJob) {
  const QString out = Write("out.bat", kOutBatch);
  const QString exa = Write("exa.bat", kExaBatch);
  form_->OpenBatchFile(out);
  form_->OpenBatchFile(exa);
  out_.Show();
  EXPECT_EQ(QDir::toNativeSeparators(MakeInto(out_.sakusei1, out)), out);
  exa_.Show();
  EXPECT_EQ(QDir::toNativeSeparators(MakeInto(exa_.sakusei97, exa)), exa);
  EXPECT_EQ(ui_test::ReadAll(exa), QByteArray(kExaBatch));
  EXPECT_EQ(ui_test::ReadAll(out), QByteArray(kOutBatch));
}

TEST_F(DocumentTest, APageWithoutAFileOffersNoneOfTheOtherPage) {
  form_->OpenBatchFile(Write("out.bat", kOutBatch));
  exa_.Show();
  exa_.options.ayaedit->setText("C:\\ayac");
  form_->AppendExaSources({"C:\\w\\x.aya"});
  const QString offered = MakeInto(exa_.sakusei97, Path("new.bat"));
  EXPECT_FALSE(offered.endsWith("out.bat")) << offered.toStdString();
}

// What counts as a change: what "作成" would write differs from what the
// page held when opened, last made, or at start.
struct ChangeCase {
  std::string name;
  std::function<void(const ui_test::ExaPage&)> act;
  bool changed;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeTest : public DocumentTest,
                   public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTest, CountsOnlyWhatTheBatchWouldHold) {
  form_->OpenBatchFile(Write("exa.bat", kExaBatch));
  ASSERT_FALSE(form_->PageChanged(TJobKind::kExa));
  GetParam().act(exa_);
  EXPECT_EQ(form_->PageChanged(TJobKind::kExa), GetParam().changed);
  EXPECT_FALSE(form_->PageChanged(TJobKind::kOut));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeTest,
    ::testing::Values(
        ChangeCase{"Untouched", [](const ui_test::ExaPage&) {}, false},
        ChangeCase{"CompilerFolderTyped",
                   [](const ui_test::ExaPage& p) {
                     p.options.ayaedit->setText("C:\\other");
                   },
                   true},
        ChangeCase{"TypedAndTypedBack",
                   [](const ui_test::ExaPage& p) {
                     p.options.ayaedit->setText("C:\\other");
                     p.options.ayaedit->setText("C:\\ayac97");
                   },
                   false},
        ChangeCase{"PassphraseWithEncryptionOff",
                   [](const ui_test::ExaPage& p) {
                     p.keyedit->setText("abcdefghijklmnopq");
                   },
                   false},
        ChangeCase{"EncryptionOn",
                   [](const ui_test::ExaPage& p) { Click(p.keychk); }, true},
        ChangeCase{"DestinationWithCopyingOff",
                   [](const ui_test::ExaPage& p) {
                     p.options.diredit->setPlainText("D:\\d");
                   },
                   false},
        ChangeCase{"CopyingOn",
                   [](const ui_test::ExaPage& p) { Click(p.options.dirchk); },
                   true}),
    test::CaseName<ChangeCase>);

TEST_F(DocumentTest, AFreshWindowClosesWithoutAQuestion) {
  ModalScript script;
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(script.Seen().isEmpty()) << script.Seen().join(';').toStdString();
}

TEST_F(DocumentTest, ClosingWithAChangeAsksAndCancelKeepsTheWindow) {
  form_->OpenBatchFile(Write("ビルド.bat", kOutBatch));
  out_.options.ayaedit->setText("C:\\other");
  QStringList buttons;
  ModalScript script;
  script.Then(On<QMessageBox>([&](QMessageBox* box) {
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    EXPECT_TRUE(box->text().contains("ビルド.bat"));
    box->button(QMessageBox::Cancel)->click();
  }));
  EXPECT_FALSE(form_->close());
  EXPECT_TRUE(form_->isVisible());
  buttons.sort();
  QStringList expected = {"はい", "いいえ", "キャンセル"};
  expected.sort();
  EXPECT_EQ(buttons, expected);
  EXPECT_EQ(Rows(out_.OL).size(), 1);  // nothing released

  script.Then(Press(QMessageBox::No));
  EXPECT_TRUE(form_->close());
}

TEST_F(DocumentTest, YesMakesTheBatchAndClosesOnlyWhenItWasMade) {
  const QString file = Write("ビルド.bat", kOutBatch);
  form_->OpenBatchFile(file);
  out_.options.ayaedit->setText(QString());  // a job that cannot be made
  ModalScript script;
  script.Then(Press(QMessageBox::Yes));
  script.Then(Press(QMessageBox::Ok));  // the warning
  EXPECT_FALSE(form_->close());
  EXPECT_TRUE(script.AllAnswered());

  out_.options.ayaedit->setText("C:\\new");
  script.Then(Press(QMessageBox::Yes));
  script.Then(On<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(QDir::toNativeSeparators(d->selectedFiles().value(0)), file);
    ui_test::PressAccept(d);
  }));
  script.Then(Press(QMessageBox::Yes));  // replacing it
  EXPECT_TRUE(form_->close());
  EXPECT_EQ(
      ui_test::ReadAll(file),
      QByteArray("cd /d C:\\new\r\n\r\nayac -oaya00.out C:\\w\\a.aya\r\n"));
}

// --- Sources given as the program's arguments.

TEST_F(DocumentTest, SourceArgumentsJoinTheExaListAsADropDoes) {
  for (const char* name : {"a.aya", "b.綾織", "C.AYA"}) {
    ASSERT_TRUE(ui_test::MakeEmptyFile(Path(QString::fromUtf8(name))));
  }
  form_->OpenArguments({Path("a.aya"), Path("b.綾織"), Path("C.AYA")});
  EXPECT_EQ(out_.PC->currentWidget(), exa_.TabSheet1);
  EXPECT_EQ(form_->ExaSources(),
            DialogPaths({Path("a.aya"), Path("b.綾織"), Path("C.AYA")}));
}

TEST_F(DocumentTest, ABatchArgumentOpensAndSourcesFollowIt) {
  ASSERT_TRUE(ui_test::MakeEmptyFile(Path("z.aya")));
  form_->OpenArguments({Write("exa.bat", kExaBatch), Path("z.aya")});
  EXPECT_EQ(form_->ExaSources(), QStringList({QStringLiteral("C:\\w\\b.aya"),
                                              DialogPath(Path("z.aya"))}));
  EXPECT_TRUE(form_->PageChanged(TJobKind::kExa));
}

TEST_F(DocumentTest, TwoBatchArgumentsAreRefused) {
  ModalScript script;
  script.Then(Press(QMessageBox::Ok));
  form_->OpenArguments({Write("a.bat", kOutBatch), Write("b.bat", kExaBatch)});
  ASSERT_EQ(script.Seen().size(), 1);
  EXPECT_TRUE(script.Seen().front().startsWith("box:警告:"));
  EXPECT_TRUE(form_->OutTable().empty());
}

// --- Nothing kept: a save dialog and a folder chooser, used in a program
// whose home and configuration folders are empty, write nothing there.

TEST(NothingKeptHere, DISABLED_SaveDialogAndFolderChooser) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ModalScript script;
    script.Then(On<QFileDialog>([&](QFileDialog* d) {
      d->setDirectory(dir.path());
      ui_test::TypeName(d, "x.bat");
      ui_test::PressAccept(d);
    }));
    ASSERT_TRUE(form.RunSaveDialog().has_value());
    TBrowseFolder picker;
#ifdef _WIN32
    // The program's own chooser there: the shell's, answered with Cancel
    // from within its loop, which goes on running the window's timers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    bool answered = false;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND w, LPARAM done) -> BOOL {
            wchar_t kind[16] = {};
            GetClassNameW(w, kind, 16);
            if (IsWindowVisible(w) && std::wstring(kind) == L"#32770") {
              PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
              *reinterpret_cast<bool*>(done) = true;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&answered));
    });
    cancel.start(200);
    EXPECT_FALSE(picker.Execute());
    cancel.stop();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    EXPECT_TRUE(answered) << "the shell's chooser was not shown";
#else
    bool done = false;
    picker.ExecuteAsync([&](bool) { done = true; });
    QList<QFileDialog*> open = ui_test::OpenChoosers();
    ASSERT_EQ(open.size(), 1);
    open.front()->setDirectory(dir.path());
    static_cast<QDialog*>(open.front())->accept();  // public there
    ASSERT_TRUE(done);
#endif
  }
  QApplication::processEvents();
}

TEST(NothingKept, QtsDialogsWriteNoSettings) {
#ifdef _WIN32
  // Qt's dialogs would keep their settings under this key of the test's
  // own prefix; what another test's dialogs left there goes first.
  QSettings("HKEY_CURRENT_USER\\Software\\QtProject", QSettings::NativeFormat)
      .remove(QString());
#endif
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(
      QCoreApplication::applicationFilePath(),
      {"--gtest_also_run_disabled_tests", "--gtest_filter=NothingKeptHere.*"});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
  ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  const QStringList left =
      QDir(home.path())
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
#ifdef _WIN32
  QSettings qt("HKEY_CURRENT_USER\\Software\\QtProject",
               QSettings::NativeFormat);
  EXPECT_TRUE(qt.allKeys().isEmpty()) << qt.allKeys().join(' ').toStdString();
  // The same look sees what one of Qt's dialogs keeps there when it goes
  // the ordinary way.
  delete new QFileDialog;
  QSettings kept("HKEY_CURRENT_USER\\Software\\QtProject",
                 QSettings::NativeFormat);
  EXPECT_FALSE(kept.allKeys().isEmpty());
  kept.remove(QString());
#endif
}

}  // namespace
}  // namespace dovrin::document_test
