#include "ui/message_boxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>
#include <string>
#include <utility>

#include "core/env_reason.h"
#include "core/messages.h"
#include "ui/text_boundary.h"

namespace dovrin {

namespace {

// Marks the window MakeBoxOwner names; a property, so that any number of
// windows may come and go without a list to keep.
constexpr char kBoxOwner[] = "dovrinBoxOwner";

// The window a message box is centred on: the modal dialog or window in
// front, else the program's main window; none before there is one.
QWidget* BoxOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->windowType() != Qt::Popup) return active;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->property(kBoxOwner).toBool()) return w;
  }
  return nullptr;
}

// A box that disables every window of the program until it is dismissed,
// centred on the window in front.
void ShowCriticalBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                  BoxOwner());
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

// what() of a failure from outside the window: UTF-8 if it is, else code
// page 932 as the generator writes its texts.
QString DecodeWhat(const char* what) {
  const QByteArray bytes(what);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return FromCp932(bytes.toStdString());
}

}  // namespace

void MakeBoxOwner(QWidget* window) { window->setProperty(kBoxOwner, true); }

void ShowWarning(const QString& text) {
  ShowCriticalBox(QStringLiteral("警告"), text);
}

bool AskYesNo(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text,
                  QMessageBox::Yes | QMessageBox::No, BoxOwner());
  box.setWindowModality(Qt::ApplicationModal);
  box.button(QMessageBox::Yes)->setText(Utf8(msg::kYes));
  box.button(QMessageBox::No)->setText(Utf8(msg::kNo));
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

TAnswer AskYesNoCancel(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  BoxOwner());
  box.setWindowModality(Qt::ApplicationModal);
  box.button(QMessageBox::Yes)->setText(Utf8(msg::kYes));
  box.button(QMessageBox::No)->setText(Utf8(msg::kNo));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TAnswer::kYes;
    case QMessageBox::No:
      return TAnswer::kNo;
    default:
      return TAnswer::kCancel;
  }
}

QString WithFullStop(const QString& message) {
  if (message.isEmpty()) return message;
  unsigned char last;
  if (const auto bytes = ToCp932(message); bytes && !bytes->empty()) {
    last = static_cast<unsigned char>(bytes->back());
  } else {
    // Not representable: any character beyond ASCII ends in a byte above
    // "." in every double-byte code page, and so does U+FFFD.
    const QChar c = message.back();
    last = c.unicode() < 0x80 ? static_cast<unsigned char>(c.unicode()) : 0xFF;
  }
  return last > '.' ? message + QLatin1Char('.') : message;
}

void ShowErrorBox(const QString& message) {
  ShowCriticalBox(QCoreApplication::applicationName(), WithFullStop(message));
}

EFileWriteError::EFileWriteError(std::string path, const std::string& message,
                                 Status status)
    : std::runtime_error(message),
      path_(std::move(path)),
      status_(std::move(status)) {}

EFCreateError::EFCreateError(const std::string& path, Status status)
    : EFileWriteError(
          path, msg::Fill(Cp932Of(msg::kCannotCreateFile.Japanese), {path}),
          status.ok() ? Status::CannotCreate(Status::Reason::kNone, "")
                      : std::move(status)) {}

EWriteError::EWriteError(const std::string& path, Status status)
    : EFileWriteError(path, Cp932Of(msg::kCannotWriteOutput.Japanese),
                      status.ok()
                          ? Status::WriteFailed(Status::Reason::kNone, "")
                          : std::move(status)) {}

void ThrowIfWriteFailed(const std::string& path, Status status) {
  switch (status.code()) {
    case Status::Code::kOk:
      return;
    case Status::Code::kWriteFailed:
      throw EWriteError(path, std::move(status));
    case Status::Code::kCannotCreate:
    case Status::Code::kCannotRead:
      break;
  }
  throw EFCreateError(path, std::move(status));
}

QString FileFailureMessage(const Status& status, const QString& path) {
  return QString::fromStdString(
      DescribeFileFailure(status, path.toStdString(), TLanguage::kJapanese));
}

QString MessageOf(const std::exception& e) {
  if (const auto* file = dynamic_cast<const EFileWriteError*>(&e)) {
    // The path is the file system's own name, as the window passed it.
    return FileFailureMessage(file->status(), FromFileLayerPath(file->path()));
  }
  return DecodeWhat(e.what());
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowErrorBox(MessageOf(e));
  } catch (...) {
    ShowErrorBox(Utf8(msg::kUnknownError));
  }
}

}  // namespace dovrin
