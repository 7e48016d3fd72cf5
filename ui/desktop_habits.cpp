// The habits of a Windows desktop that Qt does not have by itself: Enter
// presses the focused button, files dropped from a file manager go where a
// pick in the open dialog would put them, the lists take the keys of a
// list (Delete, Alt+Up and Alt+Down) and rows dragged within them, Ctrl+Z
// and Ctrl+Y undo and redo a change to a list, and every field has a name
// for screen readers.

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "ui/dialog_paths.h"
#include "ui/form1.h"
#include "ui/list_rows.h"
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
                  msg::Fill(msg::kFolderNotOneSource,
                            {QDir::toNativeSeparators(folder).toStdString()})));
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
    return holdsSomething &&
           (onList || form_->OL->selectionModel()->hasSelection());
  }

  TForm1* form_;
  const QObject* list_;
  const QObject* field_;
  bool searching_ = false;
};

// Rows dragged within OL or CL97 move to where they are dropped, as one
// step; a line between the rows shows where, and the list scrolls while
// the drag is near its top or bottom edge. A drag starts on a selected row
// pressed without Shift or Ctrl, so that the selection can be dragged as
// a whole. Any other drag on OL is refused (only files reach CL97, as
// TFileDrops takes them, and batch files the window, as TBatchDrops does).
class TRowDrags : public QObject {
 public:
  using Move = std::function<void(QAbstractItemView*, const TRows& from,
                                  const TRows& to)>;

  TRowDrags(TForm1* form, Move move)
      : QObject(form),
        lists_({form->OL, form->CL97}),
        filesGoOn_(form->CL97),
        move_(std::move(move)) {
    scroll_.setInterval(100);
    connect(&scroll_, &QTimer::timeout, this, [this] { Scroll(); });
    for (QAbstractItemView* list : lists_) {
      viewports_ << list->viewport();
      list->viewport()->setAcceptDrops(true);
      list->viewport()->installEventFilter(this);
      auto* line = new QWidget(list->viewport());
      line->setAttribute(Qt::WA_TransparentForMouseEvents);
      line->setAutoFillBackground(true);
      line->setBackgroundRole(QPalette::Text);
      line->hide();
      lines_ << line;
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Compared with what was watched from the start: the window may be
    // going, its children still sending their last events.
    const qsizetype which = viewports_.indexOf(watched);
    if (which < 0) return false;
    QAbstractItemView* list = lists_[which];
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        eatRelease_ = false;
        pressed_ = nullptr;
        const QModelIndex at = list->indexAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton &&
            !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
            at.isValid() && list->selectionModel()->isSelected(at)) {
          pressed_ = list;
          pressedAt_ = e->position().toPoint();
        }
        return false;
      }
      case QEvent::MouseMove: {
        // While a drag may start, the list does not select by dragging.
        if (pressed_ != list) return false;
        const auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton)) {
          pressed_ = nullptr;
          return false;
        }
        if ((e->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
          pressed_ = nullptr;
          StartDrag(list);
        }
        return true;
      }
      case QEvent::MouseButtonRelease:
        pressed_ = nullptr;
        // The release that ended a drag, delivered again once it is over:
        // it would select the row under it alone.
        if (eatRelease_) {
          eatRelease_ = false;
          return true;
        }
        return false;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!Ours(drag, list)) return Refuse(drag, list);
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        at_ = drag->position().toPoint();
        over_ = list;
        ShowLine(list, which);
        return true;
      }
      case QEvent::DragLeave:
        EndDrag();
        return false;
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!Ours(drop, list)) return Refuse(drop, list);
        EndDrag();
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        const TRows from = SelectedRows(list);
        if (!from.empty()) {
          const TRows to =
              GatherRows(from, DropRow(list, drop->position().toPoint()));
          RunGuarded([&] { move_(list, from, to); });
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  static bool Ours(const QDropEvent* event, const QAbstractItemView* list) {
    return IsRowsDragOf(event->mimeData(), list);
  }

  // Files go on to TFileDrops on CL97; anything else stops here, before
  // the list's own drops could take items of another program's list.
  bool Refuse(QDropEvent* event, const QAbstractItemView* list) const {
    const QMimeData* data = event->mimeData();
    if (list == filesGoOn_ && data != nullptr && data->hasUrls()) {
      return false;
    }
    event->ignore();
    return true;
  }

  void StartDrag(QAbstractItemView* list) {
    auto* drag = new QDrag(list);  // Qt deletes it after the drag
    drag->setMimeData(RowsDragData(list));
    const QModelIndex at = list->indexAt(pressedAt_);
    const QRect row = list->visualRect(at);
    drag->setPixmap(list->viewport()->grab(row));
    drag->setHotSpot(pressedAt_ - row.topLeft());
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    EndDrag();
    eatRelease_ = true;
  }

  // The row the dragged rows go before: the row under `at` when `at` is in
  // its upper half, the next one when in its lower half, after the last row
  // below the rows.
  static int DropRow(const QAbstractItemView* list, const QPoint& at) {
    const int count = list->model()->rowCount();
    const QModelIndex index = list->indexAt(QPoint(1, at.y()));
    if (!index.isValid()) return at.y() < 0 ? 0 : count;
    const QRect rect = list->visualRect(index);
    return at.y() < rect.center().y() ? index.row() : index.row() + 1;
  }

  void ShowLine(QAbstractItemView* list, qsizetype which) {
    const int count = list->model()->rowCount();
    const int before = DropRow(list, at_);
    int y = 0;
    if (before < count) {
      y = list->visualRect(list->model()->index(before, 0)).top();
    } else if (count > 0) {
      y = list->visualRect(list->model()->index(count - 1, 0)).bottom() + 1;
    }
    QWidget* line = lines_[which];
    line->setGeometry(0, std::max(0, y - 1), list->viewport()->width(), 2);
    line->show();
    line->raise();
    const int margin = list->autoScrollMargin();
    const bool edge =
        at_.y() < margin || at_.y() >= list->viewport()->height() - margin;
    if (edge && !scroll_.isActive()) {
      scroll_.start();
    } else if (!edge) {
      scroll_.stop();
    }
  }

  void Scroll() {
    if (over_ == nullptr) return;
    QScrollBar* bar = over_->verticalScrollBar();
    bar->triggerAction(at_.y() < over_->autoScrollMargin()
                           ? QAbstractSlider::SliderSingleStepSub
                           : QAbstractSlider::SliderSingleStepAdd);
    ShowLine(over_, lists_.indexOf(over_));
  }

  void EndDrag() {
    scroll_.stop();
    over_ = nullptr;
    for (QWidget* line : lines_) line->hide();
  }

  QList<QAbstractItemView*> lists_;
  const QAbstractItemView* filesGoOn_;
  QList<QObject*> viewports_;
  QList<QWidget*> lines_;
  Move move_;
  QAbstractItemView* pressed_ = nullptr;  // a drag may start there
  QPoint pressedAt_;
  bool eatRelease_ = false;
  QAbstractItemView* over_ = nullptr;  // our drag is over it
  QPoint at_;
  QTimer scroll_;
};

