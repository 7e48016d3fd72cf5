// Reading the drive table of a Wine prefix from its dosdevices folder, on
// the system Wine runs on: the prefix's links, through std::filesystem on
// the bytes of the path, and $WINEPREFIX and $HOME.

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/wine_paths.h"

namespace dovrin {

namespace {

// "/a/b/" and "/a/b" alike as "/a/b"; "/" stays.
std::string WithoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

bool HasUnixPaths() { return true; }

std::string DefaultWinePrefix() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix != nullptr && *prefix != '\0') return prefix;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.wine";
  return std::string();
}

std::vector<WineDrive> ReadWineDrives(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::vector<WineDrive> drives;
  if (prefix.empty()) return drives;
  const fs::path devices = fs::path(prefix) / "dosdevices";
  std::error_code ec;
  fs::directory_iterator it(devices, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != 2 || name[1] != ':') continue;
    char upper = name[0];
    if (upper >= 'a' && upper <= 'z')
      upper = static_cast<char>(upper - 'a' + 'A');
    if (upper < 'A' || upper > 'Z') continue;
    std::error_code link_ec;
    const fs::path target = fs::read_symlink(it->path(), link_ec);
    if (link_ec || target.empty()) continue;
    const fs::path folder =
        (target.is_absolute() ? target : devices / target).lexically_normal();
    const std::string named = WithoutTrailingSlash(folder.generic_string());
    drives.push_back({upper, named});
    // The same folder as the dialogs may report it, with links resolved.
    std::error_code real_ec;
    const fs::path real = fs::canonical(folder, real_ec);
    if (!real_ec) {
      const std::string resolved = WithoutTrailingSlash(real.generic_string());
      if (resolved != named) drives.push_back({upper, resolved});
    }
  }
  return drives;
}

}  // namespace dovrin
