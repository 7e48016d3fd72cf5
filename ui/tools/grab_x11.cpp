// Saves what an X window shows as a PNG file, for the README's picture of
// the Windows build under Wine:  grab_x11 WINDOW-ID FILE
// A development tool, not part of the program.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: grab_x11 WINDOW-ID FILE\n", stderr);
    return 2;
  }
  bool ok = false;
  const WId window = QByteArray(argv[1]).toULongLong(&ok, 0);
  if (!ok) {
    std::fputs("grab_x11: not a window id\n", stderr);
    return 2;
  }
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "grab_x11: cannot grab %s into %s\n", argv[1],
                 argv[2]);
    return 1;
  }
  return 0;
}
