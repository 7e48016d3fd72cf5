// The desktop habits of the window: Enter on a button, Tab into a radio
// group, the completion list of a file dialog, files dropped from a file
// manager and the names screen readers read.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/list_rows.h"
#include "ui/test_helpers.h"

namespace dovrin::habits_test {
namespace {

using ui_test::ChooseFile;
using ui_test::ChooseFiles;
using ui_test::ClickRow;
using ui_test::DragAndDrop;
using ui_test::ModalScript;
using ui_test::RowCount;
using ui_test::Rows;
using ui_test::UrlData;
using ui_test::WarningSeen;

class HabitsTest : public ui_test::ActiveWindowTest {
 protected:
  // A file of `bytes` bytes in the test's folder; its path as given.
  QString MakeFile(const QString& name, int bytes = 0) const {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'a'));
    return path;
  }

  // A file's path as a pick in a file dialog gives it.
  QString Native(const QString& name) const {
    return DialogPath(dir_.filePath(name));
  }
};

// --- Enter on a button.

class EnterTest : public HabitsTest,
                  public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(EnterTest, PressesTheFocusedButton) {
  out_.add->setFocus();
  QTest::keyClick(out_.add, GetParam());
  EXPECT_EQ(Rows(out_.OL), QStringList{"aya00.out"});
}

TEST_P(EnterTest, OnMakeReachedByTabRunsItsAction) {
  out_.options.dirchk->setFocus();
  QTest::keyClick(out_.options.dirchk, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), out_.sakusei1);
  ModalScript script;
  script.Then(ui_test::Press(QMessageBox::Ok))
      .Then(ui_test::Press(QMessageBox::Ok));
  QTest::keyClick(out_.sakusei1, GetParam());
  ASSERT_FALSE(script.Seen().isEmpty());
  EXPECT_EQ(script.Seen().front(),
            WarningSeen(QStringLiteral(
                u"ayacが置いてあるディレクトリを指定してください")));
}

TEST_P(EnterTest, InAFieldPressesNoButton) {
  // The window has no default button, also after a button had the focus.
  out_.sakusei1->setFocus();
  out_.options.ayaedit->setFocus();
  ModalScript script;
  QTest::keyClick(out_.options.ayaedit, GetParam());
  QTest::qWait(20);
  EXPECT_TRUE(script.Seen().isEmpty());
  EXPECT_EQ(out_.OL->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter),
                         [](const auto& param_info) {
                           return param_info.param == Qt::Key_Return ? "Return"
                                                                     : "Enter";
                         });

// --- Tab into a radio group.

struct RadioRow {
  const char* group;
  int selected;
};

void PrintTo(const RadioRow& row, std::ostream* os) {
  *os << row.group << " item " << row.selected;
}

class RadioTabTest : public HabitsTest,
                     public ::testing::WithParamInterface<RadioRow> {};

TEST_P(RadioTabTest, TabLandsOnTheSelectedItemAndLeavesFromIt) {
  const bool exa = QByteArray(GetParam().group) == "dirgr97";
  if (exa) exa_.Show();
  const ui_test::OptionControls& options = exa ? exa_.options : out_.options;
  QCheckBox* check = options.dirchk;
  TRadioGroup* group = options.dirgr;
  QPushButton* after = options.diropen;
  QTest::mouseClick(check, Qt::LeftButton);  // copying on: the group enabled
  group->setItemIndex(GetParam().selected);
  QRadioButton* selected = group->button(GetParam().selected);

  check->setFocus();
  QTest::keyClick(check, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), selected);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), after);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), selected);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), check);
  // Tabbing selects nothing.
  EXPECT_EQ(group->itemIndex(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Groups, RadioTabTest,
                         ::testing::Values(RadioRow{"dirgr", 0},
                                           RadioRow{"dirgr", 1},
                                           RadioRow{"dirgr97", 0},
                                           RadioRow{"dirgr97", 1}),
                         [](const auto& param_info) {
                           return param_info.param.group + std::string("Item") +
                                  std::to_string(param_info.param.selected);
                         });

TEST_F(HabitsTest, ArrowKeysStillMoveBetweenTheItems) {
  QTest::mouseClick(out_.options.dirchk, Qt::LeftButton);
  out_.options.dirgr->button(1)->setFocus();
  QTest::keyClick(out_.options.dirgr->button(1), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), out_.options.dirgr->button(0));
  EXPECT_EQ(out_.options.dirgr->itemIndex(), 0);
}

