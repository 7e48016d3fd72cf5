// Reading a batch file back into its job: every job Dovrin makes reads back
// into a job that makes the same bytes; the older forms read into the job
// they were made from; and every other file is refused at the right line.

#include "core/batch_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "core/test_util.h"
#include "core/worked_examples.h"

namespace dovrin {
namespace {

using test::FileOf;

// The fields of two jobs, one by one, so that a failure names the field.
void ExpectSameJob(const TJob& got, const TJob& want, const std::string& why) {
  EXPECT_EQ(got, want) << why;
}

// A batch's bytes for a failure message: printable ASCII kept, the rest
// as \xNN, one line of it a line of the message.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n\n";
    } else if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string RefusalText(const TBatchReading& r) {
  if (r.ok()) return "read";
  const TBatchRefusal& f = r.error();
  return "line " + std::to_string(f.Line) + " column " +
         std::to_string(f.Column) + " expected " +
         std::to_string(static_cast<int>(f.Expected)) + " at \"" + f.Piece +
         "\" detail \"" + f.Detail + "\"";
}

TJob OutJob(std::string dir, std::vector<TJobEntry> entries, int stop = 0,
            TJobCopy copy = {}) {
  TJob job;
  job.Kind = TJobKind::kOut;
  job.CompilerDir = std::move(dir);
  job.Entries = std::move(entries);
  job.StopEvery = stop;
  job.Copy = std::move(copy);
  return job;
}

TJob ExaJob(std::string dir, std::vector<std::string> sources,
            std::string passphrase = "", int stop = 0, TJobCopy copy = {}) {
  TJob job;
  job.Kind = TJobKind::kExa;
  job.CompilerDir = std::move(dir);
  job.Sources = std::move(sources);
  job.Encrypt = !passphrase.empty();
  job.Passphrase = std::move(passphrase);
  job.StopEvery = stop;
  job.Copy = std::move(copy);
  return job;
}

// --- Every job Dovrin makes reads back -------------------------------------

// The texts of the random cmd.exe campaign: what cmd.exe, COPY and the
// compiler's parser read specially, kana and kanji whose second byte looks
// like \ | ^ [ ] { } ~, full-width signs; and what this reader must keep
// apart: a leading -o or -p, quotes' neighbours, trailing backslashes.
// No sign Windows' names refuse: only the passphrase holds those.
const std::vector<std::string> kPieces = {
    " ",          "&",  "(",      ")",  ",",   ";",      "=",     "%",
    "!",          "'",  "`",      "~",  "@",   "#",      "$",     "[",
    "]",          "{",  "}",      "+",  "^",   "-",      "_",     ".",
    "a",          "b",  "x",      "1",  "9",   "%PATH%", "%~dp0", "^&",
    "&mkdir pwn", "%%", "!PATH!", "&&", "%1",  "ソ",     "表",    "能",
    "十",         "予", "構",     "噂", "ポ",  "－",     "タ",    "ァ",
    "ゼ",         "ゾ", "ボ",     "マ", "ミ",  "～",     "＼",    "　",
    "！",         "＃", "＄",     "％", "＆",  "（",     "）",    "＝",
    "｜",         "＋", "，",     "；", "＾",  "［",     "］",    "｛",
    "｝",         "＠", "ｱ",      "ﾟ",  "綾",  "織",     "\\",    "\\\\",
    "2",          "/",  "-o",     "-p", "aya", ".out",   ".aya",  ".綾織",
    "8",          "z"};
const std::vector<std::string> kPassphrasePieces = {
    "|", "<", ">", "\\", "\\\\", "2>nul", "&echo pwn>pwn.txt",
    "*", "?", ":", "/",  "|more"};

class RandomJobs {
 public:
  explicit RandomJobs(std::uint64_t seed) : rng_(seed) {}

  TJob Next() {
    TJob job;
    job.Kind = Chance(2) ? TJobKind::kOut : TJobKind::kExa;
    job.CompilerDir = Chance(3) ? "C:\\ayac" : Text(4);
    const int n = 1 + static_cast<int>(rng_() % 12);
    for (int i = 0; i < n; ++i) {
      if (job.Kind == TJobKind::kOut) {
        job.Entries.push_back({Name(i), Path()});
      } else {
        job.Sources.push_back(Chance(8) && !job.Sources.empty()
                                  ? job.Sources[rng_() % job.Sources.size()]
                                  : Path());
      }
    }
    if (job.Kind == TJobKind::kExa && Chance(2)) {
      job.Encrypt = true;
      job.Passphrase = Passphrase();
    } else if (Chance(4)) {
      job.Passphrase = Passphrase();  // counts only with encryption
    }
    job.StopEvery = static_cast<int>(rng_() % 11);
    job.Copy.Enabled = !Chance(4);
    job.Copy.AllFiles = Chance(2);
    job.Copy.Dest1 = Destination();
    job.Copy.Dest2 = Destination();
    return job;
  }

 private:
  bool Chance(int one_in) { return rng_() % one_in == 0; }

  std::string Text(int max_pieces, bool passphrase = false) {
    std::string t;
    const int count = 1 + static_cast<int>(rng_() % max_pieces);
    for (int i = 0; i < count; ++i) {
      t += passphrase && Chance(3)
               ? kPassphrasePieces[rng_() % kPassphrasePieces.size()]
               : kPieces[rng_() % kPieces.size()];
    }
    return t;
  }

