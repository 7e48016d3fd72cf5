// One table of jobs, each made through the real window and through
// dovrin-batch: both give the same batch file, or both stop at the same
// first complaint, naming the same field. The rows hold texts of options the
// job does not use, which neither front end may convert or refuse.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "core/job.h"
#include "core/messages.h"
#include "ui/form1.h"
#include "ui/test_helpers.h"
#include "ui/text_boundary.h"

namespace dovrin {
namespace {

using ui_test::ChooseFile;
using ui_test::Click;
using ui_test::ClickRow;
using ui_test::Commit;
using ui_test::ModalScript;
using ui_test::Press;
using ui_test::ReadAll;

// A job as a user gives it, every text in UTF-8. An entry's name is typed
// into the window without ".out", which the window adds and dovrin-batch is
// given.
struct JobRow {
  const char* name;
  bool exa = false;
  std::string compiler_dir = "C:\\ayac";
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::string> sources;
  bool encrypt = false;
  std::string passphrase;
  int stop_every = 0;
  bool copy = false;
  std::string dest1;
  std::string dest2;
  bool all_files = true;
  // The first complaint about a text, when the job stops at one: its field
  // and whether no batch line can carry it (else code page 932 cannot hold
  // it).
  std::optional<TJobField> complaint;
  bool uncarriable = false;
  // A validation message instead, the same from both.
  std::string invalid;
};

void PrintTo(const JobRow& row, std::ostream* os) { *os << row.name; }

// How each front end names a field.
const char* OptionOf(TJobField field, bool exa) {
  switch (field) {
    case TJobField::kCompilerDir:
      return "--compiler-dir";
    case TJobField::kOutputName:
      return "--entry";
    case TJobField::kSource:
      return exa ? "--source" : "--entry";
    case TJobField::kPassphrase:
      return "--passphrase-file";
    case TJobField::kDest1:
      return "--dest1";
    case TJobField::kDest2:
      return "--dest2";
  }
  return "";
}

struct Outcome {
  std::string batch;      // the file, when one was written
  std::string complaint;  // the first message, in UTF-8
};

class FrontEndsTest : public ::testing::TestWithParam<JobRow> {
 protected:
  void SetUp() override {
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    ASSERT_TRUE(dir_.isValid());
    out_ = ui_test::OutPage(form_);
    exa_ = ui_test::ExaPage(form_);
    ASSERT_FALSE(HasFailure()) << "a control is missing";
  }

  static QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
  }
  // Clicked as a user would, so that what depends on it follows.
  static void SetChecked(QCheckBox* box, bool on) {
    if (box->isChecked() != on) Click(box);
  }

  Outcome ThroughTheWindow(const JobRow& row) {
    if (row.exa) {
      exa_.Show();
      exa_.options.ayaedit->setText(Q(row.compiler_dir));
      QStringList sources;
      for (const std::string& s : row.sources) sources << Q(s);
      form_.AppendExaSources(sources);
      SetChecked(exa_.keychk, row.encrypt);
      exa_.keyedit->setText(Q(row.passphrase));
    } else {
      out_.options.ayaedit->setText(Q(row.compiler_dir));
      for (const auto& [name, source] : row.entries) {
        out_.OE->setPlainText(Q(name));
        Click(out_.add);
        ClickRow(out_.OL, out_.OL->count() - 1);
        out_.CL->selectAll();
        Commit(out_.CL, Q(source));
      }
    }
    const ui_test::OptionControls& options =
        row.exa ? exa_.options : out_.options;
    QCheckBox* stop = options.stopchk;
    SetChecked(stop, row.stop_every > 0);
    if (row.stop_every > 0) {
      options.stopcombo->setCurrentIndex(row.stop_every - 1);
    }
    SetChecked(options.dirchk, row.copy);
    options.diredit->setPlainText(Q(row.dest1));
    options.diredit2->setPlainText(Q(row.dest2));
    Click(options.dirgr->button(row.all_files ? 1 : 0));

    const QString path = dir_.filePath("window.bat");
    ModalScript script;
    const bool stops = row.complaint || !row.invalid.empty();
    script.Then(stops ? Press(QMessageBox::Ok) : ChooseFile(path));
    Click(row.exa ? exa_.sakusei97 : out_.sakusei1);
    Outcome outcome;
    if (!stops) {
      EXPECT_EQ(script.Seen(), QStringList({"file:save"}));
      outcome.batch = ReadAll(path).toStdString();
    } else {
      // "box:警告:<text>" for a warning box; its first one.
      const QStringList seen = script.Seen();
      EXPECT_FALSE(seen.isEmpty());
      if (!seen.isEmpty()) outcome.complaint = seen.front().toStdString();
    }
    return outcome;
  }

  static Outcome ThroughDovrinBatch(const JobRow& row) {
    std::vector<std::string> args = {row.exa ? "exa" : "out", "--compiler-dir",
                                     row.compiler_dir};
    for (const auto& [name, source] : row.entries) {
      args.insert(args.end(), {"--entry", name + ".out=" + source});
    }
    for (const std::string& s : row.sources) {
      args.insert(args.end(), {"--source", s});
    }
    if (row.encrypt) args.push_back("--encrypt");
    if (row.exa) args.insert(args.end(), {"--passphrase-file", "-"});
    if (row.stop_every > 0) {
      args.insert(args.end(), {"--stop-every", std::to_string(row.stop_every)});
    }
    if (row.copy) args.push_back("--copy");
    // Given whether or not copying is on: unused, they must not matter.
    args.insert(args.end(),
                {"--dest1", row.dest1, "--dest2", row.dest2, "--copy-method",
                 row.all_files ? "all" : "made", "--output", "-"});
    std::istringstream in(row.passphrase + "\n");
    std::ostringstream out, err;
    // A job that breaks a rule is told in the window's words by a Japanese
    // run.
    const int status = RunDovrinBatch(
        args, in, out, err,
        row.invalid.empty() ? TLanguage::kEnglish : TLanguage::kJapanese);
    Outcome outcome;
    if (status == kExitWritten) {
      outcome.batch = out.str();
    } else {
      outcome.complaint = err.str().substr(0, err.str().find('\n'));
    }
    const bool stops = row.complaint || !row.invalid.empty();
    EXPECT_EQ(status, !stops          ? kExitWritten
                      : row.complaint ? kExitUsage
                                      : kExitInvalidJob)
        << err.str();
    return outcome;
  }

