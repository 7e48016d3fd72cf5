// The window as it starts: every control, where it sits, its font and
// focus order, and the kinds of control Qt has no widget for; on the
// offscreen platform with the real TForm1.

#include "ui/form1.h"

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
#include "ui/message_boxes.h"
#include "ui/test_helpers.h"
#include "ui/text_boundary.h"

namespace dovrin::window_test {
namespace {

using ui_test::On;
using ui_test::Type;
using ui_test::WindowTest;

// --- The layout: every control, where it sits and how it starts.

enum class Kind {
  // Each kind decides two things for a row: the class that ClassOf requires the control to
  // inherit, and the accessor that TextOf uses to read its text.
  kLabel,
  kButton,
  kEdit,
  kMemo,
  kList,      // a list box of items
  kListView,  // a list box over a model of the window's own
  kCheck,
  kCombo,
  kRadioGroup,
  kGroup,
};

// One control as designed: its objectName, its kind, the objectName of the widget that directly
// holds it, its geometry in that holder's coordinates, the text it starts with and whether it
// starts enabled.
struct ControlRow {
  const char* name;
  Kind kind;
  const char* parent;
  QRect place;
  QString text;  // caption, field text or group caption
  bool enabled;
};

// The pause caption is shared by stopchk and stopchk97, so both pages' rows must show exactly the
// same string.
const QString kStop =
    QStringLiteral("一つのファイルをコンパイル後にストップする");

// Built once, on the first call. The order of the rows matters:
// ThePagesHoldTheTablesControlsInTheirOrder expects the controls of each holder to have been
// created in this order.
const std::vector<ControlRow>& Layout() {
  static const std::vector<ControlRow> rows = {
      // Page "綾織".
      {"Label4",
       Kind::kLabel,
       "P1",
       {16, 13, 114, 12},
       "ayacがあるディレクトリ",
       true},
      {"ayaopen", Kind::kButton, "P1", {152, 0, 57, 25}, "参照", true},
      {"ayaedit", Kind::kEdit, "P1", {216, 5, 289, 20}, "", true},
      {"Label2",
       Kind::kLabel,
       "P1",
       {16, 32, 123, 12},
       "出力するファイル (*.out)",
       true},
      {"OE", Kind::kMemo, "P1", {24, 48, 113, 19}, "aya00.out", true},
      {"add", Kind::kButton, "P1", {24, 72, 49, 25}, "追加", true},
      {"dell1", Kind::kButton, "P1", {80, 72, 49, 25}, "削除", false},
      {"OL", Kind::kList, "P1", {152, 32, 353, 65}, "", true},
      {"Label1",
       Kind::kLabel,
       "P1",
       {16, 104, 117, 12},
       "コンパイルするファイル",
       true},
      {"hiraku", Kind::kButton, "P1", {24, 120, 49, 25}, "開く", false},
      {"dell2", Kind::kButton, "P1", {80, 120, 49, 25}, "削除", true},
      {"CL", Kind::kEdit, "P1", {152, 128, 353, 20}, "", true},
      {"GroupBox1", Kind::kGroup, "P1", {6, 152, 503, 132}, "オプション", true},
      {"sakusei1", Kind::kButton, "P1", {32, 288, 105, 25}, "作成", true},
      {"stopchk", Kind::kCheck, "GroupBox1", {8, 20, 273, 17}, kStop, true},
      {"stopcombo",
       Kind::kCombo,
       "GroupBox1",
       {176, 38, 73, 20},
       "設定",
       false},
      {"dirchk",
       Kind::kCheck,
       "GroupBox1",
       {8, 62, 353, 17},
       "コンパイル後にアウトファイルを指定ディレクトリにコピーする",
       true},
      {"dirgr",
       Kind::kRadioGroup,
       "GroupBox1",
       {40, 80, 153, 49},
       "コピー方法",
       false},
      {"diropen", Kind::kButton, "GroupBox1", {200, 80, 57, 25}, "参照", false},
      {"diredit", Kind::kMemo, "GroupBox1", {264, 88, 217, 17}, "", false},
      {"diropen2",
       Kind::kButton,
       "GroupBox1",
       {200, 106, 57, 25},
       "参照",
       false},
      {"diredit2", Kind::kMemo, "GroupBox1", {264, 112, 217, 17}, "", false},
      // Page "綾織 0.97".
      {"Label5",
       Kind::kLabel,
       "TabSheet1",
       {16, 13, 114, 12},
       "ayacがあるディレクトリ",
       true},
      {"ayaopen97", Kind::kButton, "TabSheet1", {152, 0, 57, 25}, "参照", true},
      {"ayaedit97", Kind::kEdit, "TabSheet1", {216, 5, 289, 20}, "", true},
      {"Label3",
       Kind::kLabel,
       "TabSheet1",
       {16, 32, 117, 24},
       "コンパイルするファイル\n(*.aya;綾織)",
       true},
      {"add97", Kind::kButton, "TabSheet1", {24, 64, 49, 25}, "開く", true},
      {"dell97", Kind::kButton, "TabSheet1", {80, 64, 49, 25}, "削除", false},
      {"CL97", Kind::kListView, "TabSheet1", {152, 32, 353, 65}, "", true},
      {"GroupBox2",
       Kind::kGroup,
       "TabSheet1",
       {6, 99, 503, 185},
       "オプション",
       true},
      {"sakusei97",
       Kind::kButton,
       "TabSheet1",
       {32, 288, 105, 25},
       "作成",
       true},
      {"keychk",
       Kind::kCheck,
       "GroupBox2",
       {8, 16, 153, 17},
       "exaファイルを暗号化する",
       true},
      {"path16label",
       Kind::kLabel,
       "GroupBox2",
       {40, 40, 133, 12},
       "パスフレーズ最低16バイト",
       false},
      {"keyedit", Kind::kEdit, "GroupBox2", {176, 32, 257, 20}, "", false},
      {"keylen", Kind::kEdit, "GroupBox2", {440, 32, 25, 20}, "0", false},
      {"blabel", Kind::kLabel, "GroupBox2", {467, 40, 30, 12}, "バイト", false},
      {"stopchk97", Kind::kCheck, "GroupBox2", {8, 60, 273, 17}, kStop, true},
      {"stopcombo97",
       Kind::kCombo,
       "GroupBox2",
       {176, 78, 73, 20},
       "設定",
       false},
      {"dirchk97",
       Kind::kCheck,
       "GroupBox2",
       {8, 110, 353, 17},
       "コンパイル後にexaファイルを指定ディレクトリにコピーする",
       true},
      {"dirgr97",
       Kind::kRadioGroup,
       "GroupBox2",
       {40, 128, 153, 49},
       "コピー方法",
       false},
      {"diropen97",
       Kind::kButton,
       "GroupBox2",
       {200, 128, 57, 25},
       "参照",
       false},
      {"diredit97", Kind::kMemo, "GroupBox2", {264, 136, 217, 17}, "", false},
      {"diropen297",
       Kind::kButton,
       "GroupBox2",
       {200, 154, 57, 25},
       "参照",
       false},
      {"diredit297", Kind::kMemo, "GroupBox2", {264, 160, 217, 17}, "", false},
  };
  return rows;
}

// Reads whatever the user sees as the control's text, so that one column of the table can hold
// captions, field contents, the combo box's shown text and group titles. Both list kinds give an
// empty string, which matches their "" rows.
QString TextOf(QWidget* w, Kind kind) {
  switch (kind) {
    case Kind::kLabel:
      return static_cast<QLabel*>(w)->text();
    case Kind::kButton:
    case Kind::kCheck:
      return static_cast<QAbstractButton*>(w)->text();
    case Kind::kEdit:
      return static_cast<QLineEdit*>(w)->text();
    case Kind::kMemo:
      return static_cast<QPlainTextEdit*>(w)->toPlainText();
    case Kind::kCombo:
      return static_cast<QComboBox*>(w)->currentText();
    case Kind::kRadioGroup:
    case Kind::kGroup:
      return static_cast<QGroupBox*>(w)->title();
    case Kind::kList:
    case Kind::kListView:
      return {};
  }
  // Reached only for a value outside the enum; it keeps every path of the function returning.
  return {};
}

// QObject::inherits compares against the class name that moc records, which includes the
// namespace. That is why the program's own widgets are written as "dovrin::TOneLineMemo" and
// "dovrin::TRadioGroup".
const char* ClassOf(Kind kind) {
  switch (kind) {
    case Kind::kLabel:
      return "QLabel";
    case Kind::kButton:
      return "QPushButton";
    case Kind::kEdit:
      return "QLineEdit";
    case Kind::kMemo:
      return "dovrin::TOneLineMemo";
    case Kind::kList:
      return "QListWidget";
    case Kind::kListView:
      return "QListView";
    case Kind::kCheck:
      return "QCheckBox";
    case Kind::kCombo:
      return "QComboBox";
    case Kind::kRadioGroup:
      return "dovrin::TRadioGroup";
    case Kind::kGroup:
      return "QGroupBox";
  }
  return "";
}

TEST_F(WindowTest, EveryControlStartsWhereAndAsLaidOut) {
  for (const ControlRow& row : Layout()) {
    SCOPED_TRACE(row.name);
    QWidget* w = Find(row.name);
    // A name that Find cannot resolve is skipped here. ThePagesHoldTheTablesControlsInTheirOrder
    // still catches it, because its list of created names would then differ from the table.
    if (w == nullptr) continue;
    EXPECT_TRUE(w->inherits(ClassOf(row.kind)));
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(row.parent));
    // A label grows to fit its text, so only its top-left corner is exact. Its size may exceed the
    // design, but its height by at most 2 px: Label3's two lines, designed at 24 px, must measure
    // 24 to 26.
    if (row.kind == Kind::kLabel) {
      // Labels are as large as their text, at least the designed size.
      EXPECT_EQ(w->pos(), row.place.topLeft());
      EXPECT_GE(w->width(), row.place.width());
      EXPECT_GE(w->height(), row.place.height());
      EXPECT_LE(w->height(), row.place.height() + 2);
    } else {
      // Every other control must match its designed rectangle exactly, in position and in size.
      EXPECT_EQ(w->geometry(), row.place);
    }
    EXPECT_EQ(TextOf(w, row.kind), row.text);
    EXPECT_EQ(w->isEnabled(), row.enabled);
    // All check boxes start unchecked; this matches the disabled state of the rows each one
    // switches on.
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
      EXPECT_FALSE(check->isChecked());
    }
    // OL starts empty, takes multiple selection and keeps rows in insertion order. Its row order
    // is the order of the out-file table.
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      EXPECT_EQ(list->count(), 0);
      EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
      EXPECT_FALSE(list->isSortingEnabled());
    }
  }
}

