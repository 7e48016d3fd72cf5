// The platform layer the script generator needs: writing one whole file.
// Everything else in core/ is plain computation over byte strings.
//
// env_posix.cc implements it for POSIX systems; a Windows implementation
// (env_windows.cc) goes beside it with the same contract.

#ifndef DOVRIN_CORE_ENV_H_
#define DOVRIN_CORE_ENV_H_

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
  // at `path` is left exactly as it was. A symbolic link is written
  // through; an existing character device or FIFO, which cannot be
  // replaced, is written directly. A file size limit is a write failure,
  // never a signal that ends the process.
  virtual WriteStatus ReplaceFile(const std::string& path,
                                  std::string_view data) = 0;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_ENV_H_
