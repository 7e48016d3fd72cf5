#include "core/path_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/test_util.h"

namespace dovrin {
namespace {

using test::Sjis;

// The folder of `path`: its first DirectoryLength bytes.
std::string FolderOf(std::string_view path) {
  return std::string(path.substr(0, DirectoryLength(path)));
}

TEST(PathHelpersTest, TrailBytesFollowOddRunsOfLeadBytes) {
  // 表 is 0x95 0x5C and ソ is 0x83 0x5C: their second byte looks like "\".
  struct Case {
    std::string s;
    std::size_t pos;
    bool trail;
  };
  const std::vector<Case> cases = {
      {"a\\", 1, false},
      {"\x95\x5c", 1, true},
      {"\x95\x95\x5c", 2, false},     // 0x95 0x95 is one character
      {"\x95\x95\x95\x5c", 3, true},  // lead, trail, then 表's lead
      {"\x83\x5c\x5c", 2, false},     // ソ then a real "\"
      {"\xe0\x40\x81\x5c", 3, true},
      {"\xa0\x5c", 1, false},  // 0xA0 is no lead byte
      {"\xfd\x5c", 1, false},
      {"\x5c", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTrailByte(c.s, c.pos), c.trail) << testing::PrintToString(c.s);
  }
}

TEST(PathHelpersTest, FolderEndsAtTheLastDelimiter) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\work\\game\\main.aya", "C:\\work\\game\\"},
      {"C:\\表\\a.aya", "C:\\表\\"},
      {"C:\\表", "C:\\"},
      {"表", ""},
      {"C:\\ソフト\\b.aya", "C:\\ソフト\\"},
      {"C:\\ソ", "C:\\"},
      {"C:/work/a.aya", ""},
      {"C:a.aya", ""},
      {"\\\\srv\\share\\x.aya", "\\\\srv\\share\\"},
      {"x\\", "x\\"},
      {"", ""},
      {"ｱｲ\\x", "ｱｲ\\"},  // half-width kana are single bytes
  };
  for (const auto& [path, dir] : cases)
    EXPECT_EQ(FolderOf(Sjis(path)), Sjis(dir)) << path;
  // Cutting bytes off never changes the verdict for the bytes that remain:
  // a lone lead byte at the end leaves the "\" before it a delimiter.
  EXPECT_EQ(FolderOf("a\\\x95"), "a\\");
}

TEST(PathHelpersTest, PathOrderIgnoresSingleByteLetterCaseOnly) {
  EXPECT_EQ(ComparePaths("C:\\Work\\a.aya", "c:\\work\\A.AYA"), 0);
  EXPECT_LT(ComparePaths("a", "B"), 0);
  EXPECT_LT(ComparePaths("B", "c"), 0);
  EXPECT_LT(ComparePaths("abc", "abcd"), 0);
  // "ａ" (0x82 0x81) and "Ａ" (0x82 0x60): their trail bytes look like
  // letters, but they are double-byte characters. Only the Japanese locale
  // of Windows knows them as letters in two cases.
#ifdef _WIN32
  EXPECT_EQ(ComparePaths(Sjis("ａ"), Sjis("Ａ")), 0);
#else
  EXPECT_NE(ComparePaths(Sjis("ａ"), Sjis("Ａ")), 0);
#endif
  // ア (0x83 0x41) and ヂ (0x83 0x61): trail bytes 'A' and 'a', yet two
  // characters in kana order, whatever the ANSI code page.
  EXPECT_LT(ComparePaths(Sjis("ア"), Sjis("ヂ")), 0);
  EXPECT_GT(ComparePaths(Sjis("C:\\ヂ\\a.aya"), Sjis("c:\\ア\\A.AYA")), 0);
  // Letters A to Z in alphabetical order whatever the case.
  const std::string letters = "aBcDeFgHiJkLmNoPqRsTuVwXyZ";
  for (std::size_t i = 1; i < letters.size(); ++i)
    EXPECT_LT(ComparePaths(letters.substr(i - 1, 1), letters.substr(i, 1)), 0);
}

