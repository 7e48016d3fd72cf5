#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/env.h"
#include "core/test_util.h"

namespace dovrin {
namespace {

namespace fs = std::filesystem;

using PosixEnvTest = test::TempDirTest;

// A write cut short by a file size limit (as a full disk would cut it)
// reports kWriteFailed and leaves the old file and nothing else behind. It
// runs in a child so that the limit does not reach the test process.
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
    const WriteStatus s =
        Env::Default()->ReplaceFile(p.string(), std::string(1 << 20, 'x'));
    _exit(s == WriteStatus::kWriteFailed ? 0 : 1);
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

  ASSERT_EQ(Env::Default()->ReplaceFile(link.string(), "new"),
            WriteStatus::kOk);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(
      fs::status(target).permissions() & fs::perms::all,
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.bat", "real.bat"}));
}

// Permission bits do not stop root, so these cases only run for other users.
TEST_F(PosixEnvTest, ReadOnlyFileOrFolderCannotBeCreated) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  const fs::path p = dir_ / "ro.bat";
  Write(p, "old");
  fs::permissions(p, fs::perms::owner_read);
  EXPECT_EQ(Env::Default()->ReplaceFile(p.string(), "new"),
            WriteStatus::kCannotCreate);
  EXPECT_EQ(Read(p), "old");

  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(Env::Default()->ReplaceFile((dir_ / "n.bat").string(), "x"),
            WriteStatus::kCannotCreate);
}

}  // namespace
}  // namespace dovrin