TEST_F(WindowTest, PagesComboBoxesAndRadioGroupsStartAsDesigned) {
  QTabWidget* pc = Find<QTabWidget>("PC");
  // The page control's rectangle is in the window's client area, whose fixed size is 537 by 357.
  EXPECT_EQ(pc->geometry(), QRect(9, 8, 522, 345));
  ASSERT_EQ(pc->count(), 2);
  EXPECT_EQ(pc->widget(0)->objectName(), "P1");
  EXPECT_EQ(pc->tabText(0), "綾織");
  EXPECT_EQ(pc->widget(1)->objectName(), "TabSheet1");
  EXPECT_EQ(pc->tabText(1), "綾織 0.97");
  // The page "綾織" is in front at start, so CurrentKind and GD refer to it until the user switches
  // pages.
  EXPECT_EQ(pc->currentWidget(), out_.P1);
  EXPECT_EQ(pc->tabPosition(), QTabWidget::North);

  // Ten pause intervals, from every compile to every tenth.
  const QStringList items = {"毎回",    "2回ごと", "3回ごと", "4回ごと",
                             "5回ごと", "6回ごと", "7回ごと", "8回ごと",
                             "9回ごと", "10回ごと"};
  for (QComboBox* combo : {out_.options.stopcombo, exa_.options.stopcombo}) {
    SCOPED_TRACE(combo->objectName().toStdString());
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(combo->completer(), nullptr);
    // No item is selected at start. The field still shows "設定", the text that the layout table
    // checks through currentText.
    EXPECT_EQ(combo->currentIndex(), -1);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    EXPECT_EQ(shown, items);
  }
  const struct {
    TRadioGroup* group;
    QString second;
  } groups[] = {{out_.options.dirgr, "*.outファイルすべて"},
                {exa_.options.dirgr, "*.exaファイルすべて"}};
  for (const auto& g : groups) {
    ASSERT_EQ(g.group->count(), 2);
    EXPECT_EQ(g.group->button(0)->text(), "作成したファイルのみ");
    EXPECT_EQ(g.group->button(1)->text(), g.second);
    // The second button, "all files", starts checked. The first button starts disabled as well,
    // independently of its group's enabled state.
    EXPECT_EQ(g.group->itemIndex(), 1);
    EXPECT_FALSE(g.group->button(0)->isEnabled());
  }
  // The passphrase is masked. keylen only displays a count, so it cannot be typed into, while
  // ayaedit and CL stay editable.
  EXPECT_EQ(exa_.keyedit->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(exa_.keylen->isReadOnly());
  EXPECT_FALSE(out_.options.ayaedit->isReadOnly());
  EXPECT_FALSE(out_.CL->isReadOnly());
}

// These six fields are switched on and off by check boxes. Their base colour must equal the
// palette's button colour in the active, inactive and disabled groups alike.
TEST_F(WindowTest, SwitchingFieldsStartOnButtonFace) {
  const QColor face = QApplication::palette().color(QPalette::Button);
  for (QWidget* w : std::initializer_list<QWidget*>{
           out_.options.diredit, out_.options.diredit2, exa_.options.diredit,
           exa_.options.diredit2, exa_.keyedit, exa_.keylen}) {
    SCOPED_TRACE(w->objectName().toStdString());
    for (auto group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      EXPECT_EQ(w->palette().color(group, QPalette::Base), face);
    }
  }
}

TEST_F(WindowTest, WindowIsFixedMinimisableAndNotMaximisable) {
  EXPECT_EQ(form_->objectName(), "Form1");
  EXPECT_EQ(form_->windowTitle(), "Dovrin");
  EXPECT_EQ(form_->size(), QSize(kClientWidth, kClientHeight));
  EXPECT_EQ(form_->minimumSize(), QSize(537, 357));
  EXPECT_EQ(form_->maximumSize(), QSize(537, 357));
  const Qt::WindowFlags flags = form_->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // The frame follows the fixed size: a resize is refused.
  form_->resize(800, 600);
  EXPECT_EQ(form_->size(), QSize(537, 357));
}

TEST_F(WindowTest, FontIsAJapaneseGothicOfTwelvePixelsEverywhere) {
  const QFontInfo info(form_->font());
  EXPECT_TRUE(info.family() == "ＭＳ Ｐゴシック" ||
              info.family() == "IPAPGothic")
      << info.family().toStdString();
  EXPECT_EQ(info.pixelSize(), 12);
  EXPECT_EQ(info.style(), QFont::StyleNormal);
  EXPECT_EQ(info.weight(), QFont::Normal);

  // No control sets its own font, and the font found has a glyph for every
  // text of the window: nothing is drawn as a missing-glyph box.
  QFont found(info.family());
  found.setPixelSize(12);
  const QRawFont raw = QRawFont::fromFont(found);
  ASSERT_TRUE(raw.isValid());
  // Tab captions belong to the tab bar and are not child widgets' texts, so they are added before
  // the walk over the children.
  QStringList texts = {out_.PC->tabText(0), out_.PC->tabText(1)};
  for (QWidget* w : form_->findChildren<QWidget*>()) {
    // Children that sit in another top-level window, such as the file dialogs once they exist, are
    // left out of both checks.
    if (w->window() != form_.get()) continue;  // the file dialogs
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont))
        << w->objectName().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
      texts << c->currentText();
    }
  }
  for (const QString& text : texts) {
    for (const char32_t c : text.toUcs4()) {
      // Label3's line break is laid out as a new line and needs no glyph.
      if (c == U'\n') continue;
      EXPECT_TRUE(raw.supportsCharacter(c))
          << "no glyph for U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

// The focus chain, reduced to the controls of the tables (a combo box's
// field stands for the combo box, a memo's viewport for the memo).
std::vector<QWidget*> FocusOrder(QWidget* first, const QSet<QWidget*>& wanted) {
  std::vector<QWidget*> order;
  QWidget* w = first;
  // The focus chain is a ring, so the walk starts at `first` and stops when it comes back to it,
  // visiting each widget once.
  do {
    // Only what takes the focus by Tab counts (not a memo's scroll bars).
    QWidget* control = (w->focusPolicy() & Qt::TabFocus) ? w : nullptr;
    // A focusable inner widget stands for its nearest ancestor in the table. For example, a combo
    // box's line edit climbs to the combo box itself.
    while (control != nullptr && !wanted.contains(control)) {
      control = control->parentWidget();
    }
    // Consecutive entries that resolve to the same control are merged. A combo box's field
    // followed by the combo box itself therefore counts once.
    if (control != nullptr && (order.empty() || order.back() != control)) {
      order.push_back(control);
    }
    w = w->nextInFocusChain();
  } while (w != first);
  return order;
}

// By objectName, so that the order is the one the window has always had
// whichever member holds each control; "dirgr:1" is the group's second
// button.
TEST_F(WindowTest, TabOrderFollowsTheTables) {
  // Names such as "dirgr:0" pick one button of a radio group, since each of its buttons is a
  // separate stop in the chain.
  const std::vector<const char*> pages[] = {
      {"ayaopen", "ayaedit", "OE", "add", "dell1", "OL", "hiraku", "dell2",
       "CL", "stopchk", "stopcombo", "dirchk", "dirgr:0", "dirgr:1", "diropen",
       "diredit", "diropen2", "diredit2", "sakusei1"},
      {"ayaopen97", "ayaedit97", "add97", "dell97", "CL97", "keychk", "keyedit",
       "keylen", "stopchk97", "stopcombo97", "dirchk97", "dirgr97:0",
       "dirgr97:1", "diropen97", "diredit97", "diropen297", "diredit297",
       "sakusei97"},
  };
  for (const auto& names : pages) {
    std::vector<QWidget*> page;
    for (const char* name : names) {
      const QByteArray n(name);
      // The part after the colon is the button index: "dirgr97:1" resolves to button 1 of dirgr97.
      const qsizetype colon = n.indexOf(':');
      if (colon < 0) {
        page.push_back(Find(name));
      } else {
        auto* group = Find<TRadioGroup>(n.left(colon).constData());
        page.push_back(group ? group->button(n.mid(colon + 1).toInt())
                             : nullptr);
      }
      ASSERT_NE(page.back(), nullptr) << name;
    }
    const QSet<QWidget*> wanted(page.begin(), page.end());
    EXPECT_EQ(FocusOrder(page.front(), wanted), page) << names.front();
  }
}

// Every named control of the pages and their boxes is in the layout table,
// and was made in the table's order, which is also the order screen readers
// and the window system list them in.
TEST_F(WindowTest, ThePagesHoldTheTablesControlsInTheirOrder) {
  // Only the four holders of the table's controls are compared; each must hold exactly its rows,
  // in row order.
  for (const char* parent : {"P1", "GroupBox1", "TabSheet1", "GroupBox2"}) {
    SCOPED_TRACE(parent);
    QStringList expected;
    for (const ControlRow& row : Layout()) {
      if (QLatin1String(row.parent) == QLatin1String(parent)) {
        expected << QLatin1String(row.name);
      }
    }
    QStringList made;
    for (QObject* child : Find(parent)->children()) {
      // Unnamed children and the ones Qt creates with names starting "qt_" are internal parts, not
      // controls of the table.
      if (child->isWidgetType() && !child->objectName().isEmpty() &&
          !child->objectName().startsWith(QLatin1String("qt_"))) {
        made << child->objectName();
      }
    }
    EXPECT_EQ(made, expected);
  }
}

// Disabled controls are skipped by Tab. At start this leaves out dell1, hiraku, stopcombo, the
// radio group and the folder rows, so only nine steps follow ayaopen.
TEST_F(WindowTest, TabKeyMovesThroughThePageInOrder) {
  // Real key presses on the enabled controls of the page "綾織".
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  out_.options.ayaopen->setFocus();
  const std::vector<QWidget*> expected = {out_.options.ayaedit,
                                          out_.OE,
                                          out_.add,
                                          out_.OL,
                                          out_.dell2,
                                          out_.CL,
                                          out_.options.stopchk,
                                          out_.options.dirchk,
                                          out_.sakusei1};
  for (QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), next)
        << next->objectName().toStdString() << " expected, got "
        << QApplication::focusWidget()->objectName().toStdString();
  }
}