// What an item draws, in its group's coordinates: its circle and its text.
QRect DrawnArea(QRadioButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle* style = button->style();
  const QRect circle =
      style->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
  const QRect contents =
      style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
  const QRect text = style->itemTextRect(
      button->fontMetrics(), contents,
      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, true,
      button->text());
  return (circle | text).translated(button->pos());
}

TEST_F(HabitsTest, RadioItemsNeitherTouchNorOverlapNorLeaveTheirFrame) {
  for (TRadioGroup* group : {out_.options.dirgr, exa_.options.dirgr}) {
    SCOPED_TRACE(group->objectName().toStdString());
    if (group == out_.options.dirgr) {
      out_.Show();
    } else {
      exa_.Show();
    }
    QApplication::processEvents();
    EXPECT_EQ(group->size(), QSize(153, 49));
    ASSERT_EQ(group->count(), 2);
    QRadioButton* first = group->button(0);
    QRadioButton* second = group->button(1);
    EXPECT_FALSE(first->geometry().intersects(second->geometry()));
    const QRect a = DrawnArea(first);
    const QRect b = DrawnArea(second);
    // At least one free pixel row between the two.
    EXPECT_LT(a.bottom() + 1, b.top()) << a.bottom() << " " << b.top();
    // Nothing drawn is cut off by the item's own bounds or leaves the box.
    for (QRadioButton* item : {first, second}) {
      EXPECT_TRUE(item->geometry().contains(DrawnArea(item)));
      EXPECT_TRUE(
          group->rect().adjusted(1, 1, -1, -1).contains(item->geometry()));
    }
  }
}

// --- The file dialog's completion list.

TEST_F(HabitsTest, NothingOfAFileDialogStaysAfterEnterOnATypedPath) {
  // A whole path typed (or sent by a paste tool) key by key: the completion
  // list is open when Enter closes the dialog.
  QDir(dir_.path()).mkdir("src");
  for (int i = 0; i < 30; ++i) MakeFile(QStringLiteral("src/f%1.aya").arg(i));
  const QString path = dir_.filePath("src/f1");
  auto script = std::make_unique<ModalScript>();
  script->Then([&](QWidget* w) {
    auto* field = w->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, path);
    ASSERT_TRUE(field->completer()->popup()->isVisible());
    QTest::keyClick(field, Qt::Key_Return);
  });
  QTest::mouseClick(out_.add, Qt::LeftButton);  // hiraku needs an entry
  ClickRow(out_.OL, 0);
  form_->hirakuClick();
  QTest::qWait(400);  // the folder is read meanwhile
  ASSERT_TRUE(script->AllAnswered());
  script.reset();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != form_.get() && w->isVisible()) {
      ADD_FAILURE() << "still shown: " << w->metaObject()->className();
    }
  }
  // The next click reaches the window.
  QSignalSpy clicks(out_.add, &QPushButton::clicked);
  QTest::mouseClick(out_.add, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  // Typing in the dialog the next time still completes.
  ModalScript again;
  again.Then([&](QWidget* w) {
    auto* field = w->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->completer(), nullptr);
    EXPECT_EQ(field->completer()->widget(), field);
    static_cast<QDialog*>(w)->reject();
  });
  form_->hirakuClick();
  EXPECT_TRUE(again.AllAnswered());
}

