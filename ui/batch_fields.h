// A field's text as a batch file takes it, or a warning that says why it
// cannot be: the conversions the "作成" actions and the dialogs run.

#ifndef DOVRIN_UI_BATCH_FIELDS_H_
#define DOVRIN_UI_BATCH_FIELDS_H_

#include <QString>
#include <optional>
#include <string>

namespace dovrin {

// Whether a text may be shown in a message. A secret's characters never
// are: the passphrase is masked on screen and stays so in warnings too.
enum class Disclosure { kShowCharacter, kSecret };

// The bytes of `text` in code page 932, or nothing when a character of it
// cannot be held there; then a warning box names `field` and, unless the
// text is secret, the character.
std::optional<std::string> ToCp932OrWarn(
    const QString& text, const QString& field,
    Disclosure disclosure = Disclosure::kShowCharacter);

// ToCp932OrWarn for a field whose text goes into a batch line: nothing, too,
// when the text holds a character a batch line cannot carry (a control
// character or a double quote); then a warning box names `field` and,
// unless the text is secret, the character.
std::optional<std::string> ToBatchTextOrWarn(
    const QString& text, const QString& field,
    Disclosure disclosure = Disclosure::kShowCharacter);

}  // namespace dovrin

#endif  // DOVRIN_UI_BATCH_FIELDS_H_