bool IsTextField(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
         qobject_cast<const QTextEdit*>(widget) != nullptr;
}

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

  // The keys of a list, while it has the focus: Delete as its "削除",
  // Alt+Up and Alt+Down move the selected rows.
  const auto keys = [this](QAbstractItemView* list, QPushButton* remove) {
    new QShortcut(QKeySequence(Qt::Key_Delete), list, remove,
                  &QPushButton::click, Qt::WidgetShortcut);
    for (const bool up : {true, false}) {
      new QShortcut(
          QKeySequence(Qt::ALT | (up ? Qt::Key_Up : Qt::Key_Down)), list, list,
          [this, list, up] {
            RunGuarded([&] {
              const TRows from = SelectedRows(list);
              if (from.empty()) return;
              const TRows to = StepRows(from, list->model()->rowCount(), up);
              list == OL ? MoveOutRows(from, to) : MoveExaRows(from, to);
            });
          },
          Qt::WidgetShortcut);
    }
  };
  keys(OL, dell1);
  keys(CL97, dell97);
  new TRowDrags(this, [this](QAbstractItemView* list, const TRows& from,
                             const TRows& to) {
    list == OL ? MoveOutRows(from, to) : MoveExaRows(from, to);
  });

  // Undo and redo anywhere on the window but in a text field, which keeps
  // them for its own text.
  auto* undo = new QShortcut(QKeySequence::Undo, this);
  connect(undo, &QShortcut::activated, this,
          [this] { RunGuarded([this] { ListStep(false); }); });
  auto* redo = new QShortcut(this);
  redo->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Y),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(redo, &QShortcut::activated, this,
          [this] { RunGuarded([this] { ListStep(true); }); });
}

void TForm1::ListStep(bool redo) {
  if (IsTextField(QApplication::focusWidget())) return;
  const bool out = PC->currentWidget() == P1;
  QUndoStack* steps = out ? outSteps_ : exaSources_->Steps();
  if (redo ? !steps->canRedo() : !steps->canUndo()) return;
  // As a removal leaves the list: no row selected, the row buttons
  // disabled; the step then selects the rows it brought.
  QAbstractItemView* list = out ? static_cast<QAbstractItemView*>(OL) : CL97;
  for (QPushButton* button :
       out ? QList<QPushButton*>{dell1, hiraku} : QList<QPushButton*>{dell97}) {
    button->setEnabled(false);
  }
  {
    const QSignalBlocker blocker(list->selectionModel());
    list->clearSelection();
  }
  if (redo) {
    steps->redo();
  } else {
    steps->undo();
  }
}

}  // namespace dovrin