// --- Files dropped from a file manager.

TEST_F(HabitsTest, FilesDroppedOnTheExaListAreAppendedAsAPickAppendsThem) {
  MakeFile("b.aya");
  MakeFile("a.綾織");
  MakeFile("c.txt");
  QDir(dir_.path()).mkdir("folder.aya");
  // The same files picked in OD97 first, in the order the drop gives them.
  ModalScript script;
  script.Then(ChooseFiles(dir_.path(), {"b.aya", "a.綾織", "c.txt"}));
  form_->add97Click();
  ASSERT_EQ(RowCount(exa_.CL97), 3);
  const QStringList picked = Rows(exa_.CL97);
  ClickRow(exa_.CL97, 1);

  const auto data = UrlData({QUrl::fromLocalFile(dir_.filePath("b.aya")),
                             QUrl::fromLocalFile(dir_.filePath("folder.aya")),
                             QUrl(QStringLiteral("https://example.com/x.aya")),
                             QUrl::fromLocalFile(dir_.filePath("a.綾織")),
                             QUrl::fromLocalFile(dir_.filePath("missing.aya")),
                             QUrl::fromLocalFile(dir_.filePath("c.txt"))});
  EXPECT_TRUE(DragAndDrop(exa_.CL97->viewport(), *data));
  // The dialog may hand back a pick of several files in its own list order;
  // a drop keeps the drop order. Each path reads as the pick wrote it.
  const QStringList dropped = {Native("b.aya"), Native("a.綾織"),
                               Native("c.txt")};
  QStringList sortedPick = picked;
  QStringList sortedDrop = dropped;
  sortedPick.sort();
  sortedDrop.sort();
  EXPECT_EQ(sortedPick, sortedDrop);
  EXPECT_EQ(Rows(exa_.CL97), picked + dropped);
  EXPECT_EQ(form_->ExaSources(), picked + dropped);
  // The selection stays as it was, as after a pick.
  EXPECT_EQ(ui_test::Selected(exa_.CL97), 1);
  EXPECT_TRUE(exa_.dell97->isEnabled());
}

TEST_F(HabitsTest, ADropOfOnlyFoldersOrRemoteItemsChangesNothing) {
  QDir(dir_.path()).mkdir("sub");
  const auto data =
      UrlData({QUrl::fromLocalFile(dir_.filePath("sub")),
               QUrl(QStringLiteral("https://example.com/a.aya"))});
  EXPECT_FALSE(DragAndDrop(exa_.CL97->viewport(), *data));
  EXPECT_EQ(RowCount(exa_.CL97), 0);
  EXPECT_TRUE(form_->ExaSources().isEmpty());
}

TEST_F(HabitsTest, AFileDroppedOnTheSourceFieldBecomesTheSelectedSource) {
  MakeFile("picked.aya");
  MakeFile("dropped.aya");
  QDir(dir_.path()).mkdir("sub");
  QTest::mouseClick(out_.add, Qt::LeftButton);
  out_.OE->setText(QStringLiteral("aya01.out"));
  QTest::mouseClick(out_.add, Qt::LeftButton);
  // A pick in OD for the first entry, a drop for the second.
  ClickRow(out_.OL, 0);
  ModalScript script;
  script.Then(ChooseFile(dir_.filePath("picked.aya")));
  form_->hirakuClick();
  ClickRow(out_.OL, 1);
  const auto data = UrlData({QUrl::fromLocalFile(dir_.filePath("sub")),
                             QUrl::fromLocalFile(dir_.filePath("dropped.aya")),
                             QUrl::fromLocalFile(dir_.filePath("picked.aya"))});
  EXPECT_TRUE(DragAndDrop(out_.CL, *data));
  EXPECT_EQ(out_.CL->text(), Native("dropped.aya"));
  ASSERT_EQ(form_->OutTable().size(), 2u);
  EXPECT_EQ(form_->OutTable()[1].SourcePath, Native("dropped.aya"));
  EXPECT_EQ(form_->OutTable()[0].SourcePath, Native("picked.aya"));
  // The same form as a pick gives.
  ClickRow(out_.OL, 0);
  EXPECT_EQ(out_.CL->text(), Native("picked.aya"));
}

