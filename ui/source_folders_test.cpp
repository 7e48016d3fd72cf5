// Folders dropped on the window: on the exa source list, every source file
// beneath the folder, found as OD97 lists source files and in path order,
// behind a progress dialog that can be cancelled; on the source field of
// the page "綾織", a warning.

#include "ui/source_folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>
#include <vector>

#include "core/messages.h"
#include "core/path_helpers.h"
#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/test_helpers.h"
#include "ui/text_boundary.h"

namespace dovrin::source_folders_test {
namespace {

using ui_test::ClickRow;
using ui_test::ModalScript;
using ui_test::On;
using ui_test::RowCount;
using ui_test::Rows;
using ui_test::WarningSeen;

// Drags `urls` over `target` and drops them, as a file manager does;
// whether the drop was taken.
bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
  return ui_test::DragAndDrop(target, *ui_test::UrlData(urls));
}

// What a progress dialog showed; with `cancel`, the user cancels it as soon
// as it shows, by its button.
class ProgressWatch : public QObject {
 public:
  explicit ProgressWatch(bool cancel) : cancel_(cancel) {
    qApp->installEventFilter(this);
  }
  ~ProgressWatch() override { qApp->removeEventFilter(this); }

  struct Seen {
    QString title;
    QString label;
    QString cancelText;
    Qt::WindowModality modality = Qt::NonModal;
  };
  const std::vector<Seen>& Shown() const { return shown_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QProgressDialog*>(watched);
    if (dialog == nullptr || event->type() != QEvent::Show) return false;
    auto* button = dialog->findChild<QPushButton*>();
    shown_.push_back({dialog->windowTitle(), dialog->labelText(),
                      button != nullptr ? button->text() : QString(),
                      dialog->windowModality()});
    if (cancel_ && button != nullptr) {
      // Once the dialog is up and the search looks for input again.
      QMetaObject::invokeMethod(
          button, [button] { QTest::mouseClick(button, Qt::LeftButton); },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool cancel_;
  std::vector<Seen> shown_;
};

class FolderDropTest : public ui_test::FolderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FolderTest::SetUp());
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    out_ = ui_test::OutPage(*form_);
    exa_ = ui_test::ExaPage(*form_);
    exa_.Show();
    ASSERT_FALSE(HasFailure()) << "a control is missing";
  }
  void TearDown() override { folderSearchDelayMs = savedDelay_; }

  // Makes the files `names` ("/" between folders) in the test's folder.
  void MakeFiles(const QStringList& names) const {
    for (const QString& name : names) {
      ASSERT_TRUE(ui_test::MakeEmptyFile(Path(name))) << name.toStdString();
    }
  }
  void MakeFolder(const QString& name) const {
    ASSERT_TRUE(QDir().mkpath(Path(name)));
  }
  QUrl Url(const QString& name) const {
    return QUrl::fromLocalFile(Path(name));
  }
  // The path of the file `name` as a pick in OD97 gives it.
  QString Picked(const QString& name) const { return DialogPath(Path(name)); }
  QStringList Picked(const QStringList& names) const {
    QStringList paths;
    for (const QString& name : names) paths << Picked(name);
    return paths;
  }
  // A row on the list before the drop, picked in OD97.
  void PickFirst(const QString& name) {
    MakeFiles({name});
    form_->AppendExaSources({Picked(name)});
  }

  std::unique_ptr<TForm1> form_;
  ui_test::OutPage out_;
  ui_test::ExaPage exa_;
  const int savedDelay_ = folderSearchDelayMs;
};

// A name, and whether the open dialog lists it as a source.
struct MaskCase {
  const char* name;
  bool source;
};

// What the dialog lists and what a folder gives are one rule: the masks
// "*.aya" and "*.綾織", letter case ignored, hidden files left out (on
// Linux a name that begins with a dot; on Windows that is an attribute).
TEST_F(FolderDropTest, AFolderGivesTheFilesOD97ListsAsSources) {
  std::vector<MaskCase> cases = {
      {"a.aya", true},   {"B.AYA", true},  {"c.Aya", true},
      {"d.綾織", true},  {"e.txt", false}, {"f.aya.txt", false},
      {"g.ayax", false}, {"h綾織", false}, {"i.aya.綾織", true},
      {"j.bat", false},  {"l", false},     {"ｍ.ａｙａ", false},
      {"n.exa", false},
  };
#ifndef _WIN32
  cases.push_back({".k.aya", false});
#endif
  QStringList names;
  QSet<QString> sources;
  for (const MaskCase& c : cases) {
    names << "src/" + QString::fromUtf8(c.name);
    if (c.source) sources << QString::fromUtf8(c.name);
  }
  MakeFiles(names);
  // A folder with a source's name is no source.
  MakeFolder("src/o.aya");

  QSet<QString> listed;
  ModalScript script;
  script.Then(On<QFileDialog>([&](QFileDialog* d) {
    d->setDirectory(Path("src"));
    auto* model = d->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex folder = model->index(Path("src"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return model->rowCount(folder) >= sources.size(); }, 3000));
    for (int row = 0; row < model->rowCount(folder); ++row) {
      const QModelIndex index = model->index(row, 0, folder);
      if (!model->isDir(index)) listed << index.data().toString();
    }
    d->reject();
  }));
  EXPECT_TRUE(form_->RunOpenDialog97().isEmpty());
  EXPECT_EQ(listed, sources);

