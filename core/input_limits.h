// How much Dovrin reads of a file it is given: the bounds that every reader
// of job texts (list files, the passphrase file, standard input, batch files
// read back) shares, so that an endless or huge input ends with a message
// instead of filling the memory.

#ifndef DOVRIN_CORE_INPUT_LIMITS_H_
#define DOVRIN_CORE_INPUT_LIMITS_H_

#include <cstddef>

namespace dovrin {

// The longest line of an input, without its line end: far beyond any
// Windows path or cmd.exe line.
inline constexpr std::size_t kMaxLine = 32768;

// The most bytes one input may hold, line ends and a byte-order mark
// included: 64 MiB, room for 200,000 paths of 330 bytes (Windows paths
// mostly stop at 260) and seven times the benchmark's list of 200,000
// sources. A reader stops as soon as an input passes it.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// The largest batch file read: far beyond any real project (200,000
// sources copied to two folders make about 40 MB), and a bound on what an
// endless input can make a reader hold. The writer makes no larger one.
inline constexpr std::size_t kMaxBatchFileBytes = std::size_t{256} << 20;
// The longest line of a batch file, without its line end: two texts of the
// longest a window field or a list line holds, every byte a doubled "%",
// still fit. The writer makes no longer one.
inline constexpr std::size_t kMaxBatchLineBytes = std::size_t{256} << 10;

struct TBatchLimits {
  std::size_t MaxFileBytes = kMaxBatchFileBytes;
  std::size_t MaxLineBytes = kMaxBatchLineBytes;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_INPUT_LIMITS_H_