  TForm1 form_;
  ui_test::OutPage out_;
  ui_test::ExaPage exa_;
  QTemporaryDir dir_;
};

TEST_P(FrontEndsTest, GiveTheSameBatchOrTheSameFirstComplaint) {
  const JobRow& row = GetParam();
  const Outcome window = ThroughTheWindow(row);
  const Outcome cli = ThroughDovrinBatch(row);
  if (!row.complaint && row.invalid.empty()) {
    EXPECT_FALSE(window.batch.empty());
    EXPECT_EQ(window.batch, cli.batch);
    return;
  }
  if (!row.invalid.empty()) {
    EXPECT_EQ(window.complaint, "box:警告:" + row.invalid);
    EXPECT_EQ(cli.complaint, row.invalid);
    return;
  }
  const std::string label = FieldLabel(*row.complaint).toStdString();
  EXPECT_NE(window.complaint.find("「" + label + "」"), std::string::npos)
      << window.complaint;
  EXPECT_NE(window.complaint.find(row.uncarriable ? "バッチファイルに書けない"
                                                  : "Shift-JIS で表せない"),
            std::string::npos)
      << window.complaint;
  EXPECT_TRUE(cli.complaint.starts_with(std::string("dovrin-batch: ") +
                                        OptionOf(*row.complaint, row.exa)))
      << cli.complaint;
  EXPECT_NE(
      cli.complaint.find(row.uncarriable ? "which a batch line cannot carry"
                                         : "cannot be converted to CP932"),
      std::string::npos)
      << cli.complaint;
}

// GCC 12 warns about members left to their default initializers in a
// designated initializer, which is what the rows are written for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// "🍣" is no character of code page 932; a tab or a double quote no batch
// line carries.
const JobRow kRows[] = {
    {.name = "OutJob",
     .compiler_dir = "C:\\綾織 ツール",
     .entries = {{"aya00", "C:\\src\\a.aya"},
                 {"出力 1", "C:\\作業 場\\ソ.aya"}},
     .stop_every = 1,
     .copy = true,
     .dest1 = "D:\\配布",
     .all_files = false},
    {.name = "OutUnusedDestinations",
     .entries = {{"a", "C:\\a.aya"}},
     .dest1 = "D:\\🍣",
     .dest2 = "E:\\\"x\""},
    {.name = "ExaJob",
     .exa = true,
     .sources = {"C:\\a.aya", "C:\\R&D\\タポ.aya", "C:\\a.aya"},
     .encrypt = true,
     .passphrase = "ひみつのあいことば&%PATH%",
     .stop_every = 2,
     .copy = true,
     .dest1 = "D:\\out dir",
     .dest2 = "E:\\100%"},
    {.name = "ExaUnusedPassphraseAndDestinations",
     .exa = true,
     .sources = {"C:\\a.aya"},
     .passphrase = "🍣\t",
     .dest1 = "D:\\\t",
     .dest2 = "E:\\🍣"},
    {.name = "CompilerDirBeforeSources",
     .compiler_dir = "C:\\🍣",
     .entries = {{"a", "C:\\\ta.aya"}},
     .complaint = TJobField::kCompilerDir},
    {.name = "OutputNameBeforeItsSource",
     .entries = {{"a", "C:\\a.aya"}, {"🍣", "C:\\\"b.aya"}},
     .complaint = TJobField::kOutputName},
    {.name = "SourcesBeforeDestinations",
     .exa = true,
     .sources = {"C:\\a.aya", "C:\\🍣.aya"},
     .copy = true,
     .dest1 = "D:\\\"",
     .complaint = TJobField::kSource},
    {.name = "UncarriableBeforeUnconvertibleInOneText",
     .exa = true,
     .sources = {"C:\\🍣\t.aya"},
     .complaint = TJobField::kSource,
     .uncarriable = true},
    {.name = "PassphraseBeforeDestinations",
     .exa = true,
     .sources = {"C:\\a.aya"},
     .encrypt = true,
     .passphrase = "0123456789abcdef\"",
     .copy = true,
     .dest1 = "D:\\🍣",
     .complaint = TJobField::kPassphrase,
     .uncarriable = true},
    {.name = "Dest2AfterDest1",
     .entries = {{"a", "C:\\a.aya"}},
     .copy = true,
     .dest1 = "D:\\d",
     .dest2 = "E:\\🍣",
     .complaint = TJobField::kDest2},
    {.name = "ShortPassphrase",
     .exa = true,
     .sources = {"C:\\a.aya"},
     .encrypt = true,
     .passphrase = "short",
     .invalid = std::string(msg::kShortPassphrase)},
};
#pragma GCC diagnostic pop

INSTANTIATE_TEST_SUITE_P(Jobs, FrontEndsTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<JobRow>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace dovrin
