// The habits of a Windows desktop that Qt does not have by itself: Enter
// presses the focused button, files dropped from a file manager go where a
// pick in the open dialog would put them, and every field has a name for
// screen readers.

#include <QAccessible>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>

#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/message_boxes.h"
#include "ui/source_folders.h"
#include "ui/text_boundary.h"

namespace dovrin {

namespace {

bool HasLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return true;
  }
  return false;
}

// A drop only reads the dragged names, so it is taken as a copy (or a link),
// never as the move the source may propose: a move reported as done lets
// the source delete what was dragged. A source that offers neither is
// refused.
bool AcceptAsRead(QDropEvent* event) {
  const Qt::DropActions possible = event->possibleActions();
  if (possible.testFlag(Qt::CopyAction)) {
    event->setDropAction(Qt::CopyAction);
  } else if (possible.testFlag(Qt::LinkAction)) {
    event->setDropAction(Qt::LinkAction);
  } else {
    event->ignore();
    return false;
  }
  event->accept();
  return true;
}

// Takes the files dropped on CL97 (appended as a pick in OD97 appends them,
// a folder as the source files beneath it) and on CL (the selected entry's
// source, as a pick in OD sets it; a folder cannot be one). A drag with no
// local file in it, plain text for one, is left to the control.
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
        // Runs on every move: the Wine names, which read the prefix, and
        // the folders' contents wait for the drop. Nothing is taken in
        // the middle of a folder search.
        const QList<QUrl> urls = drag->mimeData()->urls();
        if (!searching_ &&
            Takes(onList, !LocalFiles(urls).isEmpty() ||
                              !FirstLocalFolder(urls).isEmpty())) {
          AcceptAsRead(drag);
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!HasLocalFile(drop->mimeData())) return false;
        if (searching_ || !AcceptAsRead(drop)) {
          drop->ignore();
          return true;
        }
        const QList<QUrl> urls = drop->mimeData()->urls();
        std::optional<QStringList> files;
        if (onList) {
          searching_ = true;
          RunGuarded([&] { files = DroppedSources(urls, form_); });
          searching_ = false;
        } else {
          files = DroppedFiles(urls);
          if (files && files->isEmpty() && Takes(onList, true)) {
            // Only folders: say why nothing happens, as for a file that
            // cannot be named.
            const QString folder = FirstLocalFolder(urls);
            if (!folder.isEmpty()) {
              ShowWarning(Utf8(
                  msg::Format(msg::kFolderNotOneSource,
                              QDir::toNativeSeparators(folder).toStdString())));
            }
          }
        }
        if (!files || !Takes(onList, !files->isEmpty())) {
          drop->ignore();
          return true;
        }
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
  // Whether a drop that holds something to take would change anything.
  bool Takes(bool onList, bool holdsSomething) const {
    return holdsSomething && (onList || SelectedRow(form_->OL) >= 0);
  }

  TForm1* form_;
  const QObject* list_;
  const QObject* field_;
  bool searching_ = false;
};

// The name a screen reader gives `field`, from the label or caption that
// explains it; a label that explains one field is its buddy.
void Name(QWidget* field, const QString& name, QLabel* label = nullptr) {
  QString flat = name;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  field->setAccessibleName(flat);
  if (label != nullptr) label->setBuddy(field);
}

}  // namespace

void TForm1::NameFields() {
  Name(OE, Label2->text(), Label2);
  Name(OL, QStringLiteral("出力するファイルの一覧"));
  Name(CL, Label1->text(), Label1);
  Name(CL97, Label3->text(), Label3);
  Name(keyedit, path16label->text(), path16label);
  Name(keylen, QStringLiteral("パスフレーズのバイト数"), blabel);
  for (TOptionPanel* p : {&outOptions, &exaOptions}) {
    Name(p->ayaedit, p->label->text(), p->label);
    Name(p->stopcombo, p->stopchk->text());
    // The field takes the focus for its combo box; on Linux a combo box
    // reports its text as its name, the field its own name.
    Name(p->stopcombo->lineEdit(), p->stopchk->text());
    Name(p->diredit, Utf8(msg::kDest1Label));
    Name(p->diredit2, Utf8(msg::kDest2Label));
  }
  // Buttons keep their captions as names ("参照", "削除" several times over);
  // their descriptions say which field they act on.
  const auto acts = [](QPushButton* button, QWidget* field) {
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

void TForm1::FollowDesktopHabits() {
  // Enter presses the focused button, which is drawn as the default one
  // meanwhile; the window itself has no default button.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button->window() == this) button->setAutoDefault(true);
  }
  new TFileDrops(this);
  NameFields();
}

}  // namespace dovrin
