/*
 * Builds the program's main window: two tab pages, "綾織" and "綾織 0.97". Each page gathers a TJob
 * from its controls, and "作成" turns that job into a batch file written where the save dialog says.
 * Controls are made from the kPlaces table, then handed to the page objects, then wired to
 * handlers that each run under RunGuarded. Batch files come in through the open shortcut, the
 * command line arguments or TBatchOpening, and each page fills from them. Each page keeps the file
 * it last came from or was written to, plus the job held then. Closing compares each page's
 * current job against that held job to ask about unsaved changes.
 */
#include "ui/form1.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <string_view>
#include <type_traits>

#include "ui/browse_folder.h"
#include "ui/desktop_habits.h"
#include "ui/message_boxes.h"
#include "ui/platform.h"
#include "ui/source_folders.h"
#include "ui/text_boundary.h"

namespace dovrin {

namespace {

// Where each control of the window sits in its parent's client area (left,
// top, width, height, laid out for 96 DPI: the window scales as a whole),
// what it shows and whether it is enabled at start; in the order the
// controls are made, page by page. The option panels place their own rows.
struct TPlace {
  // DOVRIN_MAKE stringifies the member's name to look the row up here. A member renamed without
  // its row makes PlaceOf abort.
  std::string_view name;  // its objectName and member
  QRect place;
  // Empty means the control is made without text.
  QStringView shows = {};
  bool enabled = true;
};

constexpr bool kDisabled = false;

// Every control DOVRIN_MAKE builds needs a row here. Coordinates are relative to the parent passed
// at that point, such as a page or a group box.
constexpr TPlace kPlaces[] = {
    {"PC", {9, 8, 522, 345}},
    // Page "綾織" (P1), below its compiler folder row.
    {"Label2", {16, 32, 123, 12}, u"出力するファイル (*.out)"},
    {"OE", {24, 48, 113, 19}, u"aya00.out"},
    {"add", {24, 72, 49, 25}, u"追加"},
    {"dell1", {80, 72, 49, 25}, u"削除", kDisabled},
    {"OL", {152, 32, 353, 65}},
    {"Label1", {16, 104, 117, 12}, u"コンパイルするファイル"},
    {"hiraku", {24, 120, 49, 25}, u"開く", kDisabled},
    {"dell2", {80, 120, 49, 25}, u"削除"},
    {"CL", {152, 128, 353, 20}},
    {"GroupBox1", {6, 152, 503, 132}, u"オプション"},
    {"sakusei1", {32, 288, 105, 25}, u"作成"},
    // Page "綾織 0.97" (TabSheet1), below its compiler folder row.
    {"Label3", {16, 32, 117, 24}, u"コンパイルするファイル\n(*.aya;綾織)"},
    {"add97", {24, 64, 49, 25}, u"開く"},
    {"dell97", {80, 64, 49, 25}, u"削除", kDisabled},
    {"CL97", {152, 32, 353, 65}},
    {"GroupBox2", {6, 99, 503, 185}, u"オプション"},
    {"sakusei97", {32, 288, 105, 25}, u"作成"},
    // Inside GroupBox2, above the option panel's rows.
    {"keychk", {8, 16, 153, 17}, u"exaファイルを暗号化する"},
    {"path16label", {40, 40, 133, 12}, u"パスフレーズ最低16バイト", kDisabled},
    {"keyedit", {176, 32, 257, 20}, {}, kDisabled},
    {"keylen", {440, 32, 25, 20}, u"0", kDisabled},
    {"blabel", {467, 40, 30, 12}, u"バイト", kDisabled},
};

// What tells the two pages' option panels apart.
const TOptionPanel::Design kOutPanel = {
    QString(),
    QStringLiteral("Label4"),
    20,
    62,
    QStringLiteral(
        "コンパイル後にアウトファイルを指定ディレクトリにコピーする"),
    QStringLiteral("*.outファイルすべて")};
const TOptionPanel::Design kExaPanel = {
    QStringLiteral("97"),
    QStringLiteral("Label5"),
    60,
    110,
    QStringLiteral("コンパイル後にexaファイルを指定ディレクトリにコピーする"),
    QStringLiteral("*.exaファイルすべて")};

// A linear search by name over the small table. qFatal ends the program and does not return, so
// the return after it only satisfies the compiler.
const TPlace& PlaceOf(std::string_view name) {
  for (const TPlace& place : kPlaces) {
    if (place.name == name) return place;
  }
  qFatal("no place for the control %.*s", static_cast<int>(name.size()),
         name.data());
  return kPlaces[0];
}

// The control named `name`, of the kind of its member, made under `parent`
// as kPlaces describes it.
template <typename Kind>
Kind* Made(QWidget* parent, std::string_view name) {
  const TPlace& p = PlaceOf(name);
  const QString objectName =
      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  const QString shows = p.shows.toString();
  Kind* control = nullptr;
  // Labels go through PlaceLabel, which makes and places them in one step, so they take a path of
  // their own.
  if constexpr (std::is_same_v<Kind, QLabel>) {
    control = PlaceLabel(shows, parent, objectName, p.place);
  } else {
    // Kinds with a text constructor get their caption that way. A row with no text
    // default-constructs the control, for example the list views.
    if constexpr (std::is_constructible_v<Kind, const QString&>) {
      control = shows.isEmpty() ? new Kind : new Kind(shows);
    } else {
      control = new Kind;
    }
    Place(control, parent, objectName, p.place);
    // A plain text edit's starting text is set after placing, since its text constructor is not
    // the path taken for every kind.
    if constexpr (std::is_base_of_v<QPlainTextEdit, Kind>) {
      if (!shows.isEmpty()) control->setPlainText(shows);
    }
  }
  if (!p.enabled) {
    // Line edits are disabled through SetFieldEnabled rather than setEnabled, so fields like
    // keyedit and keylen start off through the same path that later turns them on.
    if constexpr (std::is_base_of_v<QLineEdit, Kind>) {
      SetFieldEnabled(control, false);
    } else {
      control->setEnabled(false);
    }
  }
  return control;
}

// The index of a page's own state.
int PageIndex(TJobKind kind) { return kind == TJobKind::kOut ? 0 : 1; }

// Whether "作成" would write the same batch file for `a` and `b`: the texts
// that do not count (core/job.h) are left out.
bool SameBatch(const TJob& a, const TJob& b) {
  // Only what reaches the batch text is compared. Kind, compiler folder, stop choice, copy switch,
  // sources and the entry count are checked first, as they decide the most cheaply.
  if (a.Kind != b.Kind || a.CompilerDir != b.CompilerDir ||
      a.StopEvery != b.StopEvery || a.Copy.Enabled != b.Copy.Enabled ||
      a.Sources != b.Sources || a.Entries.size() != b.Entries.size()) {
    return false;
  }
  // Entries are compared pairwise in order, so the same entries in another order count as a
  // change.
  for (std::size_t i = 0; i < a.Entries.size(); ++i) {
    if (a.Entries[i].OutputName != b.Entries[i].OutputName ||
        a.Entries[i].SourcePath != b.Entries[i].SourcePath) {
      return false;
    }
  }
  // If one job counts its passphrase and the other does not, they differ. The passphrase itself is
  // compared only when both count it.
  if (CountsPassphrase(a) != CountsPassphrase(b) ||
      (CountsPassphrase(a) && a.Passphrase != b.Passphrase)) {
    return false;
  }
  // Kind and Copy.Enabled are already equal here. So whether destinations count is decided by a's
  // copy settings alone, and if they do not count, differing destinations do not matter.
  return !CountsDestinations(a.Copy) ||
         (a.Copy.Dest1 == b.Copy.Dest1 && a.Copy.Dest2 == b.Copy.Dest2 &&
          a.Copy.AllFiles == b.Copy.AllFiles);
}

QString PageName(TJobKind kind) {
  return kind == TJobKind::kOut ? QStringLiteral("綾織")
                                : QStringLiteral("綾織 0.97");
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Runs `onSelect` whenever the selection of `list` changes. A selection
// ends only when its row is removed: Ctrl+Space on the selected row would
// otherwise leave `removeButton` enabled with nothing selected, so the row
// is selected again.
void WireSelection(QObject* context, QAbstractItemView* list,
                   QPushButton* removeButton, std::function<void()> onSelect) {
  // The selection model exists only after the list has a model, so this needs the list fully made.
  QItemSelectionModel* selection = list->selectionModel();
  QObject::connect(
      selection, &QItemSelectionModel::selectionChanged, context,
      [list, selection, removeButton, onSelect = std::move(onSelect)] {
        RunGuarded([&] {
          const QModelIndex current = list->currentIndex();
          // Nothing selected, a still-enabled remove button and a valid current row means
          // Ctrl+Space cleared the selection. Reselecting the current row emits selectionChanged
          // again, and onSelect runs on that second pass.
          if (SelectedRow(list) < 0 && removeButton->isEnabled() &&
              current.isValid()) {
            selection->setCurrentIndex(current, QItemSelectionModel::Select);
            return;
          }
          onSelect();
        });
      });
}

}  // namespace

// The flags leave out a maximize button, matching the fixed size BuildLayout sets.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Dovrin"));
  setFont(WindowFont());
  MakeBoxOwner(this);
  BuildLayout();
  // The pages take pointers to controls, so BuildLayout must run before them. The wiring after
  // them calls into the pages.
  outPage_ = std::make_unique<TOutPage>(
      TOutPage::Controls{OE, OL, dell1, hiraku, CL, &outOptions});
  exaPage_ = std::make_unique<TExaPage>(
      this, TExaPage::Controls{CL97, dell97, keychk, path16label, keyedit,
                               keylen, blabel, &exaOptions});
  WireOptionPanels();
  WireOutPage();
  WireExaPage();
  FollowDesktopHabits();
  WireBatchOpening();
  // What each page holds at start is what a change is measured against
  // until it is opened from a file or made.
  documents_[PageIndex(TJobKind::kOut)].held = GatherOutJob();
  documents_[PageIndex(TJobKind::kExa)].held = GatherExaJob();
  // The title names the shown page's document, so it changes with the tab.
  connect(PC, &QTabWidget::currentChanged, this, [this] { ShowTitle(); });
}

TForm1::~TForm1() {
  // Pickers are made without a parent, so any still open when the window goes are deleted here. A
  // QPointer to one that has already gone is null, and deleting null does nothing.
  for (const QPointer<QObject>& picker : openPickers_) delete picker.data();
}

void TForm1::BuildLayout() {
  // The size is fixed because every control sits at a fixed place in kPlaces.
  setFixedSize(kClientWidth, kClientHeight);
  // A control made as kPlaces describes it, into its member.
#define DOVRIN_MAKE(member, parent) \
  member = Made<std::remove_pointer_t<decltype(member)>>(parent, #member)

  // The control's type is the member's pointee type, so each member gets the kind it is declared
  // as.
  DOVRIN_MAKE(PC, this);
  P1 = new QWidget;
  P1->setObjectName(QStringLiteral("P1"));
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  // Tabs are added in page order: index 0 is "綾織" and 1 is "綾織 0.97", the same order PageIndex
  // uses.
  PC->addTab(P1, PageName(TJobKind::kOut));
  PC->addTab(TabSheet1, PageName(TJobKind::kExa));
  PC->setCurrentWidget(P1);

  // Each page's compiler folder row comes first and sits above the rows in kPlaces. The option
  // panel's rows go into the group box once it exists.
  outOptions.PlaceCompilerRow(P1, kOutPanel);
  DOVRIN_MAKE(Label2, P1);
  DOVRIN_MAKE(OE, P1);
  DOVRIN_MAKE(add, P1);
  DOVRIN_MAKE(dell1, P1);
  DOVRIN_MAKE(OL, P1);
  // Extended selection lets several rows be chosen with Shift and Ctrl, for removing or moving
  // them together.
  OL->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DOVRIN_MAKE(Label1, P1);
  DOVRIN_MAKE(hiraku, P1);
  DOVRIN_MAKE(dell2, P1);
  DOVRIN_MAKE(CL, P1);
  DOVRIN_MAKE(GroupBox1, P1);
  DOVRIN_MAKE(sakusei1, P1);
  outOptions.PlaceOptions(GroupBox1, kOutPanel);

  exaOptions.PlaceCompilerRow(TabSheet1, kExaPanel);
  DOVRIN_MAKE(Label3, TabSheet1);
  DOVRIN_MAKE(add97, TabSheet1);
  DOVRIN_MAKE(dell97, TabSheet1);
  DOVRIN_MAKE(CL97, TabSheet1);
  CL97->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DOVRIN_MAKE(GroupBox2, TabSheet1);
  DOVRIN_MAKE(sakusei97, TabSheet1);
  DOVRIN_MAKE(keychk, GroupBox2);
  DOVRIN_MAKE(path16label, GroupBox2);
  DOVRIN_MAKE(keyedit, GroupBox2);
  // The passphrase is masked while typed. keylen only shows a count and is read-only.
  keyedit->setEchoMode(QLineEdit::Password);
  DOVRIN_MAKE(keylen, GroupBox2);
  keylen->setReadOnly(true);
  DOVRIN_MAKE(blabel, GroupBox2);
  exaOptions.PlaceOptions(GroupBox2, kExaPanel);
#undef DOVRIN_MAKE

  // The tab order can only be chained once every control of both panels exists.
  ChainFocus();
}

void TForm1::ChainFocus() {
  // setTabOrder links each pair of neighbours, so focus follows the list's order on Tab. Each page
  // forms a separate chain.
  const auto chain = [](const QList<QWidget*>& order) {
    QWidget* previous = nullptr;
    for (QWidget* next : order) {
      if (previous) QWidget::setTabOrder(previous, next);
      previous = next;
    }
  };
  chain(QList<QWidget*>{outOptions.ayaopen, outOptions.ayaedit, OE, add, dell1,
                        OL, hiraku, dell2, CL} +
        outOptions.BoxFocusOrder() + QList<QWidget*>{sakusei1});
  chain(QList<QWidget*>{exaOptions.ayaopen, exaOptions.ayaedit, add97, dell97,
                        CL97, keychk, keyedit, keylen} +
        exaOptions.BoxFocusOrder() + QList<QWidget*>{sakusei97});
}

// Wraps a member handler in RunGuarded, so a failure inside it is handled there instead of leaving
// the slot.
std::function<void()> TForm1::Guarded(void (TForm1::*handler)()) {
  return
      [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
}

// --- Page "綾織".

void TForm1::WireOutPage() {
  connect(add, &QPushButton::clicked, this, Guarded(&TForm1::addClick));
  connect(OE, &TOneLineMemo::keyDown, this,
          [this](int key, Qt::KeyboardModifiers shift) {
            RunGuarded([&] { OEKeyDown(key, shift); });
          });
  WireSelection(this, OL, dell1, [this] { OLClick(); });
  // Key presses reach the list itself, but mouse double-clicks reach its viewport, so both are
  // watched.
  OL->installEventFilter(this);
  OL->viewport()->installEventFilter(this);
  connect(hiraku, &QPushButton::clicked, this, Guarded(&TForm1::hirakuClick));
  // Every change the user makes (typing, pasting, dropping, cutting,
  // deleting, undoing) stores the text; setText by the program does not.
  connect(CL, &QLineEdit::textEdited, this, Guarded(&TForm1::CLKeyUp));
  connect(dell2, &QPushButton::clicked, this, Guarded(&TForm1::dell2Click));
  connect(dell1, &QPushButton::clicked, this, Guarded(&TForm1::dell1Click));
  connect(sakusei1, &QPushButton::clicked, this,
          Guarded(&TForm1::sakusei1Click));
}

// The event is passed on to QWidget::eventFilter, which does not consume it, so the list still
// handles every key and click as usual.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (OL != nullptr && watched == OL->viewport() &&
      event->type() == QEvent::MouseButtonDblClick) {
    const auto* e = static_cast<QMouseEvent*>(event);
    RunGuarded([&] {
      OLMouseDown(e->button(), e->modifiers(), e->position().toPoint(), true);
    });
  } else if (OL != nullptr && watched == OL &&
             event->type() == QEvent::KeyPress) {
    const auto* e = static_cast<QKeyEvent*>(event);
    RunGuarded([&] { OLKeyDown(e->key(), e->modifiers()); });
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::addClick() { outPage_->Add(); }

// Enter adds the typed name. Down and Up ask the page for a name stepped by +1 or -1.
void TForm1::OEKeyDown(int key, Qt::KeyboardModifiers /*shift*/) {
  if (IsEnter(key)) {
    addClick();
  } else if (key == Qt::Key_Down || key == Qt::Key_Up) {
    outPage_->OfferCounterName(key == Qt::Key_Down ? 1 : -1);
  }
}

void TForm1::OLClick() { outPage_->ShowSelection(); }

void TForm1::OLMouseDown(Qt::MouseButton /*button*/,
                         Qt::KeyboardModifiers /*shift*/, const QPoint& /*pos*/,
                         bool doubleClick) {
  // Only a double-click opens the dialog. Single clicks are left to the selection wiring.
  if (doubleClick) hirakuClick();
}

void TForm1::OLKeyDown(int key, Qt::KeyboardModifiers /*shift*/) {
  if (IsEnter(key)) hirakuClick();
}

void TForm1::hirakuClick() {
  // The chosen source goes to the selected output row, so with none selected nothing happens.
  if (!outPage_->HasSelection()) return;
  if (const std::optional<QString> path = RunOpenDialog()) {
    SetSelectedSource(*path);
  }
}

void TForm1::CLKeyUp() { outPage_->TakeTypedSource(); }

void TForm1::dell2Click() { outPage_->ClearSelectedSources(); }

void TForm1::dell1Click() { outPage_->RemoveSelected(); }

// Gathers the page's job at the moment of the click and makes it. The result is ignored here,
// unlike in MayClose.
void TForm1::sakusei1Click() { Make(GatherOutJob()); }

// Runs from closeEvent once closing is allowed.
void TForm1::FormClose() { outPage_->Clear(); }

// --- Page "綾織 0.97".

void TForm1::WireExaPage() {
  connect(add97, &QPushButton::clicked, this, Guarded(&TForm1::add97Click));
  WireSelection(this, CL97, dell97, [this] { CL97Click(); });
  connect(dell97, &QPushButton::clicked, this, Guarded(&TForm1::dell97Click));
  connect(keychk, &QCheckBox::toggled, this, Guarded(&TForm1::keychkClick));
  // textChanged rather than textEdited, so the count follows program-set text as well as typing.
  connect(keyedit, &QLineEdit::textChanged, this,
          Guarded(&TForm1::keyeditChange));
  connect(sakusei97, &QPushButton::clicked, this,
          Guarded(&TForm1::sakusei97Click));
}

void TForm1::add97Click() {
  const QStringList paths = RunOpenDialog97();
  // A cancelled or refused dialog gives an empty list, and the list stays as it is.
  if (!paths.isEmpty()) AppendExaSources(paths);
}

void TForm1::CL97Click() { exaPage_->ShowSelection(); }

void TForm1::dell97Click() { exaPage_->RemoveSelected(); }

void TForm1::keychkClick() { exaPage_->ShowEncryption(); }

void TForm1::keyeditChange() { exaPage_->CountPassphrase(); }

void TForm1::sakusei97Click() { Make(GatherExaJob()); }

// --- Both pages.

void TForm1::WireOptionPanels() {
  // Both panels get the same handlers. Each lambda captures its own panel, so a click acts only on
  // its page.
  for (TOptionPanel* panel : {&outOptions, &exaOptions}) {
    const auto on = [this](QAbstractButton* control,
                           const std::function<void()>& handler) {
      connect(control, &QAbstractButton::clicked, this,
              [handler] { RunGuarded(handler); });
    };
    on(panel->stopchk, [panel] { panel->stopchkClick(); });
    on(panel->dirchk, [panel] { panel->dirchkClick(); });
    on(panel->ayaopen, [this, panel] { BrowseInto(panel->ayaedit); });
    on(panel->diropen, [this, panel] { BrowseInto(panel->diredit); });
    on(panel->diropen2, [this, panel] { BrowseInto(panel->diredit2); });
  }
}

// The window stays enabled while a chooser is open, so several may be open
// at once: each one fills only its own target, when its own dialog closes.
// The chooser goes as soon as it has answered.
void TForm1::BrowseInto(QWidget* target) {
  // Parentless and kept in openPickers_ until it answers, so the destructor can delete any that
  // are still open.
  auto* picker = new TBrowseFolder(nullptr);
  openPickers_.append(picker);
  // The target field may be deleted before the chooser answers. The QPointer turns null then, and
  // nothing is written.
  QPointer<QWidget> field(target);
  picker->ExecuteAsync([this, picker, field](bool chosen) {
    RunGuarded([&] {
      // Only a confirmed, non-empty folder fills the field. A line edit takes it with setText, a
      // plain text edit with setPlainText.
      if (chosen && !picker->FolderPath.isEmpty() && field) {
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
          edit->setText(picker->FolderPath);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
          memo->setPlainText(picker->FolderPath);
        }
      }
    });
    // Removed from the list before deleteLater, since this runs inside the picker's own callback
    // and deleting it there at once is not possible.
    openPickers_.removeAll(picker);
    picker->deleteLater();
  });
}

void TForm1::FollowDesktopHabits() {
  PressFocusedButtonOnEnter(this);
  // Drops on CL97 append sources to page "綾織 0.97". Drops on CL or OL set the selected output
  // row's source.
  TakeFileDrops(
      this,
      {CL97, [this](const QStringList& paths) { AppendExaSources(paths); }, CL,
       OL, [this](const QString& path) { SetSelectedSource(path); }});
  NameFields();
  const TMoveRows move = [this](QAbstractItemView* list, const TRows& from,
                                const TRows& to) {
    MoveListRows(list, from, to);
  };
  // Each list is paired with its remove button. Moves from keys and from dragging go through the
  // same MoveListRows.
  TakeListKeys({{OL, dell1}, {CL97, dell97}}, move);
  DragRowsWithin(this, {OL, CL97}, CL97, move);
  TakeUndoKeys(this, [this](bool redo) { ListStep(redo); });
}

void TForm1::NameFields() {
  NameField(OE, Label2->text(), Label2);
  NameField(OL, QStringLiteral("出力するファイルの一覧"));
  NameField(CL, Label1->text(), Label1);
  NameField(CL97, Label3->text(), Label3);
  NameField(keyedit, path16label->text(), path16label);
  NameField(keylen, QStringLiteral("パスフレーズのバイト数"), blabel);
  for (TOptionPanel* p : {&outOptions, &exaOptions}) {
    NameField(p->ayaedit, p->label->text(), p->label);
    NameField(p->stopcombo, p->stopchk->text());
    // The field takes the focus for its combo box; on Linux a combo box
    // reports its text as its name, the field its own name.
    NameField(p->stopcombo->lineEdit(), p->stopchk->text());
    NameField(p->diredit, Utf8(msg::kDest1Label));
    NameField(p->diredit2, Utf8(msg::kDest2Label));
  }
  // Buttons keep their captions as names ("参照", "削除" several times over);
  // their descriptions say which field they act on.
  const auto acts = [](QPushButton* button, QWidget* field) {
    // The description copies the field's accessible name, so it depends on NameFields having named
    // the fields above first.
    button->setAccessibleDescription(field->accessibleName());
  };
  acts(add, OE);
  acts(dell1, OL);
  acts(hiraku, CL);
  acts(dell2, CL);
  acts(add97, CL97);
  acts(dell97, CL97);
  for (TOptionPanel* p : {&outOptions, &exaOptions}) {
    acts(p->ayaopen, p->ayaedit);
    acts(p->diropen, p->diredit);
    acts(p->diropen2, p->diredit2);
    // The copy destinations are explained by their page's copy check box.
    for (TOneLineMemo* memo : {p->diredit, p->diredit2}) {
      memo->setAccessibleDescription(p->dirchk->text());
    }
  }
}

void TForm1::MoveListRows(QAbstractItemView* list, const TRows& from,
                          const TRows& to) {
  // Only the two lists are wired to move, so any list other than OL is CL97.
  if (list == OL) {
    outPage_->Move(from, to);
  } else {
    exaPage_->Move(from, to);
  }
}

void TForm1::ListStep(bool redo) {
  // Undo and redo act on the list of the page that is shown.
  if (CurrentKind() == TJobKind::kOut) {
    outPage_->Step(redo);
  } else {
    exaPage_->Step(redo);
  }
}

// --- Opening a batch file.

void TForm1::WireBatchOpening() {
  // The platform's standard Open key sequence, handled through OpenKeyDown like the other guarded
  // handlers.
  auto* open = new QShortcut(QKeySequence::Open, this);
  connect(open, &QShortcut::activated, this, Guarded(&TForm1::OpenKeyDown));
  batchOpening_ = std::make_unique<TBatchOpening>(
      Env::Default(), this,
      [this](const QString& path) { OpenBatchFile(path); });
}

void TForm1::OpenKeyDown() {
  if (const std::optional<QString> path = RunOpenBatchDialog()) {
    OpenBatchFile(*path);
  }
}

void TForm1::OpenArguments(const QStringList& arguments) {
  const std::optional<TBatchOpening::Arguments> sorted =
      TBatchOpening::SortArguments(arguments);
  // Nothing is done when the arguments cannot be sorted.
  if (!sorted) return;
  // The batch file opens first. Any sources then go to page "綾織 0.97", which is shown before they
  // are appended.
  if (sorted->batch) OpenBatchFile(*sorted->batch);
  if (sorted->sources.isEmpty()) return;
  const std::optional<QStringList> files =
      DroppedSources(sorted->sources, this);
  // Nothing is done when DroppedSources gives no list, or an empty one.
  if (!files || files->isEmpty()) return;
  PC->setCurrentWidget(TabSheet1);
  AppendExaSources(*files);
}

void TForm1::OpenBatchFile(const QString& path) {
  // Read is given a way to ask whether a page holds anything, for the job's kind. No job means
  // nothing changes.
  std::optional<TJob> job = batchOpening_->Read(
      path, [this](TJobKind kind) { return PageHoldsAnything(kind); });
  if (!job) return;
  // The page first: a list filled while it is shown is laid out once,
  // when the window is next painted, not again when its page comes up.
  const TJobKind kind = job->Kind;
  if (kind == TJobKind::kOut) {
    PC->setCurrentWidget(P1);
    outPage_->Put(*job);
  } else {
    PC->setCurrentWidget(TabSheet1);
    exaPage_->Put(std::move(*job));
  }
  // Runs after Put, so the held job is the one just opened and the page counts as unchanged.
  TakeDocument(kind, path);
}

bool TForm1::PageHoldsAnything(TJobKind kind) const {
  return kind == TJobKind::kOut ? outPage_->HoldsAnything()
                                : exaPage_->HoldsAnything();
}

// --- The window of a document.

void TForm1::closeEvent(QCloseEvent* event) {
  // A failure while making a batch file keeps the window, as キャンセル.
  bool close = false;
  // close stays false if MayClose fails inside RunGuarded, so a failure keeps the window open.
  RunGuarded([&] { close = MayClose(); });
  if (!close) {
    event->ignore();
    return;
  }
  RunGuarded([this] { FormClose(); });
  event->accept();
}

TJobKind TForm1::CurrentKind() const {
  return PC->currentWidget() == TabSheet1 ? TJobKind::kExa : TJobKind::kOut;
}

TJob TForm1::GatherJob(TJobKind kind) const {
  return kind == TJobKind::kOut ? GatherOutJob() : GatherExaJob();
}

QString TForm1::DocumentFile(TJobKind kind) const {
  return documents_[PageIndex(kind)].file;
}

// A page is changed when its current job would write a different batch than the held one.
bool TForm1::PageChanged(TJobKind kind) const {
  return !SameBatch(GatherJob(kind), documents_[PageIndex(kind)].held);
}

// Called after opening or writing, so the page is unchanged until edited again. The path is also
// offered in that page's save dialog, with the type of its extension.
void TForm1::TakeDocument(TJobKind kind, const QString& path) {
  Document& document = documents_[PageIndex(kind)];
  document.file = path;
  document.held = GatherJob(kind);
  dialogs_.OfferInSaveDialog(kind, path);
  ShowTitle();
}

void TForm1::ShowTitle() {
  const QString file = DocumentFile(CurrentKind());
  // Converted to '/' first so fileName finds the name in either form. For example "C:\jobs\a.bat"
  // gives "a.bat - Dovrin".
  setWindowTitle(file.isEmpty()
                     ? QStringLiteral("Dovrin")
                     : QFileInfo(QDir::fromNativeSeparators(file)).fileName() +
                           QStringLiteral(" - Dovrin"));
}

bool TForm1::MayClose() {
  // The shown page is asked about first, then the other.
  const TJobKind front = CurrentKind();
  const TJobKind back =
      front == TJobKind::kOut ? TJobKind::kExa : TJobKind::kOut;
  for (TJobKind kind : {front, back}) {
    if (!PageChanged(kind)) continue;
    const QString file = DocumentFile(kind);
    const QString question =
        file.isEmpty() ? QStringLiteral(
                             "ページ「%1」の変更はまだバッチファイルに"
                             "作成されていません。作成しますか？")
                             .arg(PageName(kind))
                       : QStringLiteral(
                             "ページ「%1」の変更はまだバッチファイル %2 に"
                             "作成されていません。作成しますか？")
                             .arg(PageName(kind), file);
    switch (AskYesNoCancel(QStringLiteral("Dovrin"), question)) {
      case TAnswer::kYes:
        // The page is shown before it is made, so its warnings and save dialog appear over the
        // page in question.
        PC->setCurrentWidget(kind == TJobKind::kOut ? P1 : TabSheet1);
        // Make gives false when the job is refused or the save dialog is cancelled. Closing stops
        // there, as with キャンセル.
        if (!Make(GatherJob(kind))) return false;
        break;
      case TAnswer::kNo:
        break;
      case TAnswer::kCancel:
        return false;
    }
  }
  return true;
}

// --- "作成".

std::optional<std::string> TForm1::BatchOrWarn(TJob job) {
  TJobOutcome outcome = MakeBatch(std::move(job));
  // The batch text when the job is accepted.
  if (outcome.ok()) return std::move(outcome.value());
  const TJobRefusal& refusal = outcome.error();
  // A text problem gives one warning naming the text. Otherwise each broken rule gets its own
  // warning, in Japanese.
  if (const std::optional<TTextProblem>& problem = refusal.Problem) {
    ShowWarning(TextProblemMessage(*problem, TextOf(refusal.Job, *problem)));
    return std::nullopt;
  }
  for (const TMessage& message : refusal.BrokenRules) {
    ShowWarning(QString::fromStdString(message.In(TLanguage::kJapanese)));
  }
  return std::nullopt;
}

void TForm1::WriteBatch(const std::string& batch, const QString& path) {
  const std::string file = FileLayerPath(path);
  // A failed write throws out of WriteBatch. Under RunGuarded, that skips everything after it in
  // Make.
  ThrowIfWriteFailed(file, WriteBatchFile(*Env::Default(), file, batch));
}

bool TForm1::Make(TJob job) {
  const TJobKind kind = job.Kind;
  // The batch is built before the save dialog opens, so a refused job warns without asking for a
  // path.
  const std::optional<std::string> batch = BatchOrWarn(std::move(job));
  if (!batch) return false;
  const std::optional<QString> path = RunSaveDialog(kind);
  if (!path) return false;
  WriteBatch(*batch, *path);
  // Reached only after a successful write, so the page's document becomes the file just written.
  TakeDocument(kind, *path);
  return true;
}

}  // namespace dovrin
