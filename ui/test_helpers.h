// Helpers shared by the window's tests: the window's controls page by page,
// answering the real modal dialogs and boxes that a handler opens, driving
// the folder choosers, clicking and typing as a mouse and a keyboard do,
// reading the window's lists, naming table cases, and a temporary folder for
// each test.
//
// Tests reach the window's controls one way: by objectName, the name the
// window gives each control, found once per window into the struct of their
// page (OutPage, ExaPage). So they drive the window as it is built, and a
// control that lost its name fails them. Never through TForm1's control
// members: those are the window's own. What the window holds (its tables,
// its dialogs, what an option panel reads into a job) and its handlers are
// asked of TForm1. A page's own tests take their page's struct as a base and
// name its controls bare.

#ifndef DOVRIN_UI_TEST_HELPERS_H_
#define DOVRIN_UI_TEST_HELPERS_H_

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "text/cp932.h"
#include "ui/form1.h"
#include "ui/widgets.h"

// Readable failure output for QString and QStringList.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace dovrin::ui_test {

// --- The window's controls, by objectName.

// The control of kind T named `name` in `window`; a test failure and null
// when there is none.
template <typename T>
T* Control(const QWidget& window, const QString& name) {
  T* found = window.findChild<T*>(name);
  if (found == nullptr) {
    ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named "
                  << name.toStdString();
  }
  return found;
}

// A page's option panel: the compiler folder row and, in the page's box,
// the pause and copy rows. Each name ends in the page's suffix.
struct OptionControls {
  OptionControls() = default;
  OptionControls(const QWidget& window, const QString& suffix,
                 const QString& labelName)
      : label(Control<QLabel>(window, labelName)),
        ayaopen(Control<QPushButton>(window, "ayaopen" + suffix)),
        ayaedit(Control<QLineEdit>(window, "ayaedit" + suffix)),
        stopchk(Control<QCheckBox>(window, "stopchk" + suffix)),
        stopcombo(Control<QComboBox>(window, "stopcombo" + suffix)),
        dirchk(Control<QCheckBox>(window, "dirchk" + suffix)),
        dirgr(Control<TRadioGroup>(window, "dirgr" + suffix)),
        diropen(Control<QPushButton>(window, "diropen" + suffix)),
        diredit(Control<TOneLineMemo>(window, "diredit" + suffix)),
        diropen2(Control<QPushButton>(window, "diropen2" + suffix)),
        diredit2(Control<TOneLineMemo>(window, "diredit2" + suffix)) {}

  QLabel* label = nullptr;
  QPushButton* ayaopen = nullptr;
  QLineEdit* ayaedit = nullptr;
  QCheckBox* stopchk = nullptr;
  QComboBox* stopcombo = nullptr;
  QCheckBox* dirchk = nullptr;
  TRadioGroup* dirgr = nullptr;
  QPushButton* diropen = nullptr;
  TOneLineMemo* diredit = nullptr;
  QPushButton* diropen2 = nullptr;
  TOneLineMemo* diredit2 = nullptr;
};

// The page "綾織": the out-file table and its options.
struct OutPage {
  OutPage() = default;
  explicit OutPage(const QWidget& window)
      : PC(Control<QTabWidget>(window, "PC")),
        P1(Control<QWidget>(window, "P1")),
        Label2(Control<QLabel>(window, "Label2")),
        OE(Control<TOneLineMemo>(window, "OE")),
        add(Control<QPushButton>(window, "add")),
        dell1(Control<QPushButton>(window, "dell1")),
        OL(Control<QListWidget>(window, "OL")),
        Label1(Control<QLabel>(window, "Label1")),
        hiraku(Control<QPushButton>(window, "hiraku")),
        dell2(Control<QPushButton>(window, "dell2")),
        CL(Control<QLineEdit>(window, "CL")),
        GroupBox1(Control<QGroupBox>(window, "GroupBox1")),
        sakusei1(Control<QPushButton>(window, "sakusei1")),
        options(window, QString(), "Label4") {}

  // Brings the page to the front, as a click on its tab does.
  void Show() const { PC->setCurrentWidget(P1); }

  QTabWidget* PC = nullptr;
  QWidget* P1 = nullptr;
  QLabel* Label2 = nullptr;
  TOneLineMemo* OE = nullptr;
  QPushButton* add = nullptr;
  QPushButton* dell1 = nullptr;
  QListWidget* OL = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* hiraku = nullptr;
  QPushButton* dell2 = nullptr;
  QLineEdit* CL = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QPushButton* sakusei1 = nullptr;
  OptionControls options;
};

