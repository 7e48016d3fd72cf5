#include "app/application.h"

#include <exception>

#include "ui/japanese_ui.h"
#include "ui/message_boxes.h"

namespace dovrin {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The window is Japanese; so is everything Qt shows around it.
  UseJapanese(this);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowErrorBox(MessageOf(e));
  } catch (...) {
    ShowErrorBox(QStringLiteral("不明なエラーが発生しました"));
  }
  return false;
}

bool NoDisplay() {
#if !defined(_WIN32) && !defined(__APPLE__)
  return qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
  return false;
#endif
}

}  // namespace dovrin
