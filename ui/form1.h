// TForm1: the one window of the program, with the page "綾織" (out-file
// table) and the page "綾織 0.97" (exa source list and encryption). It owns
// every piece of editable state, each page's in a class of its own
// (TOutPage, TExaPage), its file dialogs (TFileDialogs) and the opening of
// batch files (TBatchOpening); its handlers call them. A "作成" action turns
// a page's state into a job for the script generator.
//
// Every control is a public member whose objectName is its member name (the
// tests find them by that name); the controls of the two option panels are
// members of their panel, named with the page's suffix. Handlers are public
// slots named after the control and the event.

#ifndef DOVRIN_UI_FORM1_H_
#define DOVRIN_UI_FORM1_H_

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/job.h"
#include "ui/batch_open.h"
#include "ui/exa_page.h"
#include "ui/file_dialogs.h"
#include "ui/list_rows.h"
#include "ui/option_panel.h"
#include "ui/out_page.h"
#include "ui/widgets.h"
#include "ui/window_font.h"

namespace dovrin {

// The client area of the window, fixed.
inline constexpr int kClientWidth = 537;
inline constexpr int kClientHeight = 357;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // --- The page control and its pages.
  QTabWidget* PC = nullptr;
  QWidget* P1 = nullptr;         // "綾織"
  QWidget* TabSheet1 = nullptr;  // "綾織 0.97"

  // --- The option panels: the compiler folder row and the pause and copy
  // rows of each page, in GroupBox1 and GroupBox2.
  TOptionPanel outOptions;  // "綾織": Label4, ayaopen, ..., diredit2
  TOptionPanel exaOptions;  // "綾織 0.97": Label5, ayaopen97, ..., diredit297

  // --- Page "綾織".
  QLabel* Label2 = nullptr;
  TOneLineMemo* OE = nullptr;
  QPushButton* add = nullptr;
  QPushButton* dell1 = nullptr;
  QListWidget* OL = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* hiraku = nullptr;
  QPushButton* dell2 = nullptr;
  QLineEdit* CL = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QPushButton* sakusei1 = nullptr;

  // --- Page "綾織 0.97".
  QLabel* Label3 = nullptr;
  QPushButton* add97 = nullptr;
  QPushButton* dell97 = nullptr;
  QListView* CL97 = nullptr;  // shows the source list (ExaSources)
  QGroupBox* GroupBox2 = nullptr;
  QPushButton* sakusei97 = nullptr;
  // Inside GroupBox2, above the option panel's rows.
  QCheckBox* keychk = nullptr;
  QLabel* path16label = nullptr;
  QLineEdit* keyedit = nullptr;
  QLineEdit* keylen = nullptr;
  QLabel* blabel = nullptr;

  // --- The file dialogs (file_dialogs.h): each is made when it is first
  // needed and then lives as long as the window, remembering its last file
  // name and file type.
  QFileDialog* OD() { return dialogs_.OD(); }      // one source, "綾織"
  QFileDialog* OD97() { return dialogs_.OD97(); }  // sources, "綾織 0.97"
  QFileDialog* GD() { return dialogs_.GD(CurrentKind()); }  // page in front
  QFileDialog* OBD() { return dialogs_.OBD(); }  // a batch file (Ctrl+O)

  // Each runs its dialog modally, offering the file name and file type of
  // the last choice again; nothing on cancel, which changes neither. A pick
  // that cannot be named for the batch file is refused with a warning and
  // gives nothing, too (DialogPathsOrWarn).
  std::optional<QString> RunOpenDialog() { return dialogs_.RunOpenDialog(); }
  QStringList RunOpenDialog97() { return dialogs_.RunOpenDialog97(); }
  // GD for the page of `kind`, the path to write: each page offers only
  // the file its own job came from or was last chosen for it, in the file
  // type chosen then. Without `kind`, for the page in front.
  std::optional<QString> RunSaveDialog(TJobKind kind) {
    return dialogs_.RunSaveDialog(kind);
  }
  std::optional<QString> RunSaveDialog() {
    return RunSaveDialog(CurrentKind());
  }
  // OBD: the batch file to open, named as the file system names it.
  std::optional<QString> RunOpenBatchDialog() {
    return dialogs_.RunOpenBatchDialog();
  }

  // --- What the pages hold (out_page.h, exa_page.h): the out-file table of
  // "綾織", one entry per row of OL, with its name counter; the source
  // list of "綾織 0.97", one path per row of CL97.
  using OutRow = TOutRow;
  const std::vector<OutRow>& OutTable() const { return outPage_->Table(); }
  int NameCounter() const { return outPage_->NameCounter(); }
  QStringList ExaSources() const { return exaPage_->Sources(); }

  // --- The two "作成" actions in parts, so that they can also be timed
  // without the save dialog. Gathering reads the page's job as the user
  // gave it; making it converts and checks it (core/job.h).
  TJob GatherOutJob() const { return outPage_->Gather(); }
  TJob GatherExaJob() const { return exaPage_->Gather(); }
  // The batch file of `job`, or nothing once warnings have named what is
  // wrong: the text that cannot be held, or each broken rule in its own
  // box, in order.
  static std::optional<std::string> BatchOrWarn(TJob job);
  // Writes `batch` to `path` as chosen in GD; a failure raises
  // EFCreateError or EWriteError, which the error box shows.
  static void WriteBatch(const std::string& batch, const QString& path);
  // The rest of a "作成" action: the batch, GD, the write. Whether the
  // batch file was written; it is then the page's document file.
  bool Make(TJob job);
  // Appends `paths` to the exa source list and to CL97 in one go.
  void AppendExaSources(const QStringList& paths) { exaPage_->Append(paths); }
  // Makes `path` the source of every selected entry, one step, and shows
  // it in CL, as a pick in OD does; nothing without a selected entry.
  void SetSelectedSource(const QString& path) {
    outPage_->SetSelectedSource(path);
  }

