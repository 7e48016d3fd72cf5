// Everything Qt shows around the window speaks Japanese, in the window's
// font: the file dialogs, the folder chooser, the boxes and the menus of the
// fields, each opened here as the user opens it.

#include "ui/japanese_ui.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFont>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "ui/browse_folder.h"
#include "ui/form1.h"
#include "ui/message_boxes.h"
#include "ui/platform.h"
#include "ui/test_helpers.h"

namespace dovrin::japanese_test {
namespace {

using ui_test::ModalScript;
using ui_test::OpenChoosers;

// English words of Qt's own texts in these dialogs, boxes and menus. None
// may be seen; "OK" may, as Japanese Windows shows it too.
const QSet<QString>& EnglishWords() {
  static const QSet<QString> words = {
      "Open",     "Save",      "As",          "Cancel",   "Look",    "in",
      "File",     "Files",     "name",        "of",       "type",    "Name",
      "Size",     "Type",      "Date",        "Modified", "Rename",  "Delete",
      "New",      "Folder",    "Show",        "hidden",   "Yes",     "No",
      "Find",     "Directory", "Directories", "Choose",   "Undo",    "Redo",
      "Cut",      "Copy",      "Paste",       "Select",   "All",     "Back",
      "Forward",  "Parent",    "Create",      "List",     "View",    "Detail",
      "Computer", "Drive",     "Recent",      "Places",   "already", "exists",
      "replace",  "Do",        "yo",          "want",     "it",      "KiB",
      "MiB",      "bytes",     "Sidebar",     "Close",    "Help",    "Apply",
      "Warning",  "Error",     "Details",     "Hide",     "Unknown", "Shortcut",
      "Jan",      "Feb",       "Mar",         "Apr",      "May",     "Jun",
      "Jul",      "Aug",       "Sep",         "Oct",      "Nov",     "Dec",
      "AM",       "PM",
  };
  return words;
}

// The English words in `text`: runs of ASCII letters.
QStringList EnglishIn(const QString& text) {
  QStringList found;
  static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
  for (auto m = word.globalMatch(text); m.hasNext();) {
    const QString w = m.next().captured();
    if (EnglishWords().contains(w)) found << w;
  }
  return found;
}

struct Seen {
  QStringList texts;
  QStringList wrongFonts;
};

void CheckFont(QWidget* w, Seen* seen) {
  const QFont window = WindowFont();
  const QFontInfo info(w->font());
  if (!window.families().contains(info.family()) ||
      info.pixelSize() != window.pixelSize()) {
    seen->wrongFonts << QStringLiteral("%1 %2 %3px")
                            .arg(QString::fromLatin1(
                                     w->metaObject()->className()),
                                 info.family(),
                                 QString::number(info.pixelSize()));
  }
}

void CollectMenu(QMenu* menu, Seen* seen) {
  CheckFont(menu, seen);
  seen->texts << menu->title();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    seen->texts << a->text();
    if (a->menu() != nullptr) CollectMenu(a->menu(), seen);
  }
}

// Every text that `top` shows: its title, labels, buttons and their tips,
// header sections, combo box items, item views' rows and menus' actions.
void Collect(QWidget* top, Seen* seen) {
  seen->texts << top->windowTitle();
  CheckFont(top, seen);
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(top)) continue;
    CheckFont(w, seen);
    if (auto* l = qobject_cast<QLabel*>(w)) seen->texts << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      seen->texts << b->text() << b->toolTip();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) seen->texts << c->itemText(i);
    }
    if (auto* h = qobject_cast<QHeaderView*>(w)) {
      for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->model() == nullptr) continue;
        seen->texts << h->model()->headerData(i, h->orientation()).toString();
      }
    } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
      QAbstractItemModel* m = v->model();
      if (m == nullptr) continue;
      const QModelIndex root = v->rootIndex();
      for (int r = 0; r < std::min(m->rowCount(root), 50); ++r) {
        for (int c = 0; c < m->columnCount(root); ++c) {
          seen->texts << m->index(r, c, root).data().toString();
        }
      }
    }
  }
  for (QMenu* menu : top->findChildren<QMenu*>()) CollectMenu(menu, seen);
}

void ExpectJapanese(const Seen& seen) {
  for (const QString& text : seen.texts) {
    EXPECT_TRUE(EnglishIn(text).isEmpty())
        << "English in \"" << text.toStdString()
        << "\": " << EnglishIn(text).join(' ').toStdString();
  }
  EXPECT_TRUE(seen.wrongFonts.isEmpty())
      << seen.wrongFonts.join(", ").toStdString();
}

