#include "core/messages.h"

#include "text/cp932.h"

namespace dovrin {

std::string msg::Format(std::string_view text, std::string_view value) {
  std::string out(text);
  if (const std::size_t at = out.find("%s"); at != std::string::npos) {
    out.replace(at, 2, value);
  }
  return out;
}

std::string Cp932Of(std::string_view utf8) {
  return Cp932FromUtf8OrThrow(utf8);
}

}  // namespace dovrin
