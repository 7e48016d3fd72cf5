// Input helpers shared by the window's tests: typing as a keyboard does and
// answering a real file dialog through its own controls.

#ifndef DOVRIN_UI_WIDGET_TEST_HELPERS_H_
#define DOVRIN_UI_WIDGET_TEST_HELPERS_H_

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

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

}  // namespace dovrin::widget_test

#endif  // DOVRIN_UI_WIDGET_TEST_HELPERS_H_
