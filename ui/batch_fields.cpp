/*
 * Turns a field's QString into code page 932 bytes for a batch file, or shows a warning box and
 * returns nothing. ToBatchTextOrWarn first runs ToCp932OrWarn, then checks the converted bytes
 * with FindUncarriableByte. For a secret field, every warning names only the field, never the
 * character.
 */
#include "ui/batch_fields.h"

#include "core/batch_text.h"
#include "text/cp932.h"
#include "ui/message_boxes.h"
#include "ui/text_boundary.h"

namespace dovrin {

std::optional<std::string> ToCp932OrWarn(const QString& text,
                                         const QString& field,
                                         Disclosure disclosure) {
  std::string out;
  ConversionError error;
  // The QString goes to UTF-8 first. On failure, `error` tells whether the input itself was
  // invalid or which character had no code page 932 form.
  if (Utf8ToCp932(text.toStdString(), &out, &error)) return out;
  // A secret's character is never put into a message, so its warning names only the field.
  if (disclosure == Disclosure::kSecret) {
    ShowWarning(UnconvertibleSecretMessage(field));
    return std::nullopt;
  }
  // A QString always yields valid UTF-8 except for a lone surrogate, which
  // Qt turns into U+FFFD; either way name what the user sees.
  const QString character = error.invalid_input
                                ? QString(QChar::ReplacementCharacter)
                                : QString::fromStdString(error.character);
  ShowWarning(UnconvertibleMessage(field, character));
  return std::nullopt;
}

std::optional<std::string> ToBatchTextOrWarn(const QString& text,
                                             const QString& field,
                                             Disclosure disclosure) {
  std::optional<std::string> bytes = ToCp932OrWarn(text, field, disclosure);
  if (!bytes) return std::nullopt;
  // The check runs on the code page 932 bytes, after conversion. npos means no byte was refused;
  // otherwise the byte at `at` is named as an unsigned value.
  const std::size_t at = FindUncarriableByte(*bytes);
  if (at == std::string::npos) return bytes;
  ShowWarning(disclosure == Disclosure::kSecret
                  ? UncarriableSecretMessage(field)
                  : UncarriableMessage(
                        field, static_cast<unsigned char>((*bytes)[at])));
  return std::nullopt;
}

}  // namespace dovrin