TEST_F(HabitsTest, AFileDroppedOnTheSourceFieldWithNoEntrySelectedDoesNothing) {
  MakeFile("a.aya");
  QTest::mouseClick(out_.add, Qt::LeftButton);
  out_.CL->setText(QStringLiteral("typed"));
  const auto data = UrlData({QUrl::fromLocalFile(dir_.filePath("a.aya"))});
  EXPECT_FALSE(DragAndDrop(out_.CL, *data));
  EXPECT_EQ(out_.CL->text(), "typed");
  EXPECT_TRUE(form_->OutTable()[0].SourcePath.isEmpty());
}

#ifndef _WIN32
// As a pick of it in a dialog is: no Windows name holds a "\".
TEST_F(HabitsTest, ADropWithALinuxNameHoldingABackslashIsRefused) {
  MakeFile("a.aya");
  const QString bad = MakeFile("x\\y.aya");
  QTest::mouseClick(out_.add, Qt::LeftButton);
  ClickRow(out_.OL, 0);
  const auto data = UrlData(
      {QUrl::fromLocalFile(dir_.filePath("a.aya")), QUrl::fromLocalFile(bad)});
  for (QWidget* target :
       {exa_.CL97->viewport(), static_cast<QWidget*>(out_.CL)}) {
    ModalScript script;
    script.Then(ui_test::Press(QMessageBox::Ok));
    EXPECT_FALSE(DragAndDrop(target, *data));
    EXPECT_EQ(script.Seen(),
              QStringList{WarningSeen(UnnamablePathMessage(bad))});
  }
  EXPECT_EQ(RowCount(exa_.CL97), 0);
  EXPECT_EQ(out_.CL->text(), "");
  EXPECT_EQ(form_->OutTable()[0].SourcePath, "");
}
#endif

// The actions the drag's enter, move and drop events end with, after
// `target` saw them; Qt::IgnoreAction for one it refused.
struct DropActions {
  Qt::DropAction enter, move, drop;
};

// Drags `data` over `target` and drops it, the source offering `possible`
// and the modifiers held choosing among them (Shift proposes a move).
DropActions DragAndDropOffering(QWidget* target, const QMimeData& data,
                                Qt::DropActions possible,
                                Qt::KeyboardModifiers held) {
  const QPoint at = target->rect().center();
  const auto taken = [](const QDropEvent& e) {
    return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
  };
  QDragEnterEvent enter(at, possible, &data, Qt::LeftButton, held);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, possible, &data, Qt::LeftButton, held);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), possible, &data, Qt::LeftButton, held);
  QApplication::sendEvent(target, &drop);
  return {taken(enter), taken(move), taken(drop)};
}