// The page "綾織 0.97": the exa source list, the encryption and the options.
struct ExaPage {
  ExaPage() = default;
  explicit ExaPage(const QWidget& window)
      : PC(Control<QTabWidget>(window, "PC")),
        TabSheet1(Control<QWidget>(window, "TabSheet1")),
        Label3(Control<QLabel>(window, "Label3")),
        add97(Control<QPushButton>(window, "add97")),
        dell97(Control<QPushButton>(window, "dell97")),
        CL97(Control<QListView>(window, "CL97")),
        GroupBox2(Control<QGroupBox>(window, "GroupBox2")),
        sakusei97(Control<QPushButton>(window, "sakusei97")),
        keychk(Control<QCheckBox>(window, "keychk")),
        path16label(Control<QLabel>(window, "path16label")),
        keyedit(Control<QLineEdit>(window, "keyedit")),
        keylen(Control<QLineEdit>(window, "keylen")),
        blabel(Control<QLabel>(window, "blabel")),
        options(window, "97", "Label5") {}

  // Brings the page to the front, as a click on its tab does.
  void Show() const { PC->setCurrentWidget(TabSheet1); }

  QTabWidget* PC = nullptr;
  QWidget* TabSheet1 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* add97 = nullptr;
  QPushButton* dell97 = nullptr;
  QListView* CL97 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QPushButton* sakusei97 = nullptr;
  QCheckBox* keychk = nullptr;
  QLabel* path16label = nullptr;
  QLineEdit* keyedit = nullptr;
  QLineEdit* keylen = nullptr;
  QLabel* blabel = nullptr;
  OptionControls options;
};

// A click with the left button in the middle of `w`.
inline void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Answers the modal dialogs and boxes that the handlers open, in order. It
// logs every modal widget it sees; one that finds no answer left is closed
// and logged all the same, so a test fails instead of hanging.
class ModalScript {
 public:
  using Answer = std::function<void(QWidget*)>;

  ModalScript() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  ModalScript& Then(Answer answer) {
    answers_.push_back(std::move(answer));
    return *this;
  }

  // "box:<title>:<text>" for a message box; "file:open", "file:open-many"
  // or "file:save" for a file dialog.
  const QStringList& Seen() const { return seen_; }
  bool AllAnswered() const { return answers_.empty(); }

 private:
  static QString Describe(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      return QStringLiteral("box:%1:%2").arg(box->windowTitle(), box->text());
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
      if (dialog->acceptMode() == QFileDialog::AcceptSave) {
        return QStringLiteral("file:save");
      }
      return dialog->fileMode() == QFileDialog::ExistingFiles
                 ? QStringLiteral("file:open-many")
                 : QStringLiteral("file:open");
    }
    return QStringLiteral("other:") + w->metaObject()->className();
  }

  // The answer runs from its own timer event: the polling timer does not
  // fire again while its own slot runs, and an answer may open a nested
  // modal loop (GD asking before it replaces a file) that needs polling.
  // A widget that is no longer the modal one by then, such as a dialog
  // seen while it was closing, gets no answer; nor does one whose answer
  // is still running and waiting on events of its own.
  void Poll() {
    if (answering_) return;
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    for (const QPointer<QWidget>& busy : running_) {
      if (busy == w) return;
    }
    answering_ = true;
    QPointer<QWidget> target(w);
    QTimer::singleShot(0, &timer_, [this, target] {
      answering_ = false;
      if (!target || QApplication::activeModalWidget() != target ||
          !target->isVisible()) {
        return;
      }
      seen_.push_back(Describe(target));
      if (answers_.empty()) {
        if (auto* dialog = qobject_cast<QDialog*>(target.data())) {
          dialog->reject();
        } else {
          target->close();
        }
        return;
      }
      const Answer answer = std::move(answers_.front());
      answers_.pop_front();
      running_.push_back(target);
      answer(target);
      running_.pop_back();
    });
  }

  QTimer timer_;
  bool answering_ = false;
  std::vector<QPointer<QWidget>> running_;  // innermost last
  std::deque<Answer> answers_;
  QStringList seen_;
};

// Types `path` into the dialog's file name field and accepts, as a user
// does: selectFile() leaves a field that has the focus alone.
inline ModalScript::Answer ChooseFile(const QString& path) {
  return [path](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(path);
    static_cast<QDialog*>(dialog)->accept();  // public there
  };
}

inline ModalScript::Answer ChooseFiles(const QString& folder,
                                       const QStringList& names) {
  return [folder, names](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(folder);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    QStringList quoted;
    for (const QString& name : names) quoted << '"' + name + '"';
    edit->setText(quoted.join(' '));
    static_cast<QDialog*>(dialog)->accept();  // public there
  };
}

// An answer for a modal widget of kind T: `act` runs on it.
template <typename T>
ModalScript::Answer On(std::function<void(T*)> act) {
  return [act](QWidget* w) {
    auto* wanted = qobject_cast<T*>(w);
    ASSERT_NE(wanted, nullptr)
        << "unexpected modal " << w->metaObject()->className();
    act(wanted);
  };
}

inline ModalScript::Answer Cancel() {
  return [](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  };
}

inline ModalScript::Answer Press(QMessageBox::StandardButton which) {
  return [which](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(which), nullptr);
    box->button(which)->click();
  };
}

