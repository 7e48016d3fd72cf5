// dovrin-batch --wine-paths: absolute Linux paths on the command line and in
// list files are written as Wine names them; without it they stay as given.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/test_util.h"

namespace dovrin {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// A fake prefix: C: is its drive_c, Z: the root, as Wine sets them up.
class WinePathsOption : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    prefix_ = test::MakeWinePrefix(dir_);
    wine_prefix_.emplace(prefix_.string());
  }
  void TearDown() override {
    wine_prefix_.reset();
    test::TempDirTest::TearDown();
  }

  std::string C(const std::string& rest) const {
    return (prefix_ / "drive_c").string() + rest;
  }

  // Runs dovrin-batch in process; returns standard output, or the messages.
  static std::string Script(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = RunDovrinBatch(args, in, out, err);
    return status == kExitWritten
               ? out.str()
               : "status " + std::to_string(status) + ": " + err.str();
  }

  fs::path prefix_;
  std::optional<test::ScopedWinePrefix> wine_prefix_;
};

TEST_F(WinePathsOption, ExaPathsAndFoldersAsWineNamesThem) {
  Write(dir_ / "list",
        C("/work/b.aya") + "\r\n\r\n/tmp/src/c.aya\r\nC:\\x\\d.aya");
  const std::vector<std::string> args = {"exa",
                                         "--compiler-dir",
                                         C("/ayac"),
                                         "--source",
                                         C("/work/a.aya"),
                                         "--sources-from",
                                         (dir_ / "list").string(),
                                         "--copy",
                                         "--dest1",
                                         "/srv/dist",
                                         "--dest2",
                                         "D:\\dist",
                                         "--copy-method",
                                         "made",
                                         "--output",
                                         "-"};
  std::vector<std::string> wine = args;
  wine.push_back("--wine-paths");
  EXPECT_EQ(Script(wine),
            "cd /d C:\\ayac\r\n\r\n"
            "ayac C:\\work\\a.aya\r\n"
            "ayac C:\\work\\b.aya\r\n"
            "ayac Z:\\tmp\\src\\c.aya\r\n"
            "ayac C:\\x\\d.aya\r\n\r\n"
            "copy C:\\work\\a.exa Z:\\srv\\dist\\\r\n"
            "copy C:\\work\\b.exa Z:\\srv\\dist\\\r\n"
            "copy Z:\\tmp\\src\\c.exa Z:\\srv\\dist\\\r\n"
            "copy C:\\x\\d.exa Z:\\srv\\dist\\\r\n\r\n"
            "copy C:\\work\\a.exa D:\\dist\\\r\n"
            "copy C:\\work\\b.exa D:\\dist\\\r\n"
            "copy Z:\\tmp\\src\\c.exa D:\\dist\\\r\n"
            "copy C:\\x\\d.exa D:\\dist\\\r\n");
  // Without the option every path stays as given (quoted for its "/").
  const std::string plain = Script(args);
  EXPECT_NE(plain.find("ayac \"" + C("/work/a.aya") + "\"\r\n"),
            std::string::npos)
      << plain;
  EXPECT_NE(plain.find("ayac \"/tmp/src/c.aya\"\r\n"), std::string::npos)
      << plain;
}

// Only the SOURCE after the first "=" is a path; a name stays as it is.
TEST_F(WinePathsOption, OutEntriesMapTheirSourceOnly) {
  Write(dir_ / "entries", "/b.out=" + C("/b.aya") + "\nc.out=rel/c.aya\n");
  EXPECT_EQ(Script({"out", "--wine-paths", "--compiler-dir", "/opt/ayac",
                    "--entry", "/a.out=/tmp/a=1.aya", "--entries-from",
                    (dir_ / "entries").string(), "--output", "-"}),
            "cd /d Z:\\opt\\ayac\r\n\r\n"
            "ayac -o\"/a.out\" \"Z:\\tmp\\a=1.aya\"\r\n"
            "ayac -o\"/b.out\" C:\\b.aya\r\n"
            "ayac -oc.out \"rel/c.aya\"\r\n");
}

// No Windows name holds a "\", so a Linux path with one cannot be written
// as Wine names it: refused, naming the option and the path, never passed
// on with its "\" read as a separator.
TEST_F(WinePathsOption, ALinuxPathWithABackslashIsRefused) {
  Write(dir_ / "sources", "/tmp/a.aya\n\n/tmp/x\\y.aya\n");
  Write(dir_ / "entries", "a\\b.out=/tmp/a.aya\nc.out=/tmp/c\\d.aya\n");
  const std::string sources = (dir_ / "sources").string();
  const std::string entries = (dir_ / "entries").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;  // after "dovrin-batch: "
  };
  const std::string holds =
      " holds a backslash (\\), which no Windows name holds, so "
      "--wine-paths cannot name it\n";
  const std::string dir = "--compiler-dir=C:\\ayac";
  const std::vector<Case> cases = {
      {{"exa", dir, "--source", "/tmp/x\\y.aya"},
       "--source: the path \"/tmp/x\\y.aya\"" + holds},
      {{"exa", dir, "--source", "/tmp/a.aya", "--sources-from", sources},
       "--sources-from " + sources + ", line 3: the path \"/tmp/x\\y.aya\"" +
           holds},
      {{"out", dir, "--entry", "a.out=/tmp/s\\t.aya"},
       "--entry: the path \"/tmp/s\\t.aya\"" + holds},
      {{"out", dir, "--entries-from", entries},
       "--entries-from " + entries + ", line 2: the path \"/tmp/c\\d.aya\"" +
           holds},
      {{"exa", "--source", "/tmp/a.aya", "--compiler-dir", "/opt/ay\\ac"},
       "--compiler-dir: the path \"/opt/ay\\ac\"" + holds},
      {{"exa", dir, "--source", "/tmp/a.aya", "--copy", "--dest2", "/srv/d\\"},
       "--dest2: the path \"/srv/d\\\"" + holds},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(),
                {"--wine-paths", "--output", (dir_ / "out.bat").string()});
    EXPECT_EQ(Script(args), "status 2: dovrin-batch: " + c.message)
        << c.message;
    EXPECT_FALSE(fs::exists(dir_ / "out.bat"));
  }
  // The name before "=" is no path, and without the option nothing is
  // mapped, so nothing is refused.
  EXPECT_EQ(Script({"out", "--wine-paths", "--compiler-dir", "C:\\ayac",
                    "--entry", "a\\b.out=/tmp/a.aya", "--output", "-"}),
            "cd /d C:\\ayac\r\n\r\nayac -oa\\b.out Z:\\tmp\\a.aya\r\n");
  EXPECT_EQ(Script({"exa", "--compiler-dir", "C:\\ayac", "--source",
                    "/tmp/x\\y.aya", "--output", "-"}),
            "cd /d C:\\ayac\r\n\r\nayac \"/tmp/x\\y.aya\"\r\n");
}
#endif

}  // namespace
}  // namespace dovrin
