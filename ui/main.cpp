/*
 * Builds the main window, two tab pages of controls at fixed pixel places in a fixed-size window
 * with a keyboard focus order per page, and runs its three file dialogs. BuildLayout runs first in
 * the constructor, so every control member is set before the Wire steps and FollowDesktopHabits
 * run. Each dialog is made on first use and kept. Before each run it gets back its DialogMemory
 * (last file and filter), and the memory is refreshed only when the dialog is accepted. Both open
 * dialogs use TSourceDialog, which keeps a typed name in a missing folder from being accepted.
 */
#include "ui/main.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

#include "ui/browse_folder.h"
#include "ui/desktop_habits.h"
#include "ui/dialog_paths.h"
#include "ui/japanese_ui.h"
#include "ui/message_boxes.h"

namespace dovrin {

namespace {

// The items of both stop combos, in this order; the combo lambda adds them and leaves none
// selected.
const QStringList kStopItems = {
    QStringLiteral("毎回"),    QStringLiteral("2回ごと"),
    QStringLiteral("3回ごと"), QStringLiteral("4回ごと"),
    QStringLiteral("5回ごと"), QStringLiteral("6回ごと"),
    QStringLiteral("7回ごと"), QStringLiteral("8回ごと"),
    QStringLiteral("9回ごと"), QStringLiteral("10回ごと"),
};

// The one file type of the two open dialogs. Qt's own dialog takes only
// ASCII masks in a filter, so there the description alone is the filter
// text and the masks go to the dialog's file list directly
// (ApplySourceMasks).
const QString kSourceFilter = QStringLiteral("綾織(*.aya;綾織)");
// The second mask is not ASCII, which is why Qt's own dialog gets the masks through its file model
// and not through the filter text.
const QStringList kSourceMasks = {QStringLiteral("*.aya"),
                                  QStringLiteral("*.綾織")};

// The save dialog's file types as "description (mask)"; the dialog shows
// the descriptions only.
const QStringList kBatchFilters = {
    QStringLiteral("DOSバッチファイル(*.bat) (*.bat)"),
    QStringLiteral("テキストファイル(*.txt) (*.txt)"),
    QStringLiteral("すべてのファイル(*.*) (*.*)"),
};

// Sets the masks on the file model that Qt's own dialog keeps as a child; a dialog with no such
// child is left as it is.
void ApplySourceMasks(QFileDialog* dialog) {
  // RestoreDialog calls this again after selecting a filter, because selecting one sets the
  // model's masks from the filter text.
  if (auto* model = dialog->findChild<QFileSystemModel*>()) {
    model->setNameFilters(kSourceMasks);
  }
}

// An open dialog that accepts the name of a file that does not exist yet,
// but not one in a folder that does not exist.
class TSourceDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  // Only the AnyFile mode (OD) is checked here; in ExistingFiles mode (OD97) the base dialog
  // itself asks for files that exist.
  void accept() override {
    if (fileMode() == QFileDialog::AnyFile) {
      const QStringList files = selectedFiles();
      if (!files.isEmpty()) {
        const QFileInfo info(files.front());
        // A name that is itself a folder passes on to the base accept. For "C:/none/a.aya" with no
        // folder "C:/none", this warns with that folder's path, and the return keeps the dialog
        // open.
        if (!info.isDir() && !info.absoluteDir().exists()) {
          QMessageBox::warning(
              this, windowTitle(),
              QStringLiteral("%1\nフォルダがありません。フォルダ名を確認して"
                             "ください。")
                  .arg(QDir::toNativeSeparators(info.absolutePath())));
          return;
        }
      }
    }
    QFileDialog::accept();
  }
};

// `name` becomes the object name and `mode` the file mode: AnyFile for OD, ExistingFiles for OD97.
QFileDialog* MakeSourceDialog(QWidget* parent, const char* name,
                              QFileDialog::FileMode mode) {
  QFileDialog* dialog = new TSourceDialog(parent);
  dialog->setObjectName(QLatin1String(name));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(mode);
  if (UsesSystemDialogs()) {
    // The system's dialog takes any masks from the filter text itself and
    // shows only the description.
    dialog->setOptions(DialogOptions(QFileDialog::HideNameFilterDetails));
    // The filter text here is "綾織(*.aya;綾織) (*.aya;*.綾織)", description first and the masks in
    // brackets.
    dialog->setNameFilter(kSourceFilter + QStringLiteral(" (") +
                          kSourceMasks.join(u';') + QStringLiteral(")"));
  } else {
    dialog->setOptions(DialogOptions());
    dialog->setNameFilter(kSourceFilter);
  }
  // A typed name without a suffix gets ".aya" appended.
  dialog->setDefaultSuffix(QStringLiteral("aya"));
  ApplySourceMasks(dialog);
  MakeJapanese(dialog);
  return dialog;
}

}  // namespace

