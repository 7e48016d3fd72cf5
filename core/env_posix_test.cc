#include "core/env_posix.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/env.h"
#include "core/test_util.h"

namespace dovrin {
namespace {

namespace fs = std::filesystem;

using PosixEnvTest = test::TempDirTest;

// A write cut short by a file size limit reports kWriteFailed, with the
// limit as its reason (not a full disk), and leaves the old file and nothing
// else behind. It runs in a child so that the limit does not reach the test
// process.
TEST_F(PosixEnvTest, ShortWriteKeepsTheOldFile) {
  const fs::path p = dir_ / "make.bat";
  const std::string old_bytes = "cd C:\\old\r\n\r\nayac a.aya\r\n";
  Write(p, old_bytes);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const Status s =
        Env::Default()->ReplaceFile(p.string(), std::string(1 << 20, 'x'));
    _exit(s.code() == Status::Code::kWriteFailed &&
                  s.reason() == Status::Reason::kTooLarge && s.error() == EFBIG
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(p), old_bytes);
  EXPECT_EQ(Entries(),
            std::vector<std::string>{"make.bat"});  // no temporary file
}

TEST_F(PosixEnvTest, ReplaceKeepsPermissionsAndWritesThroughLinks) {
  const fs::path target = dir_ / "real.bat";
  Write(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read);
  const fs::path link = dir_ / "link.bat";
  fs::create_symlink(target, link);

  ASSERT_TRUE(Env::Default()->ReplaceFile(link.string(), "new").ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(
      fs::status(target).permissions() & fs::perms::all,
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.bat", "real.bat"}));
}

// A file replaced by root keeps its owner, as writing it in place would.
TEST_F(PosixEnvTest, ReplaceKeepsOwnerWhereAllowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  for (Env* env : {Env::Default(), PosixEnvWithNamedTemporaryFiles()}) {
    const fs::path p = dir_ / "owned.bat";
    Write(p, "old");
    ASSERT_EQ(chown(p.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(env->ReplaceFile(p.string(), "new").ok());
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(Read(p), "new");
  }
}

// The user a check that permission bits must bind runs as when the test
// runs as root: nobody.
constexpr uid_t kUnprivileged = 65534;

// Runs `check` in a forked child once `enter` has set the child up: a
// status other than 0 from `enter` ends the child with that status. The
// child's failures are printed as they happen; its exit status (1: the check
// failed) is returned, or -1 when a signal ended it.
int RunInChild(const std::function<int()>& enter,
               const std::function<void()>& check) {
  std::fflush(stdout);  // or the child would print it again
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return -1;
  }
  if (pid == 0) {
    if (const int status = enter(); status != 0) _exit(status);
    check();
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) {
    ADD_FAILURE() << "waitpid: " << std::strerror(errno);
    return -1;
  }
  if (!WIFEXITED(status)) {
    ADD_FAILURE() << "ended by signal " << WTERMSIG(status);
    return -1;
  }
  return WEXITSTATUS(status);
}

// Runs `check` in a child process that is not root: permission bits do not
// bind root, so a root test first gives `dir` to kUnprivileged and the child
// becomes that user.
void RunUnprivileged(const fs::path& dir, const std::function<void()>& check) {
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(dir.c_str(), kUnprivileged, kUnprivileged), 0)
        << std::strerror(errno);
  }
  const int code = RunInChild(
      [root] {
        if (root && (setgroups(0, nullptr) != 0 || setgid(kUnprivileged) != 0 ||
                     setuid(kUnprivileged) != 0)) {
          std::fprintf(stderr, "cannot become uid %d: %s\n", int{kUnprivileged},
                       std::strerror(errno));
          return 2;
        }
        if (geteuid() == 0 || setuid(0) == 0) return 3;  // still root
        return 0;
      },
      check);
  EXPECT_EQ(code, 0) << (code == 1 ? "the check failed, as printed above"
                                   : "the child could not leave root");
}

TEST_F(PosixEnvTest, ReadOnlyFileOrFolderCannotBeCreated) {
  RunUnprivileged(dir_, [&] {
    const fs::path p = dir_ / "ro.bat";
    Write(p, "old");
    fs::permissions(p, fs::perms::owner_read);
    Status s = Env::Default()->ReplaceFile(p.string(), "new");
    EXPECT_EQ(s.code(), Status::Code::kCannotCreate);
    EXPECT_EQ(s.reason(), Status::Reason::kNoPermission);
    EXPECT_EQ(s.message(), std::strerror(EACCES));
    EXPECT_EQ(Read(p), "old");

    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    for (Env* env : {Env::Default(), PosixEnvWithNamedTemporaryFiles()}) {
      s = env->ReplaceFile((dir_ / "n.bat").string(), "x");
      EXPECT_EQ(s.code(), Status::Code::kCannotCreate);
      EXPECT_EQ(s.reason(), Status::Reason::kNoPermission);
    }
  });
  EXPECT_EQ(Entries(), std::vector<std::string>{"ro.bat"});
}

// Runs `check` in a child process that has a disk of its own at `dir`: a
// fresh 64 KiB file system, seen by no other process. Needs the right to
// mount (root); skips the test without it.
void RunOnOwnDisk(const fs::path& dir, const std::function<void()>& check) {
  const int code = RunInChild(
      [&dir] {
        const bool mounted =
            unshare(CLONE_NEWNS) == 0 &&
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            mount("dovrin-test", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
        return mounted ? 0 : 77;
      },
      check);
  if (code == 77) GTEST_SKIP() << "cannot mount a disk";
  EXPECT_EQ(code, 0) << "the check failed, as printed above";
}

// A full disk and a read-only one, by both routes; the old file stays.
TEST_F(PosixEnvTest, FullAndReadOnlyDisksSayWhy) {
  RunOnOwnDisk(dir_, [&] {
    const fs::path p = dir_ / "a.bat";
    Write(p, "old");
    for (Env* env : {Env::Default(), PosixEnvWithNamedTemporaryFiles()}) {
      const Status s = env->ReplaceFile(p.string(), std::string(1 << 20, 'x'));
      EXPECT_EQ(s.code(), Status::Code::kWriteFailed);
      EXPECT_EQ(s.reason(), Status::Reason::kDiskFull);
      EXPECT_EQ(s.message(), std::strerror(ENOSPC));
      EXPECT_EQ(Read(p), "old");
    }
    ASSERT_EQ(
        mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
        0)
        << std::strerror(errno);
    for (Env* env : {Env::Default(), PosixEnvWithNamedTemporaryFiles()}) {
      for (const char* name : {"a.bat", "new.bat"}) {
        SCOPED_TRACE(name);
        const Status s = env->ReplaceFile((dir_ / name).string(), "new");
        EXPECT_EQ(s.code(), Status::Code::kCannotCreate);
        EXPECT_EQ(s.reason(), Status::Reason::kReadOnlyDisk);
        EXPECT_EQ(s.message(), std::strerror(EROFS));
      }
    }
    EXPECT_EQ(Read(p), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.bat"});
  });
}

// --- Both routes: through an unnamed file, and through a named one --------

struct EnvCase {
  const char* name;
  std::function<Env*()> env;
};

const EnvCase kEnvs[] = {
    {"Unnamed", [] { return Env::Default(); }},
    {"Named", [] { return PosixEnvWithNamedTemporaryFiles(); }},
};

struct TargetCase {
  const char* name;
  // Prepares the folder and returns the target path.
  std::function<fs::path(const fs::path& dir)> prepare;
  Status::Code status;
  // Why it failed; kNone for a write that succeeds.
  Status::Reason reason;
  // The names in the folder afterwards.
  std::vector<std::string> entries;
  // What the file at the target holds afterwards; unchecked when null.
  const char* content;
  // The device the case needs; the case is skipped where it is missing.
  const char* device = nullptr;
};

const std::string kName255(255 - 4, 'n');

const TargetCase kTargets[] = {
    {"NewFile",
     [](const fs::path& d) { return d / "a.bat"; },
     Status::Code::kOk,
     Status::Reason::kNone,
     {"a.bat"},
     "new"},
    {"OldFileReplaced",
     [](const fs::path& d) {
       std::ofstream(d / "a.bat") << std::string(5000, 'o');
       return d / "a.bat";
     },
     Status::Code::kOk,
     Status::Reason::kNone,
     {"a.bat"},
     "new"},
    // The temporary name must not grow with the target's name.
    {"Name255Bytes",
     [](const fs::path& d) { return d / (kName255 + ".bat"); },
     Status::Code::kOk,
     Status::Reason::kNone,
     {kName255 + ".bat"},
     "new"},
    {"Name248BytesReplaced",
     [](const fs::path& d) {
       const fs::path p = d / (std::string(244, 'm') + ".bat");
       std::ofstream(p) << "old";
       return p;
     },
     Status::Code::kOk,
     Status::Reason::kNone,
     {std::string(244, 'm') + ".bat"},
     "new"},
    {"RelativePath",
     [](const fs::path& d) {
       fs::current_path(d);
       return fs::path("rel.bat");
     },
     Status::Code::kOk,
     Status::Reason::kNone,
     {"rel.bat"},
     "new"},
    // A link whose file does not exist yet is written through, and stays.
    {"DanglingLinkWrittenThrough",
     [](const fs::path& d) {
       fs::create_directory(d / "sub");
       fs::create_symlink("sub/target.bat", d / "link.bat");
       return d / "link.bat";
     },
     Status::Code::kOk,
     Status::Reason::kNone,
     {"link.bat", "sub"},
     "new"},
    {"LinkLoop",
     [](const fs::path& d) {
       fs::create_symlink("b.bat", d / "a.bat");
       fs::create_symlink("a.bat", d / "b.bat");
       return d / "a.bat";
     },
     Status::Code::kCannotCreate,
     Status::Reason::kLinkLoop,
     {"a.bat", "b.bat"},
     nullptr},
    {"MissingFolder",
     [](const fs::path& d) { return d / "no" / "a.bat"; },
     Status::Code::kCannotCreate,
     Status::Reason::kNotFound,
     {},
     nullptr},
    // A file where the path wants a folder is a folder that is missing.
    {"FileAsFolder",
     [](const fs::path& d) {
       std::ofstream(d / "f") << "x";
       return d / "f" / "a.bat";
     },
     Status::Code::kCannotCreate,
     Status::Reason::kNotFound,
     {"f"},
     nullptr},
    {"FolderAsTarget",
     [](const fs::path& d) {
       fs::create_directory(d / "sub");
       return d / "sub";
     },
     Status::Code::kCannotCreate,
     Status::Reason::kIsFolder,
     {"sub"},
     nullptr},
    {"EmptyPath",
     [](const fs::path&) { return fs::path(); },
     Status::Code::kCannotCreate,
     Status::Reason::kNotFound,
     {},
     nullptr},
    // A device is written as it is, never replaced by a regular file.
    {"CharacterDevice",
     [](const fs::path&) { return fs::path("/dev/null"); },
     Status::Code::kOk,
     Status::Reason::kNone,
     {},
     nullptr,
     "/dev/null"},
    {"LinkToCharacterDevice",
     [](const fs::path& d) {
       fs::create_symlink("/dev/null", d / "null.bat");
       return d / "null.bat";
     },
     Status::Code::kOk,
     Status::Reason::kNone,
     {"null.bat"},
     nullptr,
     "/dev/null"},
    {"FullDevice",
     [](const fs::path&) { return fs::path("/dev/full"); },
     Status::Code::kWriteFailed,
     Status::Reason::kDiskFull,
     {},
     nullptr,
     "/dev/full"},
};

class PosixEnvTargetTest
    : public test::TempDirTest,
      public ::testing::WithParamInterface<std::tuple<EnvCase, TargetCase>> {
 protected:
  void TearDown() override {
    fs::current_path(cwd_);
    test::TempDirTest::TearDown();
  }
  fs::path cwd_ = fs::current_path();
};

TEST_P(PosixEnvTargetTest, WritesOrFailsAndLeavesNothingElse) {
  const auto& [env, target] = GetParam();
  if (target.device != nullptr && !fs::exists(target.device)) {
    GTEST_SKIP() << "no such device";
  }
  const fs::path p = target.prepare(dir_);
  const Status s = env.env()->ReplaceFile(p.string(), "new");
  EXPECT_EQ(s.code(), target.status);
  EXPECT_EQ(s.reason(), target.reason) << s.message();
  EXPECT_EQ(s.message().empty(), s.ok());
  EXPECT_EQ(Entries(), target.entries);
  if (target.content != nullptr) {
    EXPECT_EQ(Read(dir_ / p.filename()), target.content);
  }
  if (p.string().starts_with("/dev/")) {
    EXPECT_TRUE(fs::is_character_file(p));
  } else if (std::error_code ec; fs::is_symlink(p) && fs::exists(p, ec)) {
    EXPECT_TRUE(fs::is_character_file(fs::canonical(p)) ||
                fs::is_regular_file(fs::canonical(p)));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PosixEnvTargetTest,
                         ::testing::Combine(::testing::ValuesIn(kEnvs),
                                            ::testing::ValuesIn(kTargets)),
                         [](const auto& param_info) {
                           return std::string(
                                      std::get<0>(param_info.param).name) +
                                  std::get<1>(param_info.param).name;
                         });

class PosixEnvRouteTest : public test::TempDirTest,
                          public ::testing::WithParamInterface<EnvCase> {};

// A new file gets 0666 less the umask, as any new file would.
TEST_P(PosixEnvRouteTest, NewFileGetsModeOfUmask) {
  const mode_t old_mask = umask(027);
  const fs::path p = dir_ / "a.bat";
  const Status s = GetParam().env()->ReplaceFile(p.string(), "new");
  umask(old_mask);
  ASSERT_TRUE(s.ok()) << s.message();
  struct stat st;
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A FIFO cannot be replaced by a rename; the reader at its other end gets
// the bytes and the FIFO stays.
TEST_P(PosixEnvRouteTest, FifoIsWrittenDirectly) {
  const fs::path p = dir_ / "pipe.bat";
  ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = Read(p); });
  EXPECT_TRUE(
      GetParam().env()->ReplaceFile(p.string(), "cd C:\\ayac\r\n").ok());
  reader.join();
  EXPECT_EQ(got, "cd C:\\ayac\r\n");
  EXPECT_TRUE(fs::is_fifo(p));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pipe.bat"});
}

// A link that only the kernel can follow (/proc/self/fd/N, /dev/stdout on a
// pipe) reaches the pipe.
TEST_P(PosixEnvRouteTest, PipeBehindProcLinkIsWrittenDirectly) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string path = "/proc/self/fd/" + std::to_string(fds[1]);
  if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc";
  EXPECT_TRUE(GetParam().env()->ReplaceFile(path, "cd C:\\ayac\r\n").ok());
  close(fds[1]);
  char buf[64];
  const ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0),
            "cd C:\\ayac\r\n");
}

// The size limit cuts the write short whether SIGXFSZ is ignored (as
// dovrin-batch does) or left at its default action, which would end the
// process: the write fails, the old file stays and nothing else is left.
// In a child, so that the limit does not reach the test process.
TEST_P(PosixEnvRouteTest, FileSizeLimitIsAWriteFailure) {
  for (const bool ignore_signal : {true, false}) {
    for (const bool had_old_file : {true, false}) {
      SCOPED_TRACE(std::string(ignore_signal ? "ignored" : "default") +
                   (had_old_file ? ", old file" : ", new file"));
      const fs::path p = dir_ / "make.bat";
      fs::remove(p);
      if (had_old_file) Write(p, "old\r\n");
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        signal(SIGXFSZ, ignore_signal ? SIG_IGN : SIG_DFL);
        const rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const Status s = GetParam().env()->ReplaceFile(
            p.string(), std::string(1 << 20, 'x'));
        // The signal the write raised must not be waiting either.
        sigset_t pending;
        sigpending(&pending);
        _exit(s.code() == Status::Code::kWriteFailed &&
                      s.reason() == Status::Reason::kTooLarge &&
                      !sigismember(&pending, SIGXFSZ)
                  ? 0
                  : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), 0);
      if (had_old_file) {
        EXPECT_EQ(Read(p), "old\r\n");
        EXPECT_EQ(Entries(), std::vector<std::string>{"make.bat"});
      } else {
        EXPECT_EQ(Entries(), std::vector<std::string>{});
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, PosixEnvRouteTest, ::testing::ValuesIn(kEnvs),
                         [](const auto& param_info) {
                           return std::string(param_info.param.name);
                         });

// How a traced write ended: killed at the step asked for, or run to its end
// first with the exit code `code`. `partial`: at the kill, a file in the
// folder that the writer held open had some but not all of the new bytes.
struct TracedWrite {
  bool killed = false;
  bool partial = false;
  int code = 0;
};

// Whether the process `pid` holds open a file in `dir` that has more than no
// bytes and fewer than `size`. An unnamed file is listed under its folder
// too ("<dir>/#12 (deleted)").
bool HoldsPartOfAFile(pid_t pid, const fs::path& dir, std::size_t size) {
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  const std::string in_dir = dir.string() + "/";
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator(fds, ec)) {
    struct stat st;
    if (!fs::read_symlink(fd.path(), ec).string().starts_with(in_dir) ||
        stat(fd.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) < size) {
      return true;
    }
  }
  return false;
}

// Runs ReplaceFile(path, data) in a child traced from here, and kills it as
// it enters its `step`-th system call (counted from just before the write),
// so a kill falls at a known point, the same on every run. With `limit`, the
// child's files may grow to that many bytes only: the bytes then go in two
// writes, and one step falls between them.
void WriteKilledAtStep(const fs::path& path, const std::string& data,
                       rlim_t limit, int step, TracedWrite* out) {
  std::fflush(stdout);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
    raise(SIGSTOP);
    if (limit != 0) {
      const rlimit l = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &l);
    }
    _exit(Env::Default()->ReplaceFile(path.string(), data).ok() ? 0 : 1);
  }
  // Whatever fails here, the child does not outlive this call.
  struct Reaper {
    pid_t pid;
    bool done = false;
    ~Reaper() {
      if (done) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{pid};

  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGSTOP)
      << "the child could not be traced: " << status;
  ASSERT_EQ(ptrace(PTRACE_SETOPTIONS, pid, nullptr,
                   PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL),
            0)
      << std::strerror(errno);
  long pass_signal = 0;
  for (int entered = 0;;) {
    ASSERT_EQ(ptrace(PTRACE_SYSCALL, pid, nullptr, pass_signal), 0)
        << std::strerror(errno);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) {
      reaper.done = true;
      out->code = WEXITSTATUS(status);
      return;
    }
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    pass_signal = 0;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass_signal = WSTOPSIG(status);  // a signal of its own: delivered
      continue;
    }
    __ptrace_syscall_info info = {};
    ASSERT_GT(ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info), 0)
        << std::strerror(errno);
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY || ++entered < step) continue;
    out->partial = HoldsPartOfAFile(pid, path.parent_path(), data.size());
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    reaper.done = true;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    out->killed = true;
    return;
  }
}

