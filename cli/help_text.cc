// The texts built from the option table: the usage that --help prints, the
// manual page dovrin-batch.1 and the page docs/cli.md. They say the same
// things in the same order; only the mark-up differs.

// GCC 12 takes the strings that "text" + std::string builds here for
// overlapping copies, a false alarm inside its own library.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/input_files.h"
#include "cli/options.h"
#include "cli/usage_texts.h"
#include "core/batch_reader.h"
#include "core/messages.h"

namespace dovrin::cli {
namespace {

// The notes below name the limits in words.
static_assert(kMaxLine == 32768);
static_assert(kMaxInputBytes == 64 << 20);
static_assert(kMaxBatchFileBytes == 256 << 20);
static_assert(kMaxBatchLineBytes == 256 << 10);

constexpr std::string_view kSynopsis[] = {
    "out [options] --output FILE",
    "exa [options] --output FILE",
};

constexpr TText kDescription[] = {
    {"Writes a batch file (code page 932, CR LF) that runs ayac, the compiler "
     "of 綾織: \"out\" for output files named one by one (ayac -oNAME "
     "SOURCE), \"exa\" for the 0.97 compiler that writes an .exa file beside "
     "each source. It builds the same files as the window of Dovrin and "
     "checks them by the same rules.",
     "綾織のコンパイラayacを動かすバッチファイル(コードページ932、改行CR "
     "LF)を書きます。「out」は出力ファイルを1つずつ名付ける場合(ayac "
     "-o名前 ソース)、「exa」はソースごとに.exaファイルを書く0.97のコンパイラ"
     "の場合です。Dovrinのウィンドウと同じファイルを作り、同じ規則で確かめま"
     "す。"},
};

constexpr TText kNotes[] = {
    {"A value can also be given as --option=VALUE, so a value may begin with "
     "\"--\".",
     "値は--option=VALUEの形でも書けるので、値が「--"
     "」で始まってもかまいません。"},
    {"Every text on the command line and in the files is UTF-8 and is "
     "converted to code page 932. In list files a line ends with LF or CR LF "
     "and empty lines are skipped. Items from options and files keep their "
     "order.",
     "コマンドラインとファイルのテキストはすべてUTF-"
     "8で、コードページ932に変換します。リストファイルの行末はLFかCR "
     "LFで、空行は読み飛ばします。オプションとファイルの項目は書いた順に並びま"
     "す。"},
    {"Texts are written so that cmd.exe reads them as given: every % is "
     "doubled, and a text with a blank or one of & | < > ^ ( ) , ; = + / is "
     "put in double quotes. In the compiler's arguments the backslashes that "
     "end a quoted text are doubled, so that \\\" does not escape the quote. "
     "A copy destination ends in \\, so that COPY takes it as a folder and "
     "a missing one fails instead of becoming a file. A text that a batch "
     "line cannot carry is refused: a control character (a tab, or a line "
     "end inside a path) or a double quote. So is a folder, name, source or "
     "destination that no Windows file or folder can be: one with < > |, a "
     ": other than a drive's, a device's name as a component (con, nul.out, "
     "LPT1.txt), or ? or * anywhere but in a source's file name, where they "
     "are a pattern the compiler receives. An out job holds at most 100 "
     "entries, as the window's table does.",
     "テキストはcmd.exeが指定どおりに読むように書きます。%はすべて重ね、空白か "
     "& | < > ^ ( ) , ; = + / "
     "を含むテキストは二重引用符で囲みます。コンパイラの引数では、引用符で囲ん"
     "だテキストの最後の\\を重ねて、\\\"が引用符を打ち消さないようにします。コ"
     "ピー先は\\で終わらせ、COPYがフォルダとして扱い、ないときはファイルになら"
     "ずに失敗するようにします。バッチファイルの行に書けないテキスト("
     "タブや、パスの中の改行などの制御文字、二重引用符)は断ります。"
     "Windowsのファイルやフォルダにできないフォルダ、名前、ソース、コピー先("
     "< > | や、ドライブ以外の : を含むもの、con、nul.out、LPT1.txt "
     "などの装置の名前を含むもの、ソースのファイル名の部分以外に ? や * "
     "を含むもの)も断ります。ソースのファイル名の ? と * "
     "はパターンとしてそのままコンパイラに渡します。outのジョブの出力ファイル"
     "は、ウィンドウの表と同じく100個までです。"},
    {"A line of a list file or of the passphrase file may be at most 32768 "
     "bytes long, and a list file at most 64 MiB (67108864 bytes); of the "
     "passphrase file only the first line is read. Reading stops as soon as "
     "a limit is passed, so an endless input ends at once. Of --from, "
     "--sources-from, --entries-from and --passphrase-file, only one may be "
     "\"-\" (standard input) in a run, whether the passphrase is used or "
     "not.",
     "リストファイルとパスフレーズのファイルの1行は32768バイトまで、リストファ"
     "イルは64 "
     "MiB(67108864バイト)"
     "までです。パスフレーズのファイルは1行目だけを読みます。上限を超えるとすぐ"
     "に読むのをやめるので、終わりのない入力もすぐに終わります。--from、--"
     "sources-from、--entries-from、--passphrase-fileのうち「-」(標準入力)"
     "にできるのは1回の実行で1つだけです(パスフレーズを使わないときも数えます)"
     "。"},
    {"--from FILE opens a batch file that Dovrin wrote (the window or "
     "dovrin-batch, in today's words or an earlier version's) as the job to "
     "start from; the mode must be the file's kind, else it is refused "
     "naming both. A file with any line Dovrin never writes (echo, rem, @echo "
     "off, a second cd, a copy that matches no entry or source) is refused "
     "whole, never read in part, and so are an empty file, bytes that are not "
     "code page 932, a control character, a line over 262144 bytes and a file "
     "over 256 MiB; the message names the line, the byte, a piece of the line "
     "and what was expected there, and nothing is written. --from build.bat "
     "--output build.bat replaces the file it read.",
     "--from "
     "FILEは、Dovrin(ウィンドウかdovrin-batch、いまの版か以前の版)"
     "が書いたバッチファイルを、始めのジョブとして開きます。モードはファイルの"
     "種類と同じでなければならず、違うときは両方を示して断ります。Dovrinが書か"
     "ない行(echo、rem、@echo "
     "off、2つ目のcd、どのエントリにもソースにも合わないcopy)"
     "が1行でもあるファイルは、一部だけ読まずに全体を断ります。空のファイル、コ"
     "ードページ932でないバイト、制御文字、262144バイトを超える行、256 "
     "MiBを超えるファイルも断ります。メッセージは行、バイト、その行の一部と、そ"
     "こにあるべきものを示し、何も書き出しません。--from build.bat --output "
     "build.batは読んだファイルを置き換えます。"},
    {"A setting that does nothing is told in a warning on standard error, and "
     "the batch and the status stay as without it: --copy with no "
     "destination, --dest1 or --dest2 without copying, --passphrase-file "
     "without encryption. --encrypt with no passphrase at all (no "
     "--passphrase-file, nor one in a --from file) says so besides the "
     "rule's message. What a --from file holds is never warned about.",
     "何の働きもしない指定は標準エラー出力に警告を表示し、バッチファイルと終了"
     "コードは指定しなかったときと同じです: "
     "コピー先のない--copy、コピーしないときの--dest1と--"
     "dest2、暗号化しないときの--passphrase-"
     "fileです。パスフレーズがまったくない(--passphrase-fileも--"
     "fromのファイルのパスフレーズもない)--"
     "encryptは、規則のメッセージに加えてそのことを示します。--"
     "fromのファイルの内容について警告することはありません。"},
};

struct ExitInfo {
  int status;
  TText meaning;  // for a failed write, followed by its messages
};

constexpr ExitInfo kExits[] = {
    {kExitWritten,
     {"the script was written (--help, --version: the text was printed)",
      "バッチファイルを書き出した(--help、--version: 説明を表示した)"}},
    {kExitInvalidJob,
     {"the job is invalid (its messages on standard error)",
      "ジョブに足りないところがある(メッセージは標準エラー出力)"}},
    {kExitUsage,
     {"bad usage, a text that cannot be converted or carried or that names "
      "no Windows file, a line or a list over its limit, or not enough memory "
      "for the job",
      "使い方の誤り、変換できないか書けないテキストやWindowsのファイル名に"
      "できないテキスト、上限を超える行やリスト、またはジョブにメモリが足り"
      "ない"}},
    {kExitWriteFailed, {"the write failed: ", "書き込みに失敗した: "}},
};

std::string MeaningOf(const ExitInfo& e, TLanguage language) {
  std::string meaning(e.meaning.In(language));
  if (e.status == kExitWriteFailed) {
    const TText kOr = {
        "\"%1\", \"%2\" or \"%3\", then on the next line why, such as "
        "\"%4\", \"%5\", \"%6\" or \"%7\"",
        "「%1」「%2」か「%3」、次の行にその理由(「%4」「%5」「%6」「%7」など)"};
    meaning += msg::Fill(
        kOr.In(language),
        {msg::Fill(msg::kCannotCreateFile.In(language), {"FILE"}),
         msg::Fill(msg::kCannotWriteFile.In(language), {"FILE"}),
         msg::kCannotWriteOutput.In(language),
         msg::kReasonNoSuchFolder.In(language),
         msg::kReasonMayNotWrite.In(language),
         msg::kReasonDiskFull.In(language), msg::kReasonTooLarge.In(language)});
  }
  return meaning;
}

constexpr TText kNothingWritten = {
    "With --output FILE, nothing is written unless the status is 0: a "
    "file already there stays as it was. With --output -, a write that "
    "fails part-way (a full disk, a file size limit) leaves in the stream "
    "what was already written, since a stream cannot be unwritten.",
    "--output FILEでは、終了コードが0でなければ何も書き出さず、すでにある"
    "ファイルはそのままです。--output -では、途中で失敗した書き込み(ディスクが"
    "いっぱい、ファイルサイズの上限)は、それまでに書いた分がストリームに残り"
    "ます。ストリームは書いたものを取り消せないからです。"};

constexpr TText kUsageHeading = {"Usage:", "使い方:"};
constexpr TText kOptionsHeading = {"Options:", "オプション:"};
constexpr TText kExitHeading = {"Exit status:", "終了コード:"};

constexpr std::string_view kExampleIntro =
    "Three sources, encrypted, a pause after every second compilation, and "
    "every .exa file of each source folder copied to D:\\dist; then the "
    "same batch file opened again with one source more:";

constexpr std::string_view kExample[] = {
    "$ cat sources.txt",
    "C:\\work\\game\\title.aya",
    "C:\\work\\lib\\util.aya",
    "C:\\work\\game\\main.aya",
    "$ printf 'abcdefghijklmnop\\n' > pass.txt",
    "$ dovrin-batch exa --compiler-dir 'C:\\ayac' --sources-from sources.txt "
    "\\",
    "    --encrypt --passphrase-file pass.txt --stop-every 2 \\",
    "    --copy --dest1 'D:\\dist' --output build.bat",
    "$ dovrin-batch exa --from build.bat --source 'C:\\work\\game\\end.aya' "
    "\\",
    "    --output build.bat",
};

// Columns a text takes on a terminal: CJK characters (three bytes in
// UTF-8 here) take two.
std::size_t ColumnsOf(std::string_view utf8) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b & 0xC0) == 0x80) continue;
    columns += b >= 0xE0 ? 2 : 1;
  }
  return columns;
}

