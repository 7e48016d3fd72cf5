// Drives the built dovrin-batch from the outside (arguments, standard
// input, files, exit status), and RunDovrinBatch in process where a stream
// has to fail or the tool must not run as root.

#include "cli/cli.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#ifdef _WIN32
#include "cli/test_process_windows.h"
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input_files.h"
#include "cli/language.h"
#include "cli/usage_error.h"
#include "core/test_util.h"
#include "core/worked_examples.h"

namespace dovrin {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
using rlim_t = unsigned long;  // file size limits are a POSIX test only
#endif

// The rules' messages in an English run, as every message of it is.
constexpr char kNoDir[] = "give the folder in which ayac lives\n";
constexpr char kNoEntries[] = "no .out file is listed\n";
constexpr char kEntryWithoutSource[] =
    "an .out file has no source to compile\n";
constexpr char kNoSources[] = "no source to compile is listed\n";
constexpr char kShortPassphrase[] =
    "the passphrase of the encryption is too short: give at least 16 bytes\n";
// The same in a Japanese run: the window's words.
constexpr char kNoDirJa[] = "ayacが置いてあるディレクトリを指定してください\n";
constexpr char kShortPassphraseJa[] =
    "暗号化のパスフレーズがたりません 最低16バイト以上にしてください\n";
// Standard output that takes no more bytes, in an English run.
constexpr char kWriteError[] = "cannot write to standard output\n";

// The worked examples' scripts, byte for byte.
constexpr const char* kOutExample = dovrin::test::kOutWorkedExample;
constexpr const char* kExaExample = dovrin::test::kExaWorkedExample;

// Option and value pairs kept on one line each.
// clang-format off
const std::vector<std::string> kOutExampleArgs = {
    "out",
    "--compiler-dir", "C:\\ayac",
    "--entry", "aya00.out=C:\\work\\title.aya",
    "--entry", "aya01.out=C:\\work\\main.aya",
    "--entry", "aya02.out=C:\\work\\ending.aya",
    "--stop-every", "2",
    "--copy", "--dest1", "D:\\game\\data", "--copy-method", "made"};

const std::vector<std::string> kExaExampleArgs = {
    "exa",
    "--compiler-dir", "C:\\ayac",
    "--source", "C:\\work\\game\\title.aya",
    "--source", "C:\\work\\lib\\util.aya",
    "--source", "C:\\work\\game\\main.aya",
    "--encrypt", "--passphrase-file", "-",
    "--stop-every", "2",
    "--copy", "--dest1", "D:\\dist"};
// clang-format on

const std::vector<std::string> kExaOk = {"exa", "--compiler-dir", "C:\\ayac",
                                         "--source", "a.aya"};
const std::vector<std::string> kOutOk = {"out", "--compiler-dir", "C:\\ayac",
                                         "--entry", "a.out=a.aya"};

using test::CaseName;

std::vector<std::string> Concat(std::vector<std::string> a,
                                const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

struct RunResult {
  int status = -1;  // exit status, or -1 when the child did not exit
  std::string out;
  std::string err;
};

// A fresh folder per test; arguments that start with "@" name a file in it.
class DovrinBatch : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    io_ = dir_ / ".io";
    fs::create_directory(io_);
  }

  // `name` in UTF-8, as the tool takes it; "/" separates folders.
  fs::path Path(const std::string& name) const {
    return (dir_ / test::PathFromUtf8(name)).make_preferred();
  }

  // Runs the binary with `stdin_text` on standard input. `stdout_path`
  // replaces the captured standard output (e.g. /dev/full); a file size
  // limit is set in the child, with SIGXFSZ ignored, when `fsize_limit` > 0.
  RunResult Run(const std::vector<std::string>& args,
                const std::string& stdin_text = "",
                const std::string& stdout_path = "", rlim_t fsize_limit = 0,
                bool ignore_xfsz = true) {
    std::vector<std::string> full = {DOVRIN_BATCH_PATH};
    for (const std::string& a : args) {
      full.push_back(a.starts_with("@") ? test::Utf8Path(Path(a.substr(1)))
                                        : a);
    }
    const fs::path in = io_ / "in", out = io_ / "out", err = io_ / "err";
    WriteFile(in, stdin_text);
    const std::string out_target =
        stdout_path.empty() ? out.string() : stdout_path;

    RunResult r;
    bool full_err = true;  // false: it went into the output's file
#ifdef _WIN32
    full_err = !err_to_out_;
    (void)fsize_limit;
    (void)ignore_xfsz;
    // The child takes this process's variables; Wine's code page stays.
    SetLocale();
    r.status =
        test::RunProgram(full, in, out_target,
                         err_to_out_ ? fs::path(out_target) : err, console_);
    locale_ = "C";
    console_ = {};
    err_to_out_ = false;
    SetLocale();
#else
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd_in = open(in.c_str(), O_RDONLY);
      const int fd_out =
          open(out_target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int fd_err = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd_in < 0 || fd_out < 0 || fd_err < 0) _exit(127);
      dup2(fd_in, 0);
      dup2(fd_out, 1);
      dup2(fd_err, 2);
      SetLocale();
      if (fsize_limit > 0) {
        signal(SIGXFSZ, ignore_xfsz ? SIG_IGN : SIG_DFL);
        const rlimit limit = {fsize_limit, fsize_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv;
      for (std::string& a : full) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return r;
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
#endif
    if (stdout_path.empty()) r.out = ReadFile(out);
    r.err = full_err ? ReadFile(err) : "";
    locale_ = "C";
    return r;
  }

  // The locale of the next run only: "C" (English) unless a test says; an
  // empty one unsets the locale's variables, so that the system decides.
  void SetLocale() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const bool set = !locale_.empty() && std::string_view(name) == "LC_ALL";
#ifdef _WIN32
      _putenv_s(name, set ? locale_.c_str() : "");
#else
      if (set) {
        setenv(name, locale_.c_str(), 1);
      } else if (std::string_view(name) == "LC_ALL" || locale_.empty()) {
        unsetenv(name);
      }
#endif
    }
  }

  // The names in the folder, to see that a failed run left nothing behind.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      names.insert(test::Utf8Path(e.path().filename()));
    }
    return names;
  }

  fs::path io_;
  std::string locale_ = "C";
#ifdef _WIN32
  // The console of the next run only, and whether its standard error goes
  // into its standard output's file (`2>&1`).
  test::Console console_;
  bool err_to_out_ = false;
#endif
};

// --- Scripts written --------------------------------------------------------