  ASSERT_TRUE(DropUrls(exa_.CL97->viewport(), {Url("src")}));
  QSet<QString> added;
  for (const QString& row : Rows(exa_.CL97)) {
    ASSERT_TRUE(row.startsWith(Picked("src") + '\\')) << row.toStdString();
    added << row.mid(Picked("src").size() + 1);
  }
  EXPECT_EQ(added, sources);
  EXPECT_EQ(RowCount(exa_.CL97), sources.size());
  EXPECT_EQ(form_->ExaSources(), Rows(exa_.CL97));
}

// A drop of several items.
struct DropCase {
  const char* name;
  QStringList files;    // made before the drop
  QStringList folders;  // made before the drop, empty
  QStringList dropped;  // the items dropped, in drop order
  QStringList added;    // the rows the drop adds, in order; none: refused
};

class FolderDropCaseTest : public FolderDropTest,
                           public ::testing::WithParamInterface<DropCase> {};

// The order within a folder is that of its paths as named, letters without
// case, each folder's files together wherever they stand; items keep the
// drop's order, a file as itself whatever its name, as before. The list's
// rows before the drop stay in front.
TEST_P(FolderDropCaseTest, AddsInDropOrderEachFolderInPathOrder) {
  const DropCase& c = GetParam();
  MakeFiles(c.files);
  for (const QString& folder : c.folders) MakeFolder(folder);
  PickFirst("picked.aya");
  const QStringList before = Rows(exa_.CL97);
  QList<QUrl> urls;
  for (const QString& item : c.dropped) {
    urls << (item.startsWith("https:") ? QUrl(item) : Url(item));
  }
  ModalScript script;  // none expected; one would fail the test, not hang
  EXPECT_EQ(DropUrls(exa_.CL97->viewport(), urls), !c.added.isEmpty());
  EXPECT_EQ(script.Seen(), QStringList());
  EXPECT_EQ(Rows(exa_.CL97), before + Picked(c.added));
  EXPECT_EQ(form_->ExaSources(), Rows(exa_.CL97));
}

const QString kGame = QStringLiteral(u"私の ゲーム 一式");

std::vector<DropCase> DropCases() {
  std::vector<DropCase> cases = {
      DropCase{"NestedFoldersBothMasksAndCase",
               {kGame + "/b.aya", kGame + "/A.AYA", kGame + "/d.綾織",
                kGame + "/c.Aya", kGame + "/note.txt",
                kGame + "/シナリオ 第一部/e.aya",
                kGame + "/シナリオ 第一部/深い 所/F.綾織",
                kGame + "/シナリオ 第一部/深い 所/x.exa"},
               {},
               {kGame},
               {kGame + "/A.AYA", kGame + "/b.aya", kGame + "/c.Aya",
                kGame + "/d.綾織", kGame + "/シナリオ 第一部/e.aya",
                kGame + "/シナリオ 第一部/深い 所/F.綾織"}},
      DropCase{"FilesAndFoldersMixed",
               {"z.txt", "one/b.aya", "one/a.aya", "y.aya", "two/c.綾織"},
               {"empty"},
               {"z.txt", "one", "missing.aya", "https://example.com/a.aya",
                "y.aya", "empty", "two", "one"},
               {"z.txt", "one/a.aya", "one/b.aya", "y.aya", "two/c.綾織",
                "one/a.aya", "one/b.aya"}},
      DropCase{"EmptyFolder", {}, {"empty"}, {"empty"}, {}},
      DropCase{"FolderWithoutSources",
               {"docs/a.txt", "docs/b.aya.txt", "docs/sub/c.exa"},
               {"docs/sub/empty"},
               {"docs"},
               {}}};
#ifndef _WIN32
  // Hidden as on Linux: a name that begins with a dot.
  cases.push_back({"HiddenFilesAndFolders",
                   {"src/.a.aya", "src/.hidden/b.aya", "src/c.aya"},
                   {},
                   {"src"},
                   {"src/c.aya"}});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Drops, FolderDropCaseTest,
                         ::testing::ValuesIn(DropCases()),
                         ui_test::CaseName<DropCase>);

#ifndef _WIN32
// The order is that of the names the batch file gets: there a folder ends
// in "\", which sorts after "1", where the Linux "/" sorts before it.
TEST_F(FolderDropTest, OrdersByThePathsAsNamedNotByTheLinuxNames) {
  MakeFiles({"src/sub/a.aya", "src/sub1.aya", "src/sub-b.aya"});
  ASSERT_TRUE(DropUrls(exa_.CL97->viewport(), {Url("src")}));
  EXPECT_EQ(Rows(exa_.CL97),
            Picked({"src/sub-b.aya", "src/sub1.aya", "src/sub/a.aya"}));
}

