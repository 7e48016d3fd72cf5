#include "app/application.h"

#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <exception>

#include "ui/japanese_ui.h"
#include "ui/message_boxes.h"
#include "ui/platform.h"
#include "ui/text_boundary.h"

namespace dovrin {

namespace {

// Qt rounds the scale factor to a whole one (1.25 draws at 1, 1.5 and 1.75
// at 2), the screen's and the user's own: at fractional factors the frames
// of fields and lists are drawn partly outside their widgets, where they
// are lost. Chosen before the application object is made.
void ChooseScaleRounding() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // The policy rounds the screen's factor, not the user's own.
  bool ok = false;
  const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  if (ok && factor > 0 && factor != std::round(factor)) {
    qputenv("QT_SCALE_FACTOR",
            QByteArray::number(std::max(1.0, std::round(factor))));
  }
}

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