  std::string Path() {
    switch (rng_() % 4) {
      case 0:
        return Text(6);
      case 1:  // now and then a pattern the compiler receives
        return "C:\\" + Text(3) + (Chance(5) ? "\\*" : "\\" + Text(3)) + ".aya";
      case 2:
        return Text(3) + "\\" + Text(2) + (Chance(2) ? ".綾織" : ".aya");
      default:
        return "C:\\work\\" + Text(2) + "\\a" + std::to_string(rng_() % 9) +
               ".aya";
    }
  }

  std::string Name(int i) {
    switch (rng_() % 4) {
      case 0:
        return Text(4);
      case 1:
        return "aya1" + std::to_string(i) + "0.out";
      default: {
        char name[16];
        std::snprintf(name, sizeof name, "aya%02d.out", i);
        return name;
      }
    }
  }

  std::string Passphrase() {
    std::string p = Text(8, true);
    while (!Chance(4) && p.size() < 16) p += Text(4, true);
    return p;
  }

  std::string Destination() {
    switch (rng_() % 6) {
      case 0:
        return "";
      case 1:
        return Chance(2) ? "D:" : "D:\\";
      case 2:
        return "D:\\" + Text(3) + "\\";
      default:
        return (Chance(2) ? "D:\\" : "") + Text(4);
    }
  }