// Killed at any moment of a write, the writer leaves the old file or the
// whole new one, and no temporary file; only a kill in the instant between
// naming the complete file and renaming it over the old one leaves that
// complete file under a hidden name. The writer is killed as it enters each
// of its system calls in turn, once with the bytes in one write and once in
// two, so that one kill falls while its file holds only part of them.
TEST_F(PosixEnvTest, KillDuringWriteLeavesOldOrNewFileOnly) {
  const int probe = open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system";
  close(probe);

  const fs::path p = dir_ / "big.bat";
  const std::string old_bytes = "cd C:\\old\r\n";
  std::string new_bytes;
  for (int i = 0; new_bytes.size() < (std::size_t{1} << 20); ++i) {
    new_bytes += "ayac C:\\work\\src" + std::to_string(i) + ".aya\r\n";
  }
  int partial_kills = 0;
  int hidden_files_left = 0;
  for (const rlim_t limit : {rlim_t{0}, rlim_t{new_bytes.size() / 2}}) {
    SCOPED_TRACE(limit == 0 ? "in one write" : "in two writes");
    for (int step = 1;; ++step) {
      ASSERT_LT(step, 1000) << "the writer never ends";
      Write(p, old_bytes);
      TracedWrite w;
      ASSERT_NO_FATAL_FAILURE(WriteKilledAtStep(p, new_bytes, limit, step, &w));
      const std::string now = Read(p);
      if (!w.killed) {
        // Not killed: the new file, or the old one after a failed write.
        EXPECT_EQ(w.code, limit == 0 ? 0 : 1);
        EXPECT_EQ(now.size(), (limit == 0 ? new_bytes : old_bytes).size());
        EXPECT_EQ(Entries(), std::vector<std::string>{"big.bat"});
        break;
      }
      partial_kills += w.partial;
      ASSERT_TRUE(now == old_bytes || now == new_bytes)
          << "step " << step << ": " << now.size() << " bytes";
      for (const std::string& name : Entries()) {
        if (name == "big.bat") continue;
        ASSERT_EQ(name.rfind(".dovrin-", 0), 0u)
            << "step " << step << ": " << name;
        ASSERT_EQ(Read(dir_ / name), new_bytes)
            << "step " << step << ": " << name;
        fs::remove(dir_ / name);
        ++hidden_files_left;
      }
    }
  }
  // A kill fell in the middle of the bytes, or this proved little.
  EXPECT_GE(partial_kills, 1);
  EXPECT_LE(hidden_files_left, 1);
}

}  // namespace
}  // namespace dovrin
