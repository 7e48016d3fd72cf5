// On Windows there is no Wine prefix to read: under Wine a Windows program
// sees the drives, not the Unix folders behind them. So the table is empty
// and WinePathOf names every absolute Unix path through Z:, as Wine sets it
// up by default.

#include <string>
#include <vector>

#include "core/wine_paths.h"

namespace dovrin {

bool HasUnixPaths() { return false; }

std::string DefaultWinePrefix() { return std::string(); }

std::vector<WineDrive> ReadWineDrives(const std::string&) { return {}; }

}  // namespace dovrin