  std::mt19937_64 rng_;
};

// What a job's batch reads back into, by the rules of the batch alone.
TJob Expected(TJob job) {
  const bool copies =
      job.Copy.Enabled && (!job.Copy.Dest1.empty() || !job.Copy.Dest2.empty());
  if (!job.Encrypt) job.Passphrase.clear();
  const std::size_t n =
      job.Kind == TJobKind::kOut ? job.Entries.size() : job.Sources.size();
  if (static_cast<std::size_t>(job.StopEvery) > n) job.StopEvery = 0;
  if (!copies) job.Copy = TJobCopy();
  return job;
}

void ExpectRoundTrip(const TJob& job, const std::string& batch,
                     const std::string& why) {
  const TBatchReading read = ReadJob(batch);
  ASSERT_TRUE(read.ok()) << why << ": " << RefusalText(read) << "\n"
                         << Shown(batch);
  const TJobOutcome again = MakeBatch(read.value());
  ASSERT_TRUE(again.ok()) << why;
  EXPECT_EQ(again.value(), batch) << why << "\n" << Shown(batch);
  // The texts and the settings the batch holds come back as they were;
  // the destinations as the bytes tell (above).
  TJob want = Expected(job);
  TJob got = read.value();
  if (want.Copy.Enabled) {
    EXPECT_TRUE(got.Copy.Enabled) << why;
    EXPECT_EQ(got.Copy.AllFiles, want.Copy.AllFiles) << why;
    EXPECT_EQ(got.Copy.Dest2.empty(),
              want.Copy.Dest1.empty() || want.Copy.Dest2.empty())
        << why;
    got.Copy = want.Copy;
  }
  ExpectSameJob(got, want, why);
}

TEST(BatchReaderTest, EveryRandomJobReadsBackIntoTheSameBytes) {
  RandomJobs jobs(20261217);
  int made = 0;
  for (int i = 0; i < 2000; ++i) {
    const TJob job = jobs.Next();
    const TJobOutcome outcome = MakeBatch(job);
    if (!outcome.ok()) continue;  // a short passphrase, a text refused
    ++made;
    const std::string why = "job " + std::to_string(i);
    ExpectRoundTrip(job, outcome.value(), why);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
    // Read piece by piece, in pieces of any size, the same.
    {
      test::PieceFile file(outcome.value(),
                           1 + static_cast<std::size_t>(i) % 97);
      TBatchReading streamed{TBatchRefusal()};
      ASSERT_TRUE(ReadJob(&file, &streamed).ok());
      ASSERT_TRUE(streamed.ok()) << why << ": " << RefusalText(streamed);
      ExpectSameJob(streamed.value(), ReadJob(outcome.value()).value(), why);
    }
    // The same file with LF line ends reads the same.
    std::string lf;
    for (char c : outcome.value())
      if (c != '\r') lf.push_back(c);
    const TBatchReading again = ReadJob(lf);
    ASSERT_TRUE(again.ok()) << why << ": " << RefusalText(again);
    ExpectSameJob(again.value(), ReadJob(outcome.value()).value(), why);
    // Cut anywhere but at a line end, it is refused at the line cut.
    const std::string& batch = outcome.value();
    const std::size_t cut =
        1 + static_cast<std::size_t>(i) % (batch.size() - 1);
    if (batch[cut - 1] != '\n') {
      const std::string head = batch.substr(0, cut);
      const TBatchReading cut_off = ReadJob(head);
      ASSERT_FALSE(cut_off.ok()) << why << " cut at " << cut;
      EXPECT_EQ(cut_off.error().Expected, TBatchExpected::kLineEnd)
          << why << " cut at " << cut << ": " << RefusalText(cut_off);
      EXPECT_EQ(cut_off.error().Line, 1 + static_cast<std::size_t>(std::count(
                                              head.begin(), head.end(), '\n')))
          << why << " cut at " << cut;
    }
  }
  EXPECT_GT(made, 1300);  // the campaign's texts are mostly carriable
}

TEST(BatchReaderTest, WorkedExamplesReadIntoTheirJobs) {
  ExpectSameJob(ReadJob(test::kOutWorkedExample).value(),
                OutJob("C:\\ayac",
                       {{"aya00.out", "C:\\work\\title.aya"},
                        {"aya01.out", "C:\\work\\main.aya"},
                        {"aya02.out", "C:\\work\\ending.aya"}},
                       2, {true, "D:\\game\\data", "", false}),
                "out");
  ExpectSameJob(ReadJob(test::kExaWorkedExample).value(),
                ExaJob("C:\\ayac",
                       {"C:\\work\\game\\title.aya", "C:\\work\\lib\\util.aya",
                        "C:\\work\\game\\main.aya"},
                       test::kExaWorkedExamplePassphrase, 2,
                       {true, "D:\\dist", "", true}),
                "exa");
}

// --- Older forms ------------------------------------------------------------

TEST(BatchReaderTest, OlderFormsReadIntoTheJobTheyWereMadeFrom) {
  struct Case {
    const char* name;
    std::string file;
    TJob job;
    std::vector<std::string> today;  // MakeBatch of the job, UTF-8 lines
  };
  const std::vector<Case> cases = {
      {"as first designed: cd without /d, destination as typed",
       FileOf({"cd C:\\ayac", "", "ayac -oaya00.out C:\\work\\title.aya",
               "ayac -oaya01.out C:\\work\\main.aya", "pause", "",
               "copy aya00.out D:\\game\\data",
               "copy aya01.out D:\\game\\data"}),
       OutJob("C:\\ayac",
              {{"aya00.out", "C:\\work\\title.aya"},
               {"aya01.out", "C:\\work\\main.aya"}},
              2, {true, "D:\\game\\data", "", false}),
       {"cd /d C:\\ayac", "", "ayac -oaya00.out C:\\work\\title.aya",
        "ayac -oaya01.out C:\\work\\main.aya", "pause", "",
        "copy aya00.out D:\\game\\data\\", "copy aya01.out D:\\game\\data\\"}},
      {"nothing quoted: blanks and signs as typed",
       FileOf({"cd C:\\Program Files (x86)\\ayac", "",
               "ayac C:\\My Games\\a b.aya", "ayac C:\\R&D\\c.aya", "",
               "copy C:\\My Games\\a b.exa D:\\out dir",
               "copy C:\\R&D\\c.exa D:\\out dir", "",
               "copy C:\\My Games\\a b.exa E:\\x,y",
               "copy C:\\R&D\\c.exa E:\\x,y"}),
       ExaJob("C:\\Program Files (x86)\\ayac",
              {"C:\\My Games\\a b.aya", "C:\\R&D\\c.aya"}, "", 0,
              {true, "D:\\out dir", "E:\\x,y", false}),
       {"cd /d \"C:\\Program Files (x86)\\ayac\"", "",
        "ayac \"C:\\My Games\\a b.aya\"", "ayac \"C:\\R&D\\c.aya\"", "",
        "copy \"C:\\My Games\\a b.exa\" \"D:\\out dir\\\"",
        "copy \"C:\\R&D\\c.exa\" \"D:\\out dir\\\"", "",
        "copy \"C:\\My Games\\a b.exa\" \"E:\\x,y\\\"",
        "copy \"C:\\R&D\\c.exa\" \"E:\\x,y\\\""}},
      {"every % as typed, wildcard copies with blanks",
       FileOf({"cd C:\\100%", "",
               "ayac -p\"%PATH%abcdefghijklmn\" C:\\%a\\x.aya", "",
               "copy C:\\%a\\*.exa D:\\d"}),
       ExaJob("C:\\100%", {"C:\\%a\\x.aya"}, "%PATH%abcdefghijklmn", 0,
              {true, "D:\\d", "", true}),
       {"cd /d C:\\100%%", "",
        "ayac -p\"%%PATH%%abcdefghijklmn\" C:\\%%a\\x.aya", "",
        "copy C:\\%%a\\*.exa D:\\d\\"}},
      {"quoted, but the backslashes before a closing quote not doubled",
       FileOf({"cd \"C:\\My Tools\"", "",
               "ayac -p\"abcdefghijklmno\\\" \"C:\\a b\\x.aya\"",
               "ayac -p\"abcdefghijklmno\\\" \"C:\\a b\\\""}),
       ExaJob("C:\\My Tools", {"C:\\a b\\x.aya", "C:\\a b\\"},
              "abcdefghijklmno\\"),
       {"cd /d \"C:\\My Tools\"", "",
        "ayac -p\"abcdefghijklmno\\\\\" \"C:\\a b\\x.aya\"",
        "ayac -p\"abcdefghijklmno\\\\\" \"C:\\a b\\\\\""}},
      {"+ and / unquoted, as before they were quoted",
       FileOf({"cd /d C:\\a+b", "", "ayac -oa/b.out C:\\a+b\\x.aya", "",
               "copy a/b.out D:\\x+y\\"}),
       OutJob("C:\\a+b", {{"a/b.out", "C:\\a+b\\x.aya"}}, 0,
              {true, "D:\\x+y", "", false}),
       {"cd /d \"C:\\a+b\"", "", "ayac -o\"a/b.out\" \"C:\\a+b\\x.aya\"", "",
        "copy \"a/b.out\" \"D:\\x+y\\\""}},
      {"every .out file: a name the pattern misses had no line of its own",
       FileOf({"cd /d C:\\ayac", "", "ayac -oaya00.out a.aya",
               "ayac -oaya100.out b.aya", "", "copy aya??.out D:\\d\\"}),
       OutJob("C:\\ayac", {{"aya00.out", "a.aya"}, {"aya100.out", "b.aya"}}, 0,
              {true, "D:\\d", "", true}),
       {}},
  };
  for (const Case& c : cases) {
    const TBatchReading read = ReadJob(c.file);
    ASSERT_TRUE(read.ok()) << c.name << ": " << RefusalText(read);
    ExpectSameJob(read.value(), c.job, c.name);
    if (c.today.empty()) continue;
    const TJobOutcome again = MakeBatch(read.value());
    ASSERT_TRUE(again.ok()) << c.name;
    EXPECT_EQ(again.value(), FileOf(c.today)) << c.name;
  }
}

TEST(BatchReaderTest, LineEndsMayBeLfOrCrLfAndEmptyLinesEndTheFile) {
  const TJob want = ExaJob("C:\\ayac", {"a.aya", "b.aya"});
  for (const std::string file :
       {"cd /d C:\\ayac\n\nayac a.aya\nayac b.aya\n",
        "cd /d C:\\ayac\n\nayac a.aya\r\nayac b.aya\n\r\n\n",
        "cd /d C:\\ayac\r\n\nayac a.aya\nayac b.aya\r\n"}) {
    const TBatchReading read = ReadJob(file);
    ASSERT_TRUE(read.ok()) << Shown(file) << ": " << RefusalText(read);
    ExpectSameJob(read.value(), want, Shown(file));
  }
}

// --- Readings the bytes allow two ways
// ----------------------------------------

TEST(BatchReaderTest, WhereTwoReadingsFitTheOneThatMakesTheSameFileIsTaken) {
  const std::string head = "cd /d C:\\ayac\r\n\r\n";
  struct Case {
    const char* name;
    std::string body;  // after the cd line and its empty line
    std::function<std::string(const TJob&)> field;
    std::string want;
  };
  const auto source = [](const TJob& j) { return j.Sources.at(0); };
  const auto dest1 = [](const TJob& j) { return j.Copy.Dest1; };
  const auto dest2 = [](const TJob& j) { return j.Copy.Dest2; };
  const auto stop = [](const TJob& j) { return std::to_string(j.StopEvery); };
  const auto method = [](const TJob& j) {
    return std::string(j.Copy.AllFiles ? "all" : "made");
  };
  const std::vector<Case> cases = {
      {"%% is one %", "ayac C:\\100%%\\a.aya\r\n", source, "C:\\100%\\a.aya"},
      {"an odd run of % is as typed", "ayac C:\\100%%%\\a.aya\r\n", source,
       "C:\\100%%%\\a.aya"},
      {"the added \\ goes", "ayac a.aya\r\n\r\ncopy a.exa D:\\dist\\\r\n",
       dest1, "D:\\dist"},
      {"a root stays a root", "ayac a.aya\r\n\r\ncopy a.exa D:\\\r\n", dest1,
       "D:\\"},
      {"a bare drive stays", "ayac a.aya\r\n\r\ncopy a.exa D:\r\n", dest1,
       "D:"},
      {"a lone \\ stays", "ayac a.aya\r\n\r\ncopy a.exa \\\r\n", dest1, "\\"},
      {"two delimiters keep both", "ayac a.aya\r\n\r\ncopy a.exa D:\\a\\\\\r\n",
       dest1, "D:\\a\\\\"},
      {"ソ ends in 0x5C, which is no delimiter",
       "ayac a.aya\r\n\r\ncopy a.exa " + test::Sjis("D:\\ソ\\") + "\r\n", dest1,
       test::Sjis("D:\\ソ")},
      {"no pause: no interval", "ayac a.aya\r\nayac b.aya\r\n", stop, "0"},
      {"one copy block: the first destination",
       "ayac a.aya\r\n\r\ncopy a.exa E:\\e\\\r\n", dest2, ""},
      {"a source named *.aya: the made files",
       "ayac C:\\a\\*.aya\r\n\r\ncopy C:\\a\\*.exa D:\\\r\n", method, "made"},
  };
  for (const Case& c : cases) {
    const TBatchReading read = ReadJob(head + c.body);
    ASSERT_TRUE(read.ok()) << c.name << ": " << RefusalText(read);
    std::string want;
    ASSERT_TRUE(Cp932ToUtf8(c.want, &want)) << c.name;
    EXPECT_EQ(c.field(read.value()), want) << c.name;
    const TJobOutcome again = MakeBatch(read.value());
    ASSERT_TRUE(again.ok()) << c.name;
    EXPECT_EQ(ReadJob(again.value()).ok(), true) << c.name;
  }
}

TEST(BatchReaderTest, DelayedExpansionLineIsReadWhenATextHoldsAnExclamation) {
  const TBatchReading read = ReadJob(
      "setlocal DisableDelayedExpansion\r\ncd /d C:\\ayac\r\n\r\n"
      "ayac C:\\s!x!\\a!b.aya\r\n");
  ASSERT_TRUE(read.ok()) << RefusalText(read);
  ExpectSameJob(read.value(), ExaJob("C:\\ayac", {"C:\\s!x!\\a!b.aya"}), "!");
}

// The reader converts back only the texts that hold one of these bytes:
// every code whose character another code writes has one of them as its
// first byte.
TEST(BatchReaderTest, EveryRepeatedCodeIsAmongTheBytesThatAreCheckedAgain) {
  Cp932Codec codec;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      std::string utf8, back;
      if (!codec.ToUtf8(std::string_view(code, 2), &utf8)) continue;
      if (codec.FromUtf8(utf8, &back) && back == std::string_view(code, 2))
        continue;
      EXPECT_TRUE(lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA)
          << std::hex << lead << trail;
      // Within the first eight bytes of the source, and after them.
      for (const std::string before : {"a", "abcdefghij"}) {
        const std::string file = "cd /d C:\\ayac\r\n\r\nayac " + before +
                                 std::string(code, 2) + ".aya\r\n";
        EXPECT_EQ(ReadJob(file).error().Expected, TBatchExpected::kCodePage932)
            << std::hex << lead << trail;
      }
    }
  }
}

