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

std::string msg::Format(std::string_view text, std::string_view first,
                        std::string_view second) {
  const std::size_t at = text.find("%s");
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at)) + std::string(first) +
         Format(text.substr(at + 2), second);
}

std::string Cp932Of(std::string_view utf8) {
  return Cp932FromUtf8OrThrow(utf8);
}

}  // namespace dovrin