// Whether a line may break between the character `before` and the one at
// the start of `rest`, with no blank there: where either is wide, unless a
// mark stays with its neighbour (、。）」): after the break, (（「 before it).
bool BreaksBetween(std::string_view before, std::string_view rest) {
  const auto wide = [](std::string_view c) {
    return !c.empty() && static_cast<unsigned char>(c[0]) >= 0xE0;
  };
  if (!wide(before) && !wide(rest)) return false;
  for (std::string_view closing :
       {"、", "。", "）", "」", "』", ")", ":", ","}) {
    if (rest.starts_with(closing)) return false;
  }
  for (std::string_view opening : {"（", "「", "『", "("}) {
    if (before.ends_with(opening)) return false;
  }
  return true;
}

// The length in bytes of the UTF-8 character at the start of `text`.
std::size_t CharLength(std::string_view text) {
  const auto b = static_cast<unsigned char>(text[0]);
  const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return std::min(n, text.size());
}

// `text` cut into the pieces a line may break between: at blanks (the
// blank goes), and with `at_wide` by wide characters (nothing goes). Each
// piece with whether a blank came before it.
std::vector<std::pair<std::string_view, bool>> PiecesOf(std::string_view text,
                                                        bool at_wide) {
  std::vector<std::pair<std::string_view, bool>> pieces;
  bool blank = false;
  while (!text.empty()) {
    if (text[0] == ' ') {
      blank = true;
      text.remove_prefix(1);
      continue;
    }
    std::size_t last = 0;  // where the piece's last character begins
    std::size_t end = CharLength(text);
    while (end < text.size() && text[end] != ' ' &&
           !(at_wide &&
             BreaksBetween(text.substr(last, end - last), text.substr(end)))) {
      last = end;
      end += CharLength(text.substr(end));
    }
    pieces.emplace_back(text.substr(0, end), blank);
    text.remove_prefix(end);
    blank = false;
  }
  return pieces;
}

