// The window tests run under the program's own application object, one for
// the whole run: on Qt's offscreen platform, or on Windows on the real
// windows platform. They drive Qt's own file dialogs, also on Windows.

#include <gtest/gtest.h>

#include "app/application.h"

// Qt keeps some allocations until exit by design; they are not ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
#ifdef _WIN32
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#else
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
#endif
  dovrin::TApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