// --- Refusals ----------------------------------------------------------------

TEST(BatchReaderTest, RefusesWhatDovrinNeverWritesAtItsLine) {
  const std::string head = "cd /d C:\\ayac\r\n\r\n";
  const std::string exa2 = head + "ayac C:\\a\\x.aya\r\nayac C:\\b\\y.aya\r\n";
  const std::string out2 =
      head + "ayac -oaya00.out a.aya\r\nayac -oaya01.out b.aya\r\n";
  using E = TBatchExpected;
  struct Case {
    const char* name;
    std::string file;
    std::size_t line;
    E expected;
    std::size_t column = 1;
  };
  const std::vector<Case> cases = {
      {"an empty file", "", 1, E::kBatchFile},
      {"only a line end", "\r\n", 1, E::kCdLine},
      {"@echo off first", "@echo off\r\n" + head + "ayac a.aya\r\n", 1,
       E::kCdLine},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + head + "ayac a.aya\r\n", 1,
       E::kNotUtf8ByteOrderMark},
      {"UTF-16", std::string("c\0d\0", 4), 1, E::kNotUtf16},
      {"UTF-16 with its byte order mark",
       std::string("\xFF\xFE"
                   "c\0d\0",
                   6),
       1, E::kNotUtf16},
      {"no empty line after cd", "cd /d C:\\ayac\r\nayac a.aya\r\n", 2,
       E::kEmptyLine},
      {"no compile line", head, 2, E::kCompileLine},
      {"cd /d with no folder", "cd /d\r\n\r\nayac a.aya\r\n", 1, E::kFolder, 6},
      {"cd /d with blanks only", "cd /d   \r\n\r\nayac a.aya\r\n", 1,
       E::kFolder, 9},
      {"cd with blanks only", "cd  \r\n\r\nayac a.aya\r\n", 1, E::kFolder, 5},
      {"an empty folder", "cd /d \"\"\r\n\r\nayac a.aya\r\n", 1, E::kFolder, 7},
      {"a folder whose quote stays open", "cd /d \"C:\\a b\r\n\r\nayac a\r\n",
       1, E::kFolder, 7},
      {"rem among the compile lines", exa2 + "rem done\r\n", 5, E::kNextLine},
      {"echo at the end",
       exa2 + "\r\ncopy C:\\a\\*.exa D:\\\r\n"
              "copy C:\\b\\*.exa D:\\\r\necho done\r\n",
       8, E::kEndOfBlock},
      {"a second cd", exa2 + "cd /d C:\\other\r\n", 5, E::kNextLine},
      {"pause first", head + "pause\r\nayac a.aya\r\n", 3, E::kCompileLine},
      {"a copy without its empty line", exa2 + "copy C:\\a\\*.exa D:\\\r\n", 5,
       E::kNextLine},
      {"a copy of no source", exa2 + "\r\ncopy C:\\z\\*.exa D:\\\r\n", 6,
       E::kCopyLine, 6},
      {"a copy of a source that is not there",
       exa2 + "\r\ncopy C:\\a\\x.exa D:\\\r\ncopy C:\\a\\x.exa D:\\\r\n", 7,
       E::kCopyLine, 6},
      {"a wildcard folder out of order",
       exa2 + "\r\ncopy C:\\b\\*.exa D:\\\r\ncopy C:\\a\\*.exa D:\\\r\n", 6,
       E::kCopyLine, 6},
      {"a made copy missing",
       out2 + "\r\ncopy aya00.out D:\\\r\n\r\ncopy aya00.out E:\\\r\n", 7,
       E::kCopyLine},
      {"two destinations in one block",
       out2 + "\r\ncopy aya00.out D:\\\r\ncopy aya01.out E:\\\r\n", 7,
       E::kSameDestination, 16},
      {"a second block of other names",
       out2 + "\r\ncopy aya??.out D:\\\r\n\r\ncopy aya00.out E:\\\r\n", 8,
       E::kCopyLine, 6},
      {"a third block",
       out2 + "\r\ncopy aya??.out D:\\\r\n\r\ncopy aya??.out E:\\\r\n\r\n"
              "copy aya??.out F:\\\r\n",
       9, E::kEndOfFile},
      {"an empty line, then a copy line missing",
       out2 + "\r\n\r\ncopy aya??.out D:\\\r\n", 6, E::kCopyLine},
      {"an empty destination", out2 + "\r\ncopy aya??.out \r\n", 6,
       E::kDestination, 16},
      {"an entry, then a source", head + "ayac -oa.out a.aya\r\nayac b.aya\r\n",
       4, E::kOutCompileLine, 6},
      {"plain, then encrypted",
       head + "ayac a.aya\r\nayac -p\"abcdefghijklmnop\" b.aya\r\n", 4,
       E::kExaCompileLine, 6},
      {"two passphrases",
       head + "ayac -p\"abcdefghijklmnop\" a.aya\r\n"
              "ayac -p\"abcdefghijklmnoq\" b.aya\r\n",
       4, E::kSamePassphrase, 6},
      {"a short passphrase", head + "ayac -p\"abcdefghijklmno\" a.aya\r\n", 3,
       E::kLongerPassphrase, 8},
      {"a passphrase left open", head + "ayac -p\"abcdefghijklmnop a.aya\r\n",
       3, E::kPassphrase, 8},
      {"an entry without a source", head + "ayac -oa.out x\r\nayac -ob.out\r\n",
       4, E::kSource, 13},
      {"a source whose quote stays open", head + "ayac \"C:\\a b.aya\r\n", 3,
       E::kSource, 6},
      {"a pause out of step",
       head + "ayac a\r\nayac b\r\npause\r\nayac c\r\npause\r\n", 7,
       E::kNoPause},
      {"a pause missing",
       head + "ayac a\r\npause\r\nayac b\r\nayac c\r\npause\r\n", 6, E::kPause},
      {"the last pause missing", head + "ayac a\r\npause\r\nayac b\r\n", 6,
       E::kPause},
      {"two pauses", head + "ayac a\r\npause\r\npause\r\n", 5, E::kNoPause},
      {"a pause after eleven lines",
       head + "ayac a\r\nayac a\r\nayac a\r\nayac a\r\nayac a\r\nayac a\r\n"
              "ayac a\r\nayac a\r\nayac a\r\nayac a\r\nayac a\r\npause\r\n",
       14, E::kShorterInterval},
      {"setlocal with no !",
       "setlocal DisableDelayedExpansion\r\n" + head + "ayac a.aya\r\n", 1,
       E::kDelayedExpansionLine},
      {"setlocal later",
       head + "ayac a!.aya\r\nsetlocal "
              "DisableDelayedExpansion\r\n",
       4, E::kNextLine},
      {"a byte no code page 932 character begins",
       head + "ayac C:\\\x80x.aya\r\n", 3, E::kCodePage932, 9},
      {"a lead byte without its second byte", head + "ayac \"a b\x81\"\r\n", 3,
       E::kCodePage932, 10},
      {"a code that does not come back as written (NEC-selected IBM)",
       head + "ayac a\xED\x40.aya\r\n", 3, E::kCodePage932, 7},
      {"a broken double-byte character in a doubled-% word",
       head + "ayac %%\xFD.aya\r\n", 3, E::kCodePage932, 8},
      {"a tab", head + "ayac a\t.aya\r\n", 3, E::kNoControlCharacter, 7},
      {"a lone CR", head + "ayac a\r.aya\r\n", 3, E::kNoControlCharacter, 7},
      {"a CR at the very end", head + "ayac a.aya\r", 3, E::kLineEnd, 11},
      {"cut off in a line", head + "ayac a.aya\r\nayac b.a", 4, E::kLineEnd, 9},
      {"cut off in the cd line", "cd /d C:\\ay", 1, E::kLineEnd, 12},
      {"cut off in a name: not a source -oaya00.", head + "ayac -oaya00.", 3,
       E::kLineEnd, 14},
      {"a DEL", head + "ayac a\x7F.aya\r\n", 3, E::kNoControlCharacter, 7},
      // Copy lines that begin as the line before them with the next name.
      {"a tab after a copy line's text",
       head + "ayac a.aya\r\nayac b.aya\r\n\r\ncopy a.exa D:\\\r\n"
              "copy b.exa D:\\\t\r\n",
       7, E::kNoControlCharacter, 15},
      {"a CR at the very end of the second copy block",
       head + "ayac a.aya\r\nayac b.aya\r\n\r\ncopy a.exa D:\\\r\n"
              "copy b.exa D:\\\r\n\r\ncopy a.exa E:\\\r\ncopy b.exa E:\\\r",
       10, E::kLineEnd, 15},
      {"PAUSE in capitals", head + "ayac a\r\nPAUSE\r\n", 4, E::kNextLine},
  };
  for (const Case& c : cases) {
    const TBatchReading read = ReadJob(c.file);
    ASSERT_FALSE(read.ok()) << c.name;
    const TBatchRefusal& r = read.error();
    EXPECT_EQ(r.Line, c.line) << c.name << ": " << RefusalText(read);
    EXPECT_EQ(r.Expected, c.expected) << c.name << ": " << RefusalText(read);
    EXPECT_EQ(r.Column, c.column) << c.name << ": " << RefusalText(read);
  }
}

