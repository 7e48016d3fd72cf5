/*
 * Turns a failed Status from the file layer into the text both front ends show. WordsOf maps the
 * reason to a catalog entry, picking read or write wording by the code. FileFailureReason falls
 * back to the system's text when no entry fits, and FileFailureHeadline picks the first line by
 * the code. DescribeFileFailure joins the two with a newline.
 */
#include "core/env_reason.h"

#include <string>

#include "core/env.h"
#include "core/messages.h"

namespace dovrin {

namespace {

using Code = Status::Code;
using Reason = Status::Reason;

// The catalog's words for `status`'s reason; none for kOther.
const TText* WordsOf(const Status& status) {
  // Only kCannotRead counts as reading; kCannotCreate and kWriteFailed both take the write-side
  // words.
  const bool read = status.code() == Code::kCannotRead;
  switch (status.reason()) {
    case Reason::kNone:
    case Reason::kOther:
      return nullptr;
    case Reason::kIsFolder:
      return read ? &msg::kReasonIsFolder : &msg::kReasonFolderOfThatName;
    case Reason::kNotFound:
      // A file being written is created: what is missing is its folder.
      return read ? &msg::kReasonNoSuchFile : &msg::kReasonNoSuchFolder;
    case Reason::kNoPermission:
      return read ? &msg::kReasonMayNotRead : &msg::kReasonMayNotWrite;
    case Reason::kReadOnlyDisk:
      return &msg::kReasonReadOnlyDisk;
    case Reason::kDiskFull:
      return &msg::kReasonDiskFull;
    case Reason::kTooLarge:
      return &msg::kReasonTooLarge;
    case Reason::kInUse:
      return &msg::kReasonInUse;
    case Reason::kNameTooLong:
      return &msg::kReasonNameTooLong;
    case Reason::kLinkLoop:
      return &msg::kReasonLinkLoop;
    case Reason::kTooManyOpen:
      return &msg::kReasonTooManyOpen;
    case Reason::kOutOfMemory:
      return &msg::kReasonOutOfMemory;
    case Reason::kIoError:
      return &msg::kReasonIoError;
  }
  // Reached only for a value outside the listed enumerators; the caller then treats it as kOther.
  return nullptr;
}

}  // namespace

std::string FileFailureReason(const Status& status, TLanguage language) {
  // An empty result makes DescribeFileFailure add no second line.
  if (status.ok() || status.reason() == Reason::kNone) return {};
  if (const TText* words = WordsOf(status)) {
    return std::string(words->In(language));
  }
  // For error 0 this is empty, so the stored message is used; if both are empty there is no reason
  // line at all.
  std::string system = SystemErrorText(status.error(), language);
  if (system.empty()) system = status.message();
  if (system.empty()) return {};
  return msg::Fill(msg::kReasonSystem.In(language), {system});
}

std::string FileFailureHeadline(Status::Code code, std::string_view shown,
                                TLanguage language) {
  // Any code other than kWriteFailed and kCannotRead, kCannotCreate included, gets the create
  // headline.
  const TText* what = &msg::kCannotCreateFile;
  if (code == Code::kWriteFailed) what = &msg::kCannotWriteFile;
  if (code == Code::kCannotRead) what = &msg::kCannotReadFile;
  return msg::Fill(what->In(language), {shown});
}

std::string DescribeFileFailure(const Status& status, std::string_view shown,
                                TLanguage language,
                                std::string (*show)(std::string_view)) {
  std::string text = FileFailureHeadline(status.code(), shown, language);
  if (const std::string why = FileFailureReason(status, language);
      !why.empty()) {
    text += '\n';
    // Only the reason line goes through `show`; the headline is used as is.
    text += show == nullptr ? why : show(why);
  }
  return text;
}

}  // namespace dovrin