TEST(PathHelpersTest, UniqueDirectories) {
  using List = std::vector<std::string>;
  const std::vector<std::pair<List, List>> cases = {
      {{}, {}},
      {{"C:\\a\\x.aya"}, {"C:\\a\\"}},
      {{"C:\\a\\x.aya", "C:\\a\\x.aya"}, {"C:\\a\\"}},
      {{"C:\\work\\game\\title.aya", "C:\\work\\lib\\util.aya",
        "C:\\work\\game\\main.aya"},
       {"C:\\work\\game\\", "C:\\work\\lib\\"}},
      // A sub-folder between two paths of its parent splits the run.
      {{"C:\\a\\b.aya", "C:\\a\\c\\d.aya", "C:\\a\\e.aya"},
       {"C:\\a\\", "C:\\a\\c\\", "C:\\a\\"}},
      // Different paths whose folders differ in case: two entries.
      {{"C:\\Work\\a.aya", "c:\\work\\b.aya"}, {"C:\\Work\\", "c:\\work\\"}},
      // The same path in another case: the first one's bytes stay.
      {{"c:\\work\\a.aya", "C:\\WORK\\A.AYA"}, {"c:\\work\\"}},
      {{"C:\\WORK\\A.AYA", "c:\\work\\a.aya"}, {"C:\\WORK\\"}},
      {{"a.aya", "b.aya"}, {""}},
      {{"D:\\表\\x.aya", "D:\\表\\y.aya", "D:\\ソ\\z.aya"},
       {"D:\\ソ\\", "D:\\表\\"}},
  };
  for (const auto& [paths, dirs] : cases) {
    List in, want;
    for (const auto& p : paths) in.push_back(Sjis(p));
    for (const auto& d : dirs) want.push_back(Sjis(d));
    EXPECT_EQ(UniqueDirectories(in), want) << testing::PrintToString(paths);
  }
}

// UniqueDirectories as its rule reads, one step after the other: the
// reference for long lists.
std::vector<std::string> UniqueDirectoriesByTheRule(
    const std::vector<std::string>& paths) {
  const auto before = [](const std::string& a, const std::string& b) {
    return ComparePaths(a, b) < 0;
  };
  std::vector<std::string> set;  // in path order, the first of equal paths
  for (const std::string& p : paths) {
    const auto at = std::lower_bound(set.begin(), set.end(), p, before);
    if (at == set.end() || ComparePaths(*at, p) != 0) set.insert(at, p);
  }
  std::vector<std::string> result;
  const std::string* kept = nullptr;
  for (const std::string& p : set) {
    if (kept != nullptr && FolderOf(p) == FolderOf(*kept)) continue;
    kept = &p;
    result.push_back(FolderOf(p));
  }
  return result;
}

// Long lists in no order over folders that stand alone, folders with
// sub-folders, folders that differ only in letter case and names with no
// folder, with repeats of a path in another case ("a1.aya", "A1.aya").
TEST(PathHelpersTest, UniqueDirectoriesOfLongListsFollowTheRule) {
  using List = std::vector<std::string>;
  const List names = {"a", "A", "b", "表", "z"};
  const std::vector<std::pair<const char*, List>> cases = {
      {"AloneOnly", {"E:\\leaf1\\", "E:\\leaf2\\", "D:\\表\\", "D:\\ソ\\"}},
      {"Nested",
       {"C:\\a\\", "C:\\a\\b\\", "C:\\a\\b\\c\\", "C:\\ab\\", "D:\\表\\",
        "D:\\表\\x\\", "E:\\leaf\\"}},
      {"CaseVariants",
       {"C:\\Work\\", "c:\\work\\", "C:\\WORK\\sub\\", "E:\\leaf\\"}},
      {"NoFolder", {"", "C:\\a\\", "表\\"}},
  };
  for (const auto& [label, folders] : cases) {
    std::mt19937 random(15);
    List paths;
    for (int i = 0; i < 2000; ++i) {
      const std::string& folder = folders[random() % folders.size()];
      const std::string& name = names[random() % names.size()];
      paths.push_back(
          Sjis(folder + name + std::to_string(random() % 20) + ".aya"));
    }
    const List want = UniqueDirectoriesByTheRule(paths);
    EXPECT_EQ(UniqueDirectories(paths), want) << label;
    // The batch reader passes views of the paths instead.
    const std::vector<std::string_view> views(paths.begin(), paths.end());
    EXPECT_EQ(UniqueDirectories(views), want) << label;
  }
}

