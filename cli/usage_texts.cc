#include "cli/usage_texts.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/messages.h"

namespace dovrin::cli::text {

std::string Fill(std::string_view pattern,
                 std::initializer_list<std::string_view> args) {
  return msg::Fill(pattern, args);
}

}  // namespace dovrin::cli::text