// Families are tried in order, so IPAPGothic is used only where the first is not installed.
QFont WindowFont() {
  QFont font;
  // IPAPGothic has the metrics of "ＭＳ Ｐゴシック" and stands in for it.
  font.setFamilies(
      {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// The flags give a title bar, system menu, minimize and close buttons but no maximize button; with
// setFixedSize the window cannot be resized.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Dovrin"));
  setFont(WindowFont());
  BuildLayout();
  WireOptionPanels();
  WireOutPage();
  WireExaPage();
  FollowDesktopHabits(this);
}

TForm1::~TForm1() {
  // A QPointer whose object is already gone yields null, and deleting null does nothing, so only
  // pickers still alive are deleted.
  for (const QPointer<QObject>& picker : openPickers_) delete picker.data();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The event is accepted after FormClose runs under RunGuarded, so the window closes.
  RunGuarded([this] { FormClose(); });
  event->accept();
}

void TForm1::BuildLayout() {
  setFixedSize(kClientWidth, kClientHeight);

  // Creates a control of kind T under `parent` at its place in the parent's
  // client area, named after its member.
  const auto place = [](auto* control, QWidget* parent, const char* name, int x,
                        int y, int w, int h) {
    control->setParent(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(x, y, w, h);
    return control;
  };
// Extra arguments go to the constructor and the member's name becomes the object name:
// DOVRIN_PLACE(add, QPushButton, P1, 24, 72, 49, 25, text) sets add to a new QPushButton(text)
// named "add" at 24,72, 49 by 25.
#define DOVRIN_PLACE(member, Kind, parent, x, y, w, h, ...) \
  member = place(new Kind(__VA_ARGS__), parent, #member, x, y, w, h)

  const auto label = [](const QString& text) {
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
  };
  // A label is as large as its text: the designed size, grown where the
  // stand-in font's lines are taller (IPAPGothic's are 13 pixels, not 12).
  const auto fit = [](QLabel* l) {
    // expandedTo keeps the larger of each side: designed 114x12 with a hint 13 high gives 114x13,
    // never smaller than designed.
    l->resize(l->size().expandedTo(l->sizeHint()));
    return l;
  };
  const auto combo = [] {
    auto* c = new QComboBox;
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->addItems(kStopItems);
    // With no current item, the edit text shows the word below until an item is chosen.
    c->setCurrentIndex(-1);
    c->setEditText(QStringLiteral("設定"));
    // Qt selects the item matching the typed text when editing ends; here
    // only choosing from the list selects an item.
    QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);
    return c;
  };

  DOVRIN_PLACE(PC, QTabWidget, this, 9, 8, 522, 345);
  P1 = new QWidget;
  P1->setObjectName(QStringLiteral("P1"));
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  PC->addTab(P1, QStringLiteral("綾織"));
  PC->addTab(TabSheet1, QStringLiteral("綾織 0.97"));
  PC->setCurrentWidget(P1);

  // --- Page "綾織".
  Label4 = fit(place(label(QStringLiteral("ayacがあるディレクトリ")), P1,
                     "Label4", 16, 13, 114, 12));
  DOVRIN_PLACE(ayaopen, QPushButton, P1, 152, 0, 57, 25,
               QStringLiteral("参照"));
  DOVRIN_PLACE(ayaedit, QLineEdit, P1, 216, 5, 289, 20);
  Label2 = fit(place(label(QStringLiteral("出力するファイル (*.out)")), P1,
                     "Label2", 16, 32, 123, 12));
  DOVRIN_PLACE(OE, TOneLineMemo, P1, 24, 48, 113, 19);
  OE->setPlainText(QStringLiteral("aya00.out"));
  DOVRIN_PLACE(add, QPushButton, P1, 24, 72, 49, 25, QStringLiteral("追加"));
  DOVRIN_PLACE(dell1, QPushButton, P1, 80, 72, 49, 25, QStringLiteral("削除"));
  dell1->setEnabled(false);
  DOVRIN_PLACE(OL, QListWidget, P1, 152, 32, 353, 65);
  OL->setSelectionMode(QAbstractItemView::SingleSelection);
  Label1 = fit(place(label(QStringLiteral("コンパイルするファイル")), P1,
                     "Label1", 16, 104, 117, 12));
  DOVRIN_PLACE(hiraku, QPushButton, P1, 24, 120, 49, 25,
               QStringLiteral("開く"));
  hiraku->setEnabled(false);
  DOVRIN_PLACE(dell2, QPushButton, P1, 80, 120, 49, 25, QStringLiteral("削除"));
  DOVRIN_PLACE(CL, QLineEdit, P1, 152, 128, 353, 20);
  DOVRIN_PLACE(GroupBox1, QGroupBox, P1, 6, 152, 503, 132,
               QStringLiteral("オプション"));
  DOVRIN_PLACE(sakusei1, QPushButton, P1, 32, 288, 105, 25,
               QStringLiteral("作成"));

  // Inside GroupBox1.
  QWidget* g = GroupBox1;
  DOVRIN_PLACE(stopchk, QCheckBox, g, 8, 20, 273, 17,
               QStringLiteral("一つのファイルをコンパイル後にストップする"));
  stopcombo = place(combo(), g, "stopcombo", 176, 38, 73, 20);
  stopcombo->setEnabled(false);
  DOVRIN_PLACE(
      dirchk, QCheckBox, g, 8, 62, 353, 17,
      QStringLiteral(
          "コンパイル後にアウトファイルを指定ディレクトリにコピーする"));
  DOVRIN_PLACE(dirgr, TRadioGroup, g, 40, 80, 153, 49,
               QStringLiteral("コピー方法"),
               QStringList{QStringLiteral("作成したファイルのみ"),
                           QStringLiteral("*.outファイルすべて")});
  // Both copy-method groups start on the second option, each with its whole group disabled.
  dirgr->setItemIndex(1);
  dirgr->setEnabled(false);
  DOVRIN_PLACE(diropen, QPushButton, g, 200, 80, 57, 25,
               QStringLiteral("参照"));
  diropen->setEnabled(false);
  DOVRIN_PLACE(diredit, TOneLineMemo, g, 264, 88, 217, 17);
  SetFieldEnabled(diredit, false);
  DOVRIN_PLACE(diropen2, QPushButton, g, 200, 106, 57, 25,
               QStringLiteral("参照"));
  diropen2->setEnabled(false);
  DOVRIN_PLACE(diredit2, TOneLineMemo, g, 264, 112, 217, 17);
  SetFieldEnabled(diredit2, false);

  // --- Page "綾織 0.97".
  QWidget* t = TabSheet1;
  Label5 = fit(place(label(QStringLiteral("ayacがあるディレクトリ")), t,
                     "Label5", 16, 13, 114, 12));
  DOVRIN_PLACE(ayaopen97, QPushButton, t, 152, 0, 57, 25,
               QStringLiteral("参照"));
  DOVRIN_PLACE(ayaedit97, QLineEdit, t, 216, 5, 289, 20);
  Label3 =
      fit(place(label(QStringLiteral("コンパイルするファイル\n(*.aya;綾織)")),
                t, "Label3", 16, 32, 117, 24));
  DOVRIN_PLACE(add97, QPushButton, t, 24, 64, 49, 25, QStringLiteral("開く"));
  DOVRIN_PLACE(dell97, QPushButton, t, 80, 64, 49, 25, QStringLiteral("削除"));
  dell97->setEnabled(false);
  DOVRIN_PLACE(CL97, QListWidget, t, 152, 32, 353, 65);
  CL97->setSelectionMode(QAbstractItemView::SingleSelection);
  DOVRIN_PLACE(GroupBox2, QGroupBox, t, 6, 99, 503, 185,
               QStringLiteral("オプション"));
  DOVRIN_PLACE(sakusei97, QPushButton, t, 32, 288, 105, 25,
               QStringLiteral("作成"));

  // Inside GroupBox2.
  g = GroupBox2;
  DOVRIN_PLACE(keychk, QCheckBox, g, 8, 16, 153, 17,
               QStringLiteral("exaファイルを暗号化する"));
  path16label = fit(place(label(QStringLiteral("パスフレーズ最低16バイト")), g,
                          "path16label", 40, 40, 133, 12));
  path16label->setEnabled(false);
  DOVRIN_PLACE(keyedit, QLineEdit, g, 176, 32, 257, 20);
  // The passphrase is hidden as typed; keylen beside it only shows a count, starting at "0", and
  // cannot be edited.
  keyedit->setEchoMode(QLineEdit::Password);
  SetFieldEnabled(keyedit, false);
  DOVRIN_PLACE(keylen, QLineEdit, g, 440, 32, 25, 20, QStringLiteral("0"));
  keylen->setReadOnly(true);
  SetFieldEnabled(keylen, false);
  blabel =
      fit(place(label(QStringLiteral("バイト")), g, "blabel", 467, 40, 30, 12));
  blabel->setEnabled(false);
  DOVRIN_PLACE(stopchk97, QCheckBox, g, 8, 60, 273, 17,
               QStringLiteral("一つのファイルをコンパイル後にストップする"));
  stopcombo97 = place(combo(), g, "stopcombo97", 176, 78, 73, 20);
  stopcombo97->setEnabled(false);
  DOVRIN_PLACE(dirchk97, QCheckBox, g, 8, 110, 353, 17,
               QStringLiteral(
                   "コンパイル後にexaファイルを指定ディレクトリにコピーする"));
  DOVRIN_PLACE(dirgr97, TRadioGroup, g, 40, 128, 153, 49,
               QStringLiteral("コピー方法"),
               QStringList{QStringLiteral("作成したファイルのみ"),
                           QStringLiteral("*.exaファイルすべて")});
  dirgr97->setItemIndex(1);
  dirgr97->setEnabled(false);
  DOVRIN_PLACE(diropen97, QPushButton, g, 200, 128, 57, 25,
               QStringLiteral("参照"));
  diropen97->setEnabled(false);
  DOVRIN_PLACE(diredit97, TOneLineMemo, g, 264, 136, 217, 17);
  SetFieldEnabled(diredit97, false);
  DOVRIN_PLACE(diropen297, QPushButton, g, 200, 154, 57, 25,
               QStringLiteral("参照"));
  diropen297->setEnabled(false);
  DOVRIN_PLACE(diredit297, TOneLineMemo, g, 264, 160, 217, 17);
  SetFieldEnabled(diredit297, false);
#undef DOVRIN_PLACE

  // Keyboard focus order, page by page; a radio group passes the focus on
  // to its buttons.
  const auto chain = [](std::initializer_list<QWidget*> order) {
    // Links each widget to the next in the list; each page's list is its own chain, so tabbing
    // from the last widget of one page does not lead to the first of the other.
    QWidget* previous = nullptr;
    for (QWidget* next : order) {
      if (previous) QWidget::setTabOrder(previous, next);
      previous = next;
    }
  };
  chain({ayaopen, ayaedit, OE, add, dell1, OL, hiraku, dell2, CL, stopchk,
         stopcombo, dirchk, dirgr->button(0), dirgr->button(1), diropen,
         diredit, diropen2, diredit2, sakusei1});
  chain({ayaopen97, ayaedit97, add97, dell97, CL97, keychk, keyedit, keylen,
         stopchk97, stopcombo97, dirchk97, dirgr97->button(0),
         dirgr97->button(1), diropen97, diredit97, diropen297, diredit297,
         sakusei97});
}

// Made on the first call and parented to the window, so Qt deletes it with the window; later calls
// return the same dialog and its state.
QFileDialog* TForm1::OD() {
  if (od_ == nullptr) od_ = MakeSourceDialog(this, "OD", QFileDialog::AnyFile);
  return od_;
}

QFileDialog* TForm1::OD97() {
  if (od97_ == nullptr)
    od97_ = MakeSourceDialog(this, "OD97", QFileDialog::ExistingFiles);
  return od97_;
}

QFileDialog* TForm1::GD() {
  if (gd_ == nullptr) {
    gd_ = new QFileDialog(this);
    gd_->setObjectName(QStringLiteral("GD"));
    // The save dialog always hides the masks, so its selectedNameFilter is a bare description,
    // which RememberDialog maps back to the full filter.
    gd_->setOptions(DialogOptions(QFileDialog::HideNameFilterDetails));
    gd_->setAcceptMode(QFileDialog::AcceptSave);
    gd_->setFileMode(QFileDialog::AnyFile);
    gd_->setNameFilters(kBatchFilters);
    gd_->setDefaultSuffix(QStringLiteral("bat"));
    MakeJapanese(gd_);
  }
  return gd_;
}

void TForm1::RestoreDialog(QFileDialog* dialog, const DialogMemory& memory) {
  // On the first run the memory is empty and the dialog keeps its defaults.
  if (!memory.filter.isEmpty()) dialog->selectNameFilter(memory.filter);
  if (!memory.file.isEmpty()) dialog->selectFile(memory.file);
  // GD has its masks in its filters, so only the open dialogs need them set again.
  if (dialog != gd_) ApplySourceMasks(dialog);
}

void TForm1::RememberDialog(QFileDialog* dialog, DialogMemory* memory) {
  const QStringList files = dialog->selectedFiles();
  if (!files.isEmpty()) memory->file = files.front();
  // A dialog that hides the masks names its type by the description only;
  // keep the whole filter, which is what selectNameFilter takes.
  const QString shown = dialog->selectedNameFilter();
  memory->filter = shown;
  for (const QString& filter : dialog->nameFilters()) {
    // The shown "DOSバッチファイル(*.bat)" matches "DOSバッチファイル(*.bat) (*.bat)" through the " (" test;
    // when no filter matches, the shown text is kept as it is.
    if (filter == shown || filter.startsWith(shown + QLatin1String(" ("))) {
      memory->filter = filter;
      break;
    }
  }
}

// Returns nothing when cancelled or with no file; otherwise what DialogPathOrWarn gives for the
// first selected file. The memory changes only on acceptance.
std::optional<QString> TForm1::RunOpenDialog() {
  RestoreDialog(OD(), odMemory_);
  if (OD()->exec() != QDialog::Accepted) return std::nullopt;
  RememberDialog(OD(), &odMemory_);
  const QStringList files = OD()->selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return DialogPathOrWarn(files.front());
}

// An empty list stands for a cancel, and also for the case where DialogPathsOrWarn gives no paths.
QStringList TForm1::RunOpenDialog97() {
  RestoreDialog(OD97(), od97Memory_);
  if (OD97()->exec() != QDialog::Accepted) return {};
  RememberDialog(OD97(), &od97Memory_);
  return DialogPathsOrWarn(OD97()->selectedFiles()).value_or(QStringList());
}

std::optional<QString> TForm1::RunSaveDialog() {
  RestoreDialog(GD(), gdMemory_);
  if (GD()->exec() != QDialog::Accepted) return std::nullopt;
  RememberDialog(GD(), &gdMemory_);
  const QStringList files = GD()->selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  // Unlike the open dialogs, the path is not passed through DialogPathOrWarn; it only gets the
  // platform's separators, as "C:/a/b.bat" becomes "C:\a\b.bat" on Windows.
  return QDir::toNativeSeparators(files.front());
}

}  // namespace dovrin