// `text` wrapped into lines of at most `width` columns, the first one after
// `first` (already `first_columns` wide), the rest after `indent`. English
// breaks at blanks only; Japanese by wide characters too.
std::string Wrap(std::string_view text, const std::string& first,
                 std::size_t first_columns, const std::string& indent,
                 std::size_t width, TLanguage language) {
  std::string out = first;
  std::size_t column = first_columns;
  bool line_empty = true;
  for (const auto& [piece, blank] :
       PiecesOf(text, language == TLanguage::kJapanese)) {
    const std::size_t w = ColumnsOf(piece);
    const std::size_t gap = blank ? 1 : 0;
    if (!line_empty && column + gap + w > width) {
      out += "\n" + indent;
      column = indent.size();
      line_empty = true;
    }
    if (!line_empty && blank) {
      out += ' ';
      ++column;
    }
    out += piece;
    column += w;
    line_empty = false;
  }
  return out + "\n";
}

std::string UsageText(TLanguage language, TPlatform platform) {
  const bool windows = platform == TPlatform::kWindows;
  constexpr std::size_t kWidth = 78;
  constexpr std::size_t kHelpColumn = 27;
  std::string out = std::string(kUsageHeading.In(language)) + "\n";
  for (std::string_view s : kSynopsis) {
    out += "  dovrin-batch " + std::string(s) + "\n";
  }
  for (const TText& p : kDescription) {
    out += "\n" + Wrap(p.In(language), "", 0, "", kWidth, language);
  }
  out += "\n" + std::string(kOptionsHeading.In(language)) + "\n";
  for (For f : {For::kBoth, For::kOut, For::kExa}) {
    if (f != For::kBoth) {
      out += " " + std::string(ModeNameOf(f, language)) + ":\n";
    }
    for (const OptionInfo& o : OptionTable()) {
      if (o.modes != f || (windows && !o.on_windows)) continue;
      const TText& help =
          windows && !o.windows_help.English.empty() ? o.windows_help : o.help;
      std::string head = "  " + std::string(o.name);
      if (!o.value.empty()) head += " " + std::string(o.value);
      if (!o.short_name.empty()) head += ", " + std::string(o.short_name);
      const std::string indent(kHelpColumn, ' ');
      if (head.size() + 1 >= kHelpColumn) {
        out += head + "\n";
        out += Wrap(help.In(language), indent, kHelpColumn, indent, kWidth,
                    language);
      } else {
        head.resize(kHelpColumn, ' ');
        out += Wrap(help.In(language), head, kHelpColumn, indent, kWidth,
                    language);
      }
    }
  }
  for (const TText& p : kNotes) {
    out += "\n" + Wrap(p.In(language), "", 0, "", kWidth, language);
  }
  out += "\n" + std::string(kExitHeading.In(language)) + "\n";
  for (const ExitInfo& e : kExits) {
    const std::string head = "  " + std::to_string(e.status) + "  ";
    out += Wrap(MeaningOf(e, language), head, head.size(),
                std::string(head.size(), ' '), kWidth, language);
  }
  out += Wrap(kNothingWritten.In(language), "", 0, "", kWidth, language);
  return out;
}