  // --- Opening a batch file (batch_open.h): reads the file at `path`
  // into the job it holds and puts that job on the page of its kind, which
  // becomes the current page. A file that cannot be read, or read as a
  // job, is named in a box and changes nothing; a page that holds anything
  // is replaced only once the user says so. The next "作成" offers `path`
  // in GD.
  void OpenBatchFile(const QString& path);
  // The program's arguments without its own name. Source files (named
  // *.aya or *.綾織, in any letter case) join the list of "綾織 0.97" as a
  // drop on it adds them; one other file is opened as a batch file, before
  // them. Two or more other files are refused with a warning, and then
  // nothing is taken.
  void OpenArguments(const QStringList& arguments);

  // --- Each page as the window of a document: its job's batch file.
  // The file the job of the page of `kind` came from or was last made
  // into, as the system names it; empty while there is none.
  QString DocumentFile(TJobKind kind) const;
  // Whether the job of that page differs from the job it held when it was
  // opened from its file or last made, or at start when neither happened.
  // Only what "作成" writes counts: the passphrase with encryption on, the
  // copy settings with copying on.
  bool PageChanged(TJobKind kind) const;
  // The kind of the page in front.
  TJobKind CurrentKind() const;
  // Asks, for each changed page, the one in front first, whether to make
  // its batch file before the window closes: はい makes it as "作成"
  // does, いいえ goes on, キャンセル keeps the window. Whether to close.
  bool MayClose();

 public slots:
  // Page "綾織".
  void addClick();
  void OEKeyDown(int key, Qt::KeyboardModifiers shift);
  void OLClick();
  void OLMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                   const QPoint& pos, bool doubleClick);
  void OLKeyDown(int key, Qt::KeyboardModifiers shift);
  void hirakuClick();
  // Stores the text of CL in the selected entry; runs on every change the
  // user makes to CL (typing, pasting, dropping, cutting, deleting), never
  // when CL is filled by the program.
  void CLKeyUp();
  void dell2Click();
  void dell1Click();
  void sakusei1Click();
  void FormClose();

  // Page "綾織 0.97".
  void add97Click();
  void CL97Click();
  void dell97Click();
  void keychkClick();
  void keyeditChange();
  void sakusei97Click();

  // Ctrl+O, on either page: a batch file chosen in OBD is opened.
  void OpenKeyDown();

 protected:
  // Runs FormClose and lets the window close.
  void closeEvent(QCloseEvent* event) override;
  // Watches OL for the keys and double clicks of its handlers.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Makes every control at its place, in its state at start.
  void BuildLayout();
  // The keyboard focus order, page by page.
  void ChainFocus();
  // Connects the signals of each page's controls to their handlers.
  void WireOutPage();
  void WireExaPage();
  // Connects each option panel's check boxes to its handlers and its three
  // "参照" buttons to a folder chooser for the field beside each.
  void WireOptionPanels();
  // The habits of a Windows desktop that Qt lacks (desktop_habits.h), set
  // up once the controls are made: Enter presses the focused button, files
  // dropped on CL and CL97 go where a pick would put them, the lists' keys
  // (Delete, Alt+Up, Alt+Down, Ctrl+Z, Ctrl+Y) and rows dragged within a
  // list, and every field has a name for screen readers.
  void FollowDesktopHabits();
  void NameFields();
  // Ctrl+O and batch files dropped anywhere on the window.
  void WireBatchOpening();
  // Whether the page of `kind` differs from its state at start in anything
  // that opening a job there would replace.
  bool PageHoldsAnything(TJobKind kind) const;
  // The rows `from` of `list` (OL or CL97) moved to `to`, one step.
  void MoveListRows(QAbstractItemView* list, const TRows& from,
                    const TRows& to);
  // Ctrl+Z (`redo` false), Ctrl+Y and Ctrl+Shift+Z on the page in front.
  void ListStep(bool redo);

  // `path` is now the document file of the page of `kind`, whose job, as
  // the page now holds it, is what is there: the title names it, and that
  // page's GD offers it, with the file type of its extension.
  void TakeDocument(TJobKind kind, const QString& path);
  // The job the page of `kind` would make now.
  TJob GatherJob(TJobKind kind) const;
  // "NAME - Dovrin" for the document file of the page in front (its name
  // only), "Dovrin" while it has none.
  void ShowTitle();
  // Browses for a folder into `target`, which is filled only when that
  // dialog closes with a choice.
  void BrowseInto(QWidget* target);
  // `handler` run through RunGuarded, for a signal to call.
  std::function<void()> Guarded(void (TForm1::*handler)());

  struct Document {
    QString file;  // empty while there is none
    TJob held;     // the job when opened, last made, or at start
  };
  Document documents_[2];  // one per page, indexed by kind

  // Folder choosers still open; the window closes them when it goes.
  QList<QPointer<QObject>> openPickers_;

  TFileDialogs dialogs_;
  std::unique_ptr<TOutPage> outPage_;
  std::unique_ptr<TExaPage> exaPage_;
  std::unique_ptr<TBatchOpening> batchOpening_;
};

}  // namespace dovrin

#endif  // DOVRIN_UI_FORM1_H_