// Whether the file list of a dialog comes to hold `rows` entries of
// `folder`, which a thread of Qt's reads.
bool WaitForRows(QFileSystemModel* files, const QString& folder, int rows) {
  return QTest::qWaitFor(
      [&] { return files->rowCount(files->index(folder)) >= rows; }, 5000);
}

// Runs `open`, which shows a popup menu and waits in it; the menu is read
// and closed from the event loop.
Seen OpenMenu(const std::function<void()>& open) {
  Seen seen;
  bool read = false;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) return;
    CollectMenu(menu, &seen);
    read = true;
    menu->close();
  });
  timer.start();
  open();
  for (int i = 0; i < 100 && !read; ++i) QTest::qWait(5);
  EXPECT_TRUE(read) << "no menu came up";
  return seen;
}

// The right-click menu of `w` (a field, or a view's viewport).
Seen RightClickMenu(QWidget* w) {
  return OpenMenu([w] {
    const QPoint at = w->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
  });
}

class JapaneseTest : public ui_test::FolderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FolderTest::SetUp());
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QDir(dir_.path()).mkdir("sub");
    QFile file(dir_.filePath("a.aya"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1500, 'a'));
  }

  // Shows `dialog` in `folder`, lets its folder be read, collects what it
  // and the file list's menu show, then runs `then`.
  std::function<void(QWidget*)> Read(
      Seen* seen, std::function<void(QFileDialog*)> then = nullptr) {
    return [this, seen, then](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->setDirectory(dir_.path());
      dialog->setViewMode(QFileDialog::Detail);
      // "sub", and a.aya where the file type lets it through.
      auto* files = dialog->findChild<QFileSystemModel*>();
      ASSERT_NE(files, nullptr);
      ASSERT_TRUE(WaitForRows(
          files, dir_.path(),
          QDir::match(files->nameFilters(), QStringLiteral("a.aya")) ? 2 : 1));
      Collect(dialog, seen);
      auto* list = dialog->findChild<QTreeView*>("treeView");
      ASSERT_NE(list, nullptr);
      const Seen menu = OpenMenu([list] {
        emit list->customContextMenuRequested(
            list->viewport()->rect().center());
      });
      seen->texts << menu.texts;
      seen->wrongFonts << menu.wrongFonts;
      const Seen field =
          RightClickMenu(dialog->findChild<QLineEdit*>("fileNameEdit"));
      seen->texts << field.texts;
      seen->wrongFonts << field.wrongFonts;
      if (then) {
        then(dialog);
      } else {
        dialog->reject();
      }
    };
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(JapaneseTest, QtsOwnTranslationIsInstalled) {
  EXPECT_TRUE(QFile::exists(QtTranslationsFolder() + "/qtbase_ja.qm"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), "開く");
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

TEST(JapaneseGaps, FillOnlyWhatQtLeavesEnglish) {
  const TJapaneseGaps gaps;
  EXPECT_EQ(gaps.translate("QAbstractFileIconProvider", "Folder",
                           "All other platforms"),
            "フォルダ");
  EXPECT_TRUE(gaps.translate("QFileDialog", "Open").isEmpty());
  EXPECT_TRUE(gaps.translate(nullptr, "Folder").isEmpty());
}

TEST(JapaneseGaps, AMissingTranslationFileDoesNotStopTheProgram) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  EXPECT_FALSE(InstallQtJapanese(QCoreApplication::instance(), empty.path()));
  // What was installed before still answers.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), "開く");
}

TEST_F(JapaneseTest, OpenDialogsSpeakJapanese) {
  for (const bool many : {false, true}) {
    SCOPED_TRACE(many ? "OD97" : "OD");
    Seen seen;
    ModalScript script;
    script.Then(Read(&seen));
    if (many) {
      form_->RunOpenDialog97();
    } else {
      form_->RunOpenDialog();
    }
    ASSERT_FALSE(seen.texts.isEmpty());
    ExpectJapanese(seen);
    // Sizes and dates as a Japanese desktop shows them.
    EXPECT_TRUE(seen.texts.contains("2 KB"))
        << seen.texts.join('|').toStdString();
    EXPECT_TRUE(seen.texts.contains(u"フォルダ"));
    static const QRegularExpression date(
        QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
    EXPECT_FALSE(seen.texts.filter(date).isEmpty());
  }
}

TEST_F(JapaneseTest, SaveDialogAndItsReplaceQuestionSpeakJapanese) {
  Seen seen;
  Seen question;
  QRect questionPlace;
  ModalScript script;
  script.Then(Read(&seen, [&](QFileDialog* dialog) {
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("a.aya"));
    script.Then(ui_test::On<QMessageBox>([&](QMessageBox* box) {
      Collect(box, &question);
      questionPlace = box->frameGeometry();
      box->button(QMessageBox::No)->click();
    }));
    // Answered "no", the question leaves the save dialog open.
    script.Then(ui_test::Cancel());
    static_cast<QDialog*>(dialog)->accept();
  }));
  EXPECT_FALSE(form_->RunSaveDialog().has_value());
  ASSERT_FALSE(question.texts.isEmpty());
  ExpectJapanese(seen);
  ExpectJapanese(question);
  EXPECT_TRUE(question.texts.contains(u"はい(&Y)"));
  EXPECT_TRUE(question.texts.contains(u"いいえ(&N)"));
  // Over the middle of the window, as the save dialog is.
  EXPECT_LE((questionPlace.center() - form_->frameGeometry().center())
                .manhattanLength(),
            4);
}

TEST_F(JapaneseTest, FolderChooserSpeaksJapanese) {
  TBrowseFolder picker;
  Seen seen;
  bool done = false;
  picker.ExecuteAsync([&](bool) { done = true; });
  const QList<QFileDialog*> choosers = OpenChoosers();
  QFileDialog* dialog = choosers.isEmpty() ? nullptr : choosers.last();
  ASSERT_NE(dialog, nullptr);
  dialog->setDirectory(dir_.path());
  auto* files = dialog->findChild<QFileSystemModel*>();
  ASSERT_NE(files, nullptr);
  // Folders only: "sub".
  ASSERT_TRUE(WaitForRows(files, dir_.path(), 1));
  Collect(dialog, &seen);
  dialog->reject();
  EXPECT_TRUE(done);
  ExpectJapanese(seen);
  EXPECT_TRUE(seen.texts.contains(u"ディレクトリの検索"));
}

TEST_F(JapaneseTest, BoxesSpeakJapaneseOverTheMiddleOfTheWindow) {
  const std::function<void()> shows[] = {
      [] {
        ShowWarning(
            QStringLiteral(u"コンパイルするファイルが追加されていません"));
      },
      [] { ShowErrorBox(QStringLiteral(u"ストリームへの書き込みエラー")); },
  };
  for (const auto& show : shows) {
    Seen seen;
    QRect place;
    ModalScript script;
    script.Then([&](QWidget* w) {
      Collect(w, &seen);
      place = w->frameGeometry();
      ui_test::Press(QMessageBox::Ok)(w);
    });
    show();
    ASSERT_TRUE(script.AllAnswered());
    ExpectJapanese(seen);
    // On the windows platform Qt places a box before the box's own frame
    // is known, so its middle comes out a caption's height off: 28 pixels
    // measured under Wine.
#ifdef _WIN32
    constexpr int kSlack = 32;
#else
    constexpr int kSlack = 4;
#endif
    EXPECT_LE(
        (place.center() - form_->frameGeometry().center()).manhattanLength(),
        kSlack)
        << place.x() << "," << place.y();
  }
}

TEST_F(JapaneseTest, RightClickMenusOfEveryFieldSpeakJapanese) {
  const ui_test::OutPage out(*form_);
  QTest::mouseClick(out.options.dirchk, Qt::LeftButton);
  QTest::mouseClick(out.options.stopchk, Qt::LeftButton);
  out.options.ayaedit->setText("abc");
  for (QWidget* field : std::initializer_list<QWidget*>{
           out.options.ayaedit, out.CL, out.OE->viewport(),
           out.options.diredit->viewport(),
           out.options.stopcombo->lineEdit()}) {
    SCOPED_TRACE(field->objectName().toStdString());
    const Seen seen = RightClickMenu(field);
    ExpectJapanese(seen);
    EXPECT_TRUE(seen.texts.contains("元に戻す(&U)\tCtrl+Z") ||
                seen.texts.contains("元に戻す(&U)"))
        << seen.texts.join('|').toStdString();
  }
}

}  // namespace
}  // namespace dovrin::japanese_test