struct ScriptCase {
  const char* name;
  std::vector<std::string> args;  // --output - is added
  std::map<std::string, std::string> files;
  std::string stdin_text;
  std::string script;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class DovrinBatchScript : public DovrinBatch,
                          public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(DovrinBatchScript, WritesScriptToStandardOutput) {
  const ScriptCase& c = GetParam();
  for (const auto& [name, bytes] : c.files) WriteFile(Path(name), bytes);
  const RunResult r = Run(Concat(c.args, {"--output", "-"}), c.stdin_text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, c.script);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DovrinBatchScript,
    ::testing::Values(
        ScriptCase{"OutWorkedExample", kOutExampleArgs, {}, "", kOutExample},
        ScriptCase{"ExaWorkedExample",
                   kExaExampleArgs,
                   {},
                   "abcdefghijklmnop\n",
                   kExaExample},
        ScriptCase{
            "ExaWorkedExampleFromLists",
            {"exa", "--compiler-dir", "C:\\ayac", "--sources-from", "@list",
             "--encrypt", "--passphrase-file", "@pass", "--stop-every", "2",
             "--copy", "--dest1", "D:\\dist", "--copy-method", "all"},
            {{"list",
              "C:\\work\\game\\title.aya\r\nC:\\work\\lib\\util.aya\r\n"
              "\r\n\nC:\\work\\game\\main.aya"},
             {"pass", "abcdefghijklmnop\r\nsecond line\r\n"}},
            "",
            kExaExample},
        ScriptCase{
            "ExaMadeFilesUnencrypted",
            {"exa", "--compiler-dir", "C:\\ayac", "--source",
             "C:\\work\\game\\title.aya", "--source", "C:\\work\\lib\\util.aya",
             "--copy", "--dest1", "D:\\dist", "--copy-method", "made"},
            {},
            "",
            "cd /d C:\\ayac\r\n\r\n"
            "ayac C:\\work\\game\\title.aya\r\n"
            "ayac C:\\work\\lib\\util.aya\r\n\r\n"
            "copy C:\\work\\game\\title.exa D:\\dist\\\r\n"
            "copy C:\\work\\lib\\util.exa D:\\dist\\\r\n"},
        // Options and list files interleave in command-line order; a list's
        // last line may lack its line end; a leading byte-order mark is
        // not part of the first path.
        ScriptCase{"SourcesInCommandLineOrder",
                   {"exa", "--compiler-dir", "C:\\ayac", "--source",
                    "C:\\1.aya", "--sources-from", "@a", "--source",
                    "C:\\4.aya", "--sources-from", "@b"},
                   {{"a", "C:\\2.aya\nC:\\3.aya\n"},
                    {"b",
                     "\xEF\xBB\xBF"
                     "C:\\5.aya\r\n\r\nC:\\6.aya"}},
                   "",
                   "cd /d C:\\ayac\r\n\r\n"
                   "ayac C:\\1.aya\r\nayac C:\\2.aya\r\nayac C:\\3.aya\r\n"
                   "ayac C:\\4.aya\r\nayac C:\\5.aya\r\nayac C:\\6.aya\r\n"},
        ScriptCase{"TextsConvertedToCp932",
                   {"exa", "--compiler-dir", "C:\\綾織 ①", "--source",
                    "C:\\表\\ソ.aya", "--source", "D:ｱ.aya", "--copy",
                    "--dest2", "E:\\出力", "--copy-method", "all"},
                   {},
                   "",
                   // 表 and ソ end in 0x5C, which is no delimiter there; the
                   // blank puts the folder in quotes.
                   "cd /d \"C:\\\x88\xbb\x90\x44 \x87\x40\"\r\n\r\n"
                   "ayac C:\\\x95\x5c\\\x83\x5c.aya\r\n"
                   "ayac D:\xb1.aya\r\n\r\n"
                   "copy C:\\\x95\x5c\\*.exa E:\\\x8f\x6f\x97\xcd\\\r\n"
                   "copy *.exa E:\\\x8f\x6f\x97\xcd\\\r\n"},
        ScriptCase{"PassphraseFromStdinWithoutLineEnd",
                   {"exa", "--compiler-dir", "C:\\ayac", "--source", "a.aya",
                    "--encrypt", "--passphrase-file", "-"},
                   {},
                   "綾織綾織綾織綾織",  // 8 double-byte characters: 16 bytes
                   "cd /d C:\\ayac\r\n\r\n"
                   "ayac -p\"\x88\xbb\x90\x44\x88\xbb\x90\x44\x88\xbb\x90\x44"
                   "\x88\xbb\x90\x44\" a.aya\r\n"},
        // The generator's quoting reaches the file unchanged.
        ScriptCase{
            "TextsWrittenAsCmdReadsThem",
            {"exa", "--compiler-dir", "C:\\Program Files\\ayac", "--source",
             "C:\\R&D\\100%\\x.aya", "--copy", "--dest1", "D:\\out dir"},
            {},
            "",
            "cd /d \"C:\\Program Files\\ayac\"\r\n\r\n"
            "ayac \"C:\\R&D\\100%%\\x.aya\"\r\n\r\n"
            "copy \"C:\\R&D\\100%%\\*.exa\" \"D:\\out dir\\\"\r\n"},
        // Names the Windows C runtime cannot open in any ANSI code page.
        ScriptCase{"SourcesFromJapaneseNameWithBlank",
                   {"exa", "--compiler-dir", "C:\\ayac", "--sources-from",
                    "@作業 場/一覧 ①.txt"},
                   {{"作業 場/一覧 ①.txt", "C:\\work\\a.aya\r\n"}},
                   "",
                   "cd /d C:\\ayac\r\n\r\nayac C:\\work\\a.aya\r\n"},
        ScriptCase{
            "EntriesFromJapaneseNameWithBlank",
            {"out", "--compiler-dir", "C:\\ayac", "--entries-from",
             "@作業 場/出力 表.txt"},
            {{"作業 場/出力 表.txt", "aya00.out=C:\\work\\a.aya\n"}},
            "",
            "cd /d C:\\ayac\r\n\r\nayac -oaya00.out C:\\work\\a.aya\r\n"},
        ScriptCase{
            "PassphraseFileJapaneseNameWithBlank",
            {"exa", "--compiler-dir", "C:\\ayac", "--source", "a.aya",
             "--encrypt", "--passphrase-file", "@作業 場/合言葉 ソ.txt"},
            {{"作業 場/合言葉 ソ.txt", "abcdefghijklmnop\r\n"}},
            "",
            "cd /d C:\\ayac\r\n\r\nayac -p\"abcdefghijklmnop\" a.aya\r\n"},
        // "-" reads a list from standard input, as a file is read, in its
        // place among the other items.
        ScriptCase{
            "SourcesFromStandardInput",
            {"exa", "--compiler-dir", "C:\\ayac", "--source", "C:\\1.aya",
             "--sources-from", "-", "--source", "C:\\4.aya"},
            {},
            "\xEF\xBB\xBF"
            "C:\\2.aya\r\n\r\nC:\\3.aya",
            "cd /d C:\\ayac\r\n\r\n"
            "ayac C:\\1.aya\r\nayac C:\\2.aya\r\nayac C:\\3.aya\r\n"
            "ayac C:\\4.aya\r\n"},
        ScriptCase{"EntriesFromStandardInput",
                   {"out", "--compiler-dir", "C:\\ayac", "--entries-from=-"},
                   {},
                   "aya00.out=C:\\a.aya\naya01.out=C:\\b.aya\n",
                   "cd /d C:\\ayac\r\n\r\n"
                   "ayac -oaya00.out C:\\a.aya\r\n"
                   "ayac -oaya01.out C:\\b.aya\r\n"},
        // A list from a file beside the passphrase from standard input.
        ScriptCase{"ListFileAndPassphraseFromStandardInput",
                   {"exa", "--compiler-dir", "C", "--sources-from", "@l",
                    "--encrypt", "--passphrase-file", "-"},
                   {{"l", "a.aya\n"}},
                   "abcdefghijklmnop\n",
                   "cd /d C\r\n\r\nayac -p\"abcdefghijklmnop\" a.aya\r\n"},
        ScriptCase{"StopEveryTenWithOneEntry",
                   {"out", "--compiler-dir", "C", "--entry", "a=1",
                    "--stop-every", "10"},
                   {},
                   "",
                   "cd /d C\r\n\r\nayac -oa 1\r\n"}),
    CaseName<ScriptCase>);

// Entries from options and a file in command-line order; SOURCE is all
// after the first "=", blanks included (so it is quoted, as is a source
// holding "=").
TEST_F(DovrinBatch, EntriesKeepOrderAndSourceAfterFirstEquals) {
  // The source is all after the first "=", its blank too (a blank before
  // a drive would make its ":" no drive's).
  WriteFile(Path("e"), "\r\na.out=C:\\a.aya\r\n\nb.out= b.aya");
  const RunResult r =
      Run({"out", "--compiler-dir", "C:\\ayac", "--entry", "z.out=C:\\z.aya",
           "--entries-from", "@e", "--entry", "c.out=C:\\c=d.aya", "--copy",
           "--dest1", "D:\\x", "--copy-method", "made", "--output", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "cd /d C:\\ayac\r\n\r\n"
            "ayac -oz.out C:\\z.aya\r\n"
            "ayac -oa.out C:\\a.aya\r\n"
            "ayac -ob.out \" b.aya\"\r\n"
            "ayac -oc.out \"C:\\c=d.aya\"\r\n\r\n"
            "copy z.out D:\\x\\\r\ncopy a.out D:\\x\\\r\n"
            "copy b.out D:\\x\\\r\ncopy c.out D:\\x\\\r\n");
}

// Lists, passphrase and output in one folder whose name the Windows C
// runtime could not open.
TEST_F(DovrinBatch, ReadsAndWritesInAFolderWithAJapaneseName) {
  WriteFile(Path("作業 場/一覧.txt"), "C:\\work\\a.aya\r\n");
  WriteFile(Path("作業 場/合言葉.txt"), "abcdefghijklmnop\n");
  const RunResult r =
      Run({"exa", "--compiler-dir", "C:\\ayac", "--sources-from",
           "@作業 場/一覧.txt", "--encrypt", "--passphrase-file",
           "@作業 場/合言葉.txt", "--output", "@作業 場/出力 先.bat"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      ReadFile(Path("作業 場/出力 先.bat")),
      "cd /d C:\\ayac\r\n\r\nayac -p\"abcdefghijklmnop\" C:\\work\\a.aya\r\n");
}

TEST_F(DovrinBatch, WritesFileReplacingLongerOldOne) {
  WriteFile(Path("job.bat"), std::string(10000, 'x'));
  const RunResult r = Run(Concat(kOutExampleArgs, {"--output", "@job.bat"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(Path("job.bat")), kOutExample);
  EXPECT_EQ(Listing(), (std::set<std::string>{".io", "job.bat"}));
}

TEST_F(DovrinBatch, HelpPrintsUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"},
        {"out", "--help"},
        {"exa", "--copy", "--help"}}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, DovrinBatchUsage());
    EXPECT_EQ(r.err, "");
  }
}

// --help wins wherever it stands, after any fault of the command line;
// --version likewise, but not over --help. Only as an argument of its own:
// as an option's value it is that value.
TEST_F(DovrinBatch, HelpAndVersionWinWhereverTheyStand) {
  const std::string version = std::string("dovrin-batch (Dovrin) ") +
                              DOVRIN_EXPECTED_VERSION + "\nLicence: MIT\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool help;  // else the version
  };
  const Case cases[] = {
      {"AfterAnUnknownOption", {"exa", "--quiet", "--help"}, true},
      {"AfterAnUnknownMode", {"bat", "-h"}, true},
      {"AfterAStrayArgument", {"out", "x.aya", "--help"}, true},
      {"AfterAMissingValue", {"exa", "--compiler-dir", "--help"}, true},
      {"AfterAnOptionOfTheOtherMode", {"out", "--source", "a", "--help"}, true},
      {"AfterARepeatedOption",
       {"exa", "--dest1", "a", "--dest1", "b", "--help"},
       true},
      {"AfterABadValue", {"exa", "--stop-every", "99", "--help"}, true},
      {"BeforeAFault", {"exa", "--help", "--quiet"}, true},
      {"WithoutOutput", {"exa", "--source", "a", "-h"}, true},
      {"OverVersion", {"--version", "--help"}, true},
      {"OverVersionAfterIt", {"out", "--help", "--version"}, true},
      {"VersionAlone", {"--version"}, false},
      {"VersionInAMode", {"exa", "--copy", "--version"}, false},
      {"VersionAfterAFault", {"out", "--quiet", "--version"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.help ? DovrinBatchUsage() : version);
    EXPECT_EQ(r.err, "");
  }
  // As a value, "--help" is a source; "-h" after --output is a file name,
  // so the run still asks for a mode.
  const RunResult source =
      Run({"exa", "--compiler-dir", "C", "--source=--help", "--output", "-"});
  EXPECT_EQ(source.status, 0) << source.err;
  EXPECT_EQ(source.out, "cd /d C\r\n\r\nayac --help\r\n");
  const RunResult file = Run({"--output", "-h"});
  EXPECT_EQ(file.status, 2);
  EXPECT_NE(file.err.find("unknown mode \"--output\""), std::string::npos)
      << file.err;
  EXPECT_FALSE(fs::exists(Path("-h")));
}

// --- The language of the messages ------------------------------------------

// Under a Japanese locale the usage errors, the refusals of a --from file
// and the warnings are Japanese; the rules' messages are Japanese always.
TEST_F(DovrinBatch, SpeaksJapaneseUnderAJapaneseLocale) {
  WriteFile(Path("out.bat"), kOutExample);
  WriteFile(Path("rem.bat"), "cd /d C:\\ayac\r\n\r\nrem x\r\n");
  WriteFile(Path("e"), "a=b\nc\n");
  WriteFile(Path("cr"), "a.aya\rb.aya\r");
  fs::create_directory(Path("綾織 ジョブ"));
  const std::string jp = "ja_JP.UTF-8";
  const std::string try_help =
      "使い方は「dovrin-batch --help」で表示します。\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // all of standard error
  };
  const Case cases[] = {
      {"NoMode",
       {},
       2,
       "dovrin-batch: モードがありません: 最初の引数は「out」か「exa」です\n" +
           try_help},
      {"OptionOfTheOtherMode",
       Concat(kOutOk, {"--source", "a", "--output", "-"}), 2,
       "dovrin-batch: --source は out では使えません(exa "
       "だけのオプションです)\n" +
           try_help},
      {"NoOutput", kExaOk, 2,
       "dovrin-batch: --output FILE が必要です(標準出力なら「-」)\n" +
           try_help},
      {"StopEvery", Concat(kExaOk, {"--stop-every", "11", "--output", "-"}), 2,
       "dovrin-batch: --stop-every は0から10までの整数です(\"11\" "
       "ではありません)\n"},
      {"KindMismatch",
       {"exa", "--from", "out.bat", "--output", "-"},
       2,
       "dovrin-batch: --from out.bat: このファイルはoutのジョブ(ayac -o名前 "
       "ソース、「綾織」ページ)で、exaのジョブ(ayac ソース、「綾織 "
       "0.97」ページ)"
       "ではありません。ファイルの種類のモードを指定してください\n"},
      {"Refusal",
       {"out", "--from", "rem.bat", "--output", "-"},
       2,
       "dovrin-batch: --from rem.bat, 3行目 1バイト目: コンパイルの行(ayac "
       "…)があるはずのところに「rem x」があります\n"},
      {"ListLine",
       {"out", "--compiler-dir", "C", "--entries-from", "e", "--output", "-"},
       2,
       "dovrin-batch: --entries-from e 2行目: NAME=SOURCEの形ではありません\n"},
      {"NotCodePage932",
       {"exa", "--compiler-dir", "C:\\caf\xc3\xa9", "--source", "a", "--output",
        "-"},
       2,
       "dovrin-batch: --compiler-dir: テキストは「é」(U+00E9)を含み、CP932に"
       "変換できません(7バイト目、「C:\\caf」の後)\n"},
      {"LinesEndingInCrAlone",
       {"exa", "--compiler-dir", "C", "--sources-from", "cr", "--output", "-"},
       2,
       "dovrin-batch: --sources-from cr 1行目: 行は制御文字 U+000D を含み、"
       "バッチファイルの行に書けません(6バイト目、「a.aya」の後)。ファイルの"
       "行末がCRだけになっていませんか?\n"},
      // The reason in the run's language too, not the C library's English.
      {"MissingList",
       {"exa", "--compiler-dir", "C", "--sources-from", "no", "--output", "-"},
       2,
       "dovrin-batch: --sources-from no: ファイルを読めません: "
       "ファイル(またはそのフォルダ)がありません\n"},
      {"MissingFromInAJapaneseFolder",
       {"exa", "--from", "綾織 ジョブ/無い.bat", "--output", "-"},
       2,
       "dovrin-batch: --from 綾織 ジョブ/無い.bat: ファイルを読めません: "
       "ファイル(またはそのフォルダ)がありません\n"},
      {"FolderAsList",
       {"exa", "--compiler-dir", "C", "--sources-from", "綾織 ジョブ",
        "--output", "-"},
       2,
       "dovrin-batch: --sources-from 綾織 ジョブ: ファイルを読めません: "
       "ファイルではなくフォルダです\n"},
      {"Warning", Concat(kOutOk, {"--dest1", "D:\\a", "--output", "-"}), 0,
       "dovrin-batch: 警告: コピーしない設定なので --dest1 は使いません\n"},
      {"RuleMessageAndWarning", Concat(kExaOk, {"--encrypt", "--output", "-"}),
       1,
       std::string(kShortPassphraseJa) +
           "dovrin-batch: 警告: 暗号化する設定ですが、パスフレーズが指定されて"
           "いません(--passphrase-file)\n"},
  };
  const fs::path here = fs::current_path();
  fs::current_path(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    locale_ = jp;
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    // The system's reason, in its own words, may follow a message that
    // ends in ": ".
    EXPECT_EQ(c.err.ends_with(": ") ? r.err.substr(0, c.err.size()) : r.err,
              c.err);
  }
  locale_ = jp;
  const RunResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, DovrinBatchUsage(TLanguage::kJapanese));
  // "C" and English locales speak English.
  for (const char* english : {"C", "en_US.UTF-8"}) {
    locale_ = english;
    const RunResult r = Run({});
    EXPECT_EQ(r.err,
              "dovrin-batch: no mode given: the first argument is \"out\" or "
              "\"exa\"\nTry \"dovrin-batch --help\".\n");
  }
  // Without a locale, Linux speaks English and Windows the user's UI
  // language, whichever this machine has.
  locale_ = "";
  const RunResult system = Run({});
  EXPECT_EQ(system.err.find("モード") != std::string::npos,
            cli::SystemLanguage() == TLanguage::kJapanese)
      << system.err;
#ifdef _WIN32
  // A Windows whose ANSI code page is 932 is a Japanese one (the Wine runs'
  // ja_JP locale): its UI language, and so dovrin-batch, is Japanese.
  if (GetACP() == 932) {
    EXPECT_EQ(cli::SystemLanguage(), TLanguage::kJapanese);
  }
#endif
  fs::current_path(here);
}

// --- Rejected jobs: status, message, nothing written ------------------------

