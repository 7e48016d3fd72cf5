// The yardstick for the program's start-up: a bare Qt window holding one
// tab widget with one page, shown at once.

#include <QApplication>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.setFixedSize(537, 357);
  auto* tabs = new QTabWidget(&window);
  tabs->setGeometry(9, 8, 522, 345);
  tabs->addTab(new QWidget, QStringLiteral("page"));
  window.show();
  return app.exec();
}
