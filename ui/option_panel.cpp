/*
 * Builds and drives one page's option controls. PlaceCompilerRow puts the compiler folder label,
 * browse button and line edit on the page, and PlaceOptions puts the pause and copy rows into the
 * page's box. Both must run before any other member, because every other member dereferences the
 * control pointers. The two check box handlers only enable or disable the controls that depend on
 * them, and leave their contents as they are. StopEvery, CompilerDirText and CopyOptionTexts read
 * the controls into job values, PutOptions writes job values back through the same handlers, and
 * HoldsAnything compares the controls with the state PlaceOptions leaves them in.
 */
#include "ui/option_panel.h"

namespace dovrin {

namespace {

// Item i stands for a pause after every i+1 sources, so "3回ごと" at index 2 means 3. StopEvery and
// PutOptions both rely on this mapping, so reordering or inserting items changes what a stored
// count means.
const QStringList kStopItems = {
    QStringLiteral("毎回"),    QStringLiteral("2回ごと"),
    QStringLiteral("3回ごと"), QStringLiteral("4回ごと"),
    QStringLiteral("5回ごと"), QStringLiteral("6回ごと"),
    QStringLiteral("7回ごと"), QStringLiteral("8回ごと"),
    QStringLiteral("9回ごと"), QStringLiteral("10回ごと"),
};

// Shown in the combo's field while no item is selected. HoldsAnything counts any other field text
// as a change.
const QString kStopFieldText = QStringLiteral("設定");

// Editable, so that the field can show "設定", which is not an item. NoInsert stops typed text from
// becoming a new item, and without a completer typing never picks an item. setEditText must come
// after setCurrentIndex(-1), because an editable combo box clears its field when its index becomes
// -1.
QComboBox* MakeStopCombo() {
  auto* c = new QComboBox;
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCompleter(nullptr);
  c->addItems(kStopItems);
  c->setCurrentIndex(-1);
  c->setEditText(kStopFieldText);
  // Qt selects the item matching the typed text when editing ends; here
  // only choosing from the list selects an item.
  QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);
  return c;
}

}  // namespace

// The label's objectName comes from Design::labelName, not from the suffix. The other two controls
// are named, for example, "ayaopen97" on the page "綾織 0.97", and tests find the browse buttons and
// their fields by these names.
void TOptionPanel::PlaceCompilerRow(QWidget* page, const Design& design) {
  const QString& s = design.suffix;
  label = PlaceLabel(QStringLiteral("ayacがあるディレクトリ"), page,
                     design.labelName, {16, 13, 114, 12});
  ayaopen = Place(new QPushButton(QStringLiteral("参照")), page,
                  QStringLiteral("ayaopen") + s, {152, 0, 57, 25});
  ayaedit = Place(new QLineEdit, page, QStringLiteral("ayaedit") + s,
                  {216, 5, 289, 20});
}

// Positions are offsets from design.stopTop and design.copyTop. With copyTop 40, for example, the
// radio group and the first browse button sit at 58 and the second browse button at 84. Every
// dependent control starts disabled, which matches its unchecked check box.
void TOptionPanel::PlaceOptions(QWidget* box, const Design& design) {
  const QString& s = design.suffix;
  const int stop = design.stopTop;
  stopchk = Place(new QCheckBox(QStringLiteral(
                      "一つのファイルをコンパイル後にストップする")),
                  box, QStringLiteral("stopchk") + s, {8, stop, 273, 17});
  stopcombo = Place(MakeStopCombo(), box, QStringLiteral("stopcombo") + s,
                    {176, stop + 18, 73, 20});
  stopcombo->setEnabled(false);

  const int copy = design.copyTop;
  dirchk = Place(new QCheckBox(design.copyCaption), box,
                 QStringLiteral("dirchk") + s, {8, copy, 353, 17});
  dirgr = Place(new TRadioGroup(QStringLiteral("コピー方法"),
                                {QStringLiteral("作成したファイルのみ"),
                                 design.allFilesItem}),
                box, QStringLiteral("dirgr") + s, {40, copy + 18, 153, 49});
  // Index 1, design.allFilesItem, is the state at start. HoldsAnything checks for it, and
  // CopyOptionTexts reads it as AllFiles true.
  dirgr->setItemIndex(1);
  dirgr->setEnabled(false);
  diropen = Place(new QPushButton(QStringLiteral("参照")), box,
                  QStringLiteral("diropen") + s, {200, copy + 18, 57, 25});
  diropen->setEnabled(false);
  diredit = Place(new TOneLineMemo, box, QStringLiteral("diredit") + s,
                  {264, copy + 26, 217, 17});
  SetFieldEnabled(diredit, false);
  diropen2 = Place(new QPushButton(QStringLiteral("参照")), box,
                   QStringLiteral("diropen2") + s, {200, copy + 44, 57, 25});
  diropen2->setEnabled(false);
  diredit2 = Place(new TOneLineMemo, box, QStringLiteral("diredit2") + s,
                   {264, copy + 50, 217, 17});
  SetFieldEnabled(diredit2, false);
}

