// The window tests run on Qt's offscreen platform: one QApplication for the
// whole run, as in the program.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/main.h"

// Qt keeps some allocations until exit by design; they are not ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setFont(dovrin::WindowFont());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
