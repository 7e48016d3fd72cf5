#include "ui/desktop_habits.h"

#include <QAccessible>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>

#include "ui/dialog_paths.h"
#include "ui/main.h"
#include "ui/message_boxes.h"

namespace dovrin {

namespace {

// The existing files among `urls`, absolute and clean, before DroppedFiles
// names them as the open dialogs do.
QStringList LocalFiles(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    if (!info.exists() || info.isDir()) continue;
    files << QDir::cleanPath(info.absoluteFilePath());
  }
  return files;
}

bool HasLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return true;
  }
  return false;
}

// Takes the files dropped on CL97 (appended as a pick in OD97 appends them)
// and on CL (the selected entry's source, as a pick in OD sets it). A drag
// with no local file in it, plain text for one, is left to the control.
class TFileDrops : public QObject {
 public:
  explicit TFileDrops(TForm1* form)
      : QObject(form),
        form_(form),
        list_(form->CL97->viewport()),
        field_(form->CL) {
    form->CL97->setAcceptDrops(true);
    form->CL97->viewport()->setAcceptDrops(true);
    form->CL97->viewport()->installEventFilter(this);
    form->CL->setAcceptDrops(true);
    form->CL->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Compared with what was watched from the start: the window may be
    // going, its children still sending their last events.
    const bool onList = watched == list_;
    const bool onField = watched == field_;
    if (!onList && !onField) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!HasLocalFile(drag->mimeData())) return false;
        // Runs on every move: the Wine names, which read the prefix, wait
        // for the drop.
        if (Takes(onList, LocalFiles(drag->mimeData()->urls()))) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!HasLocalFile(drop->mimeData())) return false;
        const std::optional<QStringList> files =
            DroppedFiles(drop->mimeData()->urls());
        if (!files || !Takes(onList, *files)) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        RunGuarded([&] {
          if (onList) {
            form_->AppendExaSources(*files);
          } else {
            form_->SetSelectedSource(files->front());
          }
        });
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // Whether a drop of `files` (of LocalFiles or DroppedFiles, which hold
  // the same number) would change anything.
  bool Takes(bool onList, const QStringList& files) const {
    return !files.isEmpty() && (onList || SelectedRow(form_->OL) >= 0);
  }

  TForm1* form_;
  const QObject* list_;
  const QObject* field_;
};

// The name a screen reader gives `field`, from the label or caption that
// explains it; a label that explains one field is its buddy.
void Name(QWidget* field, const QString& name, QLabel* label = nullptr) {
  QString flat = name;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  field->setAccessibleName(flat);
  if (label != nullptr) label->setBuddy(field);
}

void NameFields(TForm1* f) {
  Name(f->ayaedit, f->Label4->text(), f->Label4);
  Name(f->OE, f->Label2->text(), f->Label2);
  Name(f->OL, QStringLiteral("出力するファイルの一覧"));
  Name(f->CL, f->Label1->text(), f->Label1);
  Name(f->stopcombo, f->stopchk->text());
  Name(f->stopcombo->lineEdit(), f->stopchk->text());
  Name(f->diredit, QStringLiteral("コピー先ディレクトリ1"));
  Name(f->diredit2, QStringLiteral("コピー先ディレクトリ2"));
  Name(f->ayaedit97, f->Label5->text(), f->Label5);
  Name(f->CL97, f->Label3->text(), f->Label3);
  Name(f->keyedit, f->path16label->text(), f->path16label);
  Name(f->keylen, QStringLiteral("パスフレーズのバイト数"), f->blabel);
  Name(f->stopcombo97, f->stopchk97->text());
  // The field takes the focus for its combo box; on Linux a combo box
  // reports its text as its name, the field its own name.
  Name(f->stopcombo97->lineEdit(), f->stopchk97->text());
  Name(f->diredit97, QStringLiteral("コピー先ディレクトリ1"));
  Name(f->diredit297, QStringLiteral("コピー先ディレクトリ2"));
  // Buttons keep their captions as names ("参照", "削除" several times over);
  // their descriptions say which field they act on.
  const auto acts = [](QPushButton* button, QWidget* field) {
    button->setAccessibleDescription(field->accessibleName());
  };
  acts(f->ayaopen, f->ayaedit);
  acts(f->add, f->OE);
  acts(f->dell1, f->OL);
  acts(f->hiraku, f->CL);
  acts(f->dell2, f->CL);
  acts(f->diropen, f->diredit);
  acts(f->diropen2, f->diredit2);
  acts(f->ayaopen97, f->ayaedit97);
  acts(f->add97, f->CL97);
  acts(f->dell97, f->CL97);
  acts(f->diropen97, f->diredit97);
  acts(f->diropen297, f->diredit297);
  // The copy destinations are explained by their page's copy check box.
  for (TOneLineMemo* memo : {f->diredit, f->diredit2}) {
    memo->setAccessibleDescription(f->dirchk->text());
  }
  for (TOneLineMemo* memo : {f->diredit97, f->diredit297}) {
    memo->setAccessibleDescription(f->dirchk97->text());
  }
}

}  // namespace

std::optional<QStringList> DroppedFiles(const QList<QUrl>& urls) {
  // Named as a pick in a file dialog names them.
  return DialogPathsOrWarn(LocalFiles(urls));
}

void FollowDesktopHabits(TForm1* form) {
  // Enter presses the focused button, which is drawn as the default one
  // meanwhile; the window itself has no default button.
  for (QPushButton* button : form->findChildren<QPushButton*>()) {
    if (button->window() == form) button->setAutoDefault(true);
  }
  new TFileDrops(form);
  NameFields(form);
}

}  // namespace dovrin
