// The two kinds of control Qt has no direct widget for, and the helpers
// that place the window's controls.

#ifndef DOVRIN_UI_WIDGETS_H_
#define DOVRIN_UI_WIDGETS_H_

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

namespace dovrin {

// A multi-line edit one line high: Enter inserts no line break, long text
// wraps. Reports every key press (auto-repeat included) before handling it.
class TOneLineMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TOneLineMemo(QWidget* parent = nullptr);
  QString text() const { return toPlainText(); }
  void setText(const QString& t) { setPlainText(t); }

 signals:
  void keyDown(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// A framed group of radio buttons, one per item in one column, with the
// index of the selected item (-1 when none). The items share the height
// under the caption evenly; Tab enters the group on its selected item (the
// first when none is) and leaves it from there.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& caption, const QStringList& items,
              QWidget* parent = nullptr);
  int itemIndex() const;
  void setItemIndex(int index);
  QRadioButton* button(int index) const { return buttons_.value(index); }
  int count() const { return static_cast<int>(buttons_.size()); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void LayOutItems();
  QRadioButton* tabStop() const;

  QVector<QRadioButton*> buttons_;
  bool leaving_ = false;
};

// The whole text of `memo`, each line break as CR LF.
QString MemoText(const TOneLineMemo* memo);

// Enables or disables a field the user types into and switches its
// background with it: the palette's window (base) colour while enabled, the
// button-face colour while disabled.
void SetFieldEnabled(QWidget* field, bool enabled);

// The first row that is selected in `list`, or -1. The current row is not
// enough: after a removal the list has a current row but no selection.
int SelectedRow(const QAbstractItemView* list);

// `control` under `parent`, named `name`, at `place` in the parent's client
// area; returned for assigning to its member.
template <typename T>
T* Place(T* control, QWidget* parent, const QString& name, const QRect& place) {
  control->setParent(parent);
  control->setObjectName(name);
  control->setGeometry(place);
  return control;
}

// A label placed so, its text at the top left. It is as large as its text:
// the designed size, grown where the stand-in font's lines are taller
// (IPAPGothic's are 13 pixels, not 12).
QLabel* PlaceLabel(const QString& text, QWidget* parent, const QString& name,
                   const QRect& place);

}  // namespace dovrin

#endif  // DOVRIN_UI_WIDGETS_H_
