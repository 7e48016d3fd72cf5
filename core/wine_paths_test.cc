#include "core/wine_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/test_util.h"

namespace dovrin {
namespace {

using Drives = std::vector<WineDrive>;

// A prefix as winecfg leaves it, plus a drive inside another one.
const Drives kPrefix = {{'C', "/home/u/.wine/drive_c"},
                        {'Z', "/"},
                        {'D', "/mnt/cdrom"},
                        {'E', "/home/u/.wine/drive_c/data"}};

struct MapCase {
  const char* name;
  Drives drives;
  std::string path;
  std::string wine;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class WinePathOfTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(WinePathOfTest, Maps) {
  EXPECT_EQ(WinePathOf(GetParam().path, GetParam().drives), GetParam().wine);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WinePathOfTest,
    ::testing::Values(
        MapCase{"DriveC", kPrefix, "/home/u/.wine/drive_c/work/a.aya",
                "C:\\work\\a.aya"},
        MapCase{"RootIsZ", kPrefix, "/tmp/src/a.aya", "Z:\\tmp\\src\\a.aya"},
        MapCase{"LongestMatchWins", kPrefix, "/home/u/.wine/drive_c/data/x.aya",
                "E:\\x.aya"},
        MapCase{"TheDriveFolderItself", kPrefix, "/home/u/.wine/drive_c",
                "C:\\"},
        MapCase{"WholeNamesOnly", kPrefix, "/home/u/.wine/drive_cx/a.aya",
                "Z:\\home\\u\\.wine\\drive_cx\\a.aya"},
        MapCase{"TrailingSlashKept", kPrefix, "/mnt/cdrom/src/", "D:\\src\\"},
        MapCase{"RunsOfSlashes", kPrefix, "/mnt//cdrom///a.aya", "D:\\a.aya"},
        MapCase{"JapaneseNames", kPrefix,
                "/home/u/.wine/drive_c/綾織/ソース表/a.aya",
                "C:\\綾織\\ソース表\\a.aya"},
        MapCase{"NoPrefixRootIsZ", {}, "/tmp/src/a.aya", "Z:\\tmp\\src\\a.aya"},
        MapCase{"NoDriveForRootStillZ",
                {{'C', "/srv/c"}},
                "/opt/a.aya",
                "Z:\\opt\\a.aya"},
        MapCase{"RootItself", {}, "/", "Z:\\"},
        MapCase{
            "LowerLetterOnATie", {{'F', "/x"}, {'d', "/x"}}, "/x/a", "D:\\a"},
        MapCase{"RelativeUnchanged", kPrefix, "src/a.aya", "src/a.aya"},
        MapCase{"WindowsPathUnchanged", kPrefix, "C:\\work\\a.aya",
                "C:\\work\\a.aya"},
        MapCase{"EmptyUnchanged", kPrefix, "", ""}),
    test::CaseName<MapCase>);

#ifndef _WIN32
using WineDrivesTest = test::TempDirTest;

// Links as Wine makes them: relative into the prefix, absolute elsewhere;
// anything that is not a drive letter is passed over.
TEST_F(WineDrivesTest, ReadsTheLinksOfDosdevices) {
  namespace fs = std::filesystem;
  const fs::path prefix = test::MakeWinePrefix(dir_);
  fs::create_symlink("/dev/sr0", prefix / "dosdevices" / "d::");
  fs::create_symlink("/dev/ttyS0", prefix / "dosdevices" / "com1");

  const Drives drives = ReadWineDrives(prefix.string());
  EXPECT_EQ(WinePathOf((prefix / "drive_c/work/a.aya").string(), drives),
            "C:\\work\\a.aya");
  EXPECT_EQ(WinePathOf("/tmp/a.aya", drives), "Z:\\tmp\\a.aya");
  EXPECT_EQ(drives.size(), 2u);

  EXPECT_TRUE(ReadWineDrives((dir_ / "none").string()).empty());
  EXPECT_TRUE(ReadWineDrives("").empty());
}
#endif

}  // namespace
}  // namespace dovrin