// A link to a folder is not followed, so one back up the tree ends; a link
// to a file is listed as the dialog lists it.
TEST_F(FolderDropTest, ALinkBackUpTheTreeEnds) {
  MakeFiles({"src/a.aya", "src/sub/b.aya"});
  ASSERT_TRUE(QFile::link(Path("src"), Path("src/sub/up")));
  ASSERT_TRUE(QFile::link(Path("src/a.aya"), Path("src/sub/link.aya")));
  ASSERT_TRUE(DropUrls(exa_.CL97->viewport(), {Url("src")}));
  EXPECT_EQ(Rows(exa_.CL97),
            Picked({"src/a.aya", "src/sub/b.aya", "src/sub/link.aya"}));
}

// As a file dropped by itself is: no Windows name holds a "\". A file that
// is no source is not looked at.
TEST_F(FolderDropTest, ASourceWithALinuxNameHoldingABackslashRefusesTheDrop) {
  MakeFiles({"src/a.aya", "src/sub/x\\y.aya", "src/p\\q.txt", "b.aya"});
  PickFirst("picked.aya");
  ModalScript script;
  script.Then(ui_test::Press(QMessageBox::Ok));
  EXPECT_FALSE(DropUrls(exa_.CL97->viewport(), {Url("b.aya"), Url("src")}));
  EXPECT_EQ(
      script.Seen(),
      QStringList{WarningSeen(UnnamablePathMessage(Path("src/sub/x\\y.aya")))});
  EXPECT_EQ(Rows(exa_.CL97), QStringList{Picked("picked.aya")});
}
#endif

// The progress dialog shows once the search has run for its delay (here at
// once); cancelling it leaves the list as it was, going on adds all.
TEST_F(FolderDropTest, TheProgressDialogCanBeCancelled) {
  QStringList names;
  for (int i = 0; i < 1500; ++i) {
    names << QStringLiteral("big/part%1/s%2.aya").arg(i % 7).arg(i);
  }
  MakeFiles(names);
  PickFirst("picked.aya");
  const QStringList before = Rows(exa_.CL97);
  folderSearchDelayMs = 0;
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "not cancelled");
    ProgressWatch watch(cancel);
    EXPECT_EQ(DropUrls(exa_.CL97->viewport(), {Url("big")}), !cancel);
    ASSERT_EQ(watch.Shown().size(), 1u);
    const ProgressWatch::Seen& seen = watch.Shown().front();
    EXPECT_EQ(seen.title, Utf8(msg::kFolderSearchTitle));
    EXPECT_EQ(seen.label, Utf8(msg::Fill(msg::kFolderSearchLabel, {"0"})));
    EXPECT_EQ(seen.cancelText, Utf8(msg::kCancelButton));
    EXPECT_NE(seen.modality, Qt::NonModal);
    EXPECT_EQ(RowCount(exa_.CL97), before.size() + (cancel ? 0 : 1500));
    EXPECT_EQ(Rows(exa_.CL97).mid(0, before.size()), before);
    EXPECT_EQ(form_->ExaSources(), Rows(exa_.CL97));
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FolderDropTest, ASmallFolderShowsNoProgressDialog) {
  MakeFiles({"src/a.aya", "src/b.aya"});
  ProgressWatch watch(false);
  ASSERT_TRUE(DropUrls(exa_.CL97->viewport(), {Url("src")}));
  EXPECT_TRUE(watch.Shown().empty());
  EXPECT_EQ(RowCount(exa_.CL97), 2);
}

// The source field takes one file: a drop that holds only folders is
// refused with a warning naming the first; with no entry selected, nothing
// happens, as for a file.
TEST_F(FolderDropTest, AFolderDroppedOnTheSourceFieldIsRefused) {
  MakeFiles({kGame + "/a.aya"});
  MakeFolder("other");
  out_.Show();
  QTest::mouseClick(out_.add, Qt::LeftButton);
  {
    ModalScript none;
    EXPECT_FALSE(DropUrls(out_.CL, {Url(kGame)}));
    EXPECT_EQ(none.Seen(), QStringList());
  }

  ClickRow(out_.OL, 0);
  out_.CL->setText(QStringLiteral("typed"));
  ModalScript script;
  script.Then(ui_test::Press(QMessageBox::Ok));
  EXPECT_FALSE(DropUrls(out_.CL, {Url(kGame), Url("other")}));
  const std::string folder =
      QDir::toNativeSeparators(Path(kGame)).toStdString();
  EXPECT_EQ(
      script.Seen(),
      QStringList{WarningSeen(msg::Fill(msg::kFolderNotOneSource, {folder}))});
  EXPECT_EQ(out_.CL->text(), "typed");
  EXPECT_TRUE(form_->OutTable()[0].SourcePath.isEmpty());
}

}  // namespace
}  // namespace dovrin::source_folders_test
