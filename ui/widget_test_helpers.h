// Input helpers shared by the window's tests: typing as a keyboard does,
// answering a real file dialog through its own controls and finding the
// folder choosers.

#ifndef DOVRIN_UI_WIDGET_TEST_HELPERS_H_
#define DOVRIN_UI_WIDGET_TEST_HELPERS_H_

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace dovrin::widget_test {

// Types `name` into the dialog's file name field.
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

// Types `text` into `w` key by key, as a keyboard (or an input method
// committing each character) would.
inline void TypeText(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c),
                        Qt::NoModifier);
  }
}

// The visible folder choosers: dialogs of their own, owned by no window.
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

// Runs `act` once on the first visible modal widget of kind T, polling the
// event loop; a modal widget of another kind is closed so the test fails
// instead of hanging.
template <typename T>
void WhenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    if (auto* wanted = qobject_cast<T*>(w)) {
      act(wanted);
      // A failed step must not leave the test waiting on the box.
      if (::testing::Test::HasFatalFailure() && w->isVisible()) w->close();
    } else {
      ADD_FAILURE() << "unexpected modal " << w->metaObject()->className();
      w->close();
    }
  });
  timer->start();
}

}  // namespace dovrin::widget_test

#endif  // DOVRIN_UI_WIDGET_TEST_HELPERS_H_
