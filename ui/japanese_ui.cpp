#include "ui/japanese_ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDateTime>
#include <QEvent>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTreeView>
#include <utility>

#include "ui/platform.h"
#include "ui/window_font.h"

namespace dovrin {

namespace {

// Keyed by Qt's context and English text; a plural or disambiguation that
// Qt passes along does not change these texts.
const QHash<std::pair<QString, QString>, QString>& GapTexts() {
  static const QHash<std::pair<QString, QString>, QString> texts = [] {
    QHash<std::pair<QString, QString>, QString> t;
    const auto add = [&t](const char* context, const char* english,
                          const char* japanese) {
      t.insert({QString::fromLatin1(context), QString::fromUtf8(english)},
               QString::fromUtf8(japanese));
    };
    // The file list's type column.
    add("QAbstractFileIconProvider", "Folder", "フォルダ");
    add("QAbstractFileIconProvider", "Drive", "ドライブ");
    add("QAbstractFileIconProvider", "File", "ファイル");
    add("QAbstractFileIconProvider", "%1 File", "%1 ファイル");
    add("QAbstractFileIconProvider", "Shortcut", "ショートカット");
    add("QAbstractFileIconProvider", "Alias", "エイリアス");
    add("QAbstractFileIconProvider", "Unknown", "不明");
    // Renaming a file in the open dialog to a name that cannot be used.
    add("QFileSystemModel",
        "<b>The name \"%1\" cannot be used.</b><p>Try "
        "using another name, with fewer characters or no punctuation marks.",
        "<b>\"%1\" という名前は使えません。</b><p>文字数を減らすか、記号を"
        "使わない別の名前にしてください。");
    add("QFileSystemModel",
        "<b>The name \"%1\" cannot be used.</b><p>Try "
        "using another name, with fewer characters or no punctuations marks.",
        "<b>\"%1\" という名前は使えません。</b><p>文字数を減らすか、記号を"
        "使わない別の名前にしてください。");
    add("QFileDialog", "Computer", "コンピュータ");
    add("QFileDialog", "All Files (*.*)", "すべてのファイル(*.*)");
    return t;
  }();
  return texts;
}

// Sizes, folder types and dates of the file list as Explorer shows them on
// Japanese Windows: whole kilobytes rounded up ("1,220 KB"), "フォルダ" and
// "2026/12/16 7:07". Qt formats sizes and dates in the user's own locale,
// which may be English.
class TJapaneseFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    // A folder's type, in Qt's words: on Windows the shell names it, and
    // Wine's shell does so in English whatever the locale.
    if (role == Qt::DisplayRole && index.column() == 2) {
      if (const auto* files =
              qobject_cast<const QFileSystemModel*>(sourceModel());
          files != nullptr && files->isDir(mapToSource(index))) {
        return QCoreApplication::translate("QAbstractFileIconProvider",
                                           "Folder");
      }
    }
    if (role == Qt::DisplayRole &&
        (index.column() == 1 || index.column() == 3)) {
      if (const auto* files =
              qobject_cast<const QFileSystemModel*>(sourceModel())) {
        const QModelIndex source = mapToSource(index);
        const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        if (index.column() == 1) {
          if (files->isDir(source)) return QString();
          const qint64 kilobytes = (files->size(source) + 1023) / 1024;
          return japanese.toString(kilobytes) + QStringLiteral(" KB");
        }
        const QDateTime when = files->lastModified(source);
        if (!when.isValid()) return QString();
        return japanese.toString(when, QStringLiteral("yyyy/MM/dd H:mm"));
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// What a file dialog does around its own work: its questions (replace a
// file?) come up over the middle of the main window, and the completion list
// of its name field goes when it closes. Qt's completer reopens its list by
// itself once the folder of a pasted path has been read, which may be after
// Enter has already closed the dialog; the list would then stay over the
// main window until the next click. So the completer is detached from the
// field while the dialog is closed.
class TFileDialogHabits : public QObject {
 public:
  TFileDialogHabits(QFileDialog* dialog, QLineEdit* field)
      : QObject(dialog), dialog_(dialog), field_(field) {
    dialog->installEventFilter(this);
    connect(dialog, &QDialog::finished, this, [this] { Detach(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_) {
      if (event->type() == QEvent::Show && field_ && completer_) {
        completer_->setWidget(field_);
        completer_ = nullptr;
      } else if (event->type() == QEvent::ChildPolished) {
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (auto* box = qobject_cast<QMessageBox*>(child)) {
          box->installEventFilter(this);
        }
      }
    } else if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) CentreOnWindow(box);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void CentreOnWindow(QWidget* box) const {
    QWidget* owner = dialog_->parentWidget() != nullptr
                         ? dialog_->parentWidget()->window()
                         : dialog_;
    QRect place = box->frameGeometry();
    place.moveCenter(owner->frameGeometry().center());
    box->move(place.topLeft());
  }

  void Detach() {
    if (!field_ || field_->completer() == nullptr) return;
    completer_ = field_->completer();
    if (completer_->popup() != nullptr) completer_->popup()->hide();
    completer_->setWidget(nullptr);
  }

  QFileDialog* dialog_;
  QPointer<QLineEdit> field_;
  QPointer<QCompleter> completer_;
};

}  // namespace

TJapaneseGaps::TJapaneseGaps(QObject* parent) : QTranslator(parent) {}

QString TJapaneseGaps::translate(const char* context, const char* sourceText,
                                 const char* /*disambiguation*/,
                                 int /*n*/) const {
  if (context == nullptr || sourceText == nullptr) return QString();
  return GapTexts().value(
      {QString::fromLatin1(context), QString::fromUtf8(sourceText)});
}

bool InstallQtJapanese(QCoreApplication* app, const QString& folder) {
  auto* qt = new QTranslator(app);
  if (!qt->load(QLocale(QLocale::Japanese, QLocale::Japan),
                QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    delete qt;
    return false;
  }
  QCoreApplication::installTranslator(qt);
  return true;
}

void UseJapanese(QCoreApplication* app) {
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  // Installed first, so asked last: it answers only what Qt's own
  // translation leaves open.
  QCoreApplication::installTranslator(new TJapaneseGaps(app));
  InstallQtJapanese(app, QtTranslationsFolder());
  // Without a class name this also drops the fonts a platform theme gives
  // menus, message boxes, item views and the like: one font everywhere.
  QApplication::setFont(WindowFont());
}

void MakeJapanese(QFileDialog* dialog) {
  dialog->setProxyModel(new TJapaneseFileColumns(dialog));
  // Wide enough for the longest date, "2026/12/31 23:59".
  if (auto* details = dialog->findChild<QTreeView*>("treeView")) {
    const int wide =
        QFontMetrics(WindowFont())
            .horizontalAdvance(QStringLiteral("0000/00/00 00:00")) +
        16;
    QHeaderView* header = details->header();
    if (header->count() > 3 && header->sectionSize(3) < wide) {
      header->resizeSection(3, wide);
    }
  }
  if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit")) {
    new TFileDialogHabits(dialog, field);
  }
}

}  // namespace dovrin
