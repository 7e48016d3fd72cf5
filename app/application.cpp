#include "app/application.h"

#include <exception>

#include "ui/japanese_ui.h"
#include "ui/message_boxes.h"
#include "ui/platform.h"
#include "ui/text_boundary.h"

namespace dovrin {

namespace {

// `argc`, once the scale's rounding is chosen, which has to come before the
// application object.
int& BeforeTheApplication(int& argc) {
  ChooseScaleRounding();
  return argc;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(BeforeTheApplication(argc), argv) {
  // The window is Japanese; so is everything Qt shows around it.
  UseJapanese(this);
  // Nothing is kept between runs, not even by Qt's own dialogs.
  KeepNoSettings();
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