inline QString WarningSeen(const QString& text) {
  return QStringLiteral(u"box:警告:") + text;
}

// A message of the catalog (core/messages.h), as a warning box shows it.
inline QString WarningSeen(std::string_view utf8) {
  return WarningSeen(
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

inline std::string Cp932(const char* utf8) {
  return Cp932FromUtf8OrThrow(utf8);
}

// Makes the empty file `path`, and the folders it names: a "\\" in a test
// file's name divides folders on Windows, where it cannot be part of a name.
inline bool MakeEmptyFile(const QString& path) {
  if (!QDir().mkpath(QFileInfo(path).path())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly);
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// What each row of a list box shows, in order.
inline QStringList Rows(const QAbstractItemView* list) {
  QStringList rows;
  const QAbstractItemModel* model = list->model();
  for (int i = 0; i < model->rowCount(); ++i) {
    rows << model->data(model->index(i, 0)).toString();
  }
  return rows;
}

inline int RowCount(const QAbstractItemView* list) {
  return list->model()->rowCount();
}

inline void ClickRow(QAbstractItemView* list, int row,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QModelIndex index = list->model()->index(row, 0);
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                    list->visualRect(index).center());
}

inline void DoubleClickRow(QAbstractItemView* list, int row,
                           Qt::MouseButton button) {
  const QModelIndex index = list->model()->index(row, 0);
  list->scrollTo(index);
  QTest::mouseDClick(list->viewport(), button, Qt::NoModifier,
                     list->visualRect(index).center());
}

// Text that arrives without key presses, as from an input method.
inline void Commit(QWidget* w, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(w, &event);
}

// Types `name` into the file dialog's file name field.
inline void TypeName(QFileDialog* dialog, const QString& name) {
  auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(field, nullptr);
  field->setText(name);
}

// Presses the dialog's accept button ("Open", "Save", "Choose").
inline void PressAccept(QFileDialog* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_NE(buttons, nullptr);
  for (QAbstractButton* b : buttons->buttons()) {
    if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
      ASSERT_TRUE(b->isEnabled());
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
  }
  ADD_FAILURE() << "no accept button";
}

// The visible folder choosers: dialogs of their own, owned by no window,
// and not modal, so no ModalScript sees them.
inline QList<QFileDialog*> OpenChoosers() {
  QList<QFileDialog*> found;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (dialog != nullptr && dialog->parentWidget() == nullptr &&
        dialog->isVisible()) {
      found << dialog;
    }
  }
  return found;
}

// Types `text` key by key; a character beyond ASCII comes as a key press
// carrying the character, as a keyboard layout or input method sends it.
inline void Type(QWidget* w, const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
    const QString c = text.mid(i, n);
    if (c.size() == 1 && c[0].unicode() < 0x80) {
      QTest::keyClick(w, c[0].toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
    }
    i += n;
  }
}

// The selected row of `list`, or -1.
inline int Selected(const QAbstractItemView* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Every selected row of `list`, in order.
inline QList<int> SelectedRows(const QAbstractItemView* list) {
  QList<int> rows;
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) {
    rows << index.row();
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// What a message box showed.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality = Qt::NonModal;
};

// Answers a message box with a click on its OK button, recording what it
// showed.
inline ModalScript::Answer AnswerBox(SeenBox* seen) {
  return On<QMessageBox>([seen](QMessageBox* box) {
    *seen = {box->windowTitle(), box->text(), box->icon(),
             box->standardButtons(), box->windowModality()};
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
}

// A test with the window made and shown, and the controls of both pages.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    out_ = OutPage(*form_);
    exa_ = ExaPage(*form_);
    ASSERT_FALSE(HasFailure()) << "a control is missing";
  }

  // Any control, by its name.
  template <typename T = QWidget>
  T* Find(const char* name) const {
    return Control<T>(*form_, QLatin1String(name));
  }

  std::unique_ptr<TForm1> form_;
  OutPage out_;
  ExaPage exa_;
};

// The name of a table case in a parameterised test: its `name`.
using test::CaseName;

// A test with an empty folder of its own, removed after the test.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

// A WindowTest whose window is active, with an empty folder of its own.
class ActiveWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

// --- Files dropped from a file manager.

// What a file manager's drag of `urls` carries: the URLs, and their text.
inline std::unique_ptr<QMimeData> UrlData(const QList<QUrl>& urls) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  QStringList text;
  for (const QUrl& url : urls) text << url.toString();
  data->setText(text.join('\n'));
  return data;
}

// Drags `data` over `target`, offering a copy or a move, and drops it,
// offering `action`; whether the drop was taken.
inline bool DragAndDrop(QWidget* target, const QMimeData& data,
                        Qt::DropAction action = Qt::CopyAction) {
  const QPointF at(target->rect().center());
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data,
                        Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data,
                      Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, action, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace dovrin::ui_test

#endif  // DOVRIN_UI_TEST_HELPERS_H_
