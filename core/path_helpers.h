// The only places where the script generator looks inside a path. A path is
// a code page 932 byte string exactly as the user gave it; positions count
// bytes. None of these functions reads the file system or fails.

#ifndef DOVRIN_CORE_PATH_HELPERS_H_
#define DOVRIN_CORE_PATH_HELPERS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/lead_byte.h"

namespace dovrin {

// Whether the byte at `pos` (0-based) is the second byte of a double-byte
// character: the lead-range bytes just before it form a run of odd length.
// Depends only on the bytes up to `pos`.
bool IsTrailByte(std::string_view s, std::size_t pos);

// The length in bytes of the path's folder: the path up to and including
// its last delimiter, 0 when it has none. A delimiter is a 0x5C that is not
// a trail byte; "/" and ":" never are.
std::size_t DirectoryLength(std::string_view path);

// Orders paths ignoring letter case. On Windows it is the Japanese locale's
// order (CompareStringA, NORM_IGNORECASE, the bytes read as code page 932).
// Elsewhere a letter is a single-byte A-Z or a-z, a byte of a double-byte
// character is never a letter, and the rest is byte order. Returns <0, 0 or
// >0. Paths that compare 0 are the same path.
int ComparePaths(std::string_view a, std::string_view b);

// The folders of `paths` for wildcard copy lines: the paths are put in path
// order with repeats of the same path dropped (the first occurrence keeps
// its bytes); then each path whose folder (DirectoryLength) equals, byte
// for byte, that of the last kept path is dropped; the result is the
// folder of every kept path, in order. So a folder comes once per run in path
// order, and can come twice when a sub-folder's path sorts between two of its
// paths. O(n log n) in the number of paths.
std::vector<std::string> UniqueDirectories(
    const std::vector<std::string>& paths);
// The same over views of the paths.
std::vector<std::string> UniqueDirectories(
    const std::vector<std::string_view>& paths);

// What keeps a text from naming a file or folder on Windows, by
// Microsoft's naming rules.
enum class TNameFault {
  kNone,
  // A character no name holds: "<", ">", "|", a ":" other than a drive's
  // ("C:" at the start), or a "?" or "*" where no pattern may stand.
  kCharacter,
  // A component that names a device, whatever comes after its first dot:
  // con, prn, aux, nul, com1 to com9, lpt1 to lpt9, in any letter case
  // ("nul.out", "CON.txt", "lpt1 .a" all open the device).
  kDevice,
};

// Where a text may hold "?" and "*".
enum class TWildcards {
  kNowhere,     // a folder, an output name, a destination
  kInFileName,  // a source: in its last component, a pattern of names
};

struct TUnnamable {
  TNameFault Fault = TNameFault::kNone;
  std::size_t Offset = 0;  // the character's byte, or the component's first
  std::size_t Length = 0;  // 1 for a character, else the component's bytes
};

// The first fault of `path` (code page 932): components run between the
// delimiters "\" and "/" (a trail byte is neither), and a component's
// device name comes before the characters in it. Scans by characters, so
// the second byte of a double-byte character is never a sign ("ポ" is 0x83
// 0x7C).
TUnnamable FindUnnamable(std::string_view path, TWildcards wildcards);

// The part of `source` that its .exa name keeps: all but its last four
// bytes, whatever they are (a source shorter than four bytes keeps all).
std::string_view ExaStemOf(std::string_view source);
// What the compiler's .exa files end in.
inline constexpr std::string_view kExaExtension = ".exa";
// The .exa file the compiler writes beside `source`: ExaStemOf(source)
// followed by ".exa".
std::string ExaNameOf(std::string_view source);

}  // namespace dovrin

#endif  // DOVRIN_CORE_PATH_HELPERS_H_
