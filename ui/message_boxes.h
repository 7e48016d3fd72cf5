// The warning box and the application's error box.

#ifndef DOVRIN_UI_MESSAGE_BOXES_H_
#define DOVRIN_UI_MESSAGE_BOXES_H_

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/env.h"

class QWidget;

namespace dovrin {

// Boxes are centred on the modal dialog or window in front; when no window
// of the program is active, on `window` (the main window) while it is shown.
void MakeBoxOwner(QWidget* window);

// A modal box titled "警告" with the error icon and one OK button; returns
// when the user has dismissed it. The program takes no other input meanwhile.
void ShowWarning(const QString& text);

// A modal question titled `title` with the question icon and the buttons
// "はい" and "いいえ", the latter the default; true for "はい". Escape and
// the close button answer "いいえ".
bool AskYesNo(const QString& title, const QString& text);

// The answer to AskYesNoCancel.
enum class TAnswer { kYes, kNo, kCancel };

// A modal question as AskYesNo, with the buttons "はい", "いいえ" and
// "キャンセル", the first the default. Escape and the close button answer
// "キャンセル".
TAnswer AskYesNoCancel(const QString& title, const QString& text);

// `message` with "." appended when its last byte (in code page 932) is
// greater than ".": a message that already ends in "." gets no second one.
QString WithFullStop(const QString& message);

// The application error box: WithFullStop(message), the application title
// (the executable's name), the error icon and an OK button.
void ShowErrorBox(const QString& message);

// A write of a batch file that failed, as the window raises it: its "作成"
// handlers do not catch it, and RunGuarded shows it in the error box. Core
// gives back the file layer's Status; only the window turns it into an
// error. what() is the message in code page 932, with the path bytes
// inserted as passed; the box words it from path() and status().
class EFileWriteError : public std::runtime_error {
 public:
  EFileWriteError(std::string path, const std::string& message, Status status);
  const std::string& path() const { return path_; }
  // How the file layer failed (kCannotCreate or kWriteFailed), and why.
  const Status& status() const { return status_; }

 private:
  std::string path_;
  Status status_;
};

// The file could not be created: "ファイル %s を作成できません".
class EFCreateError : public EFileWriteError {
 public:
  explicit EFCreateError(const std::string& path, Status status = {});
};

// The bytes could not all be written: "ストリームへの書き込みエラー".
class EWriteError : public EFileWriteError {
 public:
  explicit EWriteError(const std::string& path, Status status = {});
};

// Raises EFCreateError or EWriteError for a failed `status` of writing
// `path`; returns when it is ok.
void ThrowIfWriteFailed(const std::string& path, Status status);

// What the error box says of a failure of the file layer, in the words
// dovrin-batch uses (DescribeFileFailure): the headline naming `path`, and
// the reason of `status` on a second line.
QString FileFailureMessage(const Status& status, const QString& path);

// The text ShowErrorBox shows for a failure that reached a handler's edge.
QString MessageOf(const std::exception& e);

// Runs `handler`; a failure it raises is shown in the error box and goes no
// further, so no exception ever crosses the event loop.
void RunGuarded(const std::function<void()>& handler);

}  // namespace dovrin

#endif  // DOVRIN_UI_MESSAGE_BOXES_H_