QList<QWidget*> TOptionPanel::BoxFocusOrder() const {
  return {stopchk, stopcombo, dirchk,   dirgr->button(0), dirgr->button(1),
          diropen, diredit,   diropen2, diredit2};
}

// Only the enabled state changes. The index stays, so ticking the box again brings back the
// earlier count without choosing again.
void TOptionPanel::stopchkClick() {
  stopcombo->setEnabled(stopchk->isChecked());
}

void TOptionPanel::dirchkClick() {
  const bool on = dirchk->isChecked();
  diropen->setEnabled(on);
  SetFieldEnabled(diredit, on);
  diropen2->setEnabled(on);
  SetFieldEnabled(diredit2, on);
  dirgr->setEnabled(on);
}

QString TOptionPanel::CompilerDirText() const { return ayaedit->text(); }

// For example, checked with "3回ごと" (index 2) gives 3, and unchecked gives 0 whatever item is kept.
int TOptionPanel::StopEvery() const {
  // No item selected is index -1 and so 0; the field text is never read.
  return stopchk->isChecked() ? stopcombo->currentIndex() + 1 : 0;
}

TJobCopy TOptionPanel::CopyOptionTexts() const {
  TJobCopy copy;
  copy.Enabled = dirchk->isChecked();
  copy.Dest1 = MemoText(diredit).toStdString();
  copy.Dest2 = MemoText(diredit2).toStdString();
  // Any index other than 0 counts as copying all files.
  copy.AllFiles = dirgr->itemIndex() != 0;
  return copy;
}

// Each handler is called right after its check box is set, so that the enabled states end as a
// user's click would leave them; the texts and the method are then written whether the rows are
// enabled or not.
void TOptionPanel::PutOptions(const QString& compilerDir, int stopEvery,
                              const TJobCopy& copy) {
  ayaedit->setText(compilerDir);
  stopchk->setChecked(stopEvery > 0);
  stopchkClick();
  // For example, stopEvery 3 selects index 2. Zero and any negative count take the else branch and
  // restore the start state, in the same order as MakeStopCombo.
  if (stopEvery > 0) {
    stopcombo->setCurrentIndex(stopEvery - 1);
  } else {
    stopcombo->setCurrentIndex(-1);
    stopcombo->setEditText(kStopFieldText);
  }
  dirchk->setChecked(copy.Enabled);
  dirchkClick();
  diredit->setText(QString::fromStdString(copy.Dest1));
  diredit2->setText(QString::fromStdString(copy.Dest2));
  dirgr->setItemIndex(copy.AllFiles ? 1 : 0);
}

// True if any control differs from the state PlaceOptions leaves: empty edits, unchecked boxes, no
// item, field text "設定" and method index 1. Field text alone counts, so "5回ごと" typed without
// choosing an item already makes this true.
bool TOptionPanel::HoldsAnything() const {
  return !ayaedit->text().isEmpty() || stopchk->isChecked() ||
         stopcombo->currentIndex() != -1 ||
         stopcombo->currentText() != kStopFieldText || dirchk->isChecked() ||
         !diredit->text().isEmpty() || !diredit2->text().isEmpty() ||
         dirgr->itemIndex() != 1;
}

}  // namespace dovrin
