// The texts of both jobs as cmd.exe must read them: one row per rule and
// per trap, through the real generators; and the refusal of texts a batch
// line cannot carry.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/batch_text.h"
#include "core/exa_job.h"
#include "core/out_job.h"
#include "core/test_util.h"

namespace dovrin {
namespace {

using test::Sjis;

// The lines of `script`, turned back into UTF-8 for readable failures.
std::vector<std::string> Utf8Lines(const TBatchScript& script) {
  std::vector<std::string> lines;
  for (const std::string& l : test::LinesOf(script)) {
    std::string utf8;
    EXPECT_TRUE(Cp932ToUtf8(l, &utf8)) << l;
    lines.push_back(utf8);
  }
  return lines;
}

// Each row is one exa job with one source. Its texts are given in UTF-8 and turned into code page
// 932 by Sjis before building. The script comes back as UTF-8 through Utf8Lines, so a failing row
// prints readable lines. Copying is on in every row. A row with an empty destination expects no
// copy line at all, as the folder and passphrase rows show.
TEST(JobQuotingTest, ExaJobTextsAreWrittenAsCmdReadsThem) {
  // One row: `lines` is the whole script expected, the cd line and the blank line after it
  // included. all_files picks "*.exa" in the source's folder (true) or the source's own name with
  // .exa (false).
  struct Case {
    const char* name;
    const char* dir;
    const char* source;
    const char* passphrase;  // nullptr: no encryption
    const char* dest;
    bool all_files;
    std::vector<std::string> lines;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"ampersand in a folder",
       "C:\\ayac",
       "C:\\R&D\\x.aya",
       nullptr,
       "D:\\d",
       true,
       {"cd /d C:\\ayac", "", "ayac \"C:\\R&D\\x.aya\"", "",
        "copy \"C:\\R&D\\*.exa\" D:\\d\\"}},
      {"percent in a folder",
       "C:\\ayac",
       "C:\\100%\\y.aya",
       nullptr,
       "D:\\d",
       false,
       {"cd /d C:\\ayac", "", "ayac C:\\100%%\\y.aya", "",
        "copy C:\\100%%\\y.exa D:\\d\\"}},
      {"blank in source, folder and destination",
       "C:\\My Tools",
       "C:\\My Games\\a.aya",
       nullptr,
       "D:\\out dir",
       true,
       {"cd /d \"C:\\My Tools\"", "", "ayac \"C:\\My Games\\a.aya\"", "",
        "copy \"C:\\My Games\\*.exa\" \"D:\\out dir\\\""}},
      {"blank, made files only",
       "C:\\ayac",
       "C:\\My Games\\a.aya",
       nullptr,
       "D:\\d",
       false,
       {"cd /d C:\\ayac", "", "ayac \"C:\\My Games\\a.aya\"", "",
        "copy \"C:\\My Games\\a.exa\" D:\\d\\"}},
      {"parentheses and percent in the compiler folder",
       "C:\\Program Files (x86)\\%APP%",
       "a.aya",
       nullptr,
       "",
       true,
       {"cd /d \"C:\\Program Files (x86)\\%%APP%%\"", "", "ayac a.aya"}},
      {"passphrase: percent doubled, signs kept in its quotes",
       "C:\\ayac",
       "a.aya",
       "abcdefgh&%PATH%^|<>()",
       "",
       true,
       {"cd /d C:\\ayac", "", "ayac -p\"abcdefgh&%%PATH%%^|<>()\" a.aya"}},
      {"passphrase ending in a backslash: doubled before its quote",
       "C:\\ayac",
       "a.aya",
       "abcdefghijklmno\\",
       "",
       true,
       {"cd /d C:\\ayac", "", "ayac -p\"abcdefghijklmno\\\\\" a.aya"}},
      {"passphrase ending in ソ, whose 0x5C is no backslash",
       "C:\\ayac",
       "a.aya",
       "abcdefghijklmnソ",
       "",
       true,
       {"cd /d C:\\ayac", "", "ayac -p\"abcdefghijklmnソ\" a.aya"}},
      {"plus and slash: COPY would join files and read a switch",
       "C:\\a+b",
       "C:\\a+b\\x/y.aya",
       nullptr,
       "D:\\x+y",
       false,
       {"cd /d \"C:\\a+b\"", "", "ayac \"C:\\a+b\\x/y.aya\"", "",
        "copy \"C:\\a+b\\x/y.exa\" \"D:\\x+y\\\""}},
      {"plus in the folder of a wildcard",
       "C:\\ayac",
       "C:\\a+b\\x.aya",
       nullptr,
       "D:\\d",
       true,
       {"cd /d C:\\ayac", "", "ayac \"C:\\a+b\\x.aya\"", "",
        "copy \"C:\\a+b\\*.exa\" D:\\d\\"}},
      {"trail bytes 0x5E and 0x7C are no signs",
       "C:\\タポ",
       "C:\\タポ\\a.aya",
       nullptr,
       "D:\\タポ",
       true,
       {"cd /d C:\\タポ", "", "ayac C:\\タポ\\a.aya", "",
        "copy C:\\タポ\\*.exa D:\\タポ\\"}},
      {"a real caret after a double-byte character",
       "C:\\ayac",
       "C:\\タ^\\a.aya",
       nullptr,
       "",
       true,
       {"cd /d C:\\ayac", "", "ayac \"C:\\タ^\\a.aya\""}},
      {"comma, semicolon and equals split a word too",
       "C:\\ayac",
       "C:\\a,b;c=d.aya",
       nullptr,
       "D:\\x=y",
       false,
       {"cd /d C:\\ayac", "", "ayac \"C:\\a,b;c=d.aya\"", "",
        "copy \"C:\\a,b;c=d.exa\" \"D:\\x=y\\\""}},
      {"a pipe and redirections",
       "C:\\ayac",
       "C:\\a|b<c>d.aya",
       nullptr,
       "",
       true,
       {"cd /d C:\\ayac", "", "ayac \"C:\\a|b<c>d.aya\""}},
      {"a destination ending in a delimiter gets no second one",
       "C:\\ayac",
       "C:\\My Games\\a.aya",
       nullptr,
       "D:\\out dir\\",
       false,
       {"cd /d C:\\ayac", "", "ayac \"C:\\My Games\\a.aya\"", "",
        "copy \"C:\\My Games\\a.exa\" \"D:\\out dir\\\""}},
      {"a full-width blank needs no quotes",
       "C:\\ayac",
       "C:\\My　Games\\a.aya",
       nullptr,
       "",
       true,
       {"cd /d C:\\ayac", "", "ayac C:\\My　Games\\a.aya"}},
  };
  // The rows run in order. A failure names its row through `name`, since all rows share one test.
  for (const Case& c : cases) {
    TExaJob job;
    job.CompilerDir = Sjis(c.dir);
    job.Sources = {Sjis(c.source)};
    job.Encrypt = c.passphrase != nullptr;
    if (job.Encrypt) job.Passphrase = Sjis(c.passphrase);
    // Dest2 stays empty, so only one copy block can appear. That keeps each row to the quoting of
    // a single destination.
    job.Copy = {true, Sjis(c.dest), "", c.all_files};
    // Each row must first pass the job's rules. Otherwise a changed rule would show up here as a
    // quoting failure with a confusing diff.
    ASSERT_TRUE(ValidateExaJob(job).empty()) << c.name;
    EXPECT_EQ(Utf8Lines(BuildExaScript(job)), c.lines) << c.name;
  }
}

TEST(JobQuotingTest, OutJobTextsAreWrittenAsCmdReadsThem) {
  struct Case {
    const char* name;
    const char* output;
    const char* source;
    const char* dest;
    bool all_files;
    std::vector<std::string> lines;  // after the preamble
  };
  const std::vector<Case> cases = {
      {"ordinary texts unchanged",
       "aya00.out",
       "C:\\work\\a.aya",
       "D:\\d",
       false,
       {"ayac -oaya00.out C:\\work\\a.aya", "", "copy aya00.out D:\\d\\"}},
      {"blank in the output name",
       "my out.out",
       "a.aya",
       "D:\\d",
       false,
       {"ayac -o\"my out.out\" a.aya", "", "copy \"my out.out\" D:\\d\\"}},
      {"percent in the output name",
       "100%.out",
       "a.aya",
       "D:\\d",
       false,
       {"ayac -o100%%.out a.aya", "", "copy 100%%.out D:\\d\\"}},
      {"ampersand in the source",
       "a.out",
       "C:\\R&D\\x.aya",
       "",
       true,
       {"ayac -oa.out \"C:\\R&D\\x.aya\""}},
      {"the fixed pattern, a destination with a blank",
       "aya00.out",
       "a.aya",
       "D:\\out dir",
       true,
       {"ayac -oaya00.out a.aya", "", "copy aya??.out \"D:\\out dir\\\""}},
      {"percent in the destination",
       "aya00.out",
       "a.aya",
       "D:\\50%",
       true,
       {"ayac -oaya00.out a.aya", "", "copy aya??.out D:\\50%%\\"}},
      {"a destination ending in ソ, whose 0x5C is no delimiter",
       "a.out",
       "a.aya",
       "D:\\ソ",
       false,
       {"ayac -oa.out a.aya", "", "copy a.out D:\\ソ\\"}},
      {"a destination ending in a delimiter gets no second one",
       "aya00.out",
       "a.aya",
       "D:\\",
       true,
       {"ayac -oaya00.out a.aya", "", "copy aya??.out D:\\"}},
      {"a name ending in a backslash: doubled for the compiler only",
       "my out\\",
       "a.aya",
       "D:\\d",
       false,
       {"ayac -o\"my out\\\\\" a.aya", "", "copy \"my out\\\" D:\\d\\"}},
      {"a quoted source ending in a backslash",
       "a.out",
       "C:\\My Games\\",
       "",
       true,
       {"ayac -oa.out \"C:\\My Games\\\\\""}},
      {"a name ending in ソ keeps its last byte as it is",
       "my ソ",
       "a.aya",
       "",
       true,
       {"ayac -o\"my ソ\" a.aya"}},
      {"plus in a name",
       "a+b.out",
       "a.aya",
       "D:\\d",
       false,
       {"ayac -o\"a+b.out\" a.aya", "", "copy \"a+b.out\" D:\\d\\"}},
      // cmd.exe ends the command name at the first blank outside quotes and
      // hands the rest of the line to ayac unchanged, so a quoted argument
      // may begin with a blank.
      {"a name beginning with a blank",
       " lead.out",
       "a.aya",
       "D:\\d",
       false,
       {"ayac -o\" lead.out\" a.aya", "", "copy \" lead.out\" D:\\d\\"}},
      {"an empty source stays empty", "a.out", "", "", true, {"ayac -oa.out "}},
      {"trail bytes in a name",
       "タポ.out",
       "C:\\ポ\\タ.aya",
       "",
       true,
       {"ayac -oタポ.out C:\\ポ\\タ.aya"}},
  };
  // The compiler folder is the same ordinary C:\ayac in every row, so the preamble never varies
  // and is prepended here rather than repeated in each row.
  for (const Case& c : cases) {
    TOutJob job;
    job.CompilerDir = "C:\\ayac";
    job.Entries = {{Sjis(c.output), Sjis(c.source)}};
    job.Copy = {true, Sjis(c.dest), "", c.all_files};
    // The expected script is the preamble "cd /d C:\ayac" and a blank line, then the row's lines.
    // For example, "ordinary texts unchanged" expects five lines in all.
    std::vector<std::string> want = {"cd /d C:\\ayac", ""};
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Utf8Lines(BuildOutScript(job)), want) << c.name;
  }
}

