#include "app/application.h"

#include <exception>

#include "ui/japanese_ui.h"
#include "ui/message_boxes.h"
#include "ui/text_boundary.h"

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
    ShowErrorBox(Utf8(msg::kUnknownError));
  }
  return false;
}

}  // namespace dovrin