TEST(BatchReaderTest, RefusalShowsAShortEscapedPieceAndWhatWasExpected) {
  const std::string head = "cd /d C:\\ayac\r\n\r\n";
  struct Case {
    const char* name;
    std::string file;
    std::string piece;   // UTF-8
    std::string detail;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"a control character as \\xNN",
       head + test::Sjis("ayac 綾") + "\t" + test::Sjis("織.aya") + "\r\n",
       "\\x09織.aya", ""},
      {"a byte that is no character", head + "ayac a\x80\r\n", "\\x80", ""},
      {"sixteen characters, then …",
       head + "ayac a\r\nrem 0123456789abcdefghij\r\n", "rem 0123456789ab…",
       ""},
      {"the name a copy line must hold",
       head + test::Sjis("ayac C:\\綾\\a.aya") + "\r\n\r\ncopy x D:\\\r\n",
       "x D:\\", "C:\\綾\\*.exa"},
      {"the interval", head + "ayac a\r\npause\r\nayac b\r\nayac c\r\n",
       "ayac c", "1"},
  };
  for (const Case& c : cases) {
    const TBatchReading read = ReadJob(c.file);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error().Piece, c.piece) << c.name;
    EXPECT_EQ(read.error().Detail, c.detail) << c.name;
  }
}