// Two destinations holding different signs, a blank with "%" and an "&". Each gets its own copy
// block, separated by a blank line, with the same quoting and the trailing backslash added inside
// the quotes.
TEST(JobQuotingTest, BothDestinationsAreQuotedAlike) {
  TExaJob job;
  job.CompilerDir = "C:\\ayac";
  job.Sources = {"C:\\a b\\x.aya"};
  job.Copy = {true, "D:\\1 %", "E:\\2&", true};
  EXPECT_EQ(
      test::LinesOf(BuildExaScript(job)),
      (std::vector<std::string>{"cd /d C:\\ayac", "", "ayac \"C:\\a b\\x.aya\"",
                                "", "copy \"C:\\a b\\*.exa\" \"D:\\1 %%\\\"",
                                "", "copy \"C:\\a b\\*.exa\" \"E:\\2&\\\""}));
  TOutJob out;
  out.CompilerDir = "C:\\ayac";
  out.Entries = {{"a.out", "a.aya"}};
  out.Copy = job.Copy;
  // The out job's expected lines are compared byte for byte. The texts are plain ASCII, so code
  // page 932 and UTF-8 agree and no Sjis or Utf8Lines conversion is needed.
  EXPECT_EQ(test::LinesOf(BuildOutScript(out)),
            (std::vector<std::string>{
                "cd /d C:\\ayac", "", "ayac -oa.out a.aya", "",
                "copy aya??.out \"D:\\1 %%\\\"", "copy a.out \"D:\\1 %%\\\"",
                "", "copy aya??.out \"E:\\2&\\\"", "copy a.out \"E:\\2&\\\""}));
}

