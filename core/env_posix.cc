// POSIX implementation of Env: replace a file through a temporary file in
// the same folder and rename(2), which is atomic on one file system.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/env.h"

namespace dovrin {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly created file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // a short write: the disk or a limit is full
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

class PosixEnv : public Env {
 public:
  WriteStatus ReplaceFile(const std::string& given_path,
                          std::string_view data) override {
    if (given_path.empty()) return WriteStatus::kCannotCreate;

    // Writing through a symbolic link updates the file it points to, as an
    // in-place write would, instead of replacing the link.
    std::string path = given_path;
    struct stat lst;
    if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
      char resolved[PATH_MAX];
      if (realpath(path.c_str(), resolved) != nullptr) path = resolved;
    }

    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists) {
      if (!S_ISREG(st.st_mode)) return WriteStatus::kCannotCreate;
      // rename(2) would replace a file the user may not write; refuse it as
      // opening it for writing would.
      if (access(path.c_str(), W_OK) != 0) return WriteStatus::kCannotCreate;
    }

    std::string tmpl = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return WriteStatus::kCannotCreate;
    const std::string tmp(name.data());

    const mode_t mode = exists ? (st.st_mode & 07777) : NewFileMode();
    // The permissions are best effort; a failure here loses no data.
    (void)fchmod(fd, mode);
    bool ok = WriteAll(fd, data) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (!ok) {
      unlink(tmp.c_str());
      return WriteStatus::kWriteFailed;
    }
    if (rename(tmp.c_str(), path.c_str()) != 0) {
      unlink(tmp.c_str());
      return WriteStatus::kCannotCreate;
    }
    // Make the rename itself durable; the file is in place either way.
    const int dir =
        open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return WriteStatus::kOk;
  }
};

}  // namespace

Env* Env::Default() {
  static PosixEnv* env = new PosixEnv;  // never destroyed: outlives all users
  return env;
}

}  // namespace dovrin