struct RejectCase {
  const char* name;
  std::vector<std::string> args;  // --output @job.bat is added
  int status;
  std::string err;  // all of standard error when `exact`, else a part
  bool exact = false;
  std::map<std::string, std::string> files = {};
  std::string stdin_text = "";
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class DovrinBatchReject : public DovrinBatch,
                          public ::testing::WithParamInterface<RejectCase> {};

TEST_P(DovrinBatchReject, FailsAndLeavesOldFile) {
  const RejectCase& c = GetParam();
  for (const auto& [name, bytes] : c.files) WriteFile(Path(name), bytes);
  WriteFile(Path("job.bat"), "old");
  const std::set<std::string> before = Listing();

  const RunResult r =
      Run(Concat(c.args, {"--output", "@job.bat"}), c.stdin_text);
  EXPECT_EQ(r.status, c.status);
  if (c.exact) {
    EXPECT_EQ(r.err, c.err);
  } else {
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(Path("job.bat")), "old");
  EXPECT_EQ(Listing(), before);
  // No text of the user's reaches the terminal raw, and no message grows
  // with the input.
  for (const char ch : r.err) {
    const auto b = static_cast<unsigned char>(ch);
    EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << int{b};
  }
  EXPECT_EQ(r.err.find("\xC2\x9B"), std::string::npos);
  EXPECT_LT(r.err.size(), 1000u);
  // Nor, above all, the passphrase.
  if (!c.stdin_text.empty()) {
    EXPECT_EQ(r.err.find("calc"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Invalid, DovrinBatchReject,
    ::testing::Values(
        RejectCase{"ExaAllThreeRules",
                   {"exa", "--encrypt", "--passphrase-file", "-"},
                   1,
                   std::string(kNoDir) + kNoSources + kShortPassphrase,
                   true},
        RejectCase{"ExaPassphrase15Bytes",
                   Concat(kExaOk, {"--encrypt", "--passphrase-file", "-"}),
                   1,
                   kShortPassphrase,
                   true,
                   {},
                   "abcdefghijklmno\r\n"},
        RejectCase{"ExaPassphraseOnlyFirstLine",
                   Concat(kExaOk, {"--encrypt", "--passphrase-file", "@p"}),
                   1,
                   kShortPassphrase,
                   true,
                   {{"p", "short\nabcdefghijklmnopqrstuvwxyz\n"}}},
        RejectCase{
            "ExaOnlyEmptyLines",
            {"exa", "--compiler-dir", "C:\\ayac", "--sources-from", "@l"},
            1,
            kNoSources,
            true,
            {{"l", "\r\n\n\r\n"}}},
        RejectCase{"OutNoDirNoEntries",
                   {"out"},
                   1,
                   std::string(kNoDir) + kNoEntries,
                   true},
        RejectCase{"OutEntryWithoutSource",
                   Concat(kOutOk, {"--entry", "b.out=", "--entry", "c.out="}),
                   1, kEntryWithoutSource, true}),
    CaseName<RejectCase>);

INSTANTIATE_TEST_SUITE_P(
    Usage, DovrinBatchReject,
    ::testing::Values(
        RejectCase{"NoMode", {}, 2, "\"out\" or \"exa\""},
        RejectCase{"UnknownMode", {"bat"}, 2, "unknown mode \"bat\""},
        RejectCase{"UnknownOption", Concat(kExaOk, {"--quiet"}), 2,
                   "unknown option --quiet"},
        RejectCase{"StrayArgument", Concat(kExaOk, {"b.aya"}), 2,
                   "unexpected argument \"b.aya\""},
        RejectCase{"ValueMissingAtEnd", Concat(kExaOk, {"--dest1"}), 2,
                   "--dest1 needs a value"},
        RejectCase{"ValueMissingBeforeOption",
                   {"exa", "--compiler-dir", "--source", "a.aya"},
                   2,
                   "--compiler-dir needs a value"},
        RejectCase{"SourceWithOut", Concat(kOutOk, {"--source", "a.aya"}), 2,
                   "--source cannot be used with out"},
        RejectCase{"SourcesFromWithOut",
                   Concat(kOutOk, {"--sources-from", "x"}), 2,
                   "--sources-from cannot be used with out"},
        RejectCase{"EncryptWithOut", Concat(kOutOk, {"--encrypt"}), 2,
                   "--encrypt cannot be used with out"},
        RejectCase{"PassphraseFileWithOut",
                   Concat(kOutOk, {"--passphrase-file", "-"}), 2,
                   "--passphrase-file cannot be used with out"},
        RejectCase{"EntryWithExa", Concat(kExaOk, {"--entry", "a=b"}), 2,
                   "--entry cannot be used with exa"},
        RejectCase{"EntriesFromWithExa",
                   Concat(kExaOk, {"--entries-from", "x"}), 2,
                   "--entries-from cannot be used with exa"},
        RejectCase{"RepeatedOption", Concat(kExaOk, {"--compiler-dir", "D:\\"}),
                   2, "--compiler-dir is given more than once"},
        RejectCase{"StopEveryEleven", Concat(kExaOk, {"--stop-every", "11"}), 2,
                   "--stop-every must be an integer from 0 to 10"},
        RejectCase{"StopEveryNegative", Concat(kExaOk, {"--stop-every", "-1"}),
                   2, "--stop-every must be an integer from 0 to 10"},
        RejectCase{"StopEveryText", Concat(kExaOk, {"--stop-every", "2x"}), 2,
                   "--stop-every must be an integer from 0 to 10"},
        RejectCase{"StopEveryBlank", Concat(kExaOk, {"--stop-every", " 2"}), 2,
                   "--stop-every must be an integer from 0 to 10"},
        RejectCase{"StopEveryEmpty", Concat(kExaOk, {"--stop-every", ""}), 2,
                   "--stop-every must be an integer from 0 to 10"},
        RejectCase{"CopyMethodUnknown",
                   Concat(kExaOk, {"--copy-method", "some"}), 2,
                   "--copy-method must be \"made\" or \"all\""},
        RejectCase{"EntryEmptyName", Concat(kOutOk, {"--entry", "=b.aya"}), 2,
                   "--entry =b.aya: the NAME before \"=\" is empty"},
        RejectCase{"EntryWithoutEquals", Concat(kOutOk, {"--entry", "b.out"}),
                   2, "--entry b.out: expected NAME=SOURCE"},
        RejectCase{"EntriesFileLineWithoutEquals",
                   {"out", "--compiler-dir", "C:\\", "--entries-from", "@e"},
                   2,
                   "e, line 3: expected NAME=SOURCE",
                   false,
                   {{"e", "a=b\r\n\r\nc\r\n"}}},
        RejectCase{"ListFileMissing", Concat(kExaOk, {"--sources-from", "@no"}),
                   2, "no: cannot read the file"},
        RejectCase{"ListFileIsFolder",
                   Concat(kExaOk, {"--sources-from", "@.io"}), 2,
                   ".io: cannot read the file"},
        // The reason, not a name mangled on the way to the file system.
        RejectCase{"ListFileMissingInJapaneseFolder",
                   Concat(kExaOk, {"--sources-from", "@作業 場/無い 一覧.txt"}),
                   2,
                   "無い 一覧.txt: cannot read the file: the file (or a "
                   "folder of its path) does not exist\n",
                   false,
                   {{"作業 場/一覧.txt", "a.aya\n"}}},
        RejectCase{
            "PassphraseFileIsJapaneseFolder",
            Concat(kExaOk, {"--encrypt", "--passphrase-file", "@作業 場"}),
            2,
            "作業 場: cannot read the file",
            false,
            {{"作業 場/合言葉.txt", "abcdefghijklmnop\n"}}},
        RejectCase{"PassphraseFileMissing",
                   Concat(kExaOk, {"--encrypt", "--passphrase-file", "@no"}), 2,
                   "--passphrase-file"},
        // An invalid job with a usage error: the usage error is reported.
        RejectCase{"UsageBeforeValidation",
                   {"exa", "--stop-every", "12"},
                   2,
                   "--stop-every"}),
    CaseName<RejectCase>);

// An unknown option near a known one of its mode names it; the whole of
// standard error, to see that nothing near is suggested where nothing is.
INSTANTIATE_TEST_SUITE_P(
    Suggestions, DovrinBatchReject,
    ::testing::Values(
        RejectCase{"LetterLeftOut", Concat(kExaOk, {"--source-from", "l"}), 2,
                   "dovrin-batch: unknown option --source-from (did you mean "
                   "--sources-from?)\nTry \"dovrin-batch --help\".\n",
                   true},
        RejectCase{"LetterAdded", Concat(kOutOk, {"--entryy", "a=b"}), 2,
                   "unknown option --entryy (did you mean --entry?)"},
        RejectCase{"LetterChanged", Concat(kExaOk, {"--copu"}), 2,
                   "unknown option --copu (did you mean --copy?)"},
        RejectCase{"NeighboursSwapped",
                   {"out", "--compiler-dri", "C", "--entry", "a=b"},
                   2,
                   "unknown option --compiler-dri (did you mean "
                   "--compiler-dir?)"},
        RejectCase{"TwoEdits", Concat(kExaOk, {"--passfrase-file", "p"}), 2,
                   "unknown option --passfrase-file (did you mean "
                   "--passphrase-file?)"},
        RejectCase{"CapitalLetter", Concat(kExaOk, {"--Copy"}), 2,
                   "unknown option --Copy (did you mean --copy?)"},
        RejectCase{"OneDash", Concat(kOutOk, {"-copy"}), 2,
                   "unknown option -copy (did you mean --copy?)"},
        RejectCase{"WithAValue", Concat(kExaOk, {"--dest=D:\\"}), 2,
                   "unknown option --dest (did you mean --dest1?)"},
        RejectCase{"EndsTooFarOff", Concat(kExaOk, {"--wine"}), 2,
                   "dovrin-batch: unknown option --wine\nTry \"dovrin-batch "
                   "--help\".\n",
                   true},
        // Only the options of the mode: out has no --source to suggest.
        RejectCase{"OtherModesOptionNotSuggested",
                   Concat(kOutOk, {"--sorce", "a"}), 2,
                   "dovrin-batch: unknown option --sorce\nTry \"dovrin-batch "
                   "--help\".\n",
                   true},
        RejectCase{"SourceInExa", Concat(kExaOk, {"--sorce", "a"}), 2,
                   "unknown option --sorce (did you mean --source?)"},
        // Two letters are too short for a slip to be told from another word.
        RejectCase{"ShortNameNotGuessed", Concat(kExaOk, {"-x"}), 2,
                   "dovrin-batch: unknown option -x\nTry \"dovrin-batch "
                   "--help\".\n",
                   true},
        RejectCase{"FirstFaultIsTold",
                   Concat(kExaOk, {"--quiet", "--source-from", "l"}), 2,
                   "dovrin-batch: unknown option --quiet\nTry \"dovrin-batch "
                   "--help\".\n",
                   true}),
    CaseName<RejectCase>);

// A --from file that cannot be read, or holds the other kind: status 2, the
// file, the line and what was expected, and nothing written.
const std::string kCd = "cd /d C:\\ayac\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    From, DovrinBatchReject,
    ::testing::Values(
        RejectCase{"ExaFileForOut",
                   {"out", "--from", "@b.bat"},
                   2,
                   "b.bat: the file holds an exa job (ayac SOURCE, the page "
                   "綾織 0.97), not an out job (ayac -oNAME SOURCE, the page "
                   "綾織): give the mode of the file\n",
                   false,
                   {{"b.bat", kExaExample}}},
        RejectCase{"OutFileForExa",
                   {"exa", "--from", "@b.bat"},
                   2,
                   "b.bat: the file holds an out job (ayac -oNAME SOURCE, the "
                   "page 綾織), not an exa job (ayac SOURCE, the page 綾織 "
                   "0.97)",
                   false,
                   {{"b.bat", kOutExample}}},
        RejectCase{"Missing",
                   {"out", "--from", "@no.bat"},
                   2,
                   "no.bat: cannot read the file"},
        RejectCase{"Empty",
                   {"out", "--from", "@b.bat"},
                   2,
                   "b.bat, line 1, byte 1: expected a batch file that Dovrin "
                   "wrote, found the end of the file\n",
                   false,
                   {{"b.bat", ""}}},
        RejectCase{"EchoOffFirst",
                   {"out", "--from", "@b.bat"},
                   2,
                   "b.bat, line 1, byte 1: expected cd /d FOLDER, found "
                   "\"@echo off\"\n",
                   false,
                   {{"b.bat", "@echo off\r\n" + std::string(kOutExample)}}},
        RejectCase{"RemAmongCompileLines",
                   {"out", "--from", "@b.bat"},
                   2,
                   "b.bat, line 4, byte 1: expected another compile line, "
                   "pause, an empty line before the copy lines, or the end of "
                   "the file, found \"rem x\"\n",
                   false,
                   {{"b.bat", kCd + "ayac -oa.out a.aya\r\n"
                                    "rem x\r\nayac -ob.out b.aya\r\n"}}},
        RejectCase{
            "EchoAfterTheCopyLines",
            {"exa", "--from", "@b.bat"},
            2,
            "b.bat, line 6, byte 1: expected an empty line opening the "
            "second destination's copy lines, or the end of the file, "
            "found \"echo done\"; a batch file Dovrin wrote holds its job "
            "in this form",
            false,
            {{"b.bat", kCd + "ayac a.aya\r\n\r\ncopy *.exa D:\\\r\n"
                             "echo done\r\n"}}},
        RejectCase{"SecondCd",
                   {"exa", "--from", "@b.bat"},
                   2,
                   "b.bat, line 3, byte 1: expected a compile line (ayac "
                   "...), found \"cd /d D:\\x\"\n",
                   false,
                   {{"b.bat", kCd + "cd /d D:\\x\r\nayac a.aya\r\n"}}},
        RejectCase{"CopyOfNoSource",
                   {"exa", "--from", "@b.bat"},
                   2,
                   "b.bat, line 5, byte 6: expected copy C:\\w\\*.exa DEST, "
                   "found \"C:\\w\\b.exa D:\\\"; a batch file Dovrin wrote",
                   false,
                   {{"b.bat", kCd + "ayac C:\\w\\a.aya\r\n\r\n"
                                    "copy C:\\w\\b.exa D:\\\r\n"}}},
        // Not code page 932: a lone lead byte at the end of the source.
        RejectCase{"NotCodePage932",
                   {"exa", "--from", "@b.bat"},
                   2,
                   "b.bat, line 3, byte 10: expected text in code page 932, "
                   "found \"\\x81\"\n",
                   false,
                   {{"b.bat", kCd + "ayac C:\\a\x81\r\n"}}},
        RejectCase{"ControlCharacter",
                   {"exa", "--from", "@b.bat"},
                   2,
                   "b.bat, line 3, byte 10: expected no control character, "
                   "found \"\\x1B",
                   false,
                   {{"b.bat", kCd + "ayac C:\\a\x1b]0;x\x07.aya\r\n"}}},
        RejectCase{
            "LineOverTheBound",
            {"exa", "--from", "@b.bat"},
            2,
            "b.bat, line 3, byte 262145: expected a line of at most "
            "262144 bytes, found \"aaaaaaaaaaaaaaaa…\"\n",
            false,
            {{"b.bat", kCd + "ayac " + std::string(300000, 'a') + "\r\n"}}},
        RejectCase{
            "FromDevZero",
            {"exa", "--from", "/dev/zero"},
            2,
            "dovrin-batch: --from /dev/zero, line 1, byte 1: expected no "
            "control character, found \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
            "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00…\"\n",
            true},
        RejectCase{"FromAndListOnStandardInput",
                   {"exa", "--from", "-", "--sources-from", "-"},
                   2,
                   "--from - and --sources-from - both read standard input"},
        // The file is good; the addition is what is wrong.
        RejectCase{"AdditionRefusedAfterTheFile",
                   {"exa", "--from", "@b.bat", "--source", "C:\\é.aya"},
                   2,
                   "dovrin-batch: --source: the text holds \"é\"",
                   false,
                   {{"b.bat", kCd + "ayac a.aya\r\n"}}},
        // What is read must make a batch again: no name Windows cannot hold.
        RejectCase{
            "ConAsAnEntrysName",
            {"out", "--from", "@b.bat"},
            2,
            "b.bat, line 3, byte 8: expected a name Windows can hold (no "
            "< > | ? * or : but a drive's, no device name such as con "
            "or nul; a source's file name may be a pattern), found "
            "\"con a.aya\"\n",
            false,
            {{"b.bat", kCd + "ayac -ocon a.aya\r\n"}}},
        RejectCase{"BarInADestination",
                   {"exa", "--from", "@b.bat"},
                   2,
                   "b.bat, line 5, byte 17: expected a name Windows can hold",
                   false,
                   {{"b.bat", kCd + "ayac a.aya\r\n\r\n"
                                    "copy a.exa \"D:\\x|y\\\"\r\n"}}},
        RejectCase{
            "FromWithoutAValue", {"exa", "--from"}, 2, "--from needs a value"},
        RejectCase{"NoEncryptWithOut",
                   {"out", "--no-encrypt"},
                   2,
                   "--no-encrypt cannot be used with out"}),
    CaseName<RejectCase>);

// Names no Windows file or folder can hold: status 2, the option (and the
// file and line) and the fault, wherever a text names a file or folder.
std::string ManyEntries(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) {
    lines += "aya" + std::to_string(i) + ".out=C:\\s\\" + std::to_string(i) +
             ".aya\n";
  }
  return lines;
}

const std::string kNoWindowsName =
    ", which no Windows file or folder name "
    "holds (";

INSTANTIATE_TEST_SUITE_P(
    Names, DovrinBatchReject,
    ::testing::Values(
        RejectCase{"QuestionMarkInName",
                   Concat(kOutOk, {"--entry", "a?b.out=C:\\a.aya"}), 2,
                   "dovrin-batch: --entry: the text holds a question mark "
                   "(?)" +
                       kNoWindowsName + "byte 2, after \"a\")\n",
                   true},
        RejectCase{"AsteriskInName", Concat(kOutOk, {"--entry", "aya*.out=x"}),
                   2,
                   "--entry: the text holds an asterisk (*)" + kNoWindowsName +
                       "byte 4, after \"aya\")\n"},
        RejectCase{"ConAsName", Concat(kOutOk, {"--entry", "con=C:\\a.aya"}), 2,
                   "dovrin-batch: --entry: the text holds \"con\", a Windows "
                   "device's name, which no file or folder may have (byte "
                   "1)\n",
                   true},
        RejectCase{
            "NulOutOnALineOfAFile",
            {"out", "--compiler-dir", "C:\\ayac", "--entries-from", "@e"},
            2,
            "e, line 2: the line holds \"nul.out\", a Windows device's "
            "name, which no file or folder may have (byte 1)\n",
            false,
            {{"e", "a.out=a.aya\nnul.out=b.aya\n"}}},
        RejectCase{"BarInDestination",
                   Concat(kExaOk, {"--copy", "--dest1", "D:\\x|y"}), 2,
                   "dovrin-batch: --dest1: the text holds a vertical bar "
                   "(|)" +
                       kNoWindowsName + "byte 5, after \"D:\\x\")\n",
                   true},
        RejectCase{"QuestionMarkInDestination",
                   Concat(kExaOk, {"--copy", "--dest2", "D:\\x?"}), 2,
                   "--dest2: the text holds a question mark (?)" +
                       kNoWindowsName + "byte 5, after \"D:\\x\")\n"},
        RejectCase{"DeviceAsDestination",
                   Concat(kOutOk, {"--copy", "--dest1", "con"}), 2,
                   "--dest1: the text holds \"con\", a Windows device's name"},
        RejectCase{"ColonInCompilerDir",
                   {"exa", "--compiler-dir", "C:\\a:b", "--source", "a.aya"},
                   2,
                   "--compiler-dir: the text holds a colon (:)" +
                       kNoWindowsName + "byte 5, after \"C:\\a\")\n"},
        RejectCase{"LessThanInSource",
                   Concat(kExaOk, {"--source", "C:\\a<b.aya"}), 2,
                   "--source: the text holds a less-than sign (<)"},
        RejectCase{"PatternInASourcesFolder",
                   Concat(kExaOk, {"--source", "C:\\s*\\a.aya"}), 2,
                   "dovrin-batch: --source: the text holds an asterisk (*) in "
                   "a folder's name: a source takes \"?\" and \"*\" only in "
                   "its file name, as a pattern (byte 5, after \"C:\\s\")\n",
                   true},
        RejectCase{"DeviceInAnEntrysSource",
                   Concat(kOutOk, {"--entry", "b.out=C:\\lpt1\\b.aya"}), 2,
                   "--entry: the text holds \"lpt1\", a Windows device's "
                   "name, which no file or folder may have (byte 10, after "
                   "\"b.out=C:\\\")\n"},
        // The window's table holds at most 100 entries, and so does a job.
        RejectCase{
            "MoreThanAHundredEntries",
            {"out", "--compiler-dir", "C:\\ayac", "--entries-from", "@e"},
            1,
            "at most 100 .out files can be listed\n",
            true,
            {{"e", ManyEntries(101)}}}),
    CaseName<RejectCase>);

// A run speaks one language, its locale's, in every message: the faults of
// the command line, the rules of the job, the warnings, the write and the
// read. Each row fails the same way in both.
struct LanguageCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  // All of standard error; "FILE" stands for the path of @missing/x.bat.
  std::string english;
  std::string japanese;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class DovrinBatchLanguage : public DovrinBatch,
                            public ::testing::WithParamInterface<LanguageCase> {
};

TEST_P(DovrinBatchLanguage, EveryMessageOfARunIsInItsLanguage) {
  const LanguageCase& c = GetParam();
  const std::string file = test::Utf8Path(Path("missing/x.bat"));
  const auto with_file = [&file](std::string text) {
    if (const std::size_t at = text.find("FILE"); at != std::string::npos) {
      text.replace(at, 4, file);
    }
    return text;
  };
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "ja_JP.UTF-8" : "C");
    locale_ = japanese ? "ja_JP.UTF-8" : "C";
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, with_file(japanese ? c.japanese : c.english));
    if (!japanese) {
      // The path is ASCII, and so is every word of an English run.
      for (const char ch : r.err) {
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << r.err;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DovrinBatchLanguage,
    ::testing::Values(
        LanguageCase{"UnknownOption",
                     {"exa", "--copu", "--output", "-"},
                     2,
                     "dovrin-batch: unknown option --copu (did you mean "
                     "--copy?)\nTry \"dovrin-batch --help\".\n",
                     "dovrin-batch: 不明なオプション --copu(--copy "
                     "のことですか?)\n使い方は「dovrin-batch "
                     "--help」で表示します。\n"},
        LanguageCase{"OutRules",
                     {"out", "--output", "-"},
                     1,
                     std::string(kNoDir) + kNoEntries,
                     std::string(kNoDirJa) +
                         "*.outのファイルが一つも作成されていません\n"},
        LanguageCase{"EntryWithoutSource",
                     {"out", "--compiler-dir", "C:\\ayac", "--entry",
                      "aya00.out=", "--output", "-"},
                     1,
                     kEntryWithoutSource,
                     "コンパイルするファイルが追加されていないアウトファイル"
                     "があります\n"},
        LanguageCase{
            "ExaRulesAndAWarning",
            {"exa", "--encrypt", "--dest1", "D:\\d", "--output", "-"},
            1,
            std::string(kNoDir) + kNoSources + kShortPassphrase +
                "dovrin-batch: warning: --dest1 is not used: copying "
                "is off\n"
                "dovrin-batch: warning: encryption is on, but no "
                "passphrase was given (--passphrase-file)\n",
            std::string(kNoDirJa) +
                "コンパイルするファイルが追加されていません\n"
                "暗号化のパスフレーズがたりません "
                "最低16バイト以上にしてください\n"
                "dovrin-batch: 警告: コピーしない設定なので --dest1 "
                "は使いません\n"
                "dovrin-batch: 警告: 暗号化する設定ですが、パスフレーズ"
                "が指定されていません(--passphrase-file)\n"},
        LanguageCase{"ShortPassphrase",
                     {"exa", "--compiler-dir", "C:\\ayac", "--source", "a.aya",
                      "--encrypt", "--passphrase-file", "-", "--output", "-"},
                     1,
                     kShortPassphrase,
                     "暗号化のパスフレーズがたりません "
                     "最低16バイト以上にしてください\n"},
        LanguageCase{"WriteFailed",
                     Concat(kExaOk, {"--output", "@missing/x.bat"}), 3,
                     "cannot create the file FILE\nthe folder does not exist\n",
                     "ファイル FILE を作成できません\nフォルダがありません\n"},
        LanguageCase{
            "UnreadableList",
            {"exa", "--sources-from", "@missing/x.bat", "--output", "-"},
            2,
            "dovrin-batch: --sources-from FILE: cannot read the file: "
            "the file (or a folder of its path) does not exist\n",
            "dovrin-batch: --sources-from FILE: ファイルを読めません: "
            "ファイル(またはそのフォルダ)がありません\n"}),
    CaseName<LanguageCase>);

TEST_F(DovrinBatch, NamesInJapanese) {
  locale_ = "ja_JP.UTF-8";
  const RunResult r =
      Run(Concat(kOutOk, {"--entry", "nul.out=C:\\a.aya", "--output", "-"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "dovrin-batch: --entry: テキストはWindowsの装置の名前「nul.out」を"
            "含み、これはファイルやフォルダの名前にできません(1バイト目)\n");
}

// What a name may hold: a pattern as a source's file name reaches the
// compiler, and the made-files copy line copies the .exa files it names;
// a hundred entries are the most a job holds.
TEST_F(DovrinBatch, PatternsInSourcesAndAHundredEntriesAreTaken) {
  const RunResult exa = Run({"exa", "--compiler-dir", "C:\\ayac", "--source",
                             "C:\\src\\*.aya", "--copy", "--copy-method",
                             "made", "--dest1", "D:\\d", "--output", "-"});
  EXPECT_EQ(exa.status, 0) << exa.err;
  EXPECT_EQ(exa.out,
            "cd /d C:\\ayac\r\n\r\nayac C:\\src\\*.aya\r\n\r\n"
            "copy C:\\src\\*.exa D:\\d\\\r\n");
  WriteFile(Path("e"), ManyEntries(100));
  const RunResult out = Run({"out", "--compiler-dir", "C:\\ayac",
                             "--entries-from", "@e", "--output", "@b.bat"});
  EXPECT_EQ(out.status, 0) << out.err;
  const RunResult again =
      Run({"out", "--from", "@b.bat", "--output", "@c.bat"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadFile(Path("c.bat")), ReadFile(Path("b.bat")));
}

// Standard input is read once in a run: only one option may take "-".
const std::string kTwice =
    " both read standard input, which one run reads only once";

INSTANTIATE_TEST_SUITE_P(
    StandardInputOnce, DovrinBatchReject,
    ::testing::Values(
        RejectCase{"TwoSourceLists",
                   Concat(kExaOk, {"--sources-from", "-", "--sources-from=-"}),
                   2,
                   "dovrin-batch: --sources-from - and --sources-from -" +
                       kTwice + "\nTry \"dovrin-batch --help\".\n",
                   true,
                   {},
                   "a.aya\n"},
        RejectCase{
            "TwoEntryLists",
            Concat(kOutOk, {"--entries-from", "-", "--entries-from", "-"}), 2,
            "--entries-from - and --entries-from -" + kTwice},
        RejectCase{"ListAndPassphrase",
                   Concat(kExaOk, {"--encrypt", "--passphrase-file", "-",
                                   "--sources-from", "-"}),
                   2, "--sources-from - and --passphrase-file -" + kTwice},
        // Whether the passphrase is used or not.
        RejectCase{
            "ListAndUnusedPassphrase",
            Concat(kExaOk, {"--sources-from", "-", "--passphrase-file", "-"}),
            2, "--sources-from - and --passphrase-file -" + kTwice}),
    CaseName<RejectCase>);

#ifdef _WIN32
// Windows has no Linux paths for --wine-paths to name.
INSTANTIATE_TEST_SUITE_P(
    WindowsOnly, DovrinBatchReject,
    ::testing::Values(RejectCase{
        "WinePathsRefused", Concat(kExaOk, {"--wine-paths"}), 2,
        "dovrin-batch: --wine-paths writes Linux paths as Wine names them, "
        "and Windows has no Linux paths: give the paths as Windows names "
        "them\nTry \"dovrin-batch --help\".\n",
        true}),
    CaseName<RejectCase>);
#endif

INSTANTIATE_TEST_SUITE_P(
    Conversion, DovrinBatchReject,
    ::testing::Values(
        RejectCase{
            "CompilerDir",
            {"exa", "--compiler-dir", "C:\\caf\xc3\xa9", "--source", "a"},
            2,
            "dovrin-batch: --compiler-dir: the text holds \"é\" "
            "(U+00E9), which cannot be converted to CP932 (byte 7, "
            "after \"C:\\caf\")\n",
            true},
        RejectCase{"Dest1", Concat(kExaOk, {"--copy", "--dest1", "D:\\😀"}), 2,
                   "--dest1: the text holds \"😀\" (U+1F600)"},
        RejectCase{"Dest2", Concat(kOutOk, {"--copy", "--dest2", "¥"}), 2,
                   "--dest2: the text holds \"¥\" (U+00A5)"},
        RejectCase{"Source", Concat(kExaOk, {"--source", "C:\\é.aya"}), 2,
                   "--source: the text holds \"é\""},
        RejectCase{"SourceInvalidUtf8",
                   Concat(kExaOk, {"--source", "C:\\\xff.aya"}), 2,
                   "--source: the text is not valid UTF-8 (byte 4, after "
                   "\"C:\\\")"},
        RejectCase{"Entry", Concat(kOutOk, {"--entry", "é=a.aya"}), 2,
                   "--entry: the text holds \"é\""},
        RejectCase{"SourcesFromLine",
                   Concat(kExaOk, {"--sources-from", "@l"}),
                   2,
                   "l, line 3: the line holds \"é\" (U+00E9), which cannot "
                   "be converted to CP932 (byte 4, after \"C:\\\")",
                   false,
                   {{"l", "a.aya\r\n\r\nC:\\é.aya\r\n"}}},
        RejectCase{"EntriesFromLineInvalid",
                   {"out", "--compiler-dir", "C", "--entries-from", "@e"},
                   2,
                   "e, line 2: the line is not valid UTF-8 (byte 3",
                   false,
                   {{"e", "a=b\nc=\xe7\xb6\n"}}},
        // The passphrase is a secret: its characters are not echoed.
        RejectCase{"Passphrase",
                   Concat(kExaOk, {"--encrypt", "--passphrase-file", "-"}),
                   2,
                   "--passphrase-file -: the passphrase holds a character "
                   "that cannot be converted to CP932 (byte 17)\n",
                   false,
                   {},
                   "abcdefghijklmnopé\n"}),
    CaseName<RejectCase>);

// Below the system's limit on one argument (128 KiB).
const std::string kLongLine(100000, 'a');

// Texts a batch line cannot carry, and inputs with no end or no bounds.
INSTANTIATE_TEST_SUITE_P(
    Refused, DovrinBatchReject,
    ::testing::Values(
        RejectCase{"SourceTab", Concat(kExaOk, {"--source", "C:\\a\tb.aya"}), 2,
                   "dovrin-batch: --source: the text holds the control "
                   "character U+0009, which a batch line cannot carry (byte "
                   "5, after \"C:\\a\")\n",
                   true},
        // Would add a line of its own to the script.
        RejectCase{"SourceCrLf",
                   Concat(kExaOk, {"--source", "C:\\x.aya\r\ndel /q C:\\*"}), 2,
                   "--source: the text holds the control character U+000D"},
        RejectCase{"SourceLf", Concat(kExaOk, {"--source=C:\\x\ny.aya"}), 2,
                   "--source: the text holds the control character U+000A"},
        RejectCase{"CompilerDirQuote",
                   {"exa", "--compiler-dir", "C:\\a\"b", "--source", "a"},
                   2,
                   "--compiler-dir: the text holds a double quote (\"), "
                   "which a batch line cannot carry (byte 5, after \"C:\\a\")"},
        RejectCase{
            "Dest1Escape",
            Concat(kExaOk, {"--copy", "--dest1", "D:\\x\x1b]0;owned\x07"}), 2,
            "--dest1: the text holds the control character U+001B"},
        RejectCase{"Dest2Del",
                   Concat(kOutOk, {"--copy", "--dest2", "D:\\\x7f"}), 2,
                   "--dest2: the text holds the control character U+007F"},
        RejectCase{"EntrySourceTab",
                   Concat(kOutOk, {"--entry", "b.out=C:\\b\t.aya"}), 2,
                   "--entry: the text holds the control character U+0009"},
        RejectCase{"EntryNameQuote", Concat(kOutOk, {"--entry", "\"b=c"}), 2,
                   "--entry: the text holds a double quote"},
        // The passphrase sits inside quotes; its characters are never shown.
        RejectCase{"PassphraseQuote",
                   Concat(kExaOk, {"--encrypt", "--passphrase-file", "-"}),
                   2,
                   "dovrin-batch: --passphrase-file -: the passphrase holds a "
                   "control character or a double quote, which a batch line "
                   "cannot carry (byte 9)\n",
                   true,
                   {},
                   "abcdefgh\"&calc&\"ijk\n"},
        RejectCase{"PassphraseTabInFile",
                   Concat(kExaOk, {"--encrypt", "--passphrase-file", "@p"}),
                   2,
                   "the passphrase holds a control character or a double "
                   "quote, which a batch line cannot carry (byte 4)\n",
                   false,
                   {{"p", "abc\tdefghijklmnopcalc\n"}}},
        RejectCase{"SourcesFromLineTab",
                   Concat(kExaOk, {"--sources-from", "@l"}),
                   2,
                   "l, line 3: the line holds the control character U+0009",
                   false,
                   {{"l", "a.aya\r\n\r\nC:\\b\tc.aya\r\n"}}},
        RejectCase{"SourcesFromCrOnly",
                   Concat(kExaOk, {"--sources-from", "@l"}),
                   2,
                   "l, line 1: the line holds the control character U+000D, "
                   "which a batch line cannot carry (byte 6, after \"a.aya\"); "
                   "do the file's lines end in CR alone?",
                   false,
                   {{"l", "a.aya\rb.aya\rc.aya\r"}}},
        RejectCase{"EntriesFromLineQuote",
                   {"out", "--compiler-dir", "C", "--entries-from", "@e"},
                   2,
                   "e, line 2: the line holds a double quote",
                   false,
                   {{"e", "a=b\nc=\"d\"\n"}}},
        // An empty source is no source, as an empty list line is none.
        RejectCase{"EmptySource", Concat(kExaOk, {"--source", ""}), 2,
                   "--source: the path is empty"},
        RejectCase{"EmptySourceGnuForm", Concat(kExaOk, {"--source="}), 2,
                   "--source: the path is empty"},
        RejectCase{"FlagWithValue", Concat(kExaOk, {"--copy=yes"}), 2,
                   "--copy takes no value"},
        // Endless inputs stop at the line limit.
        RejectCase{"SourcesFromDevZero",
                   Concat(kExaOk, {"--sources-from", "/dev/zero"}), 2,
                   "dovrin-batch: --sources-from /dev/zero, line 1: the line "
                   "is longer than 32768 bytes\n",
                   true},
        RejectCase{
            "PassphraseFromDevZero",
            Concat(kExaOk, {"--encrypt", "--passphrase-file", "/dev/zero"}), 2,
            "dovrin-batch: --passphrase-file /dev/zero: the first line "
            "is longer than 32768 bytes\n",
            true},
        RejectCase{"ListLineOverLimit",
                   Concat(kExaOk, {"--sources-from", "@l"}),
                   2,
                   "l, line 2: the line is longer than 32768 bytes",
                   false,
                   {{"l", "a.aya\n" + std::string(32769, 'b') + "\r\nc\n"}}},
        RejectCase{"PassphraseOverLimit",
                   Concat(kExaOk, {"--encrypt", "--passphrase-file", "@p"}),
                   2,
                   "the first line is longer than 32768 bytes",
                   false,
                   {{"p", std::string(32769, 'p') + "\n"}}},
        // Messages quote a short piece of a long text, never all of it.
        RejectCase{"LongLineQuotedShort",
                   Concat(kExaOk, {"--sources-from", "@l"}),
                   2,
                   "l, line 1: the line holds \"é\" (U+00E9), which cannot "
                   "be converted to CP932 (byte 32001, after "
                   "\"…aaaaaaaaaaaaaaaaaaaaaaaa\")",
                   false,
                   {{"l", std::string(32000, 'a') + "é\n"}}},
        RejectCase{"LongArgumentQuotedShort", Concat(kExaOk, {kLongLine}), 2,
                   "unexpected argument \"" + std::string(64, 'a') + "…\""},
        RejectCase{"C1ControlShownAsCode",
                   Concat(kExaOk, {"--source",
                                   "C:\\\xc2\x9b"
                                   "2Ja.aya"}),
                   2,
                   "--source: the text holds U+009B, which cannot be "
                   "converted to CP932 (byte 4, after \"C:\\\")"},
        RejectCase{"EscapeInOptionNameShownEscaped",
                   Concat(kExaOk, {"--\x1b[2J"}), 2,
                   "unknown option --<U+001B>[2J"},
        RejectCase{"EscapeInModeShownEscaped",
                   {"\x1b[2J"},
                   2,
                   "unknown mode \"<U+001B>[2J\""}),
    CaseName<RejectCase>);

#ifndef _WIN32
// Forms that are no UTF-8 though their bytes follow its pattern: an
// overlong ESC, a surrogate, a code above U+10FFFF. Only here do such bytes
// reach the tool as they are: a Windows command line is UTF-16, which
// brings them as lone surrogates instead.
INSTANTIATE_TEST_SUITE_P(
    NotUtf8, DovrinBatchReject,
    ::testing::Values(RejectCase{"OverlongEscapeShownAsBytes",
                                 {"\xe0\x80\x9b[2J"},
                                 2,
                                 "unknown mode \"<0xE0><0x80><0x9B>[2J\""},
                      RejectCase{"SurrogateShownAsBytes",
                                 {"a\xed\xa0\x80"},
                                 2,
                                 "unknown mode \"a<0xED><0xA0><0x80>\""},
                      RejectCase{"BeyondUnicodeShownAsBytes",
                                 {"\xf4\x90\x80\x80"},
                                 2,
                                 "unknown mode \"<0xF4><0x90><0x80><0x80>\""}),
    CaseName<RejectCase>);
#endif

// --option=VALUE for every option that takes a value: the value is all
// after the first "=", and may begin with "--".
TEST_F(DovrinBatch, GnuStyleValues) {
  WriteFile(Path("p"), "abcdefghijklmnop\n");
  WriteFile(Path("l"), "C:\\l.aya\n");
  const RunResult exa = Run(
      {"exa", "--compiler-dir=C:\\ayac", "--source=--odd.aya",
       "--sources-from=" + Path("l").string(), "--encrypt",
       "--passphrase-file=" + Path("p").string(), "--stop-every=2", "--copy",
       "--dest1=D:\\a", "--dest2=--x", "--copy-method=made", "--output=-"});
  EXPECT_EQ(exa.status, 0) << exa.err;
  EXPECT_EQ(exa.out,
            "cd /d C:\\ayac\r\n\r\n"
            "ayac -p\"abcdefghijklmnop\" --odd.aya\r\n"
            "ayac -p\"abcdefghijklmnop\" C:\\l.aya\r\npause\r\n\r\n"
            "copy --odd.exa D:\\a\\\r\ncopy C:\\l.exa D:\\a\\\r\n\r\n"
            "copy --odd.exa --x\\\r\ncopy C:\\l.exa --x\\\r\n");

  WriteFile(Path("e"), "b.out=C:\\b.aya\n");
  const RunResult out =
      Run({"out", "--compiler-dir=C", "--entry=a.out=C:\\a.aya",
           "--entries-from=" + Path("e").string(), "--output=-"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out,
            "cd /d C\r\n\r\nayac -oa.out C:\\a.aya\r\n"
            "ayac -ob.out C:\\b.aya\r\n");

  const RunResult empty = Run({"exa", "--output="});
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("--output needs a file name"), std::string::npos);
}

// A line of exactly the limit is taken, in a list and as the passphrase.
TEST_F(DovrinBatch, LineOfLimitLengthIsTaken) {
  const std::string path = "C:\\" + std::string(32768 - 7, 'x') + ".aya";
  const std::string pass(32768, 'p');
  WriteFile(Path("l"), "\xEF\xBB\xBF" + path + "\r\n");
  WriteFile(Path("p"), pass + "\r\n");
  const RunResult r =
      Run({"exa", "--compiler-dir", "C", "--sources-from", "@l", "--encrypt",
           "--passphrase-file", "@p", "--output", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "cd /d C\r\n\r\nayac -p\"" + pass + "\" " + path + "\r\n");
}

// A text of an option that the job does not use is neither read, converted
// nor refused: the batch is the one made without that option.
TEST_F(DovrinBatch, UnusedOptionsAreIgnored) {
  WriteFile(Path("bad-pass"), "\x1b]0;owned\x07 and \"more\"\n");
  struct Case {
    const char* name;
    std::vector<std::string> job;
    std::vector<std::string> unused;
  };
  const Case cases[] = {
      {"DestinationsWithoutCopy",
       kExaOk,
       {"--dest1", "D:\\😀", "--dest2", "D:\\\"x"}},
      {"OutDestinationWithoutCopy", kOutOk, {"--dest2", "¥\x7f"}},
      {"MissingPassphraseFileWithoutEncrypt",
       kExaOk,
       {"--passphrase-file", "@no-such-file"}},
      {"UncarriablePassphraseWithoutEncrypt",
       kExaOk,
       {"--passphrase-file", "@bad-pass"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult plain = Run(Concat(c.job, {"--output", "-"}));
    const RunResult with =
        Run(Concat(c.job, Concat(c.unused, {"--output", "-"})));
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, plain.out);
  }
}

// A setting that the job does not use is told on standard error, a line
// each, and changes nothing: the status stays 0 and the batch is the one
// made without it. Only what the command line gives is told, never what a
// --from file holds.
TEST_F(DovrinBatch, UnusedSettingsAreWarnedAbout) {
  WriteFile(Path("p"), "abcdefghijklmnop\n");
  WriteFile(Path("exa.bat"), kExaExample);
  WriteFile(Path("out.bat"), kOutExample);
  WriteFile(Path("plain.bat"), "cd /d C:\\ayac\r\n\r\nayac a.aya\r\n");
  const std::string w = "dovrin-batch: warning: ";
  struct Case {
    const char* name;
    std::vector<std::string> args;   // --output - is added
    std::vector<std::string> plain;  // the same job without the setting
    int status;
    std::string err;  // all of standard error
  };
  const std::string short_passphrase = kShortPassphrase;
  const std::string no_copy_line =
      "copying is on, but both destinations are empty: no copy line is "
      "written\n";
  const Case cases[] = {
      {"CopyWithoutDestination", Concat(kExaOk, {"--copy"}), kExaOk, 0,
       w + no_copy_line},
      {"CopyMethodDoesNotCount",
       Concat(kOutOk, {"--copy", "--copy-method", "made"}), kOutOk, 0,
       w + no_copy_line},
      {"DestinationsWithoutCopy",
       Concat(kOutOk, {"--dest1", "D:\\a", "--dest2", "D:\\b"}), kOutOk, 0,
       w + "--dest1 is not used: copying is off\n" + w +
           "--dest2 is not used: copying is off\n"},
      {"DestinationAfterNoCopy",
       Concat(kExaOk, {"--copy", "--dest2", "D:\\b", "--no-copy"}), kExaOk, 0,
       w + "--dest2 is not used: copying is off\n"},
      {"PassphraseFileWithoutEncrypt",
       Concat(kExaOk, {"--passphrase-file", "@p"}), kExaOk, 0,
       w + "--passphrase-file is not used: encryption is off\n"},
      {"PassphraseFileAfterNoEncrypt",
       Concat(kExaOk, {"--encrypt", "--passphrase-file", "@p", "--no-encrypt"}),
       kExaOk, 0, w + "--passphrase-file is not used: encryption is off\n"},
      // The rule's own message as well, and no batch.
      {"EncryptWithoutPassphrase",
       Concat(kExaOk, {"--encrypt"}),
       {},
       1,
       short_passphrase + w +
           "encryption is on, but no passphrase was given "
           "(--passphrase-file)\n"},
      // A file's copying without --copy, and its passphrase without
      // --passphrase-file, are the job's own.
      {"FromFileWithCopyAndPassphrase",
       {"exa", "--from", "@exa.bat", "--encrypt"},
       {},
       0,
       ""},
      {"FromFileDestinationReplaced",
       {"out", "--from", "@out.bat", "--dest1", "E:\\x"},
       {},
       0,
       ""},
      // Told by what the job holds: the file turned copying on, and the
      // command line emptied its one destination.
      {"FromFileDestinationEmptied",
       {"out", "--from", "@out.bat", "--dest1", ""},
       {"out", "--from", "@out.bat", "--no-copy"},
       0,
       w + no_copy_line},
      {"FromFilePassphraseFileUnencrypted",
       {"exa", "--from", "@plain.bat", "--passphrase-file", "@p"},
       {"exa", "--from", "@plain.bat"},
       0,
       w + "--passphrase-file is not used: encryption is off\n"},
      {"FromFileCopyTurnedOff",
       {"out", "--from", "@out.bat", "--no-copy", "--dest1", "E:\\x"},
       {"out", "--from", "@out.bat", "--no-copy"},
       0,
       w + "--dest1 is not used: copying is off\n"},
      {"FromFileEncryptionOffAndOnAgain",
       {"exa", "--from", "@exa.bat", "--no-encrypt", "--encrypt"},
       {},
       0,
       ""},
      // Turned on by hand, with no passphrase in the file either.
      {"FromUnencryptedFileEncrypted",
       {"exa", "--from", "@plain.bat", "--encrypt"},
       {},
       1,
       short_passphrase + w +
           "encryption is on, but no passphrase was given "
           "(--passphrase-file)\n"},
      // A text that stops the job is the one thing said.
      {"NoWarningBesideAStoppingText",
       Concat(kExaOk, {"--copy", "--source", "C:\\\xc3\xa9.aya"}),
       {},
       2,
       "dovrin-batch: --source: the text holds \"\xc3\xa9\" (U+00E9), which "
       "cannot be converted to CP932 (byte 4, after \"C:\\\")\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Run(Concat(c.args, {"--output", "-"}));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (!c.plain.empty()) {
      const RunResult plain = Run(Concat(c.plain, {"--output", "-"}));
      ASSERT_EQ(plain.status, 0) << plain.err;
      EXPECT_EQ(r.out, plain.out);
    }
  }
}

// --- Starting from a batch file (--from) -------------------------------------

// Jobs whose batch files --from reads back: made once, read with --from and
// written again, they give the same bytes.
struct RoundTripCase {
  const char* name;
  std::vector<std::string> args;  // the job as made; --output is added
  std::string stdin_text = "";
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class DovrinBatchRoundTrip
    : public DovrinBatch,
      public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(DovrinBatchRoundTrip, FromGivesTheSameBytes) {
  const RoundTripCase& c = GetParam();
  const RunResult made =
      Run(Concat(c.args, {"--output", "@made.bat"}), c.stdin_text);
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string bytes = ReadFile(Path("made.bat"));
  const std::string mode = c.args[0];

  const RunResult again =
      Run({mode, "--from", "@made.bat", "--output", "@again.bat"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(ReadFile(Path("again.bat")), bytes);

  // From standard input, to standard output.
  const RunResult piped = Run({mode, "--from", "-", "--output", "-"}, bytes);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, bytes);

  // Over the file it reads: the read is whole before the write begins.
  const RunResult over =
      Run({mode, "--from", "@made.bat", "--output", "@made.bat"});
  EXPECT_EQ(over.status, 0) << over.err;
  EXPECT_EQ(ReadFile(Path("made.bat")), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, DovrinBatchRoundTrip,
    ::testing::Values(
        RoundTripCase{"OutWorkedExample", kOutExampleArgs},
        RoundTripCase{"ExaWorkedExample", kExaExampleArgs,
                      "abcdefghijklmnop\n"},
        RoundTripCase{
            "OutEveryFileWithNamesThePatternMisses",
            {"out", "--compiler-dir", "C:\\ayac", "--entry",
             "aya00.out=C:\\w\\a.aya", "--entry", "title.out=C:\\w\\t.aya",
             "--entry", "aya100.out=C:\\w\\x.aya", "--copy", "--dest1", "D:\\d",
             "--dest2", "E:\\", "--copy-method", "all"}},
        RoundTripCase{
            "ExaMadeFilesTwoDestinations",
            {"exa", "--compiler-dir", "C:\\ayac", "--source", "C:\\w\\a.aya",
             "--source", "C:\\w\\b.aya", "--copy", "--dest1", "D:\\d",
             "--dest2", "E:\\e", "--copy-method", "made", "--stop-every", "1"}},
        RoundTripCase{
            "TextsCmdReadsQuoted",
            {"exa", "--compiler-dir", "C:\\Program Files\\ayac", "--source",
             "C:\\R&D\\100%\\x (1).aya", "--source", "C:\\a;b\\c=d ^e.aya",
             "--copy", "--dest1", "D:\\out dir"}},
        RoundTripCase{
            "JapaneseTextsAndBang",
            {"out", "--compiler-dir", "C:\\綾織 ①", "--entry",
             "aya00.out=C:\\表\\ソ!x!.aya", "--entry", "aya01.out=D:ｱ.aya",
             "--stop-every", "2", "--copy", "--dest2", "E:\\出力"}},
        RoundTripCase{"PassphraseWithBackslashesAtTheEnd",
                      {"exa", "--compiler-dir", "C:\\ayac", "--source",
                       "C:\\a b\\x.aya", "--encrypt", "--passphrase-file", "-"},
                      "abc def%ghijklmnop\\\\\n"}),
    CaseName<RoundTripCase>);

// A file of an earlier version (cd without /d, nothing quoted, "%" as
// typed, a destination as typed) opens, and is written in today's words.
TEST_F(DovrinBatch, FromReadsAnEarlierVersionsFile) {
  WriteFile(Path("old.bat"),
            "cd C:\\Program Files\\ayac\n\nayac C:\\R&D\\100%\\x.aya\n"
            "ayac C:\\w\\y.aya\npause\n\ncopy C:\\R&D\\100%\\x.exa D:\\out\n"
            "copy C:\\w\\y.exa D:\\out\n");
  const RunResult r =
      Run({"exa", "--from", "@old.bat", "--output", "@old.bat"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      ReadFile(Path("old.bat")),
      "cd /d \"C:\\Program Files\\ayac\"\r\n\r\n"
      "ayac \"C:\\R&D\\100%%\\x.aya\"\r\nayac C:\\w\\y.aya\r\npause\r\n\r\n"
      "copy \"C:\\R&D\\100%%\\x.exa\" D:\\out\\\r\n"
      "copy C:\\w\\y.exa D:\\out\\\r\n");
}

// What the command line adds to a --from file, and what it replaces.
TEST_F(DovrinBatch, FromTakesAdditionsAndReplacements) {
  WriteFile(Path("out.bat"), kOutExample);
  WriteFile(Path("exa.bat"), kExaExample);
  WriteFile(Path("entries"), "aya04.out=C:\\work\\b.aya\r\n");
  WriteFile(Path("sources"), "C:\\work\\b.aya\n");
  WriteFile(Path("pass"), "zyxwvutsrqponmlk\n");
  const std::string kCompile =
      "cd /d C:\\ayac\r\n\r\n"
      "ayac -oaya00.out C:\\work\\title.aya\r\n"
      "ayac -oaya01.out C:\\work\\main.aya\r\n";
  const std::string kPassed =
      "cd /d C:\\ayac\r\n\r\n"
      "ayac -p\"abcdefghijklmnop\" C:\\work\\game\\title.aya\r\n"
      "ayac -p\"abcdefghijklmnop\" C:\\work\\lib\\util.aya\r\n"
      "pause\r\n"
      "ayac -p\"abcdefghijklmnop\" C:\\work\\game\\main.aya\r\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;  // --output - is added
    std::string script;
    std::string stdin_text = "";
  };
  const Case cases[] = {
      {"CompilerDir",
       {"out", "--from", "@out.bat", "--compiler-dir", "D:\\新 ayac"},
       "cd /d \"D:\\\x90\x56 ayac\"" +
           std::string(kOutExample)
               .substr(std::string("cd /d C:\\ayac").size())},
      {"StopEveryNever",
       {"out", "--stop-every", "0", "--from", "@out.bat"},
       kCompile + "ayac -oaya02.out C:\\work\\ending.aya\r\n\r\n"
                  "copy aya00.out D:\\game\\data\\\r\n"
                  "copy aya01.out D:\\game\\data\\\r\n"
                  "copy aya02.out D:\\game\\data\\\r\n"},
      {"NoCopy",
       {"out", "--from", "@out.bat", "--no-copy"},
       kCompile + "pause\r\nayac -oaya02.out C:\\work\\ending.aya\r\n"},
      {"LastOfCopyAndNoCopyCounts",
       {"out", "--no-copy", "--from", "@out.bat", "--copy"},
       kOutExample},
      {"CopyMethodEveryFile",
       {"out", "--from", "@out.bat", "--copy-method", "all"},
       kCompile + "pause\r\nayac -oaya02.out C:\\work\\ending.aya\r\n\r\n"
                  "copy aya??.out D:\\game\\data\\\r\n"},
      {"Dest1ReplacedDest2Added",
       {"out", "--from", "@out.bat", "--dest1", "E:\\a", "--dest2", "F:\\"},
       kCompile + "pause\r\nayac -oaya02.out C:\\work\\ending.aya\r\n\r\n"
                  "copy aya00.out E:\\a\\\r\ncopy aya01.out E:\\a\\\r\n"
                  "copy aya02.out E:\\a\\\r\n\r\n"
                  "copy aya00.out F:\\\r\ncopy aya01.out F:\\\r\n"
                  "copy aya02.out F:\\\r\n"},
      // After the file's entries, in command-line order.
      {"EntriesAfterTheFilesInOrder",
       {"out", "--entry", "aya03.out=C:\\work\\a.aya", "--from", "@out.bat",
        "--entries-from", "@entries", "--entry", "aya05.out=C:\\work\\c.aya",
        "--no-copy"},
       kCompile + "pause\r\nayac -oaya02.out C:\\work\\ending.aya\r\n"
                  "ayac -oaya03.out C:\\work\\a.aya\r\npause\r\n"
                  "ayac -oaya04.out C:\\work\\b.aya\r\n"
                  "ayac -oaya05.out C:\\work\\c.aya\r\npause\r\n"},
      {"SourcesAfterTheFilesInOrder",
       {"exa", "--from", "@exa.bat", "--sources-from", "@sources", "--source",
        "C:\\work\\c.aya", "--no-copy"},
       kPassed + "ayac -p\"abcdefghijklmnop\" C:\\work\\b.aya\r\n"
                 "pause\r\n"
                 "ayac -p\"abcdefghijklmnop\" C:\\work\\c.aya\r\n"},
      {"PassphraseReplaced",
       {"exa", "--from", "@exa.bat", "--passphrase-file", "-", "--no-copy",
        "--stop-every", "0"},
       "cd /d C:\\ayac\r\n\r\n"
       "ayac -p\"zyxwvutsrqponmlk\" C:\\work\\game\\title.aya\r\n"
       "ayac -p\"zyxwvutsrqponmlk\" C:\\work\\lib\\util.aya\r\n"
       "ayac -p\"zyxwvutsrqponmlk\" C:\\work\\game\\main.aya\r\n",
       "zyxwvutsrqponmlk\n"},
      {"NoEncrypt",
       {"exa", "--from", "@exa.bat", "--no-encrypt", "--copy-method", "made"},
       "cd /d C:\\ayac\r\n\r\n"
       "ayac C:\\work\\game\\title.aya\r\nayac C:\\work\\lib\\util.aya\r\n"
       "pause\r\nayac C:\\work\\game\\main.aya\r\n\r\n"
       "copy C:\\work\\game\\title.exa D:\\dist\\\r\n"
       "copy C:\\work\\lib\\util.exa D:\\dist\\\r\n"
       "copy C:\\work\\game\\main.exa D:\\dist\\\r\n"},
      {"KeptEncryptionKeepsThePassphrase",
       {"exa", "--from", "@exa.bat", "--encrypt", "--no-copy"},
       kPassed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Run(Concat(c.args, {"--output", "-"}), c.stdin_text);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.script);
  }
}

// The texts are checked in one order, the window's: the compiler's folder,
// the sources or entries, the passphrase, then the destinations.
TEST_F(DovrinBatch, FirstComplaintFollowsTheCheckOrder) {
  const RunResult r =
      Run({"exa", "--compiler-dir", "C:\\ayac", "--copy", "--dest1", "D:\\😀",
           "--source", "a\t.aya", "--output", "-"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--source: the text holds the control character U+0009"),
            std::string::npos)
      << r.err;
}

// --- Write failures -----------------------------------------------------

// The message names the file as given, and its second line says why.
// In the run's language, both lines.
TEST_F(DovrinBatch, MissingFolderCannotBeCreated) {
  const std::string path = Path("no-such-folder").string() + "/job.bat";
  RunResult r = Run(Concat(kOutExampleArgs, {"--output", path}));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err,
            "cannot create the file " + path + "\nthe folder does not exist\n");
  locale_ = "ja_JP.UTF-8";
  r = Run(Concat(kOutExampleArgs, {"--output", path}));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err,
            "ファイル " + path + " を作成できません\nフォルダがありません\n");
  EXPECT_FALSE(fs::exists(Path("no-such-folder")));
}

TEST_F(DovrinBatch, FolderAsOutputCannotBeCreated) {
  fs::create_directory(Path("sub"));
  locale_ = "ja_JP.UTF-8";
  const RunResult r = Run(Concat(kOutExampleArgs, {"--output", "@sub"}));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "ファイル " + Path("sub").string() +
                       " を作成できません\n同じ名前のフォルダがあります\n");
  EXPECT_TRUE(fs::is_directory(Path("sub")));
  EXPECT_TRUE(fs::is_empty(Path("sub")));
}

#ifndef _WIN32
// A file size limit makes the write come up short. It is told as what it
// is, not as a full disk, and the file is named, in the run's language.
TEST_F(DovrinBatch, FileSizeLimitNamesTheFileAndTheLimit) {
  std::string list;
  for (int i = 0; i < 2000; ++i)
    list += "C:\\work\\src" + std::to_string(i) + ".aya\n";
  WriteFile(Path("list"), list);
  WriteFile(Path("job.bat"), "old script\r\n");
  const std::set<std::string> before = Listing();
  const std::string job = test::Utf8Path(Path("job.bat"));
  const struct {
    const char* locale;
    std::string err;
  } kRuns[] = {
      {"C", "cannot write the file " + job +
                "\nthe file would be larger than the system allows (the file "
                "size limit)\n"},
      {"ja_JP.UTF-8", "ファイル " + job +
                          " に書き込めません\nファイルがシステムで許される"
                          "大きさ(ファイルサイズの上限)を超えます\n"},
  };
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.locale);
    locale_ = run.locale;
    const RunResult r = Run({"exa", "--compiler-dir", "C:\\ayac",
                             "--sources-from", "@list", "--output", "@job.bat"},
                            "", "", /*fsize_limit=*/8192);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, run.err);
    EXPECT_EQ(ReadFile(Path("job.bat")), "old script\r\n");
    EXPECT_EQ(Listing(), before);
  }
}

// The same with SIGXFSZ at its default action, which would end the tool
// half-way: the tool holds it off itself.
TEST_F(DovrinBatch, FileSizeLimitIsAWriteErrorWithSignalAtDefault) {
  std::string list;
  for (int i = 0; i < 2000; ++i)
    list += "C:\\work\\src" + std::to_string(i) + ".aya\n";
  WriteFile(Path("list"), list);
  WriteFile(Path("job.bat"), "old script\r\n");
  const std::set<std::string> before = Listing();
  const RunResult r = Run({"exa", "--compiler-dir", "C:\\ayac",
                           "--sources-from", "@list", "--output", "@job.bat"},
                          "", "", /*fsize_limit=*/8192, /*ignore_xfsz=*/false);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "cannot write the file " + test::Utf8Path(Path("job.bat")) +
                       "\nthe file would be larger than the system allows "
                       "(the file size limit)\n");
  EXPECT_EQ(ReadFile(Path("job.bat")), "old script\r\n");
  EXPECT_EQ(Listing(), before);
}

// Targets beyond a plain new or old file.
TEST_F(DovrinBatch, WritesLongNamesDevicesAndFifos) {
  const std::string long_name(251, 'n');
  RunResult r =
      Run(Concat(kOutExampleArgs, {"--output", "@" + long_name + ".bat"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(Path(long_name + ".bat")), kOutExample);

  if (fs::exists("/dev/null")) {
    r = Run(Concat(kOutExampleArgs, {"--output", "/dev/null"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
  if (fs::exists("/dev/full")) {
    r = Run(Concat(kOutExampleArgs, {"--output", "/dev/full"}));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "cannot write the file /dev/full\nthere is not enough free "
              "space on the disk\n");
  }

  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    // Copies what comes through the FIFO into a file.
    {
      std::ifstream in(Path("fifo"), std::ios::binary);
      std::ofstream out(Path("got"), std::ios::binary);
      out << in.rdbuf();
    }
    _exit(0);
  }
  r = Run(Concat(kOutExampleArgs, {"--output", "@fifo"}));
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(Path("got")), kOutExample);
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
}

// A file the user may not write, and a folder they may not write in: the
// tool runs as an unprivileged user (in process, in a child), since
// permission bits do not bind root.
TEST_F(DovrinBatch, NoPermissionSaysSo) {
  constexpr uid_t kNobody = 65534;
  WriteFile(Path("ro.bat"), "old\r\n");
  fs::permissions(Path("ro.bat"), fs::perms::owner_read);
  fs::create_directory(Path("locked"));
  fs::permissions(Path("locked"),
                  fs::perms::owner_read | fs::perms::owner_exec);
  const bool root = geteuid() == 0;
  if (root) {
    for (const char* name : {"", "ro.bat", "locked"}) {
      ASSERT_EQ(chown(Path(name).c_str(), kNobody, kNobody), 0);
    }
  }
  std::fflush(stdout);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 ||
                 setuid(kNobody) != 0)) {
      _exit(2);
    }
    if (geteuid() == 0) _exit(3);
    for (const std::string& path :
         {Path("ro.bat").string(), Path("locked").string() + "/new.bat"}) {
      std::istringstream in;
      std::ostringstream out, err;
      EXPECT_EQ(RunDovrinBatch(Concat(kOutExampleArgs, {"--output", path}), in,
                               out, err, TLanguage::kJapanese),
                kExitWriteFailed);
      EXPECT_EQ(err.str(), "ファイル " + path +
                               " を作成できません\n書き込む権限がありません\n");
    }
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << (WEXITSTATUS(status) == 1 ? "as printed above" : "still root");
  EXPECT_EQ(ReadFile(Path("ro.bat")), "old\r\n");
  EXPECT_TRUE(fs::is_empty(Path("locked")));
}

TEST_F(DovrinBatch, HelpToFullStandardOutputIsAWriteError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const RunResult r = Run({"--help"}, "", "/dev/full");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, kWriteError);
}

TEST_F(DovrinBatch, FullStandardOutputIsAWriteError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const RunResult r =
      Run(Concat(kOutExampleArgs, {"--output", "-"}), "", "/dev/full");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, kWriteError);
}
#endif

// In process: standard output that refuses the bytes.
TEST(RunDovrinBatch, FailingOutputStreamIsAWriteError) {
  std::istringstream in;
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(
      RunDovrinBatch(Concat(kOutExampleArgs, {"--output", "-"}), in, out, err),
      kExitWriteFailed);
  EXPECT_EQ(err.str(), kWriteError);
}

TEST(RunDovrinBatch, FailingOutputStreamFailsHelp) {
  std::istringstream in;
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(RunDovrinBatch({"--help"}, in, out, err), kExitWriteFailed);
  EXPECT_EQ(err.str(), kWriteError);
}

// An endless standard input ends at the line limit too.
TEST(RunDovrinBatch, EndlessPassphraseOnStandardInput) {
  std::istringstream in(std::string(1 << 20, 'p'));
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(
      RunDovrinBatch(Concat(kExaExampleArgs, {"--output", "-"}), in, out, err),
      kExitUsage);
  EXPECT_EQ(err.str(),
            "dovrin-batch: --passphrase-file -: the first line is longer "
            "than 32768 bytes\n");
  EXPECT_LT(in.tellg(), 40000);  // it stopped reading soon after the limit
}

// An endless list on standard input, the lines of `yes`, ends once the
// whole passes the bound, without reading on.
TEST(RunDovrinBatch, EndlessListOnStandardInput) {
  struct Yes : std::streambuf {
    // 4096 lines of 16 bytes.
    std::string block = [] {
      std::string b;
      for (int i = 0; i < 4096; ++i) b += "C:\\a\\xxxxxx.aya\n";
      return b;
    }();
    std::uint64_t given = 0;
    std::streamsize xsgetn(char* s, std::streamsize n) override {
      for (std::streamsize done = 0; done < n;) {
        const std::size_t at = given % block.size();
        const std::size_t piece =
            std::min(block.size() - at, static_cast<std::size_t>(n - done));
        block.copy(s + done, piece, at);
        done += static_cast<std::streamsize>(piece);
        given += piece;
      }
      return n;
    }
    int_type underflow() override { return traits_type::eof(); }
  } yes;
  std::istream in(&yes);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunDovrinBatch({"exa", "--compiler-dir", "C:\\ayac",
                            "--sources-from", "-", "--output", "-"},
                           in, out, err),
            kExitUsage);
  EXPECT_EQ(err.str(),
            "dovrin-batch: --sources-from -: the list is longer than "
            "67108864 bytes (64 MiB), the most one list may hold\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_GT(yes.given, std::uint64_t{64} << 20);
  EXPECT_LE(yes.given, (std::uint64_t{64} << 20) + (1 << 20));
}

// Room is made for the items a list gives, not for its line ends: a list
// of empty lines needs none.
TEST(CountNonEmptyLines, CountsWhatForEachLinePassesOn) {
  const struct {
    const char* text;
    std::size_t lines;
  } cases[] = {
      {"", 0},         {"\n\n\n", 0},
      {"\r\n\r\n", 0}, {"a", 1},
      {"a\n", 1},      {"\na\r\n\r\nb", 2},
      {"a\rb\n", 1},   {"\xEF\xBB\xBF\n", 1},
      {" \n\t\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cli::CountNonEmptyLines(c.text), c.lines);
  }
}

// The bound itself is taken; one byte more is not.
TEST(ReadListFile, TakesExactlyTheBound) {
  std::string whole = std::string(99, 'a') + "\n";
  while (whole.size() * 2 <= std::size_t{64} << 20) whole += whole;
  whole.append((std::size_t{64} << 20) - whole.size(), '\n');
  std::string data;
  {
    std::istringstream in(whole);
    cli::ReadListFile("-", "--sources-from -", &data, in, *Env::Default());
    EXPECT_EQ(data.size(), std::size_t{64} << 20);
    EXPECT_TRUE(data == whole);
  }
  whole += 'b';
  std::istringstream in(whole);
  EXPECT_THROW(
      cli::ReadListFile("-", "--sources-from -", &data, in, *Env::Default()),
      cli::UsageError);
}

// A regular file over the bound is refused by its size, before it is read:
// a sparse file of 64 MiB and one byte costs no disk.
TEST_F(DovrinBatch, ListFileOverTheBoundIsRefusedUnread) {
  { std::ofstream f(Path("big"), std::ios::binary); }
  fs::resize_file(Path("big"), (std::uintmax_t{64} << 20) + 1);
  const RunResult r =
      Run(Concat(kExaOk, {"--sources-from", "@big", "--output", "-"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "dovrin-batch: --sources-from " + Path("big").string() +
                       ": the list is longer than 67108864 bytes (64 MiB), "
                       "the most one list may hold\n");
  EXPECT_EQ(r.out, "");
}

#ifndef _WIN32
// The case as a user meets it: `yes 'C:\a\x.aya' | dovrin-batch ...
// --sources-from /dev/stdin`, through a pipe that never ends. The writer
// is ended by the broken pipe once the tool stops reading.
TEST_F(DovrinBatch, EndlessPipeEnds) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    signal(SIGPIPE, SIG_DFL);
    const int fd = open(Path("pipe").c_str(), O_WRONLY);
    std::string lines;
    for (int i = 0; i < 4096; ++i) lines += "C:\\a\\x.aya\n";
    while (fd >= 0 && write(fd, lines.data(), lines.size()) > 0) {
    }
    _exit(0);
  }
  const RunResult r =
      Run(Concat(kExaOk, {"--sources-from", "@pipe", "--output", "-"}));
  kill(writer, SIGTERM);  // only were the tool to have stopped otherwise
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "dovrin-batch: --sources-from " + Path("pipe").string() +
                       ": the list is longer than 67108864 bytes (64 MiB), "
                       "the most one list may hold\n");
  EXPECT_EQ(r.out, "");
}
#endif

// Running out of memory is not a failed write (3): nothing was put in place.
TEST(RunDovrinBatch, OutOfMemoryIsNotAWriteFailure) {
  struct Exhausted : std::streambuf {
    int_type underflow() override { throw std::bad_alloc(); }
  } exhausted;
  std::istream in(&exhausted);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(
      RunDovrinBatch(Concat(kExaExampleArgs, {"--output", "-"}), in, out, err),
      kExitUsage);
  EXPECT_EQ(err.str(),
            "dovrin-batch: not enough memory for this job; nothing was "
            "written\n");
  EXPECT_EQ(out.str(), "");
}

#ifdef _WIN32
// --- Texts on Windows: the console's code page, or the ANSI one -------------

// `bytes` in code page `code_page` as UTF-8, read by Windows itself; a
// byte sequence the code page does not hold says so.
std::string FromCodePage(const std::string& bytes, UINT code_page) {
  if (bytes.empty()) return "";
  const int n =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return "<not code page " + std::to_string(code_page) + ">";
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(),
                      static_cast<int>(bytes.size()), w.data(), n);
  return Utf8FromUtf16(std::wstring_view(w));
}

// A message on a redirected standard error is in the output code page of
// the program's console, and in the ANSI code page without a console:
// never UTF-8 but where the console is UTF-8.
TEST_F(DovrinBatch, RedirectedMessagesAreInTheConsolesCodePage) {
  // "ayacが置いてあるディレクトリを指定してください" in code page 932.
  const std::string sjis =
      "ayac\x82\xAA\x92\x75\x82\xA2\x82\xC4\x82\xA0\x82\xE9\x83\x66\x83"
      "\x42\x83\x8C\x83\x4E\x83\x67\x83\x8A\x82\xF0\x8E\x77\x92\xE8\x82"
      "\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\n";
  const struct {
    const char* name;
    UINT console;  // 0: none
    std::string err;
  } cases[] = {
      {"Console932", 932, sjis},
      {"ConsoleUtf8", CP_UTF8, kNoDirJa},
      // Code page 1252 has none of the 21 Japanese characters.
      {"NoConsole", 0,
       GetACP() == 932 ? sjis : "ayac" + std::string(21, '?') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console_.code_page = c.console;
    locale_ = "ja_JP.UTF-8";
    const RunResult r = Run({"exa", "--source", "a.aya", "--output", "-"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

// `2>&1` into one file on Japanese Windows: the batch and the warning are
// both code page 932, so the file reads as one text.
TEST_F(DovrinBatch, BatchAndMessagesInOneFileReadAlike) {
  locale_ = "ja_JP.UTF-8";
  console_.code_page = 932;
  err_to_out_ = true;
  const RunResult r =
      Run({"exa", "--compiler-dir", "C:\\作品", "--source", "C:\\作品\\a.aya",
           "--dest1", "D:\\d", "--output", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      FromCodePage(r.out, 932),
      "cd /d C:\\作品\r\n\r\nayac C:\\作品\\a.aya\r\n"
      "dovrin-batch: 警告: コピーしない設定なので --dest1 は使いません\n");
}

// --help and --version are texts too: redirected, in the console's code
// page; the usage is the Windows build's.
TEST_F(DovrinBatch, RedirectedHelpIsInTheConsolesCodePage) {
  const struct {
    const char* locale;
    UINT console;
    std::string text;
  } cases[] = {
      {"ja_JP.UTF-8", 932,
       DovrinBatchUsage(TLanguage::kJapanese, TPlatform::kWindows)},
      {"ja_JP.UTF-8", CP_UTF8,
       DovrinBatchUsage(TLanguage::kJapanese, TPlatform::kWindows)},
      {"C", 932, DovrinBatchUsage(TLanguage::kEnglish, TPlatform::kWindows)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.console));
    locale_ = c.locale;
    console_.code_page = c.console;
    const RunResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(FromCodePage(r.out, c.console), c.text);
    EXPECT_EQ(r.err, "");
  }
  console_.code_page = 932;
  const RunResult version = Run({"--version"});
  EXPECT_EQ(version.out, DovrinBatchVersion());
}
#endif

// --- The usage and the manual page ------------------------------------------

// The Japanese usage has every option too (but --wine-paths on Windows,
// which refuses it), and no line wider than a terminal, a wide character
// taking two columns; on either platform.
TEST(DovrinBatchTexts, JapaneseUsageHasEveryOptionAndFits) {
  for (const TPlatform platform : {TPlatform::kLinux, TPlatform::kWindows}) {
    SCOPED_TRACE(platform == TPlatform::kLinux ? "Linux" : "Windows");
    const std::string usage = DovrinBatchUsage(TLanguage::kJapanese, platform);
    EXPECT_NE(usage, DovrinBatchUsage(TLanguage::kEnglish, platform));
    EXPECT_TRUE(usage.starts_with("使い方:\n")) << usage;
    for (const std::string& name : DovrinBatchOptionNames()) {
      const bool shown =
          platform == TPlatform::kLinux || name != "--wine-paths";
      EXPECT_EQ(usage.find(" " + name) != std::string::npos, shown) << name;
    }
    std::istringstream lines(usage);
    for (std::string l; std::getline(lines, l);) {
      std::size_t columns = 0;
      for (const char ch : l) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b & 0xC0) != 0x80) columns += b >= 0xE0 ? 2 : 1;
      }
      EXPECT_LE(columns, 80u) << l;
    }
  }
}

// Each build's usage speaks of its own platform: the Windows one of
// devices and links as Windows has them, and of nothing only Linux has
// (FIFOs, links written through, Wine's paths); the Linux one, which the
// manual page and docs/cli.md follow, not of Windows's devices.
TEST(DovrinBatchTexts, EachPlatformsUsageSpeaksOfItsOwnBuild) {
  struct Case {
    TPlatform platform;
    TLanguage language;
    std::vector<std::string> has, lacks;
  };
  const Case cases[] = {
      {TPlatform::kWindows,
       TLanguage::kEnglish,
       {"(NUL, CON) cannot be created", "replaced by the file"},
       {"Linux", "FIFO", "Wine", "written through", "--wine-paths"}},
      {TPlatform::kWindows,
       TLanguage::kJapanese,
       {"デバイス(NUL、CON)", "ファイルに置き換わる"},
       {"Linux", "FIFO", "Wine", "リンク先に書く", "--wine-paths"}},
      {TPlatform::kLinux,
       TLanguage::kEnglish,
       {"character device or FIFO", "written through", "--wine-paths"},
       {"NUL", "Windows build"}},
      {TPlatform::kLinux,
       TLanguage::kJapanese,
       {"FIFO", "リンク先に書く", "--wine-paths"},
       {"NUL"}},
  };
  // The text with its lines joined again: English wraps at blanks, Japanese
  // also between wide characters, with no blank.
  const auto joined = [](const std::string& text, const std::string& by) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\n') {
        out += text[i];
        continue;
      }
      out += by;
      while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    return out;
  };
  for (const Case& c : cases) {
    const std::string usage = DovrinBatchUsage(c.language, c.platform);
    SCOPED_TRACE(usage);
    const std::string by_blank = joined(usage, " "), close = joined(usage, "");
    const auto has = [&](const std::string& t) {
      return by_blank.find(t) != std::string::npos ||
             close.find(t) != std::string::npos;
    };
    for (const std::string& t : c.has) EXPECT_TRUE(has(t)) << t;
    for (const std::string& t : c.lacks) EXPECT_FALSE(has(t)) << t;
  }
}

#ifndef _WIN32  // no manual page in a Windows build
// Both are made from one table: every option shows in both.
TEST(DovrinBatchTexts, EveryOptionInUsageAndManualPage) {
  const std::string usage = DovrinBatchUsage();
  const std::string page = ReadFile(DOVRIN_BATCH_MANPAGE);
  EXPECT_EQ(page, DovrinBatchManPage());
  for (const char* section :
       {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS",
        ".SH \"EXIT STATUS\"", ".SH EXAMPLES"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
  const std::vector<std::string> names = DovrinBatchOptionNames();
  EXPECT_GE(names.size(), 17u);
  // The options the tool takes, written out: a row lost from the table is
  // missing from both texts, which the loop below cannot see.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "--compiler-dir", "--stop-every",     "--from",
                       "--copy",         "--no-copy",        "--dest1",
                       "--dest2",        "--copy-method",    "--output",
                       "--wine-paths",   "--help",           "-h",
                       "--version",      "--entry",          "--entries-from",
                       "--source",       "--sources-from",   "--encrypt",
                       "--no-encrypt",   "--passphrase-file"}));
  for (const std::string& name : names) {
    EXPECT_TRUE(usage.find(" " + name + " ") != std::string::npos ||
                usage.find(" " + name + ",") != std::string::npos)
        << name;
    std::string roff;
    for (char ch : name)
      roff += ch == '-' ? std::string("\\-") : std::string(1, ch);
    EXPECT_NE(page.find("\\fB" + roff + "\\fR"), std::string::npos) << name;
  }
  // No line of --help is wider than a terminal.
  std::istringstream lines(usage);
  for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 80u) << l;
}

