// Opening a batch file in the window: dropped on it, as the program's
// argument, or with Ctrl+O. The job goes to its page with every control as
// a user would have set it, "作成" then writes the same bytes over the same
// file, and a file that is no job changes nothing.

#include "ui/batch_open.h"

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/env.h"
#include "core/job.h"
#include "core/worked_examples.h"
#include "ui/form1.h"
#include "ui/platform.h"
#include "ui/test_helpers.h"

namespace dovrin {
namespace {

using ui_test::Click;
using ui_test::ModalScript;
using ui_test::On;
using ui_test::Press;
using ui_test::ReadAll;
using ui_test::Rows;

// Test files hold code page 932 bytes, as written batch files do. Literals typed in UTF-8 go
// through this conversion before they become file contents.
std::string Sjis(const char* utf8) { return Cp932FromUtf8OrThrow(utf8); }

// Everything a user can see of the window's controls, control by control:
// enabled state, background, text, check state, selection; and what the
// window holds behind them.
QStringList State(const TForm1& form, const QWidget* under = nullptr) {
  // Builds one line per control: its name, on/off, Base palette colour, then whatever its type
  // shows. Two windows count as alike when these lists are equal, line for line, in findChildren
  // order.
  QStringList state;
  for (QWidget* w : form.findChildren<QWidget*>()) {
    // Unnamed widgets, and widgets whose top-level window is not the form (such as a dialog
    // parented to it), are left out. Only the form's own named controls are compared.
    if (w->objectName().isEmpty() || w->window() != &form) continue;
    // With `under` given, only that widget and its descendants count. For example, under =
    // exa_.TabSheet1 compares the exa page alone, so what was left on the other page does not
    // matter.
    if (under != nullptr && w != under && !under->isAncestorOf(w)) continue;
    // The Base colour stands for the background a user sees, so a field coloured differently when
    // disabled or emptied shows up as a difference.
    QString s = w->objectName() + (w->isEnabled() ? " on" : " off") +
                " bg=" + w->palette().color(QPalette::Base).name();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) s += " text=" + edit->text();
    if (auto* memo = qobject_cast<TOneLineMemo*>(w))
      s += " text=" + memo->text();
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
      s += check->isChecked() ? " checked" : " unchecked";
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      s += QStringLiteral(" item=%1 field=%2")
               .arg(combo->currentIndex())
               .arg(combo->currentText());
    }
    if (auto* group = qobject_cast<TRadioGroup*>(w)) {
      s += QStringLiteral(" item=%1").arg(group->itemIndex());
    }
    // List rows are joined with '|' and followed by the selected row index. The out-page test
    // expects -1 when none is selected.
    if (auto* list = qobject_cast<QListView*>(w)) {
      s += " rows=" + Rows(list).join('|') +
           QStringLiteral(" selected=%1").arg(ui_test::Selected(list));
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      s += QStringLiteral(" page=%1").arg(tabs->currentIndex());
    }
    state << s;
  }
  // Data kept behind the controls is added only for the whole window or its own page: the out
  // table and the name counter go with P1, the exa source list with TabSheet1.
  if (under == nullptr || under->objectName() == "P1") {
    for (const TForm1::OutRow& row : form.OutTable()) {
      state << "entry " + row.OutputName + " <- " + row.SourcePath;
    }
    state << QStringLiteral("counter %1").arg(form.NameCounter());
  }
  if (under == nullptr || under->objectName() == "TabSheet1") {
    state << "sources " + form.ExaSources().join('|');
  }
  return state;
}

// A drag of `paths` from a file manager over `target`, and the drop.
bool Drop(QWidget* target, const QStringList& paths) {
  // Each path becomes a file URL, the form in which a file manager puts files into a drag's MIME
  // data.
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  // `taken` is whether the target accepted the drop. Tests expect true even for a drop that is
  // then refused with a warning.
  const bool taken = ui_test::DragAndDrop(target, *ui_test::UrlData(urls));
  // What the drop opens, it opens once the drop is over.
  QCoreApplication::processEvents();
  return taken;
}

// The three ways a batch file reaches the window. Every table case runs once for each of them.
enum class Way { kDrop, kArgument, kCtrlO };

// These names appear in generated test names such as "exa_worked_example_CtrlO". gtest allows only
// letters, digits and underscores there, hence "CtrlO" without a plus.
const char* WayName(Way way) {
  switch (way) {
    case Way::kDrop:
      return "drop";
    case Way::kArgument:
      return "argument";
    case Way::kCtrlO:
      return "CtrlO";
  }
  return "";
}

// gtest finds this overload, so failure messages print the way by name rather than as raw bytes.
void PrintTo(Way way, std::ostream* os) { *os << WayName(way); }

