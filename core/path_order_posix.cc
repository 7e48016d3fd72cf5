// The order of paths where the system has no locale order to ask: letter
// case folded, bytes compared (path_fold.h).

#include <string_view>

#include "core/path_fold.h"
#include "core/path_helpers.h"

namespace dovrin {

int ComparePaths(std::string_view a, std::string_view b) {
  return CompareFolded(a, b);
}

}  // namespace dovrin
