// Where the window's text (UTF-16, as typed) becomes the generator's code
// page 932 bytes, and the texts of the warnings when it cannot.

#ifndef DOVRIN_UI_TEXT_BOUNDARY_H_
#define DOVRIN_UI_TEXT_BOUNDARY_H_

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "core/job.h"
#include "core/messages.h"
#include "ui/platform.h"

namespace dovrin {

// The label of the field that holds a job's text, as its warnings name it.
QString FieldLabel(TJobField field);

// The warning for `problem`, found in `utf8`, the text of its field. A
// passphrase's character is never named.
QString TextProblemMessage(const TTextProblem& problem, std::string_view utf8);

// The warning for a text that names no file or folder Windows can hold
// (problem.Unnamable), found in `utf8`; `numbered` names the entry or
// source by its number.
QString NameFaultMessage(const TTextProblem& problem, std::string_view utf8,
                         bool numbered);

// The bytes of `text` in code page 932, or nothing when it cannot be held.
std::optional<std::string> ToCp932(const QString& text);

// A UTF-8 text of the message catalog (core/messages.h) as the window
// shows it.
inline QString Utf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Code page 932 bytes shown in the window.
QString FromCp932(const std::string& bytes);

// The warning for a character code page 932 cannot hold; without the
// character for a secret.
QString UnconvertibleMessage(const QString& field, const QString& character);
QString UnconvertibleSecretMessage(const QString& field);

// The warning for the byte `byte` that no batch line carries (a control
// character or a double quote); without the character for a secret.
QString UncarriableMessage(const QString& field, unsigned char byte);
QString UncarriableSecretMessage(const QString& field);

}  // namespace dovrin

#endif  // DOVRIN_UI_TEXT_BOUNDARY_H_
