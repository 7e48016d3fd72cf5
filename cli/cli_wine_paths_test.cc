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
// as Wine names it: refused, naming the option and the place, never passed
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
      ": the path holds a backslash (\\), which no Windows name holds, so "
      "--wine-paths cannot name it (";
  const std::string dir = "--compiler-dir=C:\\ayac";
  const std::vector<Case> cases = {
      {{"exa", dir, "--source", "/tmp/x\\y.aya"},
       "--source" + holds + "byte 7, after \"/tmp/x\")"},
      {{"exa", dir, "--source", "/tmp/a.aya", "--sources-from", sources},
       "--sources-from " + sources + ", line 3" + holds +
           "byte 7, after \"/tmp/x\")"},
      {{"out", dir, "--entry", "a.out=/tmp/s\\t.aya"},
       "--entry" + holds + "byte 7, after \"/tmp/s\")"},
      {{"out", dir, "--entries-from", entries},
       "--entries-from " + entries + ", line 2" + holds +
           "byte 7, after \"/tmp/c\")"},
      {{"exa", "--source", "/tmp/a.aya", "--compiler-dir", "/opt/ay\\ac"},
       "--compiler-dir" + holds + "byte 8, after \"/opt/ay\")"},
      {{"exa", dir, "--source", "/tmp/a.aya", "--copy", "--dest2", "/srv/d\\"},
       "--dest2" + holds + "byte 7, after \"/srv/d\")"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(),
                {"--wine-paths", "--output", (dir_ / "out.bat").string()});
    EXPECT_EQ(Script(args), "status 2: dovrin-batch: " + c.message + "\n")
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

// Every other Linux name that no Windows name can be: Wine lists such a
// file under its Linux name, which no Windows program opens by it. Each is
// refused as a source, naming the character, or the blank or dot that ends
// a name, and quoting only the piece of the path before it.
struct UnnamedCase {
  const char* name;
  std::string path;
  std::string why;  // the message after "--source: the path "
};

void PrintTo(const UnnamedCase& c, std::ostream* os) { *os << c.name; }

class WinePathsRefused : public WinePathsOption,
                         public ::testing::WithParamInterface<UnnamedCase> {};

TEST_P(WinePathsRefused, NamesTheFaultAndWritesNothing) {
  const UnnamedCase& c = GetParam();
  const std::string out = (dir_ / "out.bat").string();
  EXPECT_EQ(Script({"exa", "--compiler-dir", "C:\\ayac", "--wine-paths",
                    "--source", c.path, "--output", out}),
            "status 2: dovrin-batch: --source: the path " + c.why + "\n");
  EXPECT_FALSE(fs::exists(out));
  // Without --wine-paths the text is not a Linux path to map but the
  // path as Windows is to read it: a batch line's rules refuse a double
  // quote, and Windows' naming rules "<", ">", "|", a ":" that is no
  // drive's and a "?" or "*" in a folder's name; in the file's name they
  // are a pattern for the compiler.
  const std::string folder = c.path.substr(0, c.path.rfind('/'));
  const bool unnamable = c.path.find_first_of("<>|:") != std::string::npos ||
                         folder.find_first_of("?*") != std::string::npos;
  if (c.path.find('"') == std::string::npos) {
    const std::string made = Script({"exa", "--compiler-dir", "C:\\ayac",
                                     "--source", c.path, "--output", "-"});
    if (unnamable) {
      EXPECT_TRUE(
          made.starts_with("status 2: dovrin-batch: --source: the "
                           "text holds "))
          << made;
    } else {
      EXPECT_EQ(made.substr(0, 8), "cd /d C:");
    }
  }
}

const std::string kHolds =
    ", which no Windows name holds, so --wine-paths "
    "cannot name it (byte ";
const std::string kEnds =
    ", which no Windows name does, so --wine-paths "
    "cannot name it (byte ";

INSTANTIATE_TEST_SUITE_P(
    EachForm, WinePathsRefused,
    ::testing::Values(
        UnnamedCase{"Colon", "/tmp/12:30.aya",
                    "holds a colon (:)" + kHolds + "8, after \"/tmp/12\")"},
        UnnamedCase{"Asterisk", "/tmp/a*.aya",
                    "holds an asterisk (*)" + kHolds + "7, after \"/tmp/a\")"},
        UnnamedCase{
            "QuestionMark", "/tmp/a?.aya",
            "holds a question mark (?)" + kHolds + "7, after \"/tmp/a\")"},
        UnnamedCase{
            "DoubleQuote", "/tmp/\"a\".aya",
            "holds a double quote (\")" + kHolds + "6, after \"/tmp/\")"},
        UnnamedCase{
            "LessThan", "/tmp/a<b.aya",
            "holds a less-than sign (<)" + kHolds + "7, after \"/tmp/a\")"},
        UnnamedCase{
            "GreaterThan", "/tmp/a>b.aya",
            "holds a greater-than sign (>)" + kHolds + "7, after \"/tmp/a\")"},
        UnnamedCase{
            "VerticalBar", "/tmp/a|b.aya",
            "holds a vertical bar (|)" + kHolds + "7, after \"/tmp/a\")"},
        UnnamedCase{"InAFolderName", "/srv/d*x/a.aya",
                    "holds an asterisk (*)" + kHolds + "7, after \"/srv/d\")"},
        UnnamedCase{"FileEndsInBlank", "/tmp/a.aya ",
                    "has a name that ends in a blank" + kEnds +
                        "11, after \"/tmp/a.aya\")"},
        UnnamedCase{"FileEndsInDot", "/tmp/a.aya.",
                    "has a name that ends in a dot" + kEnds +
                        "11, after \"/tmp/a.aya\")"},
        UnnamedCase{"FolderEndsInBlank", "/tmp/src /a.aya",
                    "has a name that ends in a blank" + kEnds +
                        "9, after \"/tmp/src\")"},
        UnnamedCase{
            "FolderEndsInDot", "/tmp/src./a.aya",
            "has a name that ends in a dot" + kEnds + "9, after \"/tmp/src\")"},
        // A long path shows only the 24 characters before its fault.
        UnnamedCase{"LongPathQuotedShort",
                    "/tmp/" + std::string(300, 'x') + "/ソース|.aya",
                    "holds a vertical bar (|)" + kHolds + "316, after \"…" +
                        std::string(20, 'x') + "/ソース\")"}),
    test::CaseName<UnnamedCase>);
#endif

}  // namespace
}  // namespace dovrin
