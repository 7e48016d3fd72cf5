// The window tests run on Qt's offscreen platform under the program's own
// application object, one for the whole run.

#include <gtest/gtest.h>

#include "app/application.h"

// Qt keeps some allocations until exit by design; they are not ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  dovrin::TApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
