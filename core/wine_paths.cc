#include "core/wine_paths.h"

namespace dovrin {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `folder` is `path` or a leading part of it that ends at a "/".
bool Covers(std::string_view folder, std::string_view path) {
  if (folder == "/") return true;
  return path.starts_with(folder) &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::optional<std::size_t> FirstUnnamableByte(std::string_view path) {
  if (!path.starts_with('/')) return std::nullopt;
  std::size_t start = 0;  // where the current name begins
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string_view name = path.substr(start, i - start);
      if (!name.empty() && name != "." && name != ".." &&
          (name.ends_with(' ') || name.ends_with('.'))) {
        return i - 1;
      }
      start = i + 1;
    } else if (kNotInWindowsNames.find(path[i]) != std::string_view::npos) {
      // A byte below 0x80 is never part of a longer UTF-8 character.
      return i;
    }
  }
  return std::nullopt;
}

bool WineCanName(std::string_view path) {
  return !FirstUnnamableByte(path).has_value();
}

std::string WinePathOf(std::string_view given,
                       const std::vector<WineDrive>& drives) {
  if (!given.starts_with('/')) return std::string(given);
  std::string collapsed;  // every run of "/" as one
  collapsed.reserve(given.size());
  for (const char c : given) {
    if (c != '/' || collapsed.empty() || collapsed.back() != '/')
      collapsed.push_back(c);
  }
  const std::string_view path = collapsed;
  const WineDrive* best = nullptr;
  for (const WineDrive& d : drives) {
    if (!d.folder.starts_with('/') || !Covers(d.folder, path)) continue;
    if (best == nullptr || d.folder.size() > best->folder.size() ||
        (d.folder.size() == best->folder.size() &&
         Upper(d.letter) < Upper(best->letter))) {
      best = &d;
    }
  }
  char letter = 'Z';
  std::size_t skip = 0;
  if (best != nullptr) {
    letter = best->letter;
    if (best->folder != "/") skip = best->folder.size();
  }
  letter = Upper(letter);

  std::string out;
  out.reserve(path.size() + 3);
  out.push_back(letter);
  out.append(":\\");
  // The "/" after the drive's folder is the "\" after the colon.
  std::size_t i = skip;
  if (i < path.size() && path[i] == '/') ++i;
  for (; i < path.size(); ++i) out.push_back(path[i] == '/' ? '\\' : path[i]);
  return out;
}

}  // namespace dovrin
