// Start-up: the application object, the one window, the event loop.

#include <QTimer>
#include <cstdio>
#include <exception>

#include "app/application.h"
#include "app/command_line.h"
#include "app/window_icon.h"
#include "ui/form1.h"
#include "ui/message_boxes.h"
#include "ui/platform.h"
#include "ui/text_boundary.h"

int main(int argc, char** argv) {
  // --help and --version answer without a window, and without a display.
  if (const auto status = dovrin::AnswerCommandLine(argc, argv)) {
    return *status;
  }
  if (dovrin::NoDisplay()) {
    std::fputs(
        "dovrin: no display to show the window on (DISPLAY is not set); "
        "start it under a virtual X server, e.g. `xvfb-run -a make run` or "
        "`xvfb-run -a ./build/release/app/dovrin`\n",
        stderr);
    return 1;
  }
  dovrin::TApplication app(argc, argv);
  // Wayland desktops map the window to the installed entry dovrin.desktop
  // by this name (on X11 the window's class "dovrin" does it).
  app.setDesktopFileName(QStringLiteral("dovrin"));
  try {
    app.setWindowIcon(dovrin::WindowIcon());
    dovrin::TForm1 form;
    form.show();
    // Files named on the command line (on Windows also those dropped on
    // the program or opened with it) open once the window is shown: a
    // batch file as a job, sources into the list of "綾織 0.97".
    const QStringList arguments = app.arguments().mid(1);
    QTimer::singleShot(0, &form, [&form, arguments] {
      dovrin::RunGuarded([&] { form.OpenArguments(arguments); });
    });
    app.exec();
  } catch (const std::exception& e) {
    dovrin::ShowErrorBox(dovrin::MessageOf(e));
  } catch (...) {
    dovrin::ShowErrorBox(dovrin::Utf8(dovrin::msg::kUnknownError));
  }
  return 0;
}
