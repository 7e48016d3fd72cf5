#include "ui/form1.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

#include "ui/browse_folder.h"
#include "ui/dialog_paths.h"
#include "ui/japanese_ui.h"
#include "ui/message_boxes.h"
#include "ui/platform.h"
#include "ui/source_folders.h"
#include "ui/text_boundary.h"

namespace dovrin {

namespace {

// The one file type of the two open dialogs. Qt's own dialog takes only
// ASCII masks in a filter, so there the description alone is the filter
// text and the masks go to the dialog's file list directly
// (ApplySourceMasks).
const QString kSourceFilter = QStringLiteral("綾織(*.aya;綾織)");

// The save dialog's file types as "description (mask)"; the dialog shows
// the descriptions only.
const QStringList kBatchFilters = {
    QStringLiteral("DOSバッチファイル(*.bat) (*.bat)"),
    QStringLiteral("テキストファイル(*.txt) (*.txt)"),
    QStringLiteral("すべてのファイル(*.*) (*.*)"),
};

// The open dialog's: a batch file opens by either extension, as it does
// when dropped or given as the argument.
const QStringList kOpenBatchFilters = {
    QStringLiteral("DOSバッチファイル(*.bat;*.cmd) (*.bat *.cmd)"),
    kBatchFilters[1],
    kBatchFilters[2],
};

void ApplySourceMasks(QFileDialog* dialog) {
  if (auto* model = dialog->findChild<QFileSystemModel*>()) {
    model->setNameFilters(SourceMasks());
  }
}

// An open dialog that accepts the name of a file that does not exist yet,
// but not one in a folder that does not exist.
class TSourceDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    if (fileMode() == QFileDialog::AnyFile) {
      const QStringList files = selectedFiles();
      if (!files.isEmpty()) {
        const QFileInfo info(files.front());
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
    dialog->setNameFilter(kSourceFilter + QStringLiteral(" (") +
                          SourceMasks().join(u';') + QStringLiteral(")"));
  } else {
    dialog->setOptions(DialogOptions());
    dialog->setNameFilter(kSourceFilter);
  }
  dialog->setDefaultSuffix(QStringLiteral("aya"));
  ApplySourceMasks(dialog);
  MakeJapanese(dialog);
  return dialog;
}

// The index of a page's own state.
int PageIndex(TJobKind kind) { return kind == TJobKind::kOut ? 0 : 1; }

// Whether "作成" would write the same batch file for `a` and `b`: the texts
// that do not count (core/job.h) are left out.
bool SameBatch(const TJob& a, const TJob& b) {
  if (a.Kind != b.Kind || a.CompilerDir != b.CompilerDir ||
      a.StopEvery != b.StopEvery || a.Copy.Enabled != b.Copy.Enabled ||
      a.Sources != b.Sources || a.Entries.size() != b.Entries.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.Entries.size(); ++i) {
    if (a.Entries[i].OutputName != b.Entries[i].OutputName ||
        a.Entries[i].SourcePath != b.Entries[i].SourcePath) {
      return false;
    }
  }
  if (CountsPassphrase(a) != CountsPassphrase(b) ||
      (CountsPassphrase(a) && a.Passphrase != b.Passphrase)) {
    return false;
  }
  return !CountsDestinations(a.Copy) ||
         (a.Copy.Dest1 == b.Copy.Dest1 && a.Copy.Dest2 == b.Copy.Dest2 &&
          a.Copy.AllFiles == b.Copy.AllFiles);
}

QString PageName(TJobKind kind) {
  return kind == TJobKind::kOut ? QStringLiteral("綾織")
                                : QStringLiteral("綾織 0.97");
}

// The first of `files` as the system names it, or nothing when none.
std::optional<QString> FirstNative(const QStringList& files) {
  if (files.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(files.front());
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Dovrin"));
  setFont(WindowFont());
  MakeBoxOwner(this);
  BuildLayout();
  WireOptionPanels();
  WireOutPage();
  WireExaPage();
  FollowDesktopHabits();
  WireBatchOpening();
  // What each page holds at start is what a change is measured against
  // until it is opened from a file or made.
  documents_[PageIndex(TJobKind::kOut)].held = GatherOutJob();
  documents_[PageIndex(TJobKind::kExa)].held = GatherExaJob();
  connect(PC, &QTabWidget::currentChanged, this, [this] { ShowTitle(); });
}

TForm1::~TForm1() {
  for (const QPointer<QObject>& picker : openPickers_) delete picker.data();
  for (QFileDialog* dialog : {od_, od97_, gd_[0], gd_[1], obd_}) {
    LeaveToTheEnd(dialog);
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A failure while making a batch file keeps the window, as キャンセル.
  bool close = false;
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

bool TForm1::PageChanged(TJobKind kind) const {
  return !SameBatch(GatherJob(kind), documents_[PageIndex(kind)].held);
}

void TForm1::TakeDocument(TJobKind kind, const QString& path) {
  Document& document = documents_[PageIndex(kind)];
  document.file = path;
  document.held = GatherJob(kind);
  OfferInSaveDialog(kind, path);
  ShowTitle();
}

void TForm1::ShowTitle() {
  const QString file = DocumentFile(CurrentKind());
  setWindowTitle(file.isEmpty()
                     ? QStringLiteral("Dovrin")
                     : QFileInfo(QDir::fromNativeSeparators(file)).fileName() +
                           QStringLiteral(" - Dovrin"));
}

bool TForm1::MayClose() {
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
        PC->setCurrentWidget(kind == TJobKind::kOut ? P1 : TabSheet1);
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

void TForm1::BuildLayout() {
  setFixedSize(kClientWidth, kClientHeight);

  // Creates a control under `parent` at its place in the parent's client
  // area, named after its member.
#define DOVRIN_PLACE(member, Kind, parent, x, y, w, h, ...)              \
  member = Place(new Kind(__VA_ARGS__), parent, QStringLiteral(#member), \
                 {x, y, w, h})

  const TOptionPanel::Design outDesign = {
      QString(),
      QStringLiteral("Label4"),
      20,
      62,
      QStringLiteral(
          "コンパイル後にアウトファイルを指定ディレクトリにコピーする"),
      QStringLiteral("*.outファイルすべて")};
  const TOptionPanel::Design exaDesign = {
      QStringLiteral("97"),
      QStringLiteral("Label5"),
      60,
      110,
      QStringLiteral("コンパイル後にexaファイルを指定ディレクトリにコピーする"),
      QStringLiteral("*.exaファイルすべて")};

  DOVRIN_PLACE(PC, QTabWidget, this, 9, 8, 522, 345);
  P1 = new QWidget;
  P1->setObjectName(QStringLiteral("P1"));
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  PC->addTab(P1, QStringLiteral("綾織"));
  PC->addTab(TabSheet1, QStringLiteral("綾織 0.97"));
  PC->setCurrentWidget(P1);

  // --- Page "綾織".
  outOptions.PlaceCompilerRow(P1, outDesign);
  Label2 = PlaceLabel(QStringLiteral("出力するファイル (*.out)"), P1,
                      QStringLiteral("Label2"), {16, 32, 123, 12});
  DOVRIN_PLACE(OE, TOneLineMemo, P1, 24, 48, 113, 19);
  OE->setPlainText(QStringLiteral("aya00.out"));
  DOVRIN_PLACE(add, QPushButton, P1, 24, 72, 49, 25, QStringLiteral("追加"));
  DOVRIN_PLACE(dell1, QPushButton, P1, 80, 72, 49, 25, QStringLiteral("削除"));
  dell1->setEnabled(false);
  DOVRIN_PLACE(OL, QListWidget, P1, 152, 32, 353, 65);
  OL->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Label1 = PlaceLabel(QStringLiteral("コンパイルするファイル"), P1,
                      QStringLiteral("Label1"), {16, 104, 117, 12});
  DOVRIN_PLACE(hiraku, QPushButton, P1, 24, 120, 49, 25,
               QStringLiteral("開く"));
  hiraku->setEnabled(false);
  DOVRIN_PLACE(dell2, QPushButton, P1, 80, 120, 49, 25, QStringLiteral("削除"));
  DOVRIN_PLACE(CL, QLineEdit, P1, 152, 128, 353, 20);
  DOVRIN_PLACE(GroupBox1, QGroupBox, P1, 6, 152, 503, 132,
               QStringLiteral("オプション"));
  DOVRIN_PLACE(sakusei1, QPushButton, P1, 32, 288, 105, 25,
               QStringLiteral("作成"));
  outOptions.PlaceOptions(GroupBox1, outDesign);

  // --- Page "綾織 0.97".
  QWidget* t = TabSheet1;
  exaOptions.PlaceCompilerRow(t, exaDesign);
  Label3 = PlaceLabel(QStringLiteral("コンパイルするファイル\n(*.aya;綾織)"), t,
                      QStringLiteral("Label3"), {16, 32, 117, 24});
  DOVRIN_PLACE(add97, QPushButton, t, 24, 64, 49, 25, QStringLiteral("開く"));
  DOVRIN_PLACE(dell97, QPushButton, t, 80, 64, 49, 25, QStringLiteral("削除"));
  dell97->setEnabled(false);
  DOVRIN_PLACE(CL97, QListView, t, 152, 32, 353, 65);
  exaSources_ = new TSourceList(this);
  CL97->setModel(exaSources_);
  CL97->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DOVRIN_PLACE(GroupBox2, QGroupBox, t, 6, 99, 503, 185,
               QStringLiteral("オプション"));
  DOVRIN_PLACE(sakusei97, QPushButton, t, 32, 288, 105, 25,
               QStringLiteral("作成"));

  // Inside GroupBox2, above the option panel's rows.
  QWidget* g = GroupBox2;
  DOVRIN_PLACE(keychk, QCheckBox, g, 8, 16, 153, 17,
               QStringLiteral("exaファイルを暗号化する"));
  path16label = PlaceLabel(QStringLiteral("パスフレーズ最低16バイト"), g,
                           QStringLiteral("path16label"), {40, 40, 133, 12});
  path16label->setEnabled(false);
  DOVRIN_PLACE(keyedit, QLineEdit, g, 176, 32, 257, 20);
  keyedit->setEchoMode(QLineEdit::Password);
  SetFieldEnabled(keyedit, false);
  DOVRIN_PLACE(keylen, QLineEdit, g, 440, 32, 25, 20, QStringLiteral("0"));
  keylen->setReadOnly(true);
  SetFieldEnabled(keylen, false);
  blabel = PlaceLabel(QStringLiteral("バイト"), g, QStringLiteral("blabel"),
                      {467, 40, 30, 12});
  blabel->setEnabled(false);
  exaOptions.PlaceOptions(g, exaDesign);
#undef DOVRIN_PLACE

  // Keyboard focus order, page by page.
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

std::function<void()> TForm1::Guarded(void (TForm1::*handler)()) {
  return
      [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
}

void TForm1::WireSelection(QAbstractItemView* list, QPushButton* removeButton,
                           void (TForm1::*onSelect)()) {
  QItemSelectionModel* selection = list->selectionModel();
  connect(selection, &QItemSelectionModel::selectionChanged, this,
          [this, list, selection, removeButton, onSelect] {
            RunGuarded([&] {
              const QModelIndex current = list->currentIndex();
              if (SelectedRow(list) < 0 && removeButton->isEnabled() &&
                  current.isValid()) {
                selection->setCurrentIndex(current,
                                           QItemSelectionModel::Select);
                return;
              }
              (this->*onSelect)();
            });
          });
}

void TForm1::WireOptionPanels() {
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
  auto* picker = new TBrowseFolder(nullptr);
  openPickers_.append(picker);
  QPointer<QWidget> field(target);
  picker->ExecuteAsync([this, picker, field](bool chosen) {
    RunGuarded([&] {
      if (chosen && !picker->FolderPath.isEmpty() && field) {
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
          edit->setText(picker->FolderPath);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
          memo->setPlainText(picker->FolderPath);
        }
      }
    });
    openPickers_.removeAll(picker);
    picker->deleteLater();
  });
}

QFileDialog* TForm1::OD() {
  if (od_ == nullptr) od_ = MakeSourceDialog(this, "OD", QFileDialog::AnyFile);
  return od_;
}

QFileDialog* TForm1::OD97() {
  if (od97_ == nullptr)
    od97_ = MakeSourceDialog(this, "OD97", QFileDialog::ExistingFiles);
  return od97_;
}

QFileDialog* TForm1::GD() { return SaveDialogOf(CurrentKind()); }

// A dialog keeps the name it offered last, also the system's, which cannot
// be told to forget it: each page has a GD of its own, so that it offers
// nothing of the other page's file.
QFileDialog* TForm1::SaveDialogOf(TJobKind kind) {
  QFileDialog*& gd = gd_[PageIndex(kind)];
  if (gd == nullptr) {
    gd = new QFileDialog(this);
    gd->setObjectName(QStringLiteral("GD"));
    gd->setOptions(DialogOptions(QFileDialog::HideNameFilterDetails));
    gd->setAcceptMode(QFileDialog::AcceptSave);
    gd->setFileMode(QFileDialog::AnyFile);
    gd->setNameFilters(kBatchFilters);
    gd->setDefaultSuffix(QStringLiteral("bat"));
    MakeJapanese(gd);
  }
  return gd;
}

QFileDialog* TForm1::OBD() {
  if (obd_ == nullptr) {
    obd_ = new QFileDialog(this);
    obd_->setObjectName(QStringLiteral("OBD"));
    obd_->setWindowTitle(Utf8(msg::kOpenBatchTitle));
    obd_->setOptions(DialogOptions(QFileDialog::HideNameFilterDetails));
    obd_->setAcceptMode(QFileDialog::AcceptOpen);
    obd_->setFileMode(QFileDialog::ExistingFile);
    obd_->setNameFilters(kOpenBatchFilters);
    MakeJapanese(obd_);
  }
  return obd_;
}

void TForm1::OfferInSaveDialog(TJobKind kind, const QString& path) {
  DialogMemory& memory = gdMemory_[PageIndex(kind)];
  memory.file = path;
  // The file type of its extension: a .cmd or any other is of all files.
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare(QLatin1String("bat"), Qt::CaseInsensitive) == 0) {
    memory.filter = kBatchFilters[0];
  } else if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
    memory.filter = kBatchFilters[1];
  } else {
    memory.filter = kBatchFilters[2];
  }
}

void TForm1::RestoreDialog(QFileDialog* dialog, const DialogMemory& memory) {
  // The first type where none was chosen: GD is shared by the pages.
  dialog->selectNameFilter(
      memory.filter.isEmpty() ? dialog->nameFilters().value(0) : memory.filter);
  if (!memory.file.isEmpty()) {
    // The folder and the name apart: the system's dialog on Windows takes
    // the folder only from setDirectory, and would offer a whole path
    // given to selectFile as a name in the folder it starts in.
    const QFileInfo file(memory.file);
    dialog->setDirectory(file.absolutePath());
    dialog->selectFile(file.fileName());
  }
  if (dialog == od_ || dialog == od97_) ApplySourceMasks(dialog);
}

void TForm1::RememberDialog(QFileDialog* dialog, DialogMemory* memory) {
  const QStringList files = dialog->selectedFiles();
  if (!files.isEmpty()) memory->file = files.front();
  // A dialog that hides the masks names its type by the description only;
  // keep the whole filter, which is what selectNameFilter takes.
  const QString shown = dialog->selectedNameFilter();
  memory->filter = shown;
  for (const QString& filter : dialog->nameFilters()) {
    if (filter == shown || filter.startsWith(shown + QLatin1String(" ("))) {
      memory->filter = filter;
      break;
    }
  }
}

QStringList TForm1::RunDialog(QFileDialog* dialog, DialogMemory* memory) {
  RestoreDialog(dialog, *memory);
  if (dialog->exec() != QDialog::Accepted) return {};
  RememberDialog(dialog, memory);
  return dialog->selectedFiles();
}

std::optional<QString> TForm1::RunOpenDialog() {
  const QStringList files = RunDialog(OD(), &odMemory_);
  if (files.isEmpty()) return std::nullopt;
  return DialogPathOrWarn(files.front());
}

QStringList TForm1::RunOpenDialog97() {
  const QStringList files = RunDialog(OD97(), &od97Memory_);
  if (files.isEmpty()) return {};
  return DialogPathsOrWarn(files).value_or(QStringList());
}

std::optional<QString> TForm1::RunSaveDialog(TJobKind kind) {
  return FirstNative(
      RunDialog(SaveDialogOf(kind), &gdMemory_[PageIndex(kind)]));
}

std::optional<QString> TForm1::RunSaveDialog() {
  return RunSaveDialog(CurrentKind());
}

std::optional<QString> TForm1::RunOpenBatchDialog() {
  return FirstNative(RunDialog(OBD(), &obdMemory_));
}

std::optional<std::string> TForm1::BatchOrWarn(TJob job) {
  TJobOutcome outcome = MakeBatch(std::move(job));
  if (outcome.ok()) return std::move(outcome.value());
  const TJobRefusal& refusal = outcome.error();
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
  ThrowIfWriteFailed(file, WriteBatchFile(*Env::Default(), file, batch));
}

bool TForm1::Make(TJob job) {
  const TJobKind kind = job.Kind;
  const std::optional<std::string> batch = BatchOrWarn(std::move(job));
  if (!batch) return false;
  const std::optional<QString> path = RunSaveDialog(kind);
  if (!path) return false;
  WriteBatch(*batch, *path);
  TakeDocument(kind, *path);
  return true;
}

}  // namespace dovrin