// With no piece, a refusal tells the end of the file from a line that ends
// where something else was expected.
TEST(BatchReaderTest, RefusalSaysWhetherTheFileHasEnded) {
  const struct {
    const char* name;
    std::string file;
    bool at_end;
  } cases[] = {
      {"an empty file", "", true},
      {"the file ends after the cd line", "cd /d C:\\ayac\r\n", true},
      {"an empty first line", "\r\ncd /d C:\\ayac\r\n", false},
      {"nothing after cd /d", "cd /d \r\n\r\nayac a\r\n", false},
      {"a line with a piece", "rem x\r\n", false},
  };
  for (const auto& c : cases) {
    const TBatchReading read = ReadJob(c.file);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error().AtEnd, c.at_end) << c.name;
  }
}

TEST(BatchReaderTest, LimitsOfALineAndOfTheFile) {
  const std::string head = "cd /d C:\\ayac\r\n\r\n";
  TBatchLimits limits;
  limits.MaxLineBytes = 32;
  const std::string longest = "ayac " + std::string(27, 'a');  // 32 bytes
  EXPECT_TRUE(ReadJob(head + longest + "\r\n", limits).ok());
  const TBatchReading over = ReadJob(head + longest + "a\r\n", limits);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().Line, 3u);
  EXPECT_EQ(over.error().Column, 33u);
  EXPECT_EQ(over.error().Expected, TBatchExpected::kShorterLine);

  // A copy line over the bound though the one before it is not.
  limits.MaxLineBytes = 16;
  const TBatchReading copy =
      ReadJob(head +
                  "ayac a.aya\r\nayac bb.aya\r\n\r\ncopy a.exa D:\\\r\n"
                  "copy bb.exa D:\\\r\n\r\ncopy a.exa E:\\x\\\r\n"
                  "copy bb.exa E:\\x\\\r\n",
              limits);
  ASSERT_FALSE(copy.ok());
  EXPECT_EQ(copy.error().Line, 10u);
  EXPECT_EQ(copy.error().Column, 17u);
  EXPECT_EQ(copy.error().Expected, TBatchExpected::kShorterLine);

  // An endless line stops the reading at the bound; the file's bound is
  // checked before any line is read.
  limits = TBatchLimits();
  limits.MaxFileBytes = 41;
  const std::string file = head + "ayac a.aya\r\nayac b.aya\r\n";
  ASSERT_EQ(file.size(), 41u);
  EXPECT_TRUE(ReadJob(file, limits).ok());
  const TBatchReading big = ReadJob(file + "\n", limits);
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error().Line, 5u);
  EXPECT_EQ(big.error().Expected, TBatchExpected::kSmallerFile);
  EXPECT_EQ(ReadJob(std::string(kMaxBatchLineBytes + 1, 'x')).error().Expected,
            TBatchExpected::kShorterLine);
}