TEST(PathHelpersTest, ExaNameOf) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\work\\main.aya", "C:\\work\\main.exa"},
      {"D:\\x\\MAIN.AYA", "D:\\x\\MAIN.exa"},
      {"C:\\src\\a.綾織", "C:\\src\\a..exa"},
      {"abcd", ".exa"},
      {"abc", "abc.exa"},
      {"", ".exa"},
  };
  for (const auto& [source, exa] : cases)
    EXPECT_EQ(ExaNameOf(Sjis(source)), Sjis(exa)) << source;
}

// --- Names Windows can hold ---------------------------------------------

struct NameCase {
  const char* name;
  std::string path;  // UTF-8, tested in code page 932
  TWildcards wildcards;
  TNameFault fault;
  std::string at;     // UTF-8: the text before the fault
  std::string named;  // UTF-8: the character or component at fault
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class FindUnnamableTest : public ::testing::TestWithParam<NameCase> {};

constexpr TWildcards kNowhere = TWildcards::kNowhere;
constexpr TWildcards kInFileName = TWildcards::kInFileName;
constexpr TNameFault kFine = TNameFault::kNone;
constexpr TNameFault kChar = TNameFault::kCharacter;
constexpr TNameFault kDevice = TNameFault::kDevice;

// The rules: no "<", ">", "|" anywhere, no ":" but a drive's at the start,
// "?" and "*" only in a source's last component, and no component whose
// part before its first dot, blanks at its end dropped, is con, prn, aux,
// nul, com1-com9 or lpt1-lpt9 in any case.
const NameCase kNameCases[] = {
    {"plain", "C:\\work\\title.aya", kNowhere, kFine, "", ""},
    {"relative", "sub\\aya00.out", kNowhere, kFine, "", ""},
    {"bare_drive", "D:", kNowhere, kFine, "", ""},
    {"drive_relative", "D:dist", kNowhere, kFine, "", ""},
    {"unc", "\\\\srv\\share\\x.aya", kNowhere, kFine, "", ""},
    {"empty", "", kNowhere, kFine, "", ""},
    {"blanks_and_signs", "C:\\R&D\\100%\\my (1).aya", kNowhere, kFine, "", ""},
    // Second bytes that look like signs are no signs: ポ 0x83 0x7C (|),
    // ソ 0x83 0x5C (\), 表 0x95 0x5C.
    {"trail_byte_bar", "C:\\ポ\\ポ.aya", kNowhere, kFine, "", ""},
    {"trail_byte_backslash_then_con", "ソcon", kNowhere, kFine, "", ""},
    {"trail_byte_is_no_delimiter", "C:\\表con", kNowhere, kFine, "", ""},
    {"full_width_signs", "C:\\｜＜＞？＊：", kNowhere, kFine, "", ""},
    {"device_like_longer", "C:\\console\\nullx.aya", kNowhere, kFine, "", ""},
    {"device_like_com0", "com0.out", kNowhere, kFine, "", ""},
    {"device_like_com10", "com10.out", kNowhere, kFine, "", ""},
    {"device_after_dot", "a.con", kNowhere, kFine, "", ""},
    {"device_with_kana", "conｱ", kNowhere, kFine, "", ""},
    {"pattern_in_source_name", "C:\\src\\a?b*.aya", kInFileName, kFine, "", ""},
    {"pattern_alone", "*", kInFileName, kFine, "", ""},

    {"bar", "C:\\x|y", kNowhere, kChar, "C:\\x", "|"},
    {"bar_after_kana", "C:\\ポ|", kNowhere, kChar, "C:\\ポ", "|"},
    {"less_than", "a<b.out", kNowhere, kChar, "a", "<"},
    {"greater_than", "C:\\a\\b>", kInFileName, kChar, "C:\\a\\b", ">"},
    {"colon_inside", "C:\\a:b.aya", kInFileName, kChar, "C:\\a", ":"},
    {"colon_second_drive", "C:D:", kNowhere, kChar, "C:D", ":"},
    {"colon_at_start", ":x", kNowhere, kChar, "", ":"},
    {"colon_after_digit", "1:\\x", kNowhere, kChar, "1", ":"},
    {"colon_after_kanji", "表:\\x", kNowhere, kChar, "表", ":"},
    {"long_path_prefix", "\\\\?\\C:\\x", kInFileName, kChar, "\\\\", "?"},
    {"question_mark_in_name", "a?b.out", kNowhere, kChar, "a", "?"},
    {"asterisk_in_destination", "D:\\x*", kNowhere, kChar, "D:\\x", "*"},
    {"pattern_in_a_folder", "C:\\s*\\a.aya", kInFileName, kChar, "C:\\s", "*"},
    {"pattern_in_folder_slash", "C:/s?/a.aya", kInFileName, kChar, "C:/s", "?"},
    {"first_fault_counts", "a|b<c", kNowhere, kChar, "a", "|"},

    {"con", "con", kNowhere, kDevice, "", "con"},
    {"nul_out", "nul.out", kNowhere, kDevice, "", "nul.out"},
    {"upper_with_extension", "C:\\work\\CON.txt", kNowhere, kDevice,
     "C:\\work\\", "CON.txt"},
    {"two_extensions", "Nul.tar.gz", kNowhere, kDevice, "", "Nul.tar.gz"},
    {"blank_before_dot", "aux .aya", kNowhere, kDevice, "", "aux .aya"},
    {"blank_at_end", "prn ", kNowhere, kDevice, "", "prn "},
    {"dot_at_end", "con.", kNowhere, kDevice, "", "con."},
    {"com1", "COM1.out", kNowhere, kDevice, "", "COM1.out"},
    {"com9", "com9", kNowhere, kDevice, "", "com9"},
    {"lpt1", "lpt1.aya", kInFileName, kDevice, "", "lpt1.aya"},
    {"lpt9", "LpT9", kNowhere, kDevice, "", "LpT9"},
    {"after_drive", "D:con", kNowhere, kDevice, "D:", "con"},
    {"a_folder", "C:\\aux\\a.aya", kInFileName, kDevice, "C:\\", "aux"},
    {"after_slash", "C:/x/nul", kNowhere, kDevice, "C:/x/", "nul"},
    {"after_trail_byte_folder", "C:\\表\\con", kNowhere, kDevice, "C:\\表\\",
     "con"},
    // The device is the component's own fault, before any character in it.
    {"device_before_its_character", "con.a|b", kNowhere, kDevice, "",
     "con.a|b"},
    {"device_of_a_pattern", "C:\\nul.*", kInFileName, kDevice, "C:\\", "nul.*"},
    {"character_before_a_later_device", "a|b\\con", kNowhere, kChar, "a", "|"},
};

TEST_P(FindUnnamableTest, FollowsTheNamingRules) {
  const NameCase& c = GetParam();
  const TUnnamable u = FindUnnamable(Sjis(c.path), c.wildcards);
  EXPECT_EQ(u.Fault, c.fault);
  if (c.fault == kFine) return;
  EXPECT_EQ(u.Offset, Sjis(c.at).size());
  EXPECT_EQ(u.Length, Sjis(c.named).size());
}

INSTANTIATE_TEST_SUITE_P(Names, FindUnnamableTest,
                         ::testing::ValuesIn(kNameCases),
                         test::CaseName<NameCase>);

}  // namespace
}  // namespace dovrin
