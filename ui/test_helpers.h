// Helpers shared by the window's tests: answering the real modal dialogs
// and boxes that a handler opens, driving the folder choosers, typing as a
// keyboard does, reading the window's lists, naming table cases, and a
// temporary folder for each test.

#ifndef DOVRIN_UI_TEST_HELPERS_H_
#define DOVRIN_UI_TEST_HELPERS_H_

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "text/cp932.h"
#include "ui/main.h"

// Readable failure output for QString and QStringList.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace dovrin::ui_test {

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

inline QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

inline void ClickRow(QListWidget* list, int row,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                    list->visualItemRect(list->item(row)).center());
}

inline void DoubleClickRow(QListWidget* list, int row, Qt::MouseButton button) {
  list->scrollToItem(list->item(row));
  QTest::mouseDClick(list->viewport(), button, Qt::NoModifier,
                     list->visualItemRect(list->item(row)).center());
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
inline int Selected(const QListWidget* list) {
  const auto items = list->selectedItems();
  return items.isEmpty() ? -1 : list->row(items.first());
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

// A test with the window made and shown.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  template <typename T = QWidget>
  T* Find(const char* name) const {
    auto* w = form_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  std::unique_ptr<TForm1> form_;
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

}  // namespace dovrin::ui_test

#endif  // DOVRIN_UI_TEST_HELPERS_H_
