#include "core/wine_paths.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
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

// Where a Linux path stops being a Windows name: each character no Windows
// name holds, wherever it stands in a name, and a blank or a dot that ends
// a name, of a folder or of the file.
struct UnnamableCase {
  const char* name;
  std::string path;
  std::optional<std::size_t> at;  // the byte refused
};

void PrintTo(const UnnamableCase& c, std::ostream* os) { *os << c.name; }

class FirstUnnamableByteTest : public ::testing::TestWithParam<UnnamableCase> {
};

TEST_P(FirstUnnamableByteTest, FindsTheFirstRefusedByte) {
  const UnnamableCase& c = GetParam();
  EXPECT_EQ(FirstUnnamableByte(c.path), c.at);
  EXPECT_EQ(WineCanName(c.path), !c.at.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstUnnamableByteTest,
    ::testing::Values(
        UnnamableCase{"Backslash", "/tmp/x\\y.aya", 6},
        UnnamableCase{"Colon", "/tmp/12:30.aya", 7},
        UnnamableCase{"Asterisk", "/tmp/a*.aya", 6},
        UnnamableCase{"QuestionMark", "/tmp/a?.aya", 6},
        UnnamableCase{"DoubleQuote", "/tmp/\"a\".aya", 5},
        UnnamableCase{"LessThan", "/tmp/a<b.aya", 6},
        UnnamableCase{"GreaterThan", "/tmp/a>b.aya", 6},
        UnnamableCase{"VerticalBar", "/tmp/a|b.aya", 6},
        UnnamableCase{"InAFolderName", "/srv/d:x/a.aya", 6},
        UnnamableCase{"FileEndsInBlank", "/tmp/a.aya ", 10},
        UnnamableCase{"FileEndsInDot", "/tmp/a.aya.", 10},
        UnnamableCase{"FolderEndsInBlank", "/tmp/out /a.aya", 8},
        UnnamableCase{"FolderEndsInDot", "/tmp/out./a.aya", 8},
        UnnamableCase{"FolderEndsInBlankBeforeTrailingSlash", "/srv/out /", 8},
        UnnamableCase{"ThreeDotsIsAName", "/tmp/.../a.aya", 7},
        UnnamableCase{"TheFirstOfTwo", "/a b /c*d", 4},
        UnnamableCase{"TheFirstOfTwoInOneName", "/tmp/a|b*c", 6},
        // Inside a name a blank or a dot is as good as any character.
        UnnamableCase{"BlankAndDotInside", "/tmp/my src/a. b .aya",
                      std::nullopt},
        UnnamableCase{"HiddenName", "/home/u/.wine/drive_c", std::nullopt},
        UnnamableCase{"StepsAreNoNames", "/tmp/./x/../a.aya", std::nullopt},
        UnnamableCase{"TrailingSlash", "/srv/dist/", std::nullopt},
        UnnamableCase{"RunsOfSlashes", "//tmp//a.aya", std::nullopt},
        UnnamableCase{"Root", "/", std::nullopt},
        UnnamableCase{"SignsWindowsNamesHold",
                      "/tmp/R&D (1)/a+b=c;d,e^f~[g].aya", std::nullopt},
        // The second byte of ソ and 表 is 0x5C only in code page 932; in
        // UTF-8 no byte of a Japanese character is below 0x80.
        UnnamableCase{"JapaneseNames", "/tmp/ソース表/綾織.aya", std::nullopt},
        // Only a Linux path is mapped, so only it is checked.
        UnnamableCase{"WindowsPath", "C:\\a*b\\c.", std::nullopt},
        UnnamableCase{"RelativePath", "src/a:b.aya", std::nullopt},
        UnnamableCase{"Empty", "", std::nullopt}),
    test::CaseName<UnnamableCase>);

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
