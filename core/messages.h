// Every message Dovrin itself shows or writes, and the labels of a job's
// fields, each once, in UTF-8. Core and each front end take them from here
// and turn them into what they need: code page 932 for the generator's own
// results (Cp932Of), a box, standard error.

#ifndef DOVRIN_CORE_MESSAGES_H_
#define DOVRIN_CORE_MESSAGES_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace dovrin {

// The languages a message is given in: the window's Japanese, and the
// English that dovrin-batch speaks outside a Japanese locale.
enum class TLanguage { kEnglish, kJapanese };

// One message in both languages, each a pattern for msg::Fill.
struct TText {
  std::string_view English;
  std::string_view Japanese;
  std::string_view In(TLanguage language) const {
    return language == TLanguage::kJapanese ? Japanese : English;
  }
};

// A text of the catalog with its arguments, worded only when shown, in
// the language of whoever shows it: what a rule of a job gives back.
struct TMessage {
  TText Text;
  std::vector<std::string> Args;  // for %1, %2, ...
  std::string In(TLanguage language) const;
  bool operator==(const TMessage& other) const;
};

}  // namespace dovrin

namespace dovrin::msg {

// The rules of a job, in rule order; the first is both kinds' own.
inline constexpr std::string_view kNoCompilerDir =
    "ayacが置いてあるディレクトリを指定してください";
inline constexpr std::string_view kNoOutEntries =
    "*.outのファイルが一つも作成されていません";
inline constexpr std::string_view kOutEntryWithoutSource =
    "コンパイルするファイルが追加されていないアウトファイルがあります";
inline constexpr std::string_view kNoSources =
    "コンパイルするファイルが追加されていません";
// The blank in the middle is one single-byte blank.
inline constexpr std::string_view kShortPassphrase =
    "暗号化のパスフレーズがたりません 最低16バイト以上にしてください";
// A batch the reader could not open again. kBatchLineTooLong: %1 the line,
// %2 its bytes, %3 the bound; kBatchTooLarge: %1 the bytes, %2 the bound.
inline constexpr std::string_view kBatchLineTooLong =
    "バッチファイルの%1行目が%2バイトになり、開き直せる1行の上限の%3バイトを"
    "超えます。長いテキストを短くしてください";
inline constexpr std::string_view kBatchTooLarge =
    "バッチファイルが%1バイトになり、開き直せるファイルの上限の%2バイトを"
    "超えます。ジョブを分けてください";

// A text given to a line builder that no batch line can carry.
inline constexpr std::string_view kUncarriableText =
    "バッチファイルに書けない文字があります";
// Anything else that ends an action.
inline constexpr std::string_view kUnknownError = "不明なエラーが発生しました";

// A folder dropped on the exa source list: its search's progress dialog.
// kFolderSearchLabel: %1 the count found so far.
inline constexpr std::string_view kFolderSearchTitle = "フォルダから追加";
inline constexpr std::string_view kFolderSearchLabel =
    "コンパイルするファイルを探しています（%1 個）";
inline constexpr std::string_view kCancelButton = "キャンセル";
// A folder dropped where one source file goes: %1 the folder.
inline constexpr std::string_view kFolderNotOneSource =
    "フォルダ %1 はコンパイルするファイルにできません";

// Opening a batch file in the window: %1 the file's name. One with too
// many entries is told so by kTooManyOutEntries.
inline constexpr std::string_view kBatchNotAJob =
    "バッチファイル %1 は開けません";
inline constexpr std::string_view kBatchOneAtATime =
    "バッチファイルは一度に一つだけ開けます";
inline constexpr std::string_view kOpenBatchTitle = "バッチファイルを開く";
// %1 the file's name, %2 the page's caption.
inline constexpr std::string_view kReplacePage =
    "%1 を開くと、ページ「%2」の内容が置き換わります。よろしいですか？";
inline constexpr std::string_view kYes = "はい";
inline constexpr std::string_view kNo = "いいえ";

// The labels of a job's fields, as the window names them.
inline constexpr std::string_view kCompilerDirLabel = "ayacがあるディレクトリ";
inline constexpr std::string_view kOutputNameLabel = "出力するファイル";
inline constexpr std::string_view kSourceLabel = "コンパイルするファイル";
inline constexpr std::string_view kPassphraseLabel = "パスフレーズ";
inline constexpr std::string_view kDest1Label = "コピー先ディレクトリ1";
inline constexpr std::string_view kDest2Label = "コピー先ディレクトリ2";

// `pattern` with %1 to %9 replaced by the arguments in order; any other
// "%" stays as it is. A pattern may place them in any order, as a language
// needs.
std::string Fill(std::string_view pattern,
                 std::initializer_list<std::string_view> args);

// A file the file layer could not create, write or read, as both front
// ends word it (core/env_reason.h), and as a failed batch file is told
// (core/batch_script.h): %1 the file. The reason follows on a line of its
// own.
inline constexpr TText kCannotCreateFile = {"cannot create the file %1",
                                            "ファイル %1 を作成できません"};
inline constexpr TText kCannotWriteFile = {"cannot write the file %1",
                                           "ファイル %1 に書き込めません"};
inline constexpr TText kCannotReadFile = {"cannot read the file %1",
                                          "ファイル %1 を読み込めません"};
// Standard output that takes no more bytes; there is no file to name. In
// Japanese also the word of a batch file that took no more bytes.
inline constexpr TText kCannotWriteOutput = {"cannot write to standard output",
                                             "ストリームへの書き込みエラー"};
// Why, for each Status::Reason; a read and a write differ where what is
// missing or forbidden differs.
inline constexpr TText kReasonFolderOfThatName = {
    "a folder of that name is there", "同じ名前のフォルダがあります"};
inline constexpr TText kReasonIsFolder = {"it is a folder, not a file",
                                          "ファイルではなくフォルダです"};
inline constexpr TText kReasonNoSuchFolder = {"the folder does not exist",
                                              "フォルダがありません"};
inline constexpr TText kReasonNoSuchFile = {
    "the file (or a folder of its path) does not exist",
    "ファイル(またはそのフォルダ)がありません"};
inline constexpr TText kReasonMayNotWrite = {"you may not write there",
                                             "書き込む権限がありません"};
inline constexpr TText kReasonMayNotRead = {"you may not read the file",
                                            "読み込む権限がありません"};
inline constexpr TText kReasonReadOnlyDisk = {
    "the disk is read-only or write-protected",
    "ディスクが書き込み禁止になっています"};
inline constexpr TText kReasonDiskFull = {
    "there is not enough free space on the disk",
    "ディスクに十分な空き領域がありません"};
inline constexpr TText kReasonTooLarge = {
    "the file would be larger than the system allows (the file size limit)",
    "ファイルがシステムで許される大きさ(ファイルサイズの上限)を超えます"};
inline constexpr TText kReasonInUse = {
    "another program is using the file",
    "ほかのプログラムがファイルを使用中です"};
inline constexpr TText kReasonNameTooLong = {"the name or the path is too long",
                                             "名前かパスが長すぎます"};
inline constexpr TText kReasonLinkLoop = {
    "its symbolic links lead round in a circle",
    "シンボリックリンクが循環しています"};
inline constexpr TText kReasonTooManyOpen = {"too many files are open",
                                             "開いているファイルが多すぎます"};
inline constexpr TText kReasonOutOfMemory = {"the system has not enough memory",
                                             "システムのメモリが足りません"};
inline constexpr TText kReasonIoError = {
    "the disk or device reported an input/output error",
    "ディスクかデバイスで入出力エラーが起きました"};
// %1 the system's own text.
inline constexpr TText kReasonSystem = {"system error: %1",
                                        "システムのエラー: %1"};

// Texts that name no file or folder Windows can hold, and a table over its
// bound.
// The rule of an out job's entries, in the window's own words.
inline constexpr std::string_view kTooManyOutEntries =
    "アウトファイルは100個までしか追加できません";
// The text at fault in the window's warnings: %1 the field's label, %2 the
// text; with an entry or source, %2 its number from 1 and %3 the text.
inline constexpr std::string_view kNamedText = "「%1」の「%2」";
inline constexpr std::string_view kNamedItem = "「%1」の%2番目「%3」";
// %1 the text at fault (above), %2 the character.
inline constexpr std::string_view kNotInWindowsName =
    "%1に、Windowsのファイルやフォルダの名前に使えない文字「%2」があります。";
inline constexpr std::string_view kPatternInFolder =
    "%1のフォルダの部分に「%2」があります。「?」と「*」は、ファイル名の部分で"
    "パターンとしてだけ使えます。";
// %1 the text at fault, %2 the component.
inline constexpr std::string_view kDeviceName =
    "%1の「%2」はWindowsの装置の名前で、ファイルやフォルダの名前にできません"
    "。";

// A text of the window that cannot become a batch text: %1 the field's
// label, %2 the character. A passphrase's character is never named.
inline constexpr std::string_view kNotShiftJis =
    "「%1」に Shift-JIS で表せない文字「%2」があります。";
inline constexpr std::string_view kSecretNotShiftJis =
    "「%1」に Shift-JIS で表せない文字があります。";
inline constexpr std::string_view kQuoteNotCarried =
    "「%1」にバッチファイルに書けない文字「\"」があります。";
// %2 the control character: its code, and its name (below) where it has one.
inline constexpr std::string_view kControlNotCarried =
    "「%1」にバッチファイルに書けない制御文字（%2）があります。";
inline constexpr std::string_view kSecretNotCarried =
    "「%1」にバッチファイルに書けない文字（制御文字か「\"」）があります。";
// The entry or source of such a text: %1 its number from 1, %2 its text.
inline constexpr std::string_view kEntryOf = "（%1番目「%2」）";
// The names of the common control characters.
inline constexpr std::string_view kNullName = "ヌル文字";
inline constexpr std::string_view kTabName = "タブ";
inline constexpr std::string_view kLineFeedName = "改行";
inline constexpr std::string_view kCarriageReturnName = "復帰";
inline constexpr std::string_view kEscapeName = "エスケープ";
inline constexpr std::string_view kDeleteName = "削除";

// The rules of a job (above) in both languages, for a front end that speaks the
// user's language (dovrin-batch); the window shows their Japanese.
inline constexpr TText kRuleNoCompilerDir = {
    "give the folder in which ayac lives", kNoCompilerDir};
inline constexpr TText kRuleNoOutEntries = {"no .out file is listed",
                                            kNoOutEntries};
inline constexpr TText kRuleOutEntryWithoutSource = {
    "an .out file has no source to compile", kOutEntryWithoutSource};
inline constexpr TText kRuleNoSources = {"no source to compile is listed",
                                         kNoSources};
inline constexpr TText kRuleShortPassphrase = {
    "the passphrase of the encryption is too short: give at least 16 bytes",
    kShortPassphrase};
inline constexpr TText kRuleBatchLineTooLong = {
    "line %1 of the batch file would be %2 bytes, over the %3 bytes a line "
    "may have to be opened again: shorten the long texts",
    kBatchLineTooLong};
inline constexpr TText kRuleBatchTooLarge = {
    "the batch file would be %1 bytes, over the %2 bytes a file may have to "
    "be opened again: split the job",
    kBatchTooLarge};
inline constexpr TText kRuleTooManyOutEntries = {
    "at most 100 .out files can be listed", kTooManyOutEntries};

}  // namespace dovrin::msg

