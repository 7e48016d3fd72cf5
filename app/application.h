// TApplication: the application object. It is the last line of defence of
// the rule that no exception crosses Qt's event loop: a failure that a
// handler did not catch itself is shown in the application error box.

#ifndef DOVRIN_APP_APPLICATION_H_
#define DOVRIN_APP_APPLICATION_H_

#include <QApplication>

namespace dovrin {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace dovrin

#endif  // DOVRIN_APP_APPLICATION_H_
