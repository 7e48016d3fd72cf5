// POSIX implementation of Env. A regular file is replaced whole: the bytes go
// to a temporary file in the same folder, are flushed, and only then take
// the target's name, so a reader, a crash or a kill never sees half a file.
// On Linux the temporary file has no name until it is complete (O_TMPFILE),
// so a kill during the write leaves nothing behind either. Reading is
// open(2) and read(2) on the bytes of the path as given.

#include "core/env_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/env.h"
#include "core/env_reason.h"

namespace dovrin {

namespace {

using Code = Status::Code;
using Reason = Status::Reason;

// A failure `code` from the C library's error number `err`, with the text
// strerror gives it.
Status Failure(Code code, int err) {
  Reason reason = Reason::kOther;
  switch (err) {
    case EISDIR:
      reason = Reason::kIsFolder;
      break;
    case ENOENT:
    case ENOTDIR:
      reason = Reason::kNotFound;
      break;
    case EACCES:
    case EPERM:
      reason = Reason::kNoPermission;
      break;
    case EROFS:
      reason = Reason::kReadOnlyDisk;
      break;
    case ENOSPC:
    case EDQUOT:
      reason = Reason::kDiskFull;
      break;
    case EFBIG:
      reason = Reason::kTooLarge;
      break;
    case ETXTBSY:
    case EBUSY:
      reason = Reason::kInUse;
      break;
    case ENAMETOOLONG:
      reason = Reason::kNameTooLong;
      break;
    case ELOOP:
      reason = Reason::kLinkLoop;
      break;
    case EMFILE:
    case ENFILE:
      reason = Reason::kTooManyOpen;
      break;
    case ENOMEM:
      reason = Reason::kOutOfMemory;
      break;
    case EIO:
      reason = Reason::kIoError;
      break;
    default:
      break;
  }
  return Status::Failure(code, reason, std::strerror(err), err);
}

Status CannotCreate(int err) { return Failure(Code::kCannotCreate, err); }
Status WriteFailed(int err) { return Failure(Code::kWriteFailed, err); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The mode a newly created file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A file size limit (ulimit -f) raises SIGXFSZ, whose default action kills
// the process in the middle of the write. Held back here, the write just
// fails with EFBIG (kTooLarge), whatever the caller did with the signal; a
// signal the write raised is taken off again.
class FileSizeSignalHold {
 public:
  FileSizeSignalHold() {
    sigemptyset(&xfsz_);
    sigaddset(&xfsz_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &xfsz_, &saved_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGXFSZ) == 1;
  }
  ~FileSizeSignalHold() {
    sigset_t pending;
    sigpending(&pending);
    if (!was_pending_ && sigismember(&pending, SIGXFSZ) == 1) {
      const timespec now = {0, 0};
      sigtimedwait(&xfsz_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  FileSizeSignalHold(const FileSizeSignalHold&) = delete;
  FileSizeSignalHold& operator=(const FileSizeSignalHold&) = delete;

 private:
  sigset_t xfsz_;
  sigset_t saved_;
  bool was_pending_ = false;
};

// Writes every byte of `data`, then flushes them to the disk when `sync`;
// 0, or the error number of the call that failed.
int WriteAll(int fd, std::string_view data, bool sync) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // nothing more fits
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (sync && fsync(fd) != 0) return errno;
  return 0;
}

// Closes `fd`; `err` if it is already an error, else close's own.
int CloseKeeping(int fd, int err) {
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

// What the replaced file keeps of the old one; a new file gets the usual
// mode. Best effort: a failure here loses no data.
struct Keep {
  bool exists = false;
  struct stat old = {};
};

void GiveAttributes(int fd, const Keep& keep) {
  if (keep.exists) {
    // Only root or a member of the group can keep another owner; before
    // the mode, since a change of owner clears set-id bits.
    (void)fchown(fd, keep.old.st_uid, keep.old.st_gid);
    (void)fchmod(fd, keep.old.st_mode & 07777);
  } else {
    (void)fchmod(fd, NewFileMode());
  }
}

// Makes the new name durable; the file is in place either way.
void SyncFolder(const std::string& folder) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// A fresh hidden name in `folder`. Its length does not depend on the
// target's, so a target name of up to the file system's limit works.
std::string TemporaryName(const std::string& folder) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = folder + "/.dovrin-";
  for (int i = 0; i < 12; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

// The file that `path` names once symbolic links are followed, also when
// that file does not exist yet (a dangling link is written through, as
// shell redirection does); empty for a loop of links.
std::string ThroughLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat lst;
    if (lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return path;
    std::vector<char> target(static_cast<std::size_t>(PATH_MAX) + 1);
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
    const std::string to(target.data(), static_cast<std::size_t>(n));
    path = to.starts_with('/') ? to : FolderOf(path) + "/" + to;
  }
  return std::string();
}

// Writes a character device or a FIFO as it is: it cannot be replaced.
Status WriteInPlace(const std::string& path, std::string_view data) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return CannotCreate(errno);
  const int err = CloseKeeping(fd, WriteAll(fd, data, false));
  return err == 0 ? Status::OK() : WriteFailed(err);
}

// The named-file route, for file systems without unnamed files: a temporary
// file, renamed over the target when complete.
Status ReplaceThroughNamedFile(const std::string& path,
                               const std::string& folder, std::string_view data,
                               const Keep& keep) {
  std::string tmpl = folder + "/.dovrin-XXXXXX";
  const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return CannotCreate(errno);
  GiveAttributes(fd, keep);
  const int err = CloseKeeping(fd, WriteAll(fd, data, true));
  if (err != 0) {
    unlink(tmpl.c_str());
    return WriteFailed(err);
  }
  if (rename(tmpl.c_str(), path.c_str()) != 0) {
    const int rename_err = errno;
    unlink(tmpl.c_str());
    return CannotCreate(rename_err);
  }
  SyncFolder(folder);
  return Status::OK();
}

#ifdef O_TMPFILE
// Gives the unnamed file `fd` the name `name`; 0 or an errno value.
int LinkIn(int fd, const std::string& name) {
  // Through /proc any user may link the file; AT_EMPTY_PATH needs a
  // capability but works without /proc.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(),
             AT_SYMLINK_FOLLOW) == 0) {
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

enum class Unnamed { kDone, kNotHere };

// Writes through an unnamed file in `folder`, which gets a name only once
// its bytes are on disk. kNotHere: the folder or the system has no
// unnamed files, or one could not be linked in; nothing is left behind.
Unnamed ReplaceThroughUnnamedFile(const std::string& path,
                                  const std::string& folder,
                                  std::string_view data, const Keep& keep,
                                  Status* status) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return Unnamed::kNotHere;
  GiveAttributes(fd, keep);
  if (const int err = WriteAll(fd, data, true); err != 0) {
    close(fd);  // the file has no name: closing removes it
    *status = WriteFailed(err);
    return Unnamed::kDone;
  }
  // A new target takes the file's name at once. Otherwise (or when the
  // target appeared meanwhile) the file gets a temporary name and is
  // renamed over the target: there is no call that links over a name.
  // Only a kill between those two calls leaves the temporary name.
  int err = keep.exists ? EEXIST : LinkIn(fd, path);
  std::string tmp;
  for (int tries = 0; err == EEXIST && tries < 100; ++tries) {
    tmp = TemporaryName(folder);
    err = LinkIn(fd, tmp);
    if (err == 0 && rename(tmp.c_str(), path.c_str()) != 0) {
      *status = CannotCreate(errno);
      unlink(tmp.c_str());
      close(fd);
      return Unnamed::kDone;
    }
  }
  close(fd);
  if (err != 0) return Unnamed::kNotHere;
  SyncFolder(folder);
  *status = Status::OK();
  return Unnamed::kDone;
}
#endif

class PosixFile : public SequentialFile {
 public:
  PosixFile(int fd, std::optional<std::uint64_t> size) : fd_(fd), size_(size) {}
  ~PosixFile() override { close(fd_); }

  Status Read(char* buffer, std::size_t n, std::size_t* got) override {
    for (;;) {
      const ssize_t r = read(fd_, buffer, n);
      if (r >= 0) {
        *got = static_cast<std::size_t>(r);
        return Status::OK();
      }
      if (errno != EINTR) return Failure(Code::kCannotRead, errno);
    }
  }

  std::optional<std::uint64_t> Size() const override { return size_; }

 private:
  const int fd_;
  const std::optional<std::uint64_t> size_;
};

class PosixEnv : public Env {
 public:
  explicit PosixEnv(bool unnamed_files) : unnamed_files_(unnamed_files) {}

  Status ReplaceFile(const std::string& given_path,
                     std::string_view data) override {
    if (given_path.empty()) return CannotCreate(ENOENT);

    // Writing through a symbolic link updates the file it points to, as an
    // in-place write would, instead of replacing the link.
    std::string path = given_path;
    struct stat lst;
    if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
      char resolved[PATH_MAX];
      struct stat st;
      if (realpath(path.c_str(), resolved) != nullptr) {
        path = resolved;
      } else if (stat(path.c_str(), &st) != 0) {
        // A loop, or a link to a file that does not exist yet. (A link the
        // kernel can follow but no path names, such as /dev/stdout on a
        // pipe, is used as it is.)
        path = ThroughLinks(path);
        if (path.empty()) return CannotCreate(ELOOP);
      }
    }

    const FileSizeSignalHold hold;
    Keep keep;
    keep.exists = stat(path.c_str(), &keep.old) == 0;
    if (keep.exists) {
      if (S_ISCHR(keep.old.st_mode) || S_ISFIFO(keep.old.st_mode)) {
        return WriteInPlace(path, data);
      }
      // A folder, a socket or a whole disk is not a batch file's place.
      if (S_ISDIR(keep.old.st_mode)) return CannotCreate(EISDIR);
      if (!S_ISREG(keep.old.st_mode)) return CannotCreate(EINVAL);
      // rename(2) would replace a file the user may not write; refuse it as
      // opening it for writing would (EACCES, or EROFS on a read-only disk).
      if (access(path.c_str(), W_OK) != 0) return CannotCreate(errno);
    }

    const std::string folder = FolderOf(path);
#ifdef O_TMPFILE
    Status status;
    if (unnamed_files_ &&
        ReplaceThroughUnnamedFile(path, folder, data, keep, &status) ==
            Unnamed::kDone) {
      return status;
    }
#endif
    return ReplaceThroughNamedFile(path, folder, data, keep);
  }

  Status OpenForReading(const std::string& path,
                        std::unique_ptr<SequentialFile>* file) override {
    file->reset();
    int fd;
    do {
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failure(Code::kCannotRead, errno);
    std::optional<std::uint64_t> size;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      size = static_cast<std::uint64_t>(st.st_size);
    }
    *file = std::make_unique<PosixFile>(fd, size);
    return Status::OK();
  }

 private:
  const bool unnamed_files_;
};

}  // namespace

// The C library's text, which is English in this program's C locale.
std::string SystemErrorText(int error, TLanguage) {
  return error == 0 ? std::string() : std::string(std::strerror(error));
}

Env* Env::Default() {
  static PosixEnv* env = new PosixEnv(true);  // never destroyed
  return env;
}

Env* PosixEnvWithNamedTemporaryFiles() {
  static PosixEnv* env = new PosixEnv(false);
  return env;
}

}  // namespace dovrin
