#include "cli/language.h"

namespace dovrin::cli {

// Without a locale, POSIX programs speak the C locale's English.
TLanguage SystemLanguage() { return TLanguage::kEnglish; }

}  // namespace dovrin::cli
