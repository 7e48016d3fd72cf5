#include "ui/text_boundary.h"

#include "core/path_helpers.h"
#include "text/cp932.h"

namespace dovrin {

std::optional<std::string> ToCp932(const QString& text) {
  std::string out;
  if (!Utf8ToCp932(text.toStdString(), &out)) return std::nullopt;
  return out;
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
    const bool two = IsLeadByte(lead) && i + 1 < bytes.size();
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
  return Utf8(msg::kNotShiftJis).arg(field, character);
}

QString UnconvertibleSecretMessage(const QString& field) {
  return Utf8(msg::kSecretNotShiftJis).arg(field);
}

namespace {

// The name of a common control character; empty for the others.
QString CommonControlName(unsigned char byte) {
  switch (byte) {
    case 0x00:
      return Utf8(msg::kNullName);
    case 0x09:
      return Utf8(msg::kTabName);
    case 0x0A:
      return Utf8(msg::kLineFeedName);
    case 0x0D:
      return Utf8(msg::kCarriageReturnName);
    case 0x1B:
      return Utf8(msg::kEscapeName);
    case 0x7F:
      return Utf8(msg::kDeleteName);
    default:
      return QString();
  }
}

// A control character is named by its code, never shown raw: it is
// invisible, or would move the text about. The common ones also by name.
QString ControlCharacterName(unsigned char byte) {
  const QString code =
      QStringLiteral("U+%1")
          .arg(static_cast<uint>(byte), 4, 16, QLatin1Char('0'))
          .toUpper();
  const QString name = CommonControlName(byte);
  return name.isEmpty() ? code : code + QLatin1Char(' ') + name;
}

}  // namespace

QString UncarriableMessage(const QString& field, unsigned char byte) {
  if (byte == '"') return Utf8(msg::kQuoteNotCarried).arg(field);
  return Utf8(msg::kControlNotCarried).arg(field, ControlCharacterName(byte));
}

QString UncarriableSecretMessage(const QString& field) {
  // Which kind of character, never which one.
  return Utf8(msg::kSecretNotCarried).arg(field);
}

QString FieldLabel(TJobField field) {
  switch (field) {
    case TJobField::kCompilerDir:
      return Utf8(msg::kCompilerDirLabel);
    case TJobField::kOutputName:
      return Utf8(msg::kOutputNameLabel);
    case TJobField::kSource:
      return Utf8(msg::kSourceLabel);
    case TJobField::kPassphrase:
      return Utf8(msg::kPassphraseLabel);
    case TJobField::kDest1:
      return Utf8(msg::kDest1Label);
    case TJobField::kDest2:
      return Utf8(msg::kDest2Label);
  }
  return QString();
}

QString NameFaultMessage(const TTextProblem& problem, std::string_view utf8,
                         bool numbered) {
  const std::string field = FieldLabel(problem.Field).toStdString();
  const std::string at_fault =
      numbered ? msg::Fill(msg::kNamedItem,
                           {field, std::to_string(problem.Item + 1), utf8})
               : msg::Fill(msg::kNamedText, {field, utf8});
  const std::string_view named = utf8.substr(problem.Offset, problem.Length);
  if (problem.Unnamable == TNameFault::kDevice) {
    return Utf8(msg::Fill(msg::kDeviceName, {at_fault, named}));
  }
  const bool pattern =
      problem.Field == TJobField::kSource && (named == "?" || named == "*");
  return Utf8(
      msg::Fill(pattern ? msg::kPatternInFolder : msg::kNotInWindowsName,
                {at_fault, named}));
}

namespace {

// Which entry or source a text is, when its field has many: its place in
// the list and the text itself, so that the user can find it.
QString EntryOf(const TTextProblem& problem, std::string_view utf8) {
  if (problem.Field != TJobField::kOutputName &&
      problem.Field != TJobField::kSource)
    return QString();
  constexpr qsizetype kShown = 60;
  QString text =
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // Control characters would move the text about: shown as a mark.
  for (QChar& c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(0xFFFD);
  }
  if (text.size() > kShown) text = text.left(kShown) + QStringLiteral(u"…");
  return Utf8(msg::kEntryOf).arg(problem.Item + 1).arg(text);
}

QString WordedProblem(const TTextProblem& problem, std::string_view utf8) {
  const QString field = FieldLabel(problem.Field);
  const bool secret = problem.Field == TJobField::kPassphrase;
  if (problem.Unnamable != TNameFault::kNone) {
    return NameFaultMessage(problem, utf8,
                            problem.Field == TJobField::kOutputName ||
                                problem.Field == TJobField::kSource);
  }
  if (problem.Uncarriable) {
    return secret
               ? UncarriableSecretMessage(field)
               : UncarriableMessage(
                     field, static_cast<unsigned char>(utf8[problem.Offset]));
  }
  if (secret) return UnconvertibleSecretMessage(field);
  // A QString always yields valid UTF-8 except for a lone surrogate, which
  // Qt turns into U+FFFD; either way name what the user sees.
  return UnconvertibleMessage(
      field, problem.Conversion.invalid_input
                 ? QString(QChar::ReplacementCharacter)
                 : QString::fromStdString(problem.Conversion.character));
}

}  // namespace

QString TextProblemMessage(const TTextProblem& problem, std::string_view utf8) {
  // A name's fault names its entry itself.
  if (problem.Unnamable != TNameFault::kNone)
    return WordedProblem(problem, utf8);
  return WordedProblem(problem, utf8) + EntryOf(problem, utf8);
}

}  // namespace dovrin