// A job of each kind with every field ordinary, and a way to spoil one.
struct Spoil {
  // Labels the field in failure messages. For either kind, a null function means that kind has no
  // such field, and the row is skipped for it.
  const char* field;
  std::function<void(TOutJob*, std::string)> out;  // nullptr: no such field
  std::function<void(TExaJob*, std::string)> exa;
};

// Every spoiled text in every field must make the builder throw EUncarriableText rather than
// return a script. The texts cover line ends, NUL, a tab, an escape sequence, DEL and a quote that
// would end a quoted word.
TEST(JobQuotingTest, AnUncarriableTextIsNeverWritten) {
  const std::vector<Spoil> spoils = {
      {"compiler folder", [](TOutJob* j, std::string t) { j->CompilerDir = t; },
       [](TExaJob* j, std::string t) { j->CompilerDir = t; }},
      {"source",
       [](TOutJob* j, std::string t) { j->Entries[1].SourcePath = t; },
       [](TExaJob* j, std::string t) { j->Sources[1] = t; }},
      {"output name",
       [](TOutJob* j, std::string t) { j->Entries[0].OutputName = t; },
       nullptr},
      {"passphrase", nullptr,
       [](TExaJob* j, std::string t) {
         // The spoiled bytes are followed by the ordinary sixteen-character passphrase, so apart
         // from them the text is the one the ordinary job carries.
         j->Passphrase = t + "0123456789abcdef";
       }},
      {"destination 1", [](TOutJob* j, std::string t) { j->Copy.Dest1 = t; },
       [](TExaJob* j, std::string t) { j->Copy.Dest1 = t; }},
      {"destination 2", [](TOutJob* j, std::string t) { j->Copy.Dest2 = t; },
       [](TExaJob* j, std::string t) { j->Copy.Dest2 = t; }},
  };
  // The first text would add a second command line if it were written. Each later text holds one
  // control byte or quote between ordinary characters.
  const std::vector<std::string> texts = {"C:\\x.aya\r\ndel /q C:\\*",
                                          "a\nb",
                                          "a\rb",
                                          std::string("a\0b", 3),
                                          "a\tb",
                                          "\x1b]0;x\x07",
                                          "a\x7f",
                                          "a\"&calc&\"b"};
  // Each field is tried with each text: six fields by eight texts, with a check for each kind that
  // has the field.
  for (const Spoil& s : spoils) {
    for (const std::string& t : texts) {
      // PrintToString shows the control bytes escaped, so a failure names the exact text along
      // with its field.
      const std::string what =
          std::string(s.field) + " " + testing::PrintToString(t);
      if (s.out) {
        TOutJob job;
        job.CompilerDir = "C:\\ayac";
        // Two entries: the source spoil hits the second one, so the first, ordinary entry is
        // handled before the refusal must still come.
        job.Entries = {{"a.out", "a.aya"}, {"b.out", "b.aya"}};
        // Both destinations are enabled, so that a spoil in either one reaches the builder. The
        // out job copies named files and the exa job uses a wildcard, covering both copy forms.
        job.Copy = {true, "D:\\d", "E:\\e", false};
        s.out(&job, t);
        EXPECT_THROW(BuildOutScript(job), EUncarriableText) << what;
      }
      if (s.exa) {
        TExaJob job;
        job.CompilerDir = "C:\\ayac";
        job.Sources = {"a.aya", "b.aya"};
        // Encryption is on, so that the passphrase is written and a spoil in it is checked.
        job.Encrypt = true;
        job.Passphrase = "0123456789abcdef";
        job.Copy = {true, "D:\\d", "E:\\e", true};
        s.exa(&job, t);
        EXPECT_THROW(BuildExaScript(job), EUncarriableText) << what;
      }
    }
  }
}