namespace dovrin {

// The code page 932 bytes of a text of this catalog, each of which code
// page 932 holds.
std::string Cp932Of(std::string_view utf8);

}  // namespace dovrin

// dovrin-batch's own messages, in both languages; cli/usage_texts.h
// chooses the language of a run.
namespace dovrin::cli::text {

// --version, one line each: %1 the version. Not translated.
inline constexpr std::string_view kVersionLine = "dovrin-batch (Dovrin) %1";
inline constexpr std::string_view kLicenceLine = "Licence: MIT";

// The line after a fault of the command line.
inline constexpr TText kTryHelp = {
    "Try \"dovrin-batch --help\".",
    "使い方は「dovrin-batch --help」で表示します。"};

// The command line. %1 the argument as given (quoted where said).
inline constexpr TText kNoMode = {
    "no mode given: the first argument is \"out\" or \"exa\"",
    "モードがありません: 最初の引数は「out」か「exa」です"};
inline constexpr TText kUnknownMode = {
    "unknown mode %1: the first argument is \"out\" or \"exa\"",
    "不明なモード %1: 最初の引数は「out」か「exa」です"};
inline constexpr TText kUnknownOption = {"unknown option %1",
                                         "不明なオプション %1"};
// %2 the known option nearest to it.
inline constexpr TText kUnknownOptionNear = {
    "unknown option %1 (did you mean %2?)",
    "不明なオプション %1(%2 のことですか?)"};
inline constexpr TText kUnexpectedArgument = {"unexpected argument %1",
                                              "余分な引数 %1"};
inline constexpr TText kTakesNoValue = {"%1 takes no value",
                                        "%1 は値をとりません"};
inline constexpr TText kNeedsValue = {"%1 needs a value",
                                      "%1 には値が必要です"};
inline constexpr TText kGivenTwice = {"%1 is given more than once",
                                      "%1 が2回以上指定されています"};
// %1 the option, %2 the mode given, %3 the option's own mode.
inline constexpr TText kOtherMode = {
    "%1 cannot be used with %2 (it is for %3 only)",
    "%1 は %2 では使えません(%3 だけのオプションです)"};
// %1 and %2: two options given "-" (--sources-from -, ...).
inline constexpr TText kStandardInputTwice = {
    "%1 and %2 both read standard input, which one run reads only once",
    "%1 と %2 がどちらも標準入力を読みます。標準入力を読めるのは1回の実行で"
    "一度だけです"};
inline constexpr TText kOutputRequired = {
    "--output FILE is required (\"-\" for standard output)",
    "--output FILE が必要です(標準出力なら「-」)"};
inline constexpr TText kOutputEmpty = {
    "--output needs a file name (\"-\" for standard output)",
    "--output にはファイル名が必要です(標準出力なら「-」)"};
// %1 the value, quoted.
inline constexpr TText kBadStopEvery = {
    "--stop-every must be an integer from 0 to 10, not %1",
    "--stop-every は0から10までの整数です(%1 ではありません)"};
inline constexpr TText kBadCopyMethod = {
    "--copy-method must be \"made\" or \"all\", not %1",
    "--copy-method は「made」か「all」です(%1 ではありません)"};
inline constexpr TText kWinePathsOnWindows = {
    "--wine-paths writes Linux paths as Wine names them, and Windows has no "
    "Linux paths: give the paths as Windows names them",
    "--wine-paths はLinuxのパスをWineでの名前で書くオプションで、Windowsには"
    "Linuxのパスがありません。パスはWindowsでの名前で指定してください"};

// Where an item came from: %1 the option and file, %2 the line.
inline constexpr TText kAtLine = {"%1, line %2", "%1 %2行目"};

// The inputs. %1 where (the option and file), %2 the system's reason.
inline constexpr TText kCannotRead = {"%1: cannot read the file: %2",
                                      "%1: ファイルを読めません: %2"};
// %1 where, with its line; %2 the bound in bytes.
inline constexpr TText kLineTooLong = {"%1: the line is longer than %2 bytes",
                                       "%1: 行が%2バイトを超えています"};
inline constexpr TText kFirstLineTooLong = {
    "%1: the first line is longer than %2 bytes",
    "%1: 1行目が%2バイトを超えています"};
inline constexpr TText kEmptySource = {"--source: the path is empty",
                                       "--source: パスが空です"};
inline constexpr TText kNotAnEntry = {"%1: expected NAME=SOURCE",
                                      "%1: NAME=SOURCEの形ではありません"};
inline constexpr TText kEmptyName = {"%1: the NAME before \"=\" is empty",
                                     "%1: 「=」の前のNAMEが空です"};

// A list over its bound: %1 the bound in bytes, %2 in MiB.
inline constexpr TText kInputTooLarge = {
    "the list is longer than %1 bytes (%2 MiB), the most one list may hold",
    "リストが%1バイト(%2 MiB)を超えています。リスト1つの上限です"};

// --from with a file of the other kind: %1 the file's kind, %2 the mode
// given (kOutKind, kExaKind).
inline constexpr TText kKindMismatch = {
    "the file holds %1, not %2: give the mode of the file",
    "このファイルは%1で、%2ではありません。ファイルの種類のモードを指定して"
    "ください"};
inline constexpr TText kOutKind = {
    "an out job (ayac -oNAME SOURCE, the page 綾織)",
    "outのジョブ(ayac -o名前 ソース、「綾織」ページ)"};
inline constexpr TText kExaKind = {
    "an exa job (ayac SOURCE, the page 綾織 0.97)",
    "exaのジョブ(ayac ソース、「綾織 0.97」ページ)"};

// Settings that do nothing, told on standard error without failing the
// run; the batch is the one made without them.
inline constexpr TText kWarning = {"warning: ", "警告: "};
// Worded by what the job holds, which a --from file may have set.
inline constexpr TText kCopyWithoutDestination = {
    "copying is on, but both destinations are empty: no copy line is "
    "written",
    "コピーする設定ですが、コピー先が二つとも空なので、コピーの行を書きません"};
// %1 --dest1 or --dest2.
inline constexpr TText kDestinationWithoutCopy = {
    "%1 is not used: copying is off", "コピーしない設定なので %1 は使いません"};
inline constexpr TText kPassphraseFileWithoutEncrypt = {
    "--passphrase-file is not used: encryption is off",
    "暗号化しない設定なので --passphrase-file は使いません"};
inline constexpr TText kEncryptWithoutPassphraseFile = {
    "encryption is on, but no passphrase was given (--passphrase-file)",
    "暗号化する設定ですが、パスフレーズが指定されていません"
    "(--passphrase-file)"};

inline constexpr TText kOutOfMemory = {
    "not enough memory for this job; nothing was written",
    "このジョブにはメモリが足りません。何も書き出していません"};

// A text that cannot become a batch text: %1 where, %2 the subject
// (kTheText, ...), %3 why (below).
inline constexpr TText kComplaint = {"%1: %2 %3", "%1: %2は%3"};
inline constexpr TText kTheText = {"the text", "テキスト"};
inline constexpr TText kTheLine = {"the line", "行"};
inline constexpr TText kThePassphrase = {"the passphrase",
                                         msg::kPassphraseLabel};

// Where in a text: %1 the byte, from 1; %2 the piece before it.
inline constexpr TText kPlace = {"byte %1", "%1バイト目"};
inline constexpr TText kPlaceAfter = {"byte %1, after \"%2\"",
                                      "%1バイト目、「%2」の後"};
// Why, %1 the place: a text that does not convert.
inline constexpr TText kNotUtf8 = {"is not valid UTF-8 (%1)",
                                   "UTF-8として正しくありません(%1)"};
inline constexpr TText kSecretNotCp932 = {
    "holds a character that cannot be converted to CP932 (%1)",
    "CP932に変換できない文字を含みます(%1)"};
// %2 the character, as shown ("\"é\" (U+00E9)" or "U+009B").
inline constexpr TText kNotCp932 = {
    "holds %2, which cannot be converted to CP932 (%1)",
    "%2を含み、CP932に変換できません(%1)"};
inline constexpr TText kShownCharacter = {"\"%1\" (%2)", "「%1」(%2)"};
// A text that a batch line cannot carry; %2 what it holds.
inline constexpr TText kUncarriable = {
    "holds %2, which a batch line cannot carry (%1)",
    "%2を含み、バッチファイルの行に書けません(%1)"};
inline constexpr TText kControlOrQuote = {
    "a control character or a double quote", "制御文字か二重引用符"};
// %1 the code point.
inline constexpr TText kControlCharacter = {"the control character %1",
                                            "制御文字 %1 "};
inline constexpr TText kCrAlone = {
    "; do the file's lines end in CR alone?",
    "。ファイルの行末がCRだけになっていませんか?"};

// Why --wine-paths cannot name a path. %1 the character (kBackslash, ...),
// %2 where it is ("byte 7, after ...").
inline constexpr TText kUnnamableCharacter = {
    "the path holds %1, which no Windows name holds, so --wine-paths cannot "
    "name it (%2)",
    "パスが%1を含み、これはWindowsの名前に使えないので、--wine-pathsでは"
    "名付けられません(%2)"};
// %1 kBlank or kDot, %2 where it is.
inline constexpr TText kUnnamableEnd = {
    "the path has a name that ends in %1, which no Windows name does, so "
    "--wine-paths cannot name it (%2)",
    "パスに%1で終わる名前があり、Windowsの名前はそう終わらないので、"
    "--wine-pathsでは名付けられません(%2)"};

// Why a text names no file or folder Windows can hold: %1 the place, %2
// the character (kColon, ...) or the component.
inline constexpr TText kNotInWindowsName = {
    "holds %2, which no Windows file or folder name holds (%1)",
    "%2を含み、これはWindowsのファイルやフォルダの名前に使えません(%1)"};
inline constexpr TText kPatternInFolder = {
    "holds %2 in a folder's name: a source takes \"?\" and \"*\" only in "
    "its file name, as a pattern (%1)",
    "フォルダの名前に%2を含みます。コンパイルするファイルの「?」と「*」は"
    "ファイル名の部分でパターンとしてだけ使えます(%1)"};
inline constexpr TText kDeviceName = {
    "holds \"%2\", a Windows device's name, which no file or folder may "
    "have (%1)",
    "Windowsの装置の名前「%2」を含み、これはファイルやフォルダの名前に"
    "できません(%1)"};

inline constexpr TText kBackslash = {"a backslash (\\)",
                                     "バックスラッシュ(\\)"};
inline constexpr TText kColon = {"a colon (:)", "コロン(:)"};
inline constexpr TText kAsterisk = {"an asterisk (*)", "アスタリスク(*)"};
inline constexpr TText kQuestionMark = {"a question mark (?)", "疑問符(?)"};
inline constexpr TText kDoubleQuote = {"a double quote (\")", "二重引用符(\")"};
inline constexpr TText kLessThan = {"a less-than sign (<)", "小なり記号(<)"};
inline constexpr TText kGreaterThan = {"a greater-than sign (>)",
                                       "大なり記号(>)"};
inline constexpr TText kVerticalBar = {"a vertical bar (|)", "縦線(|)"};
inline constexpr TText kBlank = {"a blank", "空白"};
inline constexpr TText kDot = {"a dot", "点"};

}  // namespace dovrin::cli::text

#endif  // DOVRIN_CORE_MESSAGES_H_
