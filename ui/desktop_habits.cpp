#include "ui/desktop_habits.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "ui/dialog_paths.h"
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

// Takes the files dropped on the source list and on the source field.
class TFileDrops : public QObject {
 public:
  TFileDrops(QWidget* window, const TFileDropTargets& targets)
      : QObject(window),
        window_(window),
        targets_(targets),
        list_(targets.list->viewport()),
        field_(targets.field) {
    targets.list->setAcceptDrops(true);
    targets.list->viewport()->setAcceptDrops(true);
    targets.list->viewport()->installEventFilter(this);
    targets.field->setAcceptDrops(true);
    targets.field->installEventFilter(this);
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
          RunGuarded([&] { files = DroppedSources(urls, window_); });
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
            targets_.addToList(*files);
          } else {
            targets_.setField(files->front());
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
           (onList || targets_.fieldRows->selectionModel()->hasSelection());
  }

  QWidget* window_;
  TFileDropTargets targets_;
  const QObject* list_;
  const QObject* field_;
  bool searching_ = false;
};

// Rows dragged within a list move to where they are dropped, as one step;
// a line between the rows shows where, and the list scrolls while the drag
// is near its top or bottom edge. A drag starts on a selected row pressed
// without Shift or Ctrl, so that the selection can be dragged as a whole.
// Any other drag is refused (only files reach the list they go on, as
// TFileDrops takes them, and batch files the window, as the window's own
// drops take them).
class TRowDrags : public QObject {
 public:
  TRowDrags(QWidget* window, const QList<QAbstractItemView*>& lists,
            const QAbstractItemView* filesGoOn, TMoveRows move)
      : QObject(window),
        lists_(lists),
        filesGoOn_(filesGoOn),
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

  // Files go on to TFileDrops on `filesGoOn_`; anything else stops here,
  // before the list's own drops could take items of another program's list.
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
  TMoveRows move_;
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

}  // namespace

void PressFocusedButtonOnEnter(QWidget* window) {
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->window() == window) button->setAutoDefault(true);
  }
}

void TakeFileDrops(QWidget* window, const TFileDropTargets& targets) {
  new TFileDrops(window, targets);
}

void TakeListKeys(const QList<std::pair<QAbstractItemView*, QPushButton*>>&
                      listsAndRemoveButtons,
                  const TMoveRows& move) {
  for (const auto& [list, remove] : listsAndRemoveButtons) {
    new QShortcut(QKeySequence(Qt::Key_Delete), list, remove,
                  &QPushButton::click, Qt::WidgetShortcut);
    for (const bool up : {true, false}) {
      new QShortcut(
          QKeySequence(Qt::ALT | (up ? Qt::Key_Up : Qt::Key_Down)), list, list,
          [list, up, move] {
            RunGuarded([&] {
              const TRows from = SelectedRows(list);
              if (from.empty()) return;
              move(list, from, StepRows(from, list->model()->rowCount(), up));
            });
          },
          Qt::WidgetShortcut);
    }
  }
}

void DragRowsWithin(QWidget* window, const QList<QAbstractItemView*>& lists,
                    const QAbstractItemView* filesGoOn, TMoveRows move) {
  new TRowDrags(window, lists, filesGoOn, std::move(move));
}

void TakeUndoKeys(QWidget* window, std::function<void(bool redo)> step) {
  const auto take = [step = std::move(step)](bool redo) {
    RunGuarded([&] {
      if (!IsTextField(QApplication::focusWidget())) step(redo);
    });
  };
  auto* undo = new QShortcut(QKeySequence::Undo, window);
  QObject::connect(undo, &QShortcut::activated, window,
                   [take] { take(false); });
  auto* redo = new QShortcut(window);
  redo->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Y),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  QObject::connect(redo, &QShortcut::activated, window, [take] { take(true); });
}

void NameField(QWidget* field, const QString& name, QLabel* label) {
  QString flat = name;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  field->setAccessibleName(flat);
  if (label != nullptr) label->setBuddy(field);
}

}  // namespace dovrin