// The disabled texts here would each throw if checked. The script must come out whole, without the
// passphrase switch or any copy line.
TEST(JobQuotingTest, TextsThatAreNotWrittenAreNotChecked) {
  // A passphrase without encryption and destinations without copying are
  // kept by the job but never reach the script.
  TExaJob exa;
  exa.CompilerDir = "C:\\ayac";
  exa.Sources = {"a.aya"};
  exa.Passphrase = "x\ny";
  exa.Copy = {false, "D:\\\r\n", "E:\\\"", true};
  EXPECT_EQ(test::LinesOf(BuildExaScript(exa)),
            (std::vector<std::string>{"cd /d C:\\ayac", "", "ayac a.aya"}));
  TOutJob out;
  out.CompilerDir = "C:\\ayac";
  out.Entries = {{"a.out", "a.aya"}};
  out.Copy = exa.Copy;
  EXPECT_EQ(
      test::LinesOf(BuildOutScript(out)),
      (std::vector<std::string>{"cd /d C:\\ayac", "", "ayac -oa.out a.aya"}));
}

// Each row changes one field of an ordinary job and says whether the setlocal line must appear.
TEST(JobQuotingTest, AnExclamationMarkWrittenTurnsDelayedExpansionOff) {
  // Where delayed expansion is on, cmd.exe reads !x! as a variable and
  // drops a lone "!": a script that writes one begins by turning it off,
  // and only such a script. A text the script does not write does not
  // count.
  struct Row {
    const char* field;
    std::function<void(TOutJob*)> out;  // nullptr: no such field
    std::function<void(TExaJob*)> exa;
    bool written;
  };
  // The last row shows the check works on bytes in code page 932, not on characters.
  const std::vector<Row> rows = {
      {"nothing", [](TOutJob*) {}, [](TExaJob*) {}, false},
      {"compiler folder", [](TOutJob* j) { j->CompilerDir = "C:\\a!b"; },
       [](TExaJob* j) { j->CompilerDir = "C:\\a!b"; }, true},
      {"source", [](TOutJob* j) { j->Entries[1].SourcePath = "C:\\s!x!\\b"; },
       [](TExaJob* j) { j->Sources[1] = "C:\\s!x!\\a!b.aya"; }, true},
      {"output name", [](TOutJob* j) { j->Entries[0].OutputName = "a!.out"; },
       nullptr, true},
      {"passphrase, encrypting", nullptr,
       [](TExaJob* j) { j->Passphrase = "0123456789abcdef!"; }, true},
      {"passphrase, not encrypting", nullptr,
       [](TExaJob* j) {
         j->Encrypt = false;
         j->Passphrase = "0123456789abcdef!";
       },
       false},
      {"destination 1", [](TOutJob* j) { j->Copy.Dest1 = "D:\\!"; },
       [](TExaJob* j) { j->Copy.Dest1 = "D:\\!"; }, true},
      {"destination 2", [](TOutJob* j) { j->Copy.Dest2 = "E:\\x!"; },
       [](TExaJob* j) { j->Copy.Dest2 = "E:\\x!"; }, true},
      {"destinations, not copying",
       [](TOutJob* j) {
         j->Copy = {false, "D:\\!", "E:\\!", false};
       },
       [](TExaJob* j) {
         j->Copy = {false, "D:\\!", "E:\\!", true};
       },
       false},
      {"a full-width ！, whose bytes hold no 0x21",
       [](TOutJob* j) { j->Entries[1].SourcePath = Sjis("C:\\！\\b"); },
       [](TExaJob* j) { j->Sources[1] = Sjis("C:\\！\\b.aya"); }, false},
  };
  // The exact line expected first in a script that writes an exclamation mark.
  const std::string off = "setlocal DisableDelayedExpansion";
  for (const Row& row : rows) {
    if (row.out) {
      TOutJob job;
      job.CompilerDir = "C:\\ayac";
      // Two entries and two destinations, so that a row can spoil the second item or either
      // destination.
      job.Entries = {{"a.out", "a.aya"}, {"b.out", "b.aya"}};
      job.Copy = {true, "D:\\d", "E:\\e", false};
      row.out(&job);
      const std::vector<std::string> lines = test::LinesOf(BuildOutScript(job));
      // The line must be first exactly when the row writes a "!", and absent otherwise.
      EXPECT_EQ(lines[0] == off, row.written) << "out: " << row.field;
      // The line stands first, before the cd, and there alone.
      EXPECT_EQ(std::count(lines.begin(), lines.end(), off),
                row.written ? 1 : 0)
          << "out: " << row.field;
    }
    if (row.exa) {
      TExaJob job;
      job.CompilerDir = "C:\\ayac";
      job.Sources = {"a.aya", "b.aya"};
      // Encryption is on here, so the passphrase rows test whether a written passphrase counts.
      // The row that turns it off expects no line.
      job.Encrypt = true;
      job.Passphrase = "0123456789abcdef";
      job.Copy = {true, "D:\\d", "E:\\e", false};
      row.exa(&job);
      const std::vector<std::string> lines = test::LinesOf(BuildExaScript(job));
      EXPECT_EQ(lines[0] == off, row.written) << "exa: " << row.field;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), off),
                row.written ? 1 : 0)
          << "exa: " << row.field;
    }
  }
}