// A drop only reads the names: taken as a move, the source would delete the
// dragged file once the drop reports the move done.
TEST_F(HabitsTest, ADropProposingAMoveIsTakenAsACopyOrALink) {
  MakeFile("a.aya");
  QTest::mouseClick(out_.add, Qt::LeftButton);
  ClickRow(out_.OL, 0);
  const auto data = UrlData({QUrl::fromLocalFile(dir_.filePath("a.aya"))});
  struct Case {
    const char* offered;
    Qt::DropActions possible;
    Qt::KeyboardModifiers held;
    Qt::DropAction taken;  // Qt::IgnoreAction: refused
  };
  const Case cases[] = {
      {"copy or move, move proposed", Qt::CopyAction | Qt::MoveAction,
       Qt::ShiftModifier, Qt::CopyAction},
      {"copy, move or link, move proposed",
       Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::ShiftModifier,
       Qt::CopyAction},
      {"move or link, move proposed", Qt::MoveAction | Qt::LinkAction,
       Qt::ShiftModifier, Qt::LinkAction},
      {"move only", Qt::MoveAction, Qt::NoModifier, Qt::IgnoreAction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    const int listed = RowCount(exa_.CL97);
    out_.CL->setText(QString());
    const bool takes = c.taken != Qt::IgnoreAction;
    for (QWidget* target :
         {exa_.CL97->viewport(), static_cast<QWidget*>(out_.CL)}) {
      const DropActions got =
          DragAndDropOffering(target, *data, c.possible, c.held);
      EXPECT_EQ(got.enter, c.taken);
      EXPECT_EQ(got.move, c.taken);
      EXPECT_EQ(got.drop, c.taken);
    }
    EXPECT_EQ(RowCount(exa_.CL97), listed + (takes ? 1 : 0));
    EXPECT_EQ(out_.CL->text(), takes ? Native("a.aya") : QString());
  }
}

TEST_F(HabitsTest, TextDroppedOnAFieldIsInsertedAsBefore) {
  QTest::mouseClick(out_.add, Qt::LeftButton);
  ClickRow(out_.OL, 0);
  QMimeData text;
  text.setText(QStringLiteral(u"C:\\作業\\a.aya"));
  EXPECT_TRUE(DragAndDrop(out_.CL, text));
  EXPECT_EQ(out_.CL->text(), "C:\\作業\\a.aya");
  // Stored as typing stores it.
  EXPECT_EQ(form_->OutTable()[0].SourcePath, "C:\\作業\\a.aya");
  EXPECT_TRUE(DragAndDrop(out_.options.ayaedit, text));
  EXPECT_EQ(out_.options.ayaedit->text(), "C:\\作業\\a.aya");
}

// --- Rows dragged within a list.

// A drag of `data` over `list` to `at`, and the drop there; whether it was
// taken.
bool DropOnList(QAbstractItemView* list, const QMimeData& data,
                const QPoint& at) {
  QWidget* viewport = list->viewport();
  QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton,
                      Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  if (!enter.isAccepted() || !move.isAccepted()) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    return false;
  }
  QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return drop.isAccepted();
}

// Where a drop puts the rows before row `row`: the upper half of that row,
// or below the last row.
QPoint Before(QAbstractItemView* list, int row) {
  const int count = list->model()->rowCount();
  const QModelIndex index = list->model()->index(std::min(row, count - 1), 0);
  list->scrollTo(index);
  const QRect rect = list->visualRect(index);
  return row < count ? rect.topLeft() + QPoint(4, 2)
                     : rect.bottomLeft() + QPoint(4, 4);
}

struct ListCase {
  const char* name;
  bool exa;  // CL97, else OL
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class RowDragTest : public HabitsTest,
                    public ::testing::WithParamInterface<ListCase> {
 protected:
  // The case's list on its page in front, with the rows a, b, c, d (on OL
  // each entry with the source C:\a.aya, ...).
  QAbstractItemView* Fill() {
    const QStringList letters = {"a", "b", "c", "d"};
    if (GetParam().exa) {
      exa_.Show();
      QStringList paths;
      for (const QString& l : letters) paths << "C:\\" + l + ".aya";
      form_->AppendExaSources(paths);
      return exa_.CL97;
    }
    for (const QString& l : letters) {
      out_.OE->setText(l);
      QTest::mouseClick(out_.add, Qt::LeftButton);
      ClickRow(out_.OL, out_.OL->count() - 1);
      QTest::keyClicks(out_.CL, "C:\\" + l + ".aya");
    }
    return out_.OL;
  }
  QAbstractItemView* Other() const {
    return GetParam().exa ? static_cast<QAbstractItemView*>(out_.OL)
                          : exa_.CL97;
  }
  // The rows' letters, "a b c d"; on OL each entry keeps its own source.
  QString Order(const QAbstractItemView* list) const {
    QStringList letters;
    for (const QString& row : Rows(list)) {
      letters << row.mid(row.lastIndexOf('\\') + 1).left(1);
    }
    if (!GetParam().exa) {
      for (const auto& entry : form_->OutTable()) {
        EXPECT_EQ(entry.SourcePath, "C:\\" + entry.OutputName.left(1) + ".aya");
      }
    }
    return letters.join(' ');
  }
  void Undo(QAbstractItemView* list) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
  }
};

