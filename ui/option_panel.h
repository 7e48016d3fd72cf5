// TOptionPanel: the options of one page, the same on both pages: the
// compiler folder row at the top of the page and, in the page's "オプション"
// box, the pause row and the copy rows. The window has one per page.

#ifndef DOVRIN_UI_OPTION_PANEL_H_
#define DOVRIN_UI_OPTION_PANEL_H_

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "core/job.h"
#include "ui/widgets.h"

namespace dovrin {

class TOptionPanel {
 public:
  // What tells the two pages' panels apart.
  struct Design {
    // Appended to every control's objectName: "" on the page "綾織", "97"
    // on the page "綾織 0.97".
    QString suffix;
    QString labelName;  // the compiler folder row's label
    int stopTop;        // the top of the pause row in the box
    int copyTop;        // the top of the copy rows in the box
    QString copyCaption;
    QString allFilesItem;  // the copy method that copies every such file
  };

  // Makes the compiler folder row on `page`; PlaceOptions makes the rest
  // once the page's box exists, so that the controls are made in the order
  // the page lists them.
  void PlaceCompilerRow(QWidget* page, const Design& design);
  void PlaceOptions(QWidget* box, const Design& design);

  // The controls; each one's objectName is its member name with the page's
  // suffix.
  QLabel* label = nullptr;  // "ayacがあるディレクトリ", named Design::labelName
  QPushButton* ayaopen = nullptr;
  QLineEdit* ayaedit = nullptr;
  QCheckBox* stopchk = nullptr;
  QComboBox* stopcombo = nullptr;
  QCheckBox* dirchk = nullptr;
  TRadioGroup* dirgr = nullptr;
  QPushButton* diropen = nullptr;
  TOneLineMemo* diredit = nullptr;
  QPushButton* diropen2 = nullptr;
  TOneLineMemo* diredit2 = nullptr;

  // The box's controls in keyboard focus order; a radio group passes the
  // focus on to its buttons.
  QList<QWidget*> BoxFocusOrder() const;

  // The check boxes' handlers. The pause toggle switches only the combo
  // box, which keeps its item and its field text; the copy toggle switches
  // the copy rows, which keep their texts and method.
  void stopchkClick();
  void dirchkClick();

  // --- Reading the panel into a job (UTF-16 as typed, memo line breaks as
  // CR LF; the "作成" actions convert to code page 932).
  QString CompilerDirText() const;
  // 0 for no pause, else the pause after every that many sources.
  int StopEvery() const;
  // The copy options in UTF-8, for a job (core/job.h).
  TJobCopy CopyOptionTexts() const;

  // --- The other way, for a job opened from its batch file: the controls
  // set as the user would set them, each toggle through its handler.
  // `stopEvery` 0 leaves the combo box as at start ("設定", no item).
  void PutOptions(const QString& compilerDir, int stopEvery,
                  const TJobCopy& copy);
  // Whether any of these controls differs from its state at start.
  bool HoldsAnything() const;
};

}  // namespace dovrin

#endif  // DOVRIN_UI_OPTION_PANEL_H_
