// The path helpers that look at the bytes of one path. The order of paths,
// which Windows takes from the system's locale, is in path_order_*.cc.

#include "core/path_helpers.h"

namespace dovrin {

bool IsTrailByte(std::string_view s, std::size_t pos) {
  std::size_t run = 0;
  while (run < pos && IsLeadByte(static_cast<unsigned char>(s[pos - 1 - run])))
    ++run;
  return run % 2 == 1;
}

std::size_t DirectoryLength(std::string_view path) {
  // The last "\" that IsTrailByte calls no trail byte. A "\" is no lead
  // byte, so the run of lead-range bytes before one ends at the next "\"
  // back: the runs looked at cover each byte at most once.
  for (std::size_t end = path.size(); end > 0;) {
    const std::size_t at = path.rfind('\\', end - 1);
    if (at == std::string_view::npos) break;
    if (!IsTrailByte(path, at)) return at + 1;
    end = at;
  }
  return 0;
}

std::string_view ExaStemOf(std::string_view source) {
  return source.substr(0,
                       source.size() >= 4 ? source.size() - 4 : source.size());
}

std::string ExaNameOf(std::string_view source) {
  std::string name(ExaStemOf(source));
  name.append(kExaExtension);
  return name;
}

}  // namespace dovrin