TEST_P(RowDragTest, DroppedRowsMoveThereTogetherAsOneStep) {
  QAbstractItemView* list = Fill();
  ClickRow(list, 0);
  ClickRow(list, 2, Qt::ControlModifier);
  const std::unique_ptr<QMimeData> rows(RowsDragData(list));
  EXPECT_TRUE(DropOnList(list, *rows, Before(list, 4)));
  EXPECT_EQ(Order(list), "b d a c");
  EXPECT_EQ(ui_test::SelectedRows(list), QList<int>({2, 3}));
  EXPECT_TRUE(DropOnList(list, *rows, Before(list, 1)));
  EXPECT_EQ(Order(list), "b a c d");
  EXPECT_EQ(ui_test::SelectedRows(list), QList<int>({1, 2}));
  // Dropped where they are: nothing moves.
  EXPECT_TRUE(DropOnList(list, *rows, Before(list, 2)));
  EXPECT_EQ(Order(list), "b a c d");

  Undo(list);
  EXPECT_EQ(Order(list), "b d a c");
  Undo(list);
  EXPECT_EQ(Order(list), "a b c d");
  EXPECT_EQ(ui_test::SelectedRows(list), QList<int>({0, 2}));

  // Rows of the other list, and items of another program's list, are no
  // drop here.
  const std::unique_ptr<QMimeData> others(RowsDragData(Other()));
  EXPECT_FALSE(DropOnList(list, *others, Before(list, 4)));
  QMimeData items;
  items.setData("application/x-qabstractitemmodeldatalist", QByteArray(16, 0));
  EXPECT_FALSE(DropOnList(list, items, Before(list, 4)));
  EXPECT_EQ(Order(list), "a b c d");
}

#ifndef _WIN32
// The offscreen platform ends a drag as soon as it starts; the drag's
// QDrag stays with the list until it is deleted later. On Windows the
// system's drag loop follows the real mouse, which no test event moves.
TEST_P(RowDragTest, PressingASelectedRowAndMovingDragsTheSelection) {
  QAbstractItemView* list = Fill();
  QWidget* viewport = list->viewport();
  ClickRow(list, 1);
  ClickRow(list, 2, Qt::ShiftModifier);
  const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
  const QPoint away = at + QPoint(0, QApplication::startDragDistance() + 1);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(ui_test::SelectedRows(list), QList<int>({1, 2}));
  QTest::mouseMove(viewport, away);
  QDrag* drag = list->findChild<QDrag*>();
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(IsRowsDragOf(drag->mimeData(), list));
  // The release that ends the drag leaves the dragged rows selected.
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, away);
  EXPECT_EQ(ui_test::SelectedRows(list), QList<int>({1, 2}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(list->findChild<QDrag*>(), nullptr);

  // From a row not selected, or with Shift or Ctrl, the list selects as
  // it always did, and no drag starts.
  const QPoint last = list->visualRect(list->model()->index(3, 0)).center();
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, last);
  QTest::mouseMove(viewport, last + QPoint(6, 0));
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, last);
  EXPECT_EQ(list->findChild<QDrag*>(), nullptr);
  EXPECT_EQ(ui_test::SelectedRows(list), QList<int>({3}));
  QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, at);
  QTest::mouseMove(viewport, away);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, away);
  EXPECT_EQ(list->findChild<QDrag*>(), nullptr);
  EXPECT_EQ(Order(list), "a b c d");
}
#endif

