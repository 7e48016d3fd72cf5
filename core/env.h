// The file layer of the front ends: writing one whole file, and reading a
// file the user names. Paths are UTF-8 on every platform. env_posix.cc
// implements it for POSIX systems, env_windows.cc for Windows, where paths
// go to the wide-character API, so a name in any script opens whatever the
// ANSI code page.
//
// The rest of core/ computes over byte strings, except for two other
// platform files that CMake chooses the same way: path_order_*.cc, whose
// Windows order asks the system's Japanese locale (CompareStringA), and
// wine_drives_*.cc, which reads a Wine prefix's drive table from the disk
// and the environment (on POSIX systems; on Windows there is none to read).

#ifndef DOVRIN_CORE_ENV_H_
#define DOVRIN_CORE_ENV_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dovrin {

// Outcome of Env::ReplaceFile.
enum class WriteStatus {
  kOk,
  // The file could not be created or put in place: missing folder, the path
  // names a folder, the existing file is not writable, the rename failed.
  kCannotCreate,
  // Fewer bytes than asked could be written or flushed (for example a full
  // disk or a file size limit).
  kWriteFailed,
};

// A file open for reading, front to back. Not thread-safe.
class SequentialFile {
 public:
  SequentialFile() = default;
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;
  virtual ~SequentialFile() = default;

  // Reads up to `n` bytes into `buffer` and sets `*got` to their number, 0
  // at the end of the file. On failure returns false with the reason in
  // `*error`, worded as the C library words it ("Is a directory").
  virtual bool Read(char* buffer, std::size_t n, std::size_t* got,
                    std::string* error) = 0;

  // The size of a regular file when it was opened; none for a device, a
  // pipe or a FIFO, whose end is known only once it is read.
  virtual std::optional<std::uint64_t> Size() const = 0;
};

class Env {
 public:
  Env() = default;
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;
  virtual ~Env() = default;

  // The platform's environment; lives as long as the program.
  static Env* Default();

  // Makes the file at `path` hold exactly `data`. The bytes are written to a
  // new temporary file in the same folder, flushed to disk and only then
  // put in place of `path`, so no half-written file is ever visible at
  // `path`. On any failure the temporary file is removed and a file already
  // at `path` is left exactly as it was. A file size limit is a write
  // failure, never a signal that ends the process.
  //
  // What else `path` may name differs with the platform:
  // - POSIX: a symbolic link is written through (a dangling one creates the
  //   file it names); an existing character device or FIFO, which cannot be
  //   replaced, is written directly.
  // - Windows: a symbolic link is itself replaced by the new file, as
  //   MoveFileEx does; a device (NUL, CON, a \\.\ name) cannot be created.
  virtual WriteStatus ReplaceFile(const std::string& path,
                                  std::string_view data) = 0;

  // Opens the file at `path` for reading; on failure returns null with the
  // reason in `*error`, worded as the C library words it ("No such file or
  // directory"). Devices, pipes and FIFOs open as files do on both
  // platforms (/dev/stdin; NUL, CON). A long path needs no prefix on
  // Windows.
  virtual std::unique_ptr<SequentialFile> OpenForReading(
      const std::string& path, std::string* error) = 0;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_ENV_H_