// --- Files that are no job: cut off, foreign, secret ------------------------

// A refusal on an encrypted compile line tells the passphrase's byte, never
// its characters.
TEST(BatchReaderTest, ARefusalNeverShowsAPassphrase) {
  const std::string head = "cd /d C:\\ayac\r\n\r\n";
  const std::string secret = "secretpassword1";  // 15 bytes
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"too short", head + "ayac -p\"" + secret + "\" a.aya\r\n"},
      {"left open", head + "ayac -p\"" + secret + "xyz a.aya\r\n"},
      {"a control byte", head + "ayac -p\"" + secret + "\x01xyz\" a.aya\r\n"},
      {"not code page 932",
       head + "ayac -p\"" + secret + "\x80xyz\" a.aya\r\n"},
      {"cut off", head + "ayac -p\"" + secret + "xy"},
      {"another passphrase", head + "ayac -p\"" + secret +
                                 "xyz\" a.aya\r\nayac -p\"" + secret +
                                 "xyw\" b.aya\r\n"},
      {"in an out job",
       head + "ayac -oa.out a.aya\r\nayac -p\"" + secret + "xyz\" b.aya\r\n"},
  };
  for (const Case& c : cases) {
    const TBatchReading read = ReadJob(c.file);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_TRUE(read.error().Secret || read.error().Piece.empty())
        << c.name << ": " << RefusalText(read);
    for (TLanguage language : {TLanguage::kEnglish, TLanguage::kJapanese}) {
      const std::string text =
          msg::DescribeBatchRefusal(read.error(), language);
      EXPECT_EQ(text.find("secret"), std::string::npos)
          << c.name << ": " << text;
    }
  }
  // After the passphrase the piece is shown again.
  const TBatchReading after =
      ReadJob(head + "ayac -p\"" + secret + "xyz\" \"a.aya\r\n");
  ASSERT_FALSE(after.ok());
  EXPECT_FALSE(after.error().Secret);
  EXPECT_EQ(after.error().Piece, "\"a.aya");
}