// --- The kinds of control.

TEST(OneLineMemo, TakesNoLineBreakButReportsTheKey) {
  // Return and Shift+Enter must insert nothing into the text, yet still reach the keyDown signal,
  // which OEKeyDown relies on.
  TOneLineMemo memo;
  memo.setGeometry(0, 0, 113, 19);
  memo.setPlainText("aya00.out");
  memo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
  QList<std::pair<int, Qt::KeyboardModifiers>> keys;
  QObject::connect(&memo, &TOneLineMemo::keyDown,
                   [&](int key, Qt::KeyboardModifiers m) {
                     keys.append({key, m});
                   });
  memo.moveCursor(QTextCursor::End);
  QTest::keyClicks(&memo, "x");
  QTest::keyClick(&memo, Qt::Key_Return);
  QTest::keyClick(&memo, Qt::Key_Enter, Qt::ShiftModifier);
  QTest::keyClicks(&memo, "y");
  // Only the typed letters arrive: "aya00.out" plus "x" and "y", without a line break between
  // them.
  EXPECT_EQ(memo.toPlainText(), "aya00.outxy");
  EXPECT_TRUE(keys.contains({int(Qt::Key_Return), Qt::NoModifier}));
  EXPECT_TRUE(keys.contains({int(Qt::Key_Enter), Qt::ShiftModifier}));
  // The signal reports ordinary keys too, so the last one recorded is the "y" typed after the
  // Enter keys.
  EXPECT_EQ(keys.back().first, int(Qt::Key_Y));
  TOneLineMemo* m = &memo;

  // Long text wraps inside the box, with no scroll bar.
  EXPECT_EQ(m->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Sixty letters are wider than the 113 px box, so the text must break into more than one line
  // while still having no scroll bar.
  m->setPlainText(QString(60, QLatin1Char('a')));
  QApplication::processEvents();
  EXPECT_GT(m->document()->firstBlock().layout()->lineCount(), 1);
}

TEST_F(WindowTest, TypingIntoTheComboNeverSelectsOrAddsAnItem) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QComboBox* combo = exa_.options.stopcombo;
  // The combo box starts disabled and would otherwise take neither focus nor typing.
  combo->setEnabled(true);
  exa_.Show();
  combo->setFocus();
  QLineEdit* field = combo->lineEdit();
  field->selectAll();
  Type(field, "3回ごと");
  QTest::keyClick(field, Qt::Key_Return);
  // Moving the focus away ends the editing, which is when a combo box with an insert policy would
  // add the typed text as an item.
  exa_.keychk->setFocus();  // editing ends
  QApplication::processEvents();
  // Although the typed text equals item 3, no item becomes current and the count stays at ten. The
  // option panel therefore reports a pause interval of 0.
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->count(), 10);
  EXPECT_EQ(combo->currentText(), "3回ごと");
  EXPECT_EQ(form_->exaOptions.StopEvery(), 0);
}

TEST_F(WindowTest, MaskedEditShowsOneMaskCharacterPerCharacter) {
  exa_.keyedit->setEnabled(true);
  Type(exa_.keyedit, "秘密abc");
  EXPECT_EQ(exa_.keyedit->text(), "秘密abc");
  // The mask has one character per character typed: the five characters of "秘密abc", two of them
  // kanji, show as five mask characters, none of which is the plain text.
  EXPECT_EQ(exa_.keyedit->displayText().size(), 5);
  EXPECT_FALSE(exa_.keyedit->displayText().contains(QLatin1Char('a')));
}

}  // namespace
}  // namespace dovrin::window_test
