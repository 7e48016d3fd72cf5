#include <windows.h>

#include "cli/language.h"

namespace dovrin::cli {

// The language of the user's Windows (its menus and dialogs).
TLanguage SystemLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE
             ? TLanguage::kJapanese
             : TLanguage::kEnglish;
}

}  // namespace dovrin::cli
