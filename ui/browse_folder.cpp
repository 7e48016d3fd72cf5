#include "ui/browse_folder.h"

#include <QDir>
#include <QEventLoop>
#include <QToolButton>

#include "ui/dialog_paths.h"
#include "ui/japanese_ui.h"
#include "ui/platform.h"

namespace dovrin {

TBrowseFolder::TBrowseFolder(QObject* owner) : QObject(owner) {}

TBrowseFolder::~TBrowseFolder() { delete dialog_; }

QFileDialog* TBrowseFolder::Open() {
  delete dialog_;
  // No parent: the dialog belongs to the application, not to the main
  // window, which therefore stays enabled while it is shown.
  dialog_ = new QFileDialog(nullptr);
  dialog_->setAttribute(Qt::WA_QuitOnClose, false);
  dialog_->setWindowModality(Qt::NonModal);
  dialog_->setFileMode(QFileDialog::Directory);
  // Read-only: no new folder, no renaming, no deleting.
  dialog_->setOptions(
      DialogOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly));
  if (auto* make = dialog_->findChild<QToolButton*>("newFolderButton")) {
    make->hide();
  }
  MakeJapanese(dialog_);
  if (!Title.isEmpty()) dialog_->setLabelText(QFileDialog::LookIn, Title);
  return dialog_;
}

void TBrowseFolder::ExecuteAsync(std::function<void(bool chosen)> done) {
  if (UsesSystemDialogs()) {
    // The system's chooser waits in a loop of its own, which goes on
    // dispatching to the window.
    bool chosen = false;
    const std::optional<QString> picked = PickSystemFolder(Title);
    if (picked && !picked->isEmpty()) {
      if (auto path = DialogPathOrWarn(*picked)) {
        FolderPath = *path;
        chosen = true;
      }
    }
    if (done) done(chosen);
    return;
  }
  QFileDialog* dialog = Open();
  connect(dialog, &QDialog::finished, this,
          [this, dialog, done = std::move(done)](int result) {
            bool chosen = false;
            if (result == QDialog::Accepted) {
              const QStringList picked = dialog->selectedFiles();
              if (!picked.isEmpty() && !picked.front().isEmpty()) {
                if (auto path = DialogPathOrWarn(picked.front())) {
                  FolderPath = *path;
                  chosen = true;
                }
              }
            }
            if (done) done(chosen);
          });
  dialog->show();
}

bool TBrowseFolder::Execute() {
  QEventLoop loop;
  bool chosen = false;
  bool answered = false;
  ExecuteAsync([&loop, &chosen, &answered](bool picked) {
    chosen = picked;
    answered = true;
    loop.quit();
  });
  // The system's chooser has answered before ExecuteAsync returns, and a
  // loop told to quit before it runs would wait for ever.
  if (!answered) loop.exec();
  return chosen;
}

}  // namespace dovrin
