// The window's file dialogs: how each is set up, what it offers again and
// what it returns, answered through their own controls.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/batch_script.h"
#include "text/cp932.h"
#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/message_boxes.h"
#include "ui/test_helpers.h"
#include "ui/text_boundary.h"

namespace dovrin::file_dialogs_test {
namespace {

using ui_test::AnswerBox;
using ui_test::Cancel;
using ui_test::ModalScript;
using ui_test::On;
using ui_test::PressAccept;
using ui_test::SeenBox;
using ui_test::Type;
using ui_test::TypeName;
using ui_test::WindowTest;

// --- The file dialogs.

TEST_F(WindowTest, FileDialogsAreSetUpAsTheirActionsNeed) {
  // Each row pairs a dialog, fetched through the window, with what the loop below expects of it:
  // its object name, modes, default suffix, whole filter list and the first type as the dialog
  // shows it.
  struct Row {
    QFileDialog* dialog;
    const char* name;
    QFileDialog::AcceptMode accept;
    QFileDialog::FileMode mode;
    QString suffix;
    QStringList filters;
    QString shownFirst;  // the first type, as the dialog shows it
  };
  // The source filter has no mask in parentheses, so it is the dialog's only filter and shows the
  // same whole. Its masks reach the file list another way, checked after the loop.
  const QString source = "綾織(*.aya;綾織)";
  const std::vector<Row> rows = {
      {form_->OD(),
       "OD",
       QFileDialog::AcceptOpen,
       QFileDialog::AnyFile,
       "aya",
       {source},
       source},
      {form_->OD97(),
       "OD97",
       QFileDialog::AcceptOpen,
       QFileDialog::ExistingFiles,
       "aya",
       {source},
       source},
      {form_->GD(),
       "GD",
       QFileDialog::AcceptSave,
       QFileDialog::AnyFile,
       "bat",
       {"DOSバッチファイル(*.bat) (*.bat)", "テキストファイル(*.txt) (*.txt)",
        "すべてのファイル(*.*) (*.*)"},
       "DOSバッチファイル(*.bat)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.dialog, nullptr);
    EXPECT_EQ(row.dialog->objectName(), row.name);
    EXPECT_EQ(row.dialog->parentWidget(), form_.get());
    // All three dialogs are expected to be Qt's own, to ask before overwriting a file and to let
    // the user make folders or rename, whatever else DialogOptions adds.
    EXPECT_TRUE(row.dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_FALSE(row.dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_FALSE(row.dialog->testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(row.dialog->acceptMode(), row.accept);
    EXPECT_EQ(row.dialog->fileMode(), row.mode);
    EXPECT_EQ(row.dialog->defaultSuffix(), row.suffix);
    EXPECT_EQ(row.dialog->nameFilters(), row.filters);
    // For GD the hidden details strip " (*.bat)" from the shown type. The source dialogs show
    // their filter whole because it carries no trailing mask part.
    EXPECT_EQ(row.dialog->selectedNameFilter(), row.shownFirst);
  }
  // Qt's filter text takes only ASCII masks; the source dialogs list
  // "*.aya" and "*.綾織" files all the same.
  for (QFileDialog* d : {form_->OD(), form_->OD97()}) {
    // The dialog's own file system model is where ApplySourceMasks put the two masks. A null model
    // would mean the masks went nowhere.
    auto* model = d->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nameFilters(), QStringList({"*.aya", "*.綾織"}));
  }
  // The save dialog shows the descriptions only.
  EXPECT_TRUE(form_->GD()->testOption(QFileDialog::HideNameFilterDetails));
}

TEST_F(WindowTest, SaveDialogOffersTheLastChoiceAgainAndCancelKeepsIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString chosen = dir.filePath("job.txt");
  // The whole filter as nameFilters holds it, which is what selectNameFilter needs. The dialog
  // later shows it without the mask part.
  const QString text = "テキストファイル(*.txt) (*.txt)";

  ModalScript script;
  script.Then(On<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d, form_->GD());
    // The type is chosen before the name is typed and accepted, so Remember stores both the text
    // file type and the typed path.
    d->selectNameFilter(text);
    TypeName(d, chosen);
    PressAccept(d);
  }));
  EXPECT_EQ(form_->RunSaveDialog(), QDir::toNativeSeparators(chosen));

  // Two rounds: a cancelled run must change nothing, so the second round still offers the first
  // choice and not the name typed in the first round.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QStringList offered;
    QString type;
    script.Then(On<QFileDialog>([&](QFileDialog* d) {
      offered = d->selectedFiles();
      type = d->selectedNameFilter();
      // A different name and extension typed before the cancel, so any leak of it into the
      // remembered choice would show in the next round.
      TypeName(d, dir.filePath("other.bat"));
      d->reject();
    }));
    EXPECT_EQ(form_->RunSaveDialog(), std::nullopt);
    EXPECT_EQ(offered, QStringList{chosen});
    EXPECT_EQ(type, "テキストファイル(*.txt)");  // shown without the mask
  }
}

TEST_F(WindowTest, SaveDialogAddsTheDefaultExtension) {
  QTemporaryDir dir;
  ModalScript script;
  script.Then(On<QFileDialog>([&](QFileDialog* d) {
    d->setDirectory(dir.path());
    // A bare name with no extension: the default suffix "bat" turns it into run.bat in the folder
    // set just above.
    TypeName(d, "run");
    PressAccept(d);
  }));
  EXPECT_EQ(form_->RunSaveDialog(),
            QDir::toNativeSeparators(dir.filePath("run.bat")));
}

TEST_F(WindowTest, OpenDialogTakesANewFileButNotAMissingFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The file's folder does not exist, so TSourceDialog must refuse the name even though the dialog
  // is in AnyFile mode.
  const QString missing = dir.filePath("no-such-folder/a.aya");

  SeenBox refusal;
  bool stayedOpen = false;
  ModalScript script;
  script.Then(On<QFileDialog>([&](QFileDialog* d) {
    TypeName(d, missing);
    // The warning is modal and opens inside PressAccept, so its answer has to be queued before the
    // press.
    script.Then(AnswerBox(&refusal));
    PressAccept(d);  // refused in a box, answered above
    // The refused accept returned before QFileDialog::accept, so the dialog is still shown and
    // takes the second try.
    stayedOpen = d->isVisible();
    d->setDirectory(dir.path());
    // "new" does not exist yet. With the default suffix it becomes new.aya, in a folder that does
    // exist, so it is accepted.
    TypeName(d, "new");
    PressAccept(d);
  }));
  EXPECT_EQ(form_->RunOpenDialog(), DialogPath(dir.filePath("new.aya")));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(refusal.text.contains("no-such-folder"));

  // The next time it offers the same file again.
  QStringList offered;
  script.Then(On<QFileDialog>([&](QFileDialog* d) {
    offered = d->selectedFiles();
    d->reject();
  }));
  EXPECT_EQ(form_->RunOpenDialog(), std::nullopt);
  EXPECT_EQ(offered, QStringList{dir.filePath("new.aya")});
}

TEST_F(WindowTest, MultiFileOpenDialogReturnsEveryChosenFile) {
  QTemporaryDir dir;
  // c.txt matches neither mask and must not be listed. d.AYA must be listed because the masks
  // match without regard to case.
  for (const char* name : {"a.aya", "b.綾織", "c.txt", "d.AYA"}) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QStringList listed;
  ModalScript script;
  script.Then(On<QFileDialog>([&](QFileDialog* d) {
    d->setDirectory(dir.path());
    // The file list shows the sources only (masks match without case).
    auto* model = d->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex folder = model->index(dir.path());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return model->rowCount(folder) >= 3; }, 3000));
    for (int row = 0; row < model->rowCount(folder); ++row) {
      listed << model->index(row, 0, folder).data().toString();
    }
    // Quoted names separated by spaces choose several files at once in ExistingFiles mode.
    TypeName(d, "\"a.aya\" \"b.綾織\"");
    PressAccept(d);
  }));
  EXPECT_EQ(form_->RunOpenDialog97(),
            DialogPaths({dir.filePath("a.aya"), dir.filePath("b.綾織")}));
  listed.sort();
  EXPECT_EQ(listed, QStringList({"a.aya", "b.綾織", "d.AYA"}));
  // A cancelled multi-file dialog gives an empty list, not a stale copy of the last choice.
  script.Then(Cancel());
  EXPECT_TRUE(form_->RunOpenDialog97().isEmpty());
}

}  // namespace
}  // namespace dovrin::file_dialogs_test