// `text` for roff: backslashes and minus signs escaped, and a leading
// control character made plain text.
std::string Roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (out.starts_with('.') || out.starts_with('\'')) out.insert(0, "\\&");
  return out;
}

std::string ManPageText() {
  std::string out =
      ".TH DOVRIN\\-BATCH 1 \"\" \"Dovrin\" \"User Commands\"\n"
      ".SH NAME\n"
      "dovrin\\-batch \\- write batch files that run the 綾織 compiler ayac\n"
      ".SH SYNOPSIS\n";
  for (std::size_t i = 0; i < std::size(kSynopsis); ++i) {
    const std::string_view mode = kSynopsis[i].substr(0, 3);
    out += std::string(i > 0 ? ".br\n" : "") + ".B dovrin\\-batch " +
           std::string(mode) +
           "\n[\\fIoptions\\fR]\n.B \\-\\-output\n.I FILE\n";
  }
  out += ".SH DESCRIPTION\n";
  for (const TText& p : kDescription) out += ".PP\n" + Roff(p.English) + "\n";
  for (const TText& p : kNotes) out += ".PP\n" + Roff(p.English) + "\n";
  out += ".SH OPTIONS\n";
  for (For f : {For::kBoth, For::kOut, For::kExa}) {
    if (f != For::kBoth) out += ".SS \"" + std::string(ModeNameOf(f)) + "\"\n";
    for (const OptionInfo& o : OptionTable()) {
      if (o.modes != f) continue;
      out += ".TP\n";
      if (!o.short_name.empty()) {
        out += "\\fB" + Roff(o.short_name) + "\\fR, ";
      }
      out += "\\fB" + Roff(o.name) + "\\fR";
      if (!o.value.empty()) out += " \\fI" + Roff(o.value) + "\\fR";
      out += "\n" + Roff(o.help.English) + "\n";
    }
  }
  out += ".SH \"EXIT STATUS\"\n";
  for (const ExitInfo& e : kExits) {
    out += ".TP\n.B " + std::to_string(e.status) + "\n" +
           Roff(MeaningOf(e, TLanguage::kEnglish)) + "\n";
  }
  out += ".PP\n" + Roff(kNothingWritten.English) + "\n";
  out += ".SH EXAMPLES\n.PP\n" + Roff(kExampleIntro) + "\n.PP\n.RS\n.nf\n";
  for (std::string_view l : kExample) out += Roff(l) + "\n";
  out += ".fi\n.RE\n";
  return out;
}

