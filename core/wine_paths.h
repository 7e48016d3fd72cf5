// How Wine names a Unix path: a batch file for cmd.exe made on Linux runs
// there only under Wine, so the paths in it must be the ones Wine gives.
// The mapping is a pure function over a table of drives; reading the table
// from a Wine prefix is separate (ReadWineDrives), and platform code.

#ifndef DOVRIN_CORE_WINE_PATHS_H_
#define DOVRIN_CORE_WINE_PATHS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovrin {

// One drive of a Wine prefix: its letter and the absolute Unix folder it
// names, without a trailing "/" ("/" itself for the root).
struct WineDrive {
  char letter = 'Z';
  std::string folder;
};

// The Windows name of the absolute Unix path `path` (UTF-8): the drive
// whose folder is the longest leading part of the path, counted in whole
// names, gives the letter (the lower letter on a tie), and the rest follows
// with "\" for "/"; a run of "/" counts as one. Where no drive covers it,
// "/" is Z:\, as Wine sets up by default. A path that does not begin with
// "/" (relative, or already a Windows path) comes back unchanged. `path`
// must pass WineCanName.
//   /home/u/.wine/drive_c/work/a.aya  ->  C:\work\a.aya
//   /tmp/src/a.aya                    ->  Z:\tmp\src\a.aya
std::string WinePathOf(std::string_view path,
                       const std::vector<WineDrive>& drives);

// The characters that no Windows name holds. Wine lists a file whose Linux
// name holds one under that name, with a made-up short name beside it, and
// a Windows program cannot open it by that name: "\" reads as a separator,
// naming another file, and the others make the name invalid. Only ":" gets
// through Wine 8, though Windows reads it as the start of a stream's name.
// Control characters are left to the rule of what a batch line carries.
inline constexpr std::string_view kNotInWindowsNames = "\\:*?\"<>|";

// The first byte of the absolute Unix path `path` that keeps WinePathOf from
// giving a name Windows opens: one of kNotInWindowsNames in a name (the
// text between two "/"), or the blank or dot that ends a name, which
// Windows' naming rules forbid and its path parsing drops (a dot from any
// name, a blank from the last: "a.aya." opens "a.aya"). "." and ".." are
// steps, not names. Nothing for a path that does not begin with "/", or
// that WinePathOf can name.
std::optional<std::size_t> FirstUnnamableByte(std::string_view path);

// Whether WinePathOf can name `path`: FirstUnnamableByte finds nothing.
bool WineCanName(std::string_view path);

// The three functions below ask the system (wine_drives_*.cc).

// Whether this system has Unix paths for WinePathOf to name: false on
// Windows, where a program sees only the drives, even under Wine.
bool HasUnixPaths();

// On Windows, which has no Unix folders to read, the two below give empty
// results.

// The prefix Wine uses: $WINEPREFIX, else $HOME/.wine; empty when neither
// is known.
std::string DefaultWinePrefix();

// The drives of the prefix: each dosdevices/<letter>: link and the folder
// it names (relative links are taken from dosdevices/). A link that ends in
// a folder reached through other links is listed under both names. Empty
// when the prefix has no dosdevices folder.
std::vector<WineDrive> ReadWineDrives(const std::string& prefix);

}  // namespace dovrin

#endif  // DOVRIN_CORE_WINE_PATHS_H_
