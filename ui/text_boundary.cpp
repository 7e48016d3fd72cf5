#include "ui/text_boundary.h"

#include "text/cp932.h"
#include "ui/message_boxes.h"

namespace dovrin {

std::optional<std::string> ToCp932(const QString& text) {
  std::string out;
  if (!Utf8ToCp932(text.toStdString(), &out)) return std::nullopt;
  return out;
}

std::optional<std::string> ToCp932OrWarn(const QString& text,
                                         const QString& field,
                                         Disclosure disclosure) {
  std::string out;
  ConversionError error;
  if (Utf8ToCp932(text.toStdString(), &out, &error)) return out;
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

QString FromCp932(const std::string& bytes) {
  std::string utf8;
  if (Cp932ToUtf8(bytes, &utf8)) return QString::fromStdString(utf8);
  // Not valid code page 932: show what converts, a replacement mark for
  // each byte that does not.
  QString shown;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const bool two =
        ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
        i + 1 < bytes.size();
    const std::size_t n = two ? 2 : 1;
    if (Cp932ToUtf8(bytes.substr(i, n), &utf8)) {
      shown += QString::fromStdString(utf8);
    } else {
      shown += QChar(QChar::ReplacementCharacter);
    }
    i += n;
  }
  return shown;
}

QString UnconvertibleMessage(const QString& field, const QString& character) {
  return QStringLiteral("「%1」に Shift-JIS で表せない文字「%2」があります。")
      .arg(field, character);
}

QString UnconvertibleSecretMessage(const QString& field) {
  return QStringLiteral("「%1」に Shift-JIS で表せない文字があります。")
      .arg(field);
}

}  // namespace dovrin
