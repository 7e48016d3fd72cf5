/*
 * Replaces %1 to %9 in a pattern with its arguments in one left-to-right pass, and words a
 * TMessage by filling its text, in the chosen language, with its stored arguments.
 */
#include "core/messages.h"

#include <string>

#include "text/cp932.h"

namespace dovrin {
namespace {

// msg::Fill over any list of arguments.
template <class Args>
std::string FillWith(std::string_view pattern, const Args& args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // A digit with no argument stays as written: with two arguments, "%3" is copied as "%3"; "%0"
    // and a final "%" also stay.
    if (pattern[i] == '%' && next >= '1' && next <= '9' &&
        static_cast<std::size_t>(next - '1') < args.size()) {
      out += *(args.begin() + (next - '1'));
      // Skips the digit already replaced.
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::string msg::Fill(std::string_view pattern,
                      std::initializer_list<std::string_view> args) {
  return FillWith(pattern, args);
}

std::string TMessage::In(TLanguage language) const {
  return FillWith(Text.In(language), Args);
}

bool TMessage::operator==(const TMessage& other) const {
  return Text.English == other.Text.English &&
         Text.Japanese == other.Text.Japanese && Args == other.Args;
}

std::string Cp932Of(std::string_view utf8) {
  return Cp932FromUtf8OrThrow(utf8);
}

}  // namespace dovrin
