// Draws the window offscreen, one picture per page, for the README:
//   grab DIR  ->  DIR/screenshot-aya.png, DIR/screenshot-aya097.png
// A development tool, not part of the program.

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>

#include "ui/form1.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: grab DIR\n", stderr);
    return 2;
  }
  QApplication::setFont(dovrin::WindowFont());
  dovrin::TForm1 form;
  form.show();
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  const struct {
    QWidget* page;
    const char* file;
  } shots[] = {{form.P1, "screenshot-aya.png"},
               {form.TabSheet1, "screenshot-aya097.png"}};
  for (const auto& shot : shots) {
    form.PC->setCurrentWidget(shot.page);
    QApplication::processEvents();
    const QString path = dir.filePath(QString::fromLatin1(shot.file));
    if (!form.grab().save(path)) {
      std::fprintf(stderr, "grab: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