// A file saved again in UTF-8 is named as such, not read as mojibake; one
// in code page 932 whose some texts happen to read as UTF-8 stays a job.
TEST(BatchReaderTest, AUtf8FileIsRefusedAsUtf8) {
  const std::string head = "cd /d C:\\ayac\r\n\r\n";
  // 表 in UTF-8 is E8 A1 A8, which code page 932 reads as 陦ｨ.
  const std::string utf8 = head + "ayac C:\\\xE8\xA1\xA8\\a.aya\r\n";
  const TBatchReading read = ReadJob(utf8);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().Expected, TBatchExpected::kNotUtf8);
  EXPECT_EQ(read.error().Line, 3u);
  EXPECT_EQ(read.error().Column, 9u);
  EXPECT_EQ(read.error().Piece, "表\\a.aya");
  // Read piece by piece, the same.
  test::PieceFile file(utf8, 3);
  TBatchReading streamed{TBatchRefusal()};
  ASSERT_TRUE(ReadJob(&file, &streamed).ok());
  ASSERT_FALSE(streamed.ok());
  EXPECT_EQ(streamed.error().Expected, TBatchExpected::kNotUtf8);
  // UTF-8 whose bytes are no code page 932 at all (① is E2 91 A0, and A0
  // begins no character) is named UTF-8 too.
  const TBatchReading circled = ReadJob(head + "ayac \xE2\x91\xA0.aya\r\n");
  ASSERT_FALSE(circled.ok());
  EXPECT_EQ(circled.error().Expected, TBatchExpected::kNotUtf8);
  // Half-width kana whose bytes are valid UTF-8 by chance (ﾟｱ is DF B1,
  // U+07F1), no text's character: code page 932.
  const TBatchReading kana =
      ReadJob(head + "ayac " + test::Sjis("ﾟｱ.aya") + "\r\n");
  ASSERT_TRUE(kana.ok()) << RefusalText(kana);
  EXPECT_EQ(kana.value().Sources.front(), "ﾟｱ.aya");
  // Code page 932 with a text that reads as UTF-8 and one that does not.
  const TBatchReading mixed = ReadJob(head + "ayac \xE8\xA1\xA8.aya\r\n" +
                                      "ayac " + test::Sjis("表.aya") + "\r\n");
  ASSERT_TRUE(mixed.ok()) << RefusalText(mixed);
  EXPECT_EQ(mixed.value().Sources.front(), "陦ｨ.aya");
}

// Junk is refused at its first line, however much of it follows.
TEST(BatchReaderTest, JunkIsRefusedAtItsFirstLineReadingNoFurther) {
  struct Case {
    const char* name;
    std::string start;
    char fill;
    TBatchExpected expected;
  } cases[] = {
      {"yes", "", '\n', TBatchExpected::kCdLine},
      {"y without end", "y\n", 'y', TBatchExpected::kCdLine},
      {"a binary",
       "\x7F"
       "ELF\x02\x01",
       '\0', TBatchExpected::kNoControlCharacter},
  };
  for (const Case& c : cases) {
    test::PieceFile file(c.name == std::string("yes") ? "y\n" : c.start, 65536,
                         c.fill);
    TBatchReading read{TBatchRefusal()};
    ASSERT_TRUE(ReadJob(&file, &read).ok());
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error().Line, 1u) << c.name;
    EXPECT_EQ(read.error().Expected, c.expected) << c.name;
    EXPECT_LE(file.given(), std::size_t{1} << 20) << c.name;
  }
}

// Empty lines that an editor adds at the end are nothing.
TEST(BatchReaderTest, EmptyLinesAtTheEndAreNothing) {
  const std::string batch = test::kOutWorkedExample;
  const TBatchReading plain = ReadJob(batch);
  ASSERT_TRUE(plain.ok());
  for (const char* end : {"\r\n", "\r\n\r\n\n", "\n"}) {
    const TBatchReading read = ReadJob(batch + end);
    ASSERT_TRUE(read.ok()) << RefusalText(read);
    ExpectSameJob(read.value(), plain.value(), "empty lines at the end");
  }
}

// A failure of the file layer is the reading's failure, not a refusal.
TEST(BatchReaderTest, AFailedReadIsAStatus) {
  class Failing : public SequentialFile {
   public:
    Status Read(char*, std::size_t, std::size_t*) override {
      return Status::CannotRead(Status::Reason::kOther, "broken");
    }
    std::optional<std::uint64_t> Size() const override { return {}; }
  } file;
  TBatchReading read{TBatchRefusal()};
  const Status s = ReadJob(&file, &read);
  EXPECT_EQ(s.code(), Status::Code::kCannotRead);
  EXPECT_EQ(s.message(), "broken");
}

}  // namespace
}  // namespace dovrin
