#include "ui/file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

#include "core/messages.h"
#include "ui/dialog_paths.h"
#include "ui/japanese_ui.h"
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

QFileDialog* MakeOD(QWidget* parent) {
  return MakeSourceDialog(parent, "OD", QFileDialog::AnyFile);
}

QFileDialog* MakeOD97(QWidget* parent) {
  return MakeSourceDialog(parent, "OD97", QFileDialog::ExistingFiles);
}

QFileDialog* MakeGD(QWidget* parent) {
  auto* gd = new QFileDialog(parent);
  gd->setObjectName(QStringLiteral("GD"));
  gd->setOptions(DialogOptions(QFileDialog::HideNameFilterDetails));
  gd->setAcceptMode(QFileDialog::AcceptSave);
  gd->setFileMode(QFileDialog::AnyFile);
  gd->setNameFilters(kBatchFilters);
  gd->setDefaultSuffix(QStringLiteral("bat"));
  MakeJapanese(gd);
  return gd;
}

QFileDialog* MakeOBD(QWidget* parent) {
  auto* obd = new QFileDialog(parent);
  obd->setObjectName(QStringLiteral("OBD"));
  obd->setWindowTitle(Utf8(msg::kOpenBatchTitle));
  obd->setOptions(DialogOptions(QFileDialog::HideNameFilterDetails));
  obd->setAcceptMode(QFileDialog::AcceptOpen);
  obd->setFileMode(QFileDialog::ExistingFile);
  obd->setNameFilters(kOpenBatchFilters);
  MakeJapanese(obd);
  return obd;
}

int PageIndex(TJobKind kind) { return kind == TJobKind::kOut ? 0 : 1; }

// The first of `files` as the system names it, or nothing when none.
std::optional<QString> FirstNative(const QStringList& files) {
  if (files.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(files.front());
}

}  // namespace

TRememberedDialog::TRememberedDialog(QWidget* parent, Make make)
    : parent_(parent), make_(make) {}

TRememberedDialog::~TRememberedDialog() { LeaveToTheEnd(dialog_); }

QFileDialog* TRememberedDialog::Dialog() {
  if (dialog_ == nullptr) dialog_ = make_(parent_);
  return dialog_;
}

void TRememberedDialog::Offer(const QString& file, const QString& filter) {
  file_ = file;
  filter_ = filter;
}

void TRememberedDialog::Restore() {
  QFileDialog* dialog = Dialog();
  dialog->selectNameFilter(filter_.isEmpty() ? dialog->nameFilters().value(0)
                                             : filter_);
  if (!file_.isEmpty()) {
    // The folder and the name apart: the system's dialog on Windows takes
    // the folder only from setDirectory, and would offer a whole path
    // given to selectFile as a name in the folder it starts in.
    const QFileInfo file(file_);
    dialog->setDirectory(file.absolutePath());
    dialog->selectFile(file.fileName());
  }
  if (dynamic_cast<TSourceDialog*>(dialog) != nullptr) {
    ApplySourceMasks(dialog);
  }
}

void TRememberedDialog::Remember() {
  const QStringList files = dialog_->selectedFiles();
  if (!files.isEmpty()) file_ = files.front();
  // A dialog that hides the masks names its type by the description only;
  // keep the whole filter, which is what selectNameFilter takes.
  const QString shown = dialog_->selectedNameFilter();
  filter_ = shown;
  for (const QString& filter : dialog_->nameFilters()) {
    if (filter == shown || filter.startsWith(shown + QLatin1String(" ("))) {
      filter_ = filter;
      break;
    }
  }
}

QStringList TRememberedDialog::Run() {
  Restore();
  if (dialog_->exec() != QDialog::Accepted) return {};
  Remember();
  return dialog_->selectedFiles();
}

TFileDialogs::TFileDialogs(QWidget* window)
    : od_(window, MakeOD),
      od97_(window, MakeOD97),
      gd_{{window, MakeGD}, {window, MakeGD}},
      obd_(window, MakeOBD) {}

QFileDialog* TFileDialogs::GD(TJobKind kind) {
  return gd_[PageIndex(kind)].Dialog();
}

std::optional<QString> TFileDialogs::RunOpenDialog() {
  const QStringList files = od_.Run();
  if (files.isEmpty()) return std::nullopt;
  return DialogPathOrWarn(files.front());
}

QStringList TFileDialogs::RunOpenDialog97() {
  const QStringList files = od97_.Run();
  if (files.isEmpty()) return {};
  return DialogPathsOrWarn(files).value_or(QStringList());
}

std::optional<QString> TFileDialogs::RunSaveDialog(TJobKind kind) {
  return FirstNative(gd_[PageIndex(kind)].Run());
}

std::optional<QString> TFileDialogs::RunOpenBatchDialog() {
  return FirstNative(obd_.Run());
}

void TFileDialogs::OfferInSaveDialog(TJobKind kind, const QString& path) {
  // The file type of its extension: a .cmd or any other is of all files.
  const QString suffix = QFileInfo(path).suffix();
  QString filter = kBatchFilters[2];
  if (suffix.compare(QLatin1String("bat"), Qt::CaseInsensitive) == 0) {
    filter = kBatchFilters[0];
  } else if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
    filter = kBatchFilters[1];
  }
  gd_[PageIndex(kind)].Offer(path, filter);
}

}  // namespace dovrin