class BatchOpenTest : public ui_test::ActiveWindowTest {
 protected:
  // Writes the bytes unchanged, with no encoding or line-end conversion. The path comes back with
  // native separators because the window's boxes and dialogs show paths that way and tests compare
  // against them. EXPECT_TRUE is used because ASSERT_* cannot appear in a function returning a
  // value.
  QString Write(const QString& name, const std::string& bytes) const {
    const QString path = QDir::toNativeSeparators(Path(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  // Opens `path` the way named, answering what opening shows with
  // `script`'s answers (OBD's pick comes first for Ctrl+O).
  void Open(Way way, const QString& path, ModalScript& script) {
    // kDrop drops on out_.Label2; kArgument goes through OpenArguments, as a command-line
    // argument; kCtrlO presses the shortcut, which shows the open dialog the script must answer.
    switch (way) {
      case Way::kDrop:
        EXPECT_TRUE(Drop(out_.Label2, {path}));
        break;
      case Way::kArgument:
        form_->OpenArguments({path});
        break;
      case Way::kCtrlO:
        QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
        break;
    }
    // Every scripted answer must have been used. If not, the modal windows actually seen are
    // printed to show what came up instead.
    EXPECT_TRUE(script.AllAnswered())
        << script.Seen().join(" / ").toStdString();
  }

  // "作成" on the current page, saving over what GD offers, which must be
  // `path`: its folder and its name.
  void MakeOver(const QString& path) {
    // The script expects exactly the save dialog and then the replace confirmation. The dialog
    // must offer the opened file's own folder and name, so accepting it writes over that same
    // file.
    ModalScript script;
    script
        .Then(On<QFileDialog>([path](QFileDialog* gd) {
          EXPECT_EQ(QDir::toNativeSeparators(gd->directory().absolutePath()),
                    QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
          auto* name = gd->findChild<QLineEdit*>("fileNameEdit");
          ASSERT_NE(name, nullptr);
          EXPECT_EQ(name->text(), QFileInfo(path).fileName());
          ui_test::PressAccept(gd);
        }))
        .Then(Press(QMessageBox::Yes));  // GD asks before replacing it
    // Clicks the create button of the page now shown: sakusei1 on the out page, sakusei97
    // otherwise.
    Click(form_->PC->currentWidget() == out_.P1 ? out_.sakusei1
                                                : exa_.sakusei97);
    // Exactly two modal windows: the save dialog and its replace question. A third box, such as an
    // error, fails here.
    EXPECT_EQ(script.Seen().size(), 2)
        << script.Seen().join(" / ").toStdString();
  }

  // Something on both pages, for the pages that must not change.
  void FillBothPages() {
    // Afterwards the out page holds a compiler folder and one selected entry, and the exa page
    // holds a source with the key box checked. Both pages then hold something, so opening must ask
    // before replacing either. It ends on the out page.
    out_.Show();
    out_.options.ayaedit->setText("C:\\old");
    Click(out_.add);
    ui_test::ClickRow(out_.OL, 0);
    exa_.Show();
    form_->AppendExaSources({"C:\\old\\a.aya"});
    Click(exa_.keychk);
    out_.Show();
  }
};

// --- Every form of file opens, by every way, and is made again ------------

struct FileCase {
  const char* name;
  std::string file;
  // Which page the job must land on: true for the exa page (TabSheet1), false for the out page
  // (P1).
  bool exa;
  std::string today;  // what "作成" writes; empty: the file itself
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

TJob CampaignJob() {
  // Texts cmd.exe, COPY and the compiler read specially, and trail bytes
  // that look like \ | ^.
  TJob job;
  // MakeBatch turns this job into a file and opening reads it back. Whatever the writer escapes or
  // quotes must therefore come back unchanged through the reader, byte for byte.
  job.Kind = TJobKind::kExa;
  job.CompilerDir = "C:\\Program Files (x86)\\ay&ac";
  job.Sources = {"C:\\a b\\(x),y;z=1%PATH%.aya", "C:\\ソ表\\!x!^&[]{}~+.aya",
                 "C:\\能\\-o-p.綾織", "C:\\a b\\end\\"};
  job.Encrypt = true;
  job.Passphrase = "pass |<>\\^&%!～ポ\\";
  job.StopEvery = 3;
  job.Copy = {true, "D:\\out dir", "E:\\x,y;z", true};
  return job;
}

// An out job whose paths carry & % ! and a space, and whose output names are not in counter order,
// with a pause every 10.
TJob CampaignOutJob() {
  TJob job;
  job.Kind = TJobKind::kOut;
  job.CompilerDir = "C:\\ayac";
  job.Entries = {{"aya00.out", "C:\\R&D\\100%\\title.aya"},
                 {"my out.out", "C:\\構\\a b.aya"},
                 {"aya100.out", "C:\\x\\!y!.aya"}};
  job.StopEvery = 10;
  job.Copy = {true, "D:\\", "E:\\game\\data", true};
  return job;
}

// Yields MakeBatch's bytes. If it fails, a failed expectation is recorded and an empty string
// returned, so a bad table row fails its tests instead of crashing while the table is built.
std::string Made(TJob job) {
  TJobOutcome outcome = MakeBatch(std::move(job));
  EXPECT_TRUE(outcome.ok());
  return outcome.ok() ? outcome.value() : std::string();
}

// The first four cases must come back byte for byte. The last two are older forms, and `today` is
// what writing the reopened job gives. In it, cd gains /d, a lone % doubles to %%, LF becomes
// CRLF, a path with a space gains quotes, and a copy destination gains a trailing backslash.
std::vector<FileCase> FileCases() {
  return {
      {"out_worked_example", test::kOutWorkedExample, false, ""},
      {"exa_worked_example", test::kExaWorkedExample, true, ""},
      {"exa_campaign_texts", Made(CampaignJob()), true, ""},
      {"out_campaign_texts", Made(CampaignOutJob()), false, ""},
      {"earlier_cd_without_d_and_destination_as_typed",
       "cd C:\\ayac\r\n\r\nayac -oaya00.out C:\\work\\title.aya\r\n"
       "ayac -oaya01.out C:\\work\\main.aya\r\npause\r\n\r\n"
       "copy aya00.out D:\\game\\data\r\ncopy aya01.out D:\\game\\data\r\n",
       false,
       "cd /d C:\\ayac\r\n\r\nayac -oaya00.out C:\\work\\title.aya\r\n"
       "ayac -oaya01.out C:\\work\\main.aya\r\npause\r\n\r\n"
       "copy aya00.out D:\\game\\data\\\r\n"
       "copy aya01.out D:\\game\\data\\\r\n"},
      {"earlier_nothing_quoted_single_percent_lf",
       Sjis(
           "cd C:\\100%\n\nayac -p\"%PATH%abcdefghijklmn\" C:\\綾 織\\x.aya\n\n"
           "copy C:\\綾 織\\*.exa D:\\d\n"),
       true,
       Sjis("cd /d C:\\100%%\r\n\r\n"
            "ayac -p\"%%PATH%%abcdefghijklmn\" \"C:\\綾 織\\x.aya\"\r\n\r\n"
            "copy \"C:\\綾 織\\*.exa\" D:\\d\\\r\n")},
  };
}

// Parametrized over every FileCase combined with every Way.
class BatchOpenTableTest
    : public BatchOpenTest,
      public ::testing::WithParamInterface<std::tuple<FileCase, Way>> {};

// The file name has a space and non-ASCII characters, so the path itself goes through all three
// ways too.
TEST_P(BatchOpenTableTest, OpensOnItsPageAndMakesTheSameBytesOverTheFile) {
  const auto& [c, way] = GetParam();
  const QString path = Write("作業 build.bat", c.file);
  {
    ModalScript script;
    // Only Ctrl+O shows a modal window, the open dialog, answered with the file. Drop and argument
    // show nothing because a fresh window's pages hold nothing to replace.
    if (way == Way::kCtrlO) script.Then(ui_test::ChooseFile(path));
    Open(way, path, script);
    if (way == Way::kCtrlO) {
      EXPECT_EQ(script.Seen(), QStringList({"file:open"}));
    } else {
      EXPECT_EQ(script.Seen(), QStringList());
    }
  }
  EXPECT_EQ(form_->PC->currentWidget(), c.exa ? exa_.TabSheet1 : out_.P1);
  // Emptied, so that only a write gives the bytes back.
  ASSERT_TRUE(QFile::resize(path, 0));
  // The file was emptied first, so equal bytes afterwards can only come from this write.
  MakeOver(path);
  // `today` when given, otherwise the file must come back exactly as it was.
  const std::string want = c.today.empty() ? c.file : c.today;
  EXPECT_EQ(ReadAll(path).toStdString(), want);
}

// Six file cases times three ways gives 18 tests.
INSTANTIATE_TEST_SUITE_P(Forms, BatchOpenTableTest,
                         ::testing::Combine(::testing::ValuesIn(FileCases()),
                                            ::testing::Values(Way::kDrop,
                                                              Way::kArgument,
                                                              Way::kCtrlO)),
                         [](const auto& p) {
                           // For example "earlier_cd_without_d_and_destination_as_typed_argument".
                           return std::string(std::get<0>(p.param).name) + "_" +
                                  WayName(std::get<1>(p.param));
                         });

// --- The controls as the user would have set them ---------------------------

TEST_F(BatchOpenTest, TheExaPageIsAsIfFilledByHand) {
  // The opened exa page is compared with a second window filled by hand with the worked example's
  // values. Sources are appended, as a drop adds them; everything else is clicked or typed.
  const QString path = Write("exa.bat", test::kExaWorkedExample);
  form_->OpenBatchFile(path);
  const QStringList opened = State(*form_, exa_.TabSheet1);

  // The same job by hand in a second window: the sources as a drop adds
  // them, every other control clicked and typed.
  TForm1 hand;
  hand.show();
  const ui_test::ExaPage h(hand);
  h.Show();
  hand.AppendExaSources({"C:\\work\\game\\title.aya", "C:\\work\\lib\\util.aya",
                         "C:\\work\\game\\main.aya"});
  h.options.ayaedit->setText("C:\\ayac");
  Click(h.keychk);
  ui_test::Type(h.keyedit, "abcdefghijklmnop");
  Click(h.options.stopchk);
  h.options.stopcombo->setCurrentIndex(1);  // 2回ごと
  Click(h.options.dirchk);
  ui_test::Type(h.options.diredit, "D:\\dist");
  EXPECT_EQ(opened, State(hand, h.TabSheet1));
  // keylen shows the passphrase length: "abcdefghijklmnop" is 16 characters.
  EXPECT_EQ(exa_.keylen->text(), "16");
  EXPECT_TRUE(exa_.options.diropen2->isEnabled());
}

TEST_F(BatchOpenTest, TheOutPageIsAsIfFilledByHand) {
  const QString path = Write("out.bat", test::kOutWorkedExample);
  // The exa page is shown first, so the test also checks that opening switches to the out page.
  exa_.Show();
  form_->OpenBatchFile(path);
  EXPECT_EQ(form_->PC->currentWidget(), out_.P1);
  EXPECT_EQ(Rows(out_.OL),
            QStringList({"aya00.out", "aya01.out", "aya02.out"}));
  EXPECT_EQ(form_->OutTable()[2].SourcePath, "C:\\work\\ending.aya");
  // Opening leaves no row selected, so the open (hiraku) and delete (dell1) buttons stay disabled.
  EXPECT_EQ(ui_test::Selected(out_.OL), -1);
  EXPECT_FALSE(out_.hiraku->isEnabled());
  EXPECT_FALSE(out_.dell1->isEnabled());

  TForm1 hand;
  hand.show();
  const ui_test::OutPage h(hand);
  h.options.ayaedit->setText("C:\\ayac");
  Click(h.options.stopchk);
  h.options.stopcombo->setCurrentIndex(1);
  Click(h.options.dirchk);
  ui_test::Type(h.options.diredit, "D:\\game\\data");
  Click(h.options.dirgr->button(0));  // 作成したファイルのみ
  // Only GroupBox1 and the compiler field are compared here: the hand window has no entries, so
  // the lists and table would differ anyway.
  EXPECT_EQ(State(*form_, out_.GroupBox1), State(hand, h.GroupBox1));
  EXPECT_EQ(State(*form_, out_.options.ayaedit),
            State(hand, h.options.ayaedit));

  // A row selected afterwards shows its source, as one added by hand.
  ui_test::ClickRow(out_.OL, 1);
  // Row 1 is aya01.out, whose source in the worked example is main.aya.
  EXPECT_EQ(out_.CL->text(), "C:\\work\\main.aya");
  EXPECT_TRUE(out_.hiraku->isEnabled());
}

// The exa page gets a pause with item 4 and the copy box checked before opening a job with no
// copy, no pause and no key. Those controls must return to their starting state rather than keep
// the old values.
TEST_F(BatchOpenTest, NoCopyNoPauseNoEncryptionLeaveThoseControlsAsAtStart) {
  FillBothPages();
  exa_.Show();
  Click(exa_.options.stopchk);
  exa_.options.stopcombo->setCurrentIndex(4);
  Click(exa_.options.dirchk);
  const QString path =
      Write("plain.bat", "cd /d C:\\ayac\r\n\r\nayac C:\\a.aya\r\n");
  ModalScript script;
  // FillBothPages made the exa page hold something, so one question comes, and Yes lets the job
  // in.
  script.Then(Press(QMessageBox::Yes));
  form_->OpenBatchFile(path);
  // A window that is never shown, holding only the job's source and compiler folder, stands for
  // the page as it starts.
  TForm1 fresh;
  const ui_test::ExaPage f(fresh);
  fresh.AppendExaSources({"C:\\a.aya"});
  f.options.ayaedit->setText("C:\\ayac");
  EXPECT_EQ(State(*form_, exa_.TabSheet1), State(fresh, f.TabSheet1));
}

// --- "綾織": the name field offers the next name ----------------------------

TEST_F(BatchOpenTest, TheNameFieldOffersTheNameAfterTheHighestCounterName) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    QString next;
  };
  // Only names spelled like the counter count. For example, aya05 and aya02 give aya06, not aya03.
  // aya99 gives aya100, and aya7, aya007, aya+8 and ayaxx are ignored, leaving aya00 as with none.
  const std::vector<Case> cases = {
      {"in order", {"aya00.out", "aya01.out", "aya02.out"}, "aya03.out"},
      {"the highest, not the last", {"aya05.out", "aya02.out"}, "aya06.out"},
      {"no counter name", {"title.out"}, "aya00.out"},
      {"not the counter's spelling",
       {"aya7.out", "aya007.out", "aya+8.out", "ayaxx.out"},
       "aya00.out"},
      {"past two digits", {"aya99.out", "x.out"}, "aya100.out"},
      {"three digits", {"aya100.out", "aya09.out"}, "aya101.out"},
  };
  for (const Case& c : cases) {
    TJob job;
    job.Kind = TJobKind::kOut;
    job.CompilerDir = "C:\\ayac";
    for (const std::string& name : c.names) {
      job.Entries.push_back({name, "C:\\a.aya"});
    }
    // A fresh window for each case, so its counter starts from the start.
    TForm1 form;
    form.show();
    const ui_test::OutPage page(form);
    QFile file(Path("next.bat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(Made(job)));
    file.close();
    form.OpenBatchFile(Path("next.bat"));
    EXPECT_EQ(page.OE->text(), c.next) << c.name;
    // Enter adds that entry; Down offers the one after.
    QTest::keyClick(page.OE, Qt::Key_Return);
    ASSERT_EQ(page.OL->count(), static_cast<int>(c.names.size()) + 1) << c.name;
    EXPECT_EQ(page.OL->item(page.OL->count() - 1)->text(), c.next) << c.name;
    QTest::keyClick(page.OE, Qt::Key_Down);
    // The counter after Down is the offered number plus one. The digits sit between "aya" (3
    // characters) and ".out" (4): "aya100.out" has size 10, mid(3, 3) is "100", so the counter
    // must be 101.
    EXPECT_EQ(form.NameCounter(), c.next.mid(3, c.next.size() - 7).toInt() + 1)
        << c.name;
  }
}

// --- A page that holds anything is replaced only when the user says so ------

TEST_F(BatchOpenTest, AFilledPageIsReplacedOnlyAfterYesAndTheOtherNever) {
  FillBothPages();
  const QString path = Write("out.bat", test::kOutWorkedExample);
  // Both pages are captured while the out page is shown; switching to exa afterwards makes the
  // replaced page not the current one.
  const QStringList exaBefore = State(*form_, exa_.TabSheet1);
  const QStringList outBefore = State(*form_, out_.P1);
  exa_.Show();
  {
    ModalScript script;
    QString asked;
    // Checks the question box's title, icon and Yes/No labels, then answers No.
    script.Then(On<QMessageBox>([&asked](QMessageBox* box) {
      asked = box->text();
      EXPECT_EQ(box->windowTitle(), "バッチファイルを開く");
      EXPECT_EQ(box->icon(), QMessageBox::Question);
      ASSERT_NE(box->button(QMessageBox::No), nullptr);
      EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "はい");
      EXPECT_EQ(box->button(QMessageBox::No)->text(), "いいえ");
      box->button(QMessageBox::No)->click();
    }));
    form_->OpenBatchFile(path);
    EXPECT_EQ(script.Seen().size(), 1);
    // The question names both the file and the page that would be replaced.
    EXPECT_TRUE(asked.contains(path)) << asked.toStdString();
    EXPECT_TRUE(asked.contains("「綾織」")) << asked.toStdString();
  }
  EXPECT_EQ(State(*form_, out_.P1), outBefore);
  EXPECT_EQ(State(*form_, exa_.TabSheet1), exaBefore);
  EXPECT_EQ(form_->PC->currentWidget(), exa_.TabSheet1);

  ModalScript script;
  script.Then(Press(QMessageBox::Yes));
  form_->OpenBatchFile(path);
  EXPECT_EQ(script.Seen().size(), 1);
  EXPECT_EQ(Rows(out_.OL),
            QStringList({"aya00.out", "aya01.out", "aya02.out"}));
  EXPECT_EQ(out_.options.ayaedit->text(), "C:\\ayac");
  // No row is selected after opening, so the source field stays empty.
  EXPECT_EQ(out_.CL->text(), "");
  EXPECT_EQ(State(*form_, exa_.TabSheet1), exaBefore);
}

// "nothing" must open with no question. Each other single change from the start state, even one
// the job would overwrite anyway, must bring one. Yes follows, so every case ends holding the
// worked example's three sources.
TEST_F(BatchOpenTest, AnyChangeFromTheStartCountsAsHoldingSomething) {
  const QString path = Write("exa.bat", test::kExaWorkedExample);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"a passphrase typed, encryption off",
       [&] { exa_.keyedit->setText("x"); }},
      {"the method chosen", [&] { exa_.options.dirgr->setItemIndex(0); }},
      {"an item chosen, pause off",
       [&] { exa_.options.stopcombo->setCurrentIndex(2); }},
      {"a destination", [&] { exa_.options.diredit2->setPlainText("D:\\"); }},
  };
  for (const auto& [name, change] : changes) {
    // Each case starts on a new form. exa_ is rebuilt because its pointers belong to the form just
    // destroyed.
    form_ = std::make_unique<TForm1>();
    exa_ = ui_test::ExaPage(*form_);
    change();
    ModalScript script;
    script.Then(Press(QMessageBox::Yes));
    form_->OpenBatchFile(path);
    EXPECT_EQ(script.Seen().size(), std::string(name) == "nothing" ? 0 : 1)
        << name;
    EXPECT_EQ(form_->ExaSources().size(), 3) << name;
  }
}

// --- What cannot be read changes nothing ------------------------------------

TEST_F(BatchOpenTest, AFileThatIsNoJobIsRefusedAtItsLineAndNothingChanges) {
  // The cd line and blank line that every case after the first starts with, so the tested fault
  // sits further down.
  const std::string head = "cd /d C:\\ayac\r\n\r\n";
  std::string many = head;
  // Makes 101 compile lines, aya00.out through aya100.out. A width of 2 pads 0–9 with a zero and
  // leaves 100 at three digits.
  for (int i = 0; i < 101; ++i) {
    many += QStringLiteral("ayac -oaya%1.out a.aya\r\n")
                .arg(i, 2, 10, QLatin1Char('0'))
                .toStdString();
  }
  struct Case {
    const char* name;
    std::string file;
    QString says;      // besides the file's name
    QString says_too;  // and this too, where given
  };
  const std::vector<Case> cases = {
      {"an empty file", "",
       "1行目 1バイト目: Dovrinが書いたバッチファイルが"
       "あるはずのところにファイルの終わりがあります",
       ""},
      {"echo off first", "@echo off\r\n" + head + "ayac a.aya\r\n",
       "\n1行目 1バイト目: cd /d フォルダがあるはずのところに「@echo off」"
       "があります",
       ""},
      {"a rem among the compile lines", head + "ayac a.aya\r\nrem x\r\n",
       "4行目 1バイト目:", "「rem x」"},
      {"a second cd", head + "ayac a.aya\r\ncd /d C:\\b\r\n",
       "4行目 1バイト目:", "「cd /d C:\\b」"},
      {"a copy of no source",
       head + "ayac C:\\a\\x.aya\r\n\r\ncopy C:\\z\\*.exa D:\\\r\n",
       "5行目 6バイト目:", "「C:\\z\\*.exa D:\\」"},
      {"a byte no code page 932 character begins",
       head + "ayac C:\\\x80x.aya\r\n", "3行目 9バイト目:", "「\\x80x.aya」"},
      {"more entries than the table holds", many, "100個", ""},
  };
  // Both pages are filled, so any change a refused file made would show in the whole-window state.
  FillBothPages();
  const QStringList before = State(*form_);
  for (const Case& c : cases) {
    const QString path = Write("bad.bat", c.file);
    // Ctrl+O is left out here; drop and argument each reach the same reading.
    for (const Way way : {Way::kDrop, Way::kArgument}) {
      ModalScript script;
      QString shown;
      script.Then(On<QMessageBox>([&shown](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "警告");
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
      }));
      Open(way, path, script);
      EXPECT_EQ(script.Seen().size(), 1) << c.name;
      // The message begins with the path exactly as it was passed.
      EXPECT_TRUE(shown.startsWith("バッチファイル " + path + " は開けません"))
          << c.name << ": " << shown.toStdString();
      EXPECT_TRUE(shown.contains(c.says) && shown.contains(c.says_too))
          << c.name << ": " << shown.toStdString() << " / "
          << c.says.toStdString();
      EXPECT_EQ(State(*form_), before) << c.name;
    }
  }
}

// The error box names the file and, on a second line, the system's reason,
// as a failed write does.
TEST_F(BatchOpenTest, AFileThatCannotBeReadIsNamedInTheErrorBoxWithWhy) {
  FillBothPages();
  const QStringList before = State(*form_);
  // A folder with a batch file's extension, which must be refused as a folder rather than read.
  ASSERT_TRUE(QDir().mkdir(Path("folder.bat")));
  const struct {
    const char* name;
    QString path;
    QString why;
  } kCases[] = {
      {"Missing", QDir::toNativeSeparators(Path("gone.bat")),
       QStringLiteral("ファイル(またはそのフォルダ)がありません")},
      {"MissingFolder", QDir::toNativeSeparators(Path("無い/job.bat")),
       QStringLiteral("ファイル(またはそのフォルダ)がありません")},
      {"Folder", QDir::toNativeSeparators(Path("folder.bat")),
       QStringLiteral("ファイルではなくフォルダです")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ModalScript script;
    QString shown;
    script.Then(On<QMessageBox>([&shown](QMessageBox* box) {
      shown = box->text();
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      box->button(QMessageBox::Ok)->click();
    }));
    // Given as an argument, so only reading is tested, not the drop's filtering.
    form_->OpenArguments({c.path});
    // An exact match: path, a newline, the system's reason, then a full stop.
    EXPECT_EQ(shown,
              "ファイル " + c.path + " を読み込めません\n" + c.why + ".");
    EXPECT_EQ(State(*form_), before);
  }
}

// --- Drops, and where files were dropped before ------------------------------

TEST_F(BatchOpenTest, ABatchDroppedAnywhereOpensEvenWhereSourcesAreDropped) {
  const QString bat = Write("exa.bat", test::kExaWorkedExample);
  // Upper-case .CMD opens as a batch too, so the extension is matched without regard to case.
  const QString cmd = Write("exa.CMD", test::kExaWorkedExample);
  using Target = std::function<QWidget*(TForm1*)>;
  // Each target either takes dropped files or text in its own right, or is disabled or is no field
  // at all. Every one must hand the batch to the window.
  const std::vector<std::pair<const char*, Target>> targets = {
      {"the source list", [](TForm1* f) { return f->CL97->viewport(); }},
      {"the source field", [](TForm1* f) { return f->CL; }},
      {"a folder field, which takes text",
       [](TForm1* f) { return f->outOptions.ayaedit; }},
      {"a disabled memo", [](TForm1* f) { return f->outOptions.diredit; }},
      {"the tab bar", [](TForm1* f) { return f->PC->tabBar(); }},
      {"the window itself", [](TForm1* f) { return f; }},
  };
  for (const auto& [name, target] : targets) {
    for (const QString& path : {bat, cmd}) {
      form_ = std::make_unique<TForm1>();
      form_->show();
      out_ = ui_test::OutPage(*form_);
      // An entry selected: CL would take a dropped source now.
      Click(out_.add);
      // Selecting the row is what lets CL take a dropped source.
      ui_test::ClickRow(out_.OL, 0);
      ModalScript script;
      // The drop is taken with no box, since the fresh form holds nothing, and the exa page (index
      // 1) gets the worked example's three sources.
      EXPECT_TRUE(Drop(target(form_.get()), {path})) << name;
      EXPECT_EQ(script.Seen(), QStringList()) << name;
      EXPECT_EQ(form_->ExaSources().size(), 3) << name;
      EXPECT_EQ(form_->PC->currentIndex(), 1) << name;
      // Never a source.
      ASSERT_EQ(form_->OutTable().size(), 1u) << name;
      EXPECT_EQ(form_->OutTable()[0].SourcePath, "") << name;
      EXPECT_EQ(form_->CL->text(), "") << name;
    }
  }
}

// Two batches are refused with one warning. A source with a batch is refused too. Neither changes
// anything, and afterwards a source alone is added as before.
TEST_F(BatchOpenTest, SeveralBatchFilesDroppedAreRefusedAndSourcesStillAdd) {
  const QString a = Write("a.bat", test::kExaWorkedExample);
  const QString b = Write("b.bat", test::kOutWorkedExample);
  const QString source = Write("x.aya", "");
  const QStringList before = State(*form_);
  {
    ModalScript script;
    EXPECT_TRUE(Drop(exa_.CL97->viewport(), {a, b}));
    EXPECT_EQ(script.Seen(), QStringList({ui_test::WarningSeen(QStringLiteral(
                                 "バッチファイルは一度に一つだけ開けます"))}));
  }
  {
    ModalScript script;
    EXPECT_TRUE(Drop(exa_.CL97->viewport(), {source, a}));
    EXPECT_EQ(script.Seen().size(), 1);
  }
  // Both refused drops left the whole window as it was.
  EXPECT_EQ(State(*form_), before);
  // A source alone is a source, as before.
  EXPECT_TRUE(Drop(exa_.CL97->viewport(), {source}));
  EXPECT_EQ(form_->ExaSources().size(), 1);
}

// Checks the open dialog's title, mode and file types, then cancels it.
TEST_F(BatchOpenTest, TheOpenDialogIsForBatchFilesAndCancelChangesNothing) {
  const QStringList before = State(*form_);
  ModalScript script;
  script.Then(On<QFileDialog>([](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "バッチファイルを開く");
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
    // Batch files of both extensions first, as a drop opens both; then
    // the save dialog's other types.
    ASSERT_NE(d->parentWidget(), nullptr);
    // The save dialog's first type is dropped; the batch type, covering both *.bat and *.cmd,
    // takes its place at the front.
    QStringList others =
        static_cast<TForm1*>(d->parentWidget())->GD()->nameFilters();
    others.removeFirst();
    EXPECT_EQ(d->nameFilters(),
              QStringList{QStringLiteral("DOSバッチファイル(*.bat;*.cmd) "
                                         "(*.bat *.cmd)")} +
                  others);
    // The type shown first, by its description (the masks are hidden).
    EXPECT_EQ(d->selectedNameFilter(),
              QStringLiteral("DOSバッチファイル(*.bat;*.cmd)"));
    // Cancelling must leave the window as it was.
    d->reject();
  }));
  QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(script.Seen(), QStringList({"file:open"}));
  EXPECT_EQ(State(*form_), before);
}

// --- Reading goes through the file layer it is given
// --------------------------

// A file layer holding its files in memory; any other path is refused as
// held by another program, which no path of the disk says here.
class MemoryEnv : public Env {
 public:
  // Files are keyed by file-layer path. `opened` records every open, in order, whether or not it
  // succeeded.
  std::map<std::string, std::string> files;
  std::vector<std::string> opened;