INSTANTIATE_TEST_SUITE_P(Lists, RowDragTest,
                         ::testing::Values(ListCase{"OL", false},
                                           ListCase{"CL97", true}),
                         ui_test::CaseName<ListCase>);

TEST_F(HabitsTest, FilesStillDropOnTheExaListAndNowhereOnTheOutTable) {
  MakeFile("a.aya");
  const auto data = UrlData({QUrl::fromLocalFile(dir_.filePath("a.aya"))});
  EXPECT_FALSE(DragAndDrop(out_.OL->viewport(), *data));
  EXPECT_TRUE(form_->OutTable().empty());
  EXPECT_TRUE(DragAndDrop(exa_.CL97->viewport(), *data));
  EXPECT_EQ(form_->ExaSources(), QStringList({Native("a.aya")}));
}

// --- Names for screen readers.

TEST_F(HabitsTest, EveryInputControlHasTheNameOfWhatExplainsIt) {
  const struct {
    QWidget* field;
    QString name;
    QLabel* label;  // the label that explains it alone, or none
  } rows[] = {
      {out_.options.ayaedit, "ayacがあるディレクトリ", out_.options.label},
      {out_.OE, "出力するファイル (*.out)", out_.Label2},
      {out_.OL, "出力するファイルの一覧", nullptr},
      {out_.CL, "コンパイルするファイル", out_.Label1},
      {out_.options.stopcombo, "一つのファイルをコンパイル後にストップする",
       nullptr},
      {out_.options.diredit, "コピー先ディレクトリ1", nullptr},
      {out_.options.diredit2, "コピー先ディレクトリ2", nullptr},
      {exa_.options.ayaedit, "ayacがあるディレクトリ", exa_.options.label},
      {exa_.CL97, "コンパイルするファイル (*.aya;綾織)", exa_.Label3},
      {exa_.keyedit, "パスフレーズ最低16バイト", exa_.path16label},
      {exa_.keylen, "パスフレーズのバイト数", exa_.blabel},
      {exa_.options.stopcombo, "一つのファイルをコンパイル後にストップする",
       nullptr},
      {exa_.options.diredit, "コピー先ディレクトリ1", nullptr},
      {exa_.options.diredit2, "コピー先ディレクトリ2", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.field->objectName().toStdString());
    EXPECT_EQ(row.field->accessibleName(), row.name);
    // What a screen reader is told; a combo box's field speaks for it.
    QWidget* focused = row.field;
    if (auto* combo = qobject_cast<QComboBox*>(row.field)) {
      focused = combo->lineEdit();
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focused);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), row.name);
    if (row.label != nullptr) {
      EXPECT_EQ(row.label->buddy(), row.field);
    }
  }
  // Buttons of the same caption tell apart by the field they act on.
  const struct {
    QPushButton* button;
    QWidget* field;
  } buttons[] = {{out_.options.ayaopen, out_.options.ayaedit},
                 {out_.dell1, out_.OL},
                 {out_.dell2, out_.CL},
                 {out_.options.diropen, out_.options.diredit},
                 {out_.options.diropen2, out_.options.diredit2},
                 {exa_.options.ayaopen, exa_.options.ayaedit},
                 {exa_.dell97, exa_.CL97},
                 {exa_.options.diropen2, exa_.options.diredit2}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button->objectName().toStdString());
    QAccessibleInterface* face =
        QAccessible::queryAccessibleInterface(b.button);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), b.button->text());
    EXPECT_EQ(face->text(QAccessible::Description), b.field->accessibleName());
  }
  // Which copy check box the destinations belong to.
  EXPECT_EQ(out_.options.diredit2->accessibleDescription(),
            out_.options.dirchk->text());
  EXPECT_EQ(exa_.options.diredit2->accessibleDescription(),
            exa_.options.dirchk->text());
}

}  // namespace
}  // namespace dovrin::habits_test