// docs/cli.md is committed; it must be what the table makes today.
TEST(DovrinBatchTexts, CommittedMarkdownPageIsCurrent) {
  const std::string page = DovrinBatchMarkdown();
  EXPECT_EQ(ReadFile(DOVRIN_BATCH_DOC), page)
      << "docs/cli.md is stale: cmake --build BUILD --target dovrin-batch-doc";
  for (const std::string& name : DovrinBatchOptionNames()) {
    EXPECT_NE(page.find("`" + name), std::string::npos) << name;
  }
}

// man renders the page without a warning and shows every option.
TEST(DovrinBatchTexts, ManualPageRendersWithMan) {
  if (std::system("command -v man >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "man is not installed";
  }
  const fs::path out =
      fs::temp_directory_path() / ("dovrin-man-" + std::to_string(getpid()));
  const std::string command = std::string("LC_ALL=C.UTF-8 MANWIDTH=80 ") +
                              "man --warnings -l '" + DOVRIN_BATCH_MANPAGE +
                              "' >'" + out.string() + "' 2>'" + out.string() +
                              ".err'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = ReadFile(out);
  const std::string warnings = ReadFile(out.string() + ".err");
  fs::remove(out);
  fs::remove(out.string() + ".err");
  EXPECT_EQ(warnings, "");
  for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS",
                              "EXIT STATUS", "EXAMPLES"}) {
    EXPECT_NE(text.find("\n" + std::string(heading) + "\n"), std::string::npos)
        << heading;
  }
  for (const std::string& name : DovrinBatchOptionNames()) {
    EXPECT_NE(text.find(name), std::string::npos) << name;
  }
}
#endif

TEST(RunDovrinBatch, PassphraseFromGivenStream) {
  std::istringstream in("abcdefghijklmnop\r\nignored\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(
      RunDovrinBatch(Concat(kExaExampleArgs, {"--output", "-"}), in, out, err),
      kExitWritten);
  EXPECT_EQ(out.str(), kExaExample);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace dovrin
