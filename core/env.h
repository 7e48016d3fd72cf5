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
#include <utility>

namespace dovrin {

// How an operation of the file layer ended: ok, or what failed, why, and
// the system's own text. The one way the file layer fails, on every
// platform: a value, never thrown. Modelled on LevelDB's Status, with a
// reason beside the code, so that a front end can word the usual ones in
// its own language.
class Status {
 public:
  // What failed.
  enum class Code {
    kOk,
    // The file could not be created or put in place: a missing folder, the
    // path names a folder, the existing file is not writable, the rename
    // failed.
    kCannotCreate,
    // Fewer bytes than asked could be written or flushed (for example a
    // full disk or a file size limit).
    kWriteFailed,
    // The file could not be opened or read.
    kCannotRead,
  };
  // Why, as far as the front ends word it themselves; kOther leaves it to
  // message().
  enum class Reason {
    kNone,          // ok
    kIsFolder,      // the path names a folder
    kNotFound,      // the file, or a folder on its path, does not exist
    kNoPermission,  // the user may not write (or read) there
    kReadOnlyDisk,  // the disk is read-only or write-protected
    kDiskFull,      // no room left on the disk, or in the user's quota
    kTooLarge,      // larger than the system lets a file be (ulimit -f)
    kInUse,         // another program holds the file
    kNameTooLong,   // a name on the path, or the whole path, is too long
    kLinkLoop,      // symbolic links that lead round in a circle
    kTooManyOpen,   // the process or the system has too many files open
    kOutOfMemory,   // the system had no memory for the call
    kIoError,       // the disk or the device failed
    kOther,
  };

  Status() = default;
  static Status OK() { return Status(); }
  // `error` is the system's number of the failure, 0 when there is none.
  static Status CannotCreate(Reason reason, std::string message,
                             int error = 0) {
    return Status(Code::kCannotCreate, reason, std::move(message), error);
  }
  static Status WriteFailed(Reason reason, std::string message, int error = 0) {
    return Status(Code::kWriteFailed, reason, std::move(message), error);
  }
  static Status CannotRead(Reason reason, std::string message, int error = 0) {
    return Status(Code::kCannotRead, reason, std::move(message), error);
  }
  // Any of the three above, by `code`, which is not kOk.
  static Status Failure(Code code, Reason reason, std::string message,
                        int error = 0) {
    return Status(code, reason, std::move(message), error);
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  Reason reason() const { return reason_; }
  // The system's own text of the failure, empty when ok. On POSIX as the C
  // library words it ("Permission denied"); on Windows as the system words
  // it, in the user's language. A front end words the failure in its own
  // language with FileFailureReason (core/env_reason.h).
  const std::string& message() const { return message_; }
  // The system's number of the failure: errno on POSIX, the error code of
  // GetLastError on Windows; 0 when ok or not known.
  int error() const { return error_; }

 private:
  Status(Code code, Reason reason, std::string message, int error)
      : code_(code),
        reason_(reason),
        message_(std::move(message)),
        error_(error) {}

  Code code_ = Code::kOk;
  Reason reason_ = Reason::kNone;
  std::string message_;
  int error_ = 0;
};

// A file open for reading, front to back. Not thread-safe.
class SequentialFile {
 public:
  SequentialFile() = default;
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;
  virtual ~SequentialFile() = default;

  // Reads up to `n` bytes into `buffer` and sets `*got` to their number, 0
  // at the end of the file. A failure is kCannotRead, worded as the C
  // library words it ("Is a directory").
  virtual Status Read(char* buffer, std::size_t n, std::size_t* got) = 0;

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
  // at `path` is left exactly as it was. Fails with kCannotCreate or
  // kWriteFailed; a file size limit is a write failure, never a signal that
  // ends the process.
  //
  // What else `path` may name differs with the platform:
  // - POSIX: a symbolic link is written through (a dangling one creates the
  //   file it names); an existing character device or FIFO, which cannot be
  //   replaced, is written directly.
  // - Windows: a symbolic link is itself replaced by the new file, as
  //   MoveFileEx does; a device (NUL, CON, a \\.\ name) cannot be created.
  virtual Status ReplaceFile(const std::string& path,
                             std::string_view data) = 0;

  // Opens the file at `path` for reading into `*file`. A failure is
  // kCannotRead and leaves `*file` null. Devices, pipes and FIFOs open as
  // files do on both platforms (/dev/stdin; NUL, CON). A long path needs no
  // prefix on Windows.
  virtual Status OpenForReading(const std::string& path,
                                std::unique_ptr<SequentialFile>* file) = 0;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_ENV_H_