// `text` for Markdown: every character that could start mark-up (or end a
// table cell) escaped with a backslash, so that it shows as it is.
std::string Markdown(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\`*_[]<>|#~").find(c) != std::string_view::npos) {
      out += '\\';
    }
    out += c;
  }
  return out;
}

std::string MarkdownText() {
  std::string out =
      "<!-- Made from the option table of dovrin-batch, as its --help and "
      "manual page are; do not edit. -->\n\n"
      "# dovrin-batch\n\n"
      "dovrin-batch: write batch files that run the 綾織 compiler ayac.\n\n"
      "## Synopsis\n\n```\n";
  for (std::string_view s : kSynopsis) {
    out += "dovrin-batch " + std::string(s) + "\n";
  }
  out += "```\n\n## Description\n\n";
  for (const TText& p : kDescription) out += Markdown(p.English) + "\n\n";
  for (const TText& p : kNotes) out += Markdown(p.English) + "\n\n";
  out += "## Options\n\n";
  for (For f : {For::kBoth, For::kOut, For::kExa}) {
    if (f != For::kBoth) out += "### " + std::string(ModeNameOf(f)) + "\n\n";
    for (const OptionInfo& o : OptionTable()) {
      if (o.modes != f) continue;
      out += "- `" + std::string(o.name);
      if (!o.value.empty()) out += " " + std::string(o.value);
      out += "`";
      if (!o.short_name.empty()) out += ", `" + std::string(o.short_name) + "`";
      out += ": " + Markdown(o.help.English) + "\n";
    }
    out += "\n";
  }
  out += "## Exit status\n\n| Status | Meaning |\n|---|---|\n";
  for (const ExitInfo& e : kExits) {
    out += "| " + std::to_string(e.status) + " | " +
           Markdown(MeaningOf(e, TLanguage::kEnglish)) + " |\n";
  }
  out += "\n" + Markdown(kNothingWritten.English) + "\n\n";
  out += "## Example\n\n" + Markdown(kExampleIntro) + "\n\n```\n";
  for (std::string_view l : kExample) out += std::string(l) + "\n";
  out += "```\n";
  return out;
}

}  // namespace
}  // namespace dovrin::cli

namespace dovrin {

const std::string& DovrinBatchUsage(TLanguage language, TPlatform platform) {
  using cli::UsageText;
  static const std::string* usage[2][2] = {
      {new std::string(UsageText(TLanguage::kEnglish, TPlatform::kLinux)),
       new std::string(UsageText(TLanguage::kJapanese, TPlatform::kLinux))},
      {new std::string(UsageText(TLanguage::kEnglish, TPlatform::kWindows)),
       new std::string(UsageText(TLanguage::kJapanese, TPlatform::kWindows))}};
  return *usage[platform == TPlatform::kWindows ? 1 : 0]
               [language == TLanguage::kJapanese ? 1 : 0];
}

const std::string& DovrinBatchVersion() {
  static const std::string* version = new std::string(
      cli::text::Fill(cli::text::kVersionLine, {DOVRIN_VERSION}) + "\n" +
      std::string(cli::text::kLicenceLine) + "\n");
  return *version;
}

std::string DovrinBatchManPage() { return cli::ManPageText(); }

std::string DovrinBatchMarkdown() { return cli::MarkdownText(); }

}  // namespace dovrin