// The whole rendered text, line ends included: every line ends in CR LF. The setlocal line
// precedes "cd /d".
TEST(JobQuotingTest, TheDelayedExpansionLineComesBeforeTheFolder) {
  TExaJob exa;
  exa.CompilerDir = "C:\\ay!ac";
  // A source with "!" both in its folder and in its name. The wildcard copy line keeps the
  // folder's "!x!" as written.
  exa.Sources = {"Z:\\w\\s!x!\\a!b.aya"};
  exa.Copy = {true, "D:\\d", "", true};
  EXPECT_EQ(BuildExaScript(exa).Render(),
            "setlocal DisableDelayedExpansion\r\n"
            "cd /d C:\\ay!ac\r\n"
            "\r\n"
            "ayac Z:\\w\\s!x!\\a!b.aya\r\n"
            "\r\n"
            "copy Z:\\w\\s!x!\\*.exa D:\\d\\\r\n");
  TOutJob out;
  out.CompilerDir = "C:\\ayac";
  out.Entries = {{"aya!1.out", "a.aya"}, {"x!.out", "b.aya"}};
  // StopEvery 2 with two entries gives one "pause" after the second compile line.
  out.StopEvery = 2;
  // An empty Dest1 with copying on gives no block for it; only E:\e is copied to. x!.out gets its
  // own line beside the pattern.
  out.Copy = {true, "", "E:\\e", true};
  EXPECT_EQ(BuildOutScript(out).Render(),
            "setlocal DisableDelayedExpansion\r\n"
            "cd /d C:\\ayac\r\n"
            "\r\n"
            "ayac -oaya!1.out a.aya\r\n"
            "ayac -ox!.out b.aya\r\n"
            "pause\r\n"
            "\r\n"
            "copy aya??.out E:\\e\\\r\n"
            "copy x!.out E:\\e\\\r\n");
}

// The refusal's text is compared with the message in code page 932. A front end can then show
// what() as it comes, without converting it.
TEST(JobQuotingTest, TheRefusalSaysSoInCodePage932) {
  TExaJob job;
  // A compiler folder ending in CR LF is enough to make the builder refuse.
  job.CompilerDir = "C:\\ayac\r\n";
  job.Sources = {"a.aya"};
  try {
    BuildExaScript(job);
    // Reached only when the builder returns instead of throwing.
    FAIL() << "no refusal";
  } catch (const EUncarriableText& e) {
    EXPECT_EQ(std::string(e.what()),
              Sjis("バッチファイルに書けない文字があります"));
  }
}

}  // namespace
}  // namespace dovrin