  // Writes are always refused, since these tests only read.
  Status ReplaceFile(const std::string&, std::string_view) override {
    return Status::CannotCreate(Status::Reason::kOther, "read only");
  }
  Status OpenForReading(const std::string& path,
                        std::unique_ptr<SequentialFile>* file) override {
    opened.push_back(path);
    const auto found = files.find(path);
    if (found == files.end()) {
      // Any path not in `files` fails with the in-use reason. The box text expected at 787 is that
      // reason's wording.
      return Status::CannotRead(Status::Reason::kInUse, "held");
    }
    *file = std::make_unique<Bytes>(found->second);
    return Status::OK();
  }

 private:
  class Bytes : public SequentialFile {
   public:
    explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}
    Status Read(char* buffer, std::size_t n, std::size_t* got) override {
      *got = bytes_.copy(buffer, n, at_);
      at_ += *got;
      return Status::OK();
    }
    std::optional<std::uint64_t> Size() const override { return bytes_.size(); }

   private:
    std::string bytes_;
    std::size_t at_ = 0;
  };
};

TEST_F(BatchOpenTest, AFileIsReadThroughTheFileLayerTheOpeningIsGiven) {
  // Paths that are nowhere on the disk: only the given layer has them.
  const QString held = QDir::toNativeSeparators(Path("held/job.bat"));
  const QString kept = QDir::toNativeSeparators(Path("kept/job.bat"));
  MemoryEnv env;
  env.files[FileLayerPath(kept)] = test::kExaWorkedExample;
  QWidget window;
  // A bare window, and an open callback that does nothing: Read is called directly here, not
  // through a drop.
  const TBatchOpening opening(&env, &window, [](const QString&) {});
  std::vector<TJobKind> asked;
  // holds(answer) makes a HoldsAnything that records each kind it is asked about and gives the
  // fixed answer.
  const auto holds = [&asked](bool answer) {
    return [&asked, answer](TJobKind kind) {
      asked.push_back(kind);
      return answer;
    };
  };

  {
    ModalScript script;
    // With nothing held there is no question. The exa kind is asked once, and the job written
    // again gives back the file's bytes.
    const std::optional<TJob> job = opening.Read(kept, holds(false));
    EXPECT_EQ(script.Seen(), QStringList());
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(asked, std::vector<TJobKind>{TJobKind::kExa});
    EXPECT_EQ(Made(*job), test::kExaWorkedExample);
  }
  {
    // A page that holds anything is asked about; いいえ gives nothing.
    ModalScript script;
    script.Then(Press(QMessageBox::No));
    // The page holds something, so a question comes, and No yields no job.
    EXPECT_FALSE(opening.Read(kept, holds(true)).has_value());
    EXPECT_EQ(script.Seen().size(), 1);
  }
  {
    // The layer's refusal, with its reason, is what the error box names;
    // no question comes before it.
    asked.clear();
    ModalScript script;
    QString shown;
    script.Then(On<QMessageBox>([&shown](QMessageBox* box) {
      shown = box->text();
      box->button(QMessageBox::Ok)->click();
    }));
    // The read fails before anything is asked, so `asked` stays empty.
    EXPECT_FALSE(opening.Read(held, holds(true)).has_value());
    EXPECT_EQ(shown, "ファイル " + held +
                         " を読み込めません\n"
                         "ほかのプログラムがファイルを使用中です.");
    EXPECT_TRUE(asked.empty());
  }
  // Each Read opens its file once: kept twice, including the No case, which read the file before
  // asking, then held once.
  EXPECT_EQ(env.opened,
            (std::vector<std::string>{FileLayerPath(kept), FileLayerPath(kept),
                                      FileLayerPath(held)}));
}

}  // namespace
}  // namespace dovrin
