// Every message Dovrin itself shows or writes, and the labels of a job's
// fields, each once, in UTF-8. Core and each front end take them from here
// and turn them into what they need: code page 932 for the generator's own
// results (Cp932Of), a box, standard error.

#ifndef DOVRIN_CORE_MESSAGES_H_
#define DOVRIN_CORE_MESSAGES_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/batch_reader.h"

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

// Writing a batch file. kCreateError holds one "%s", for the path.
inline constexpr std::string_view kCreateError = "ファイル %s を作成できません";
inline constexpr std::string_view kWriteError = "ストリームへの書き込みエラー";
// Why a file could not be written: the line under kCreateError or
// kWriteError. kOtherReason holds one "%s", for the system's own text.
inline constexpr std::string_view kIsFolderReason =
    "同じ名前のフォルダがあります";
inline constexpr std::string_view kNotFoundReason = "フォルダがありません";
inline constexpr std::string_view kNoPermissionReason =
    "書き込む権限がありません";
inline constexpr std::string_view kReadOnlyDiskReason =
    "ディスクが書き込み禁止になっています";
inline constexpr std::string_view kDiskFullReason =
    "ディスクに十分な空き領域がありません";
inline constexpr std::string_view kOtherReason = "システムのエラー: %s";
// A text given to a line builder that no batch line can carry.
inline constexpr std::string_view kUncarriableText =
    "バッチファイルに書けない文字があります";
// Anything else that ends an action.
inline constexpr std::string_view kUnknownError = "不明なエラーが発生しました";

// A folder dropped on the exa source list: its search's progress dialog.
// kFolderSearchLabel holds one "%s", for the count found so far.
inline constexpr std::string_view kFolderSearchTitle = "フォルダから追加";
inline constexpr std::string_view kFolderSearchLabel =
    "コンパイルするファイルを探しています（%s 個）";
inline constexpr std::string_view kCancelButton = "キャンセル";
// A folder dropped where one source file goes. One "%s", for the folder.
inline constexpr std::string_view kFolderNotOneSource =
    "フォルダ %s はコンパイルするファイルにできません";

// Opening a batch file in the window. Each "%s" is the file's name.
inline constexpr std::string_view kBatchNotAJob =
    "バッチファイル %s は開けません";
inline constexpr std::string_view kBatchReadError =
    "ファイル %s を読み込めません";
inline constexpr std::string_view kBatchTooManyEntries =
    "アウトファイルは100個までしか追加できません";
inline constexpr std::string_view kBatchOneAtATime =
    "バッチファイルは一度に一つだけ開けます";
inline constexpr std::string_view kOpenBatchTitle = "バッチファイルを開く";
// Two "%s": the file's name and the page's caption.
inline constexpr std::string_view kReplacePage =
    "%s を開くと、ページ「%s」の内容が置き換わります。よろしいですか？";
inline constexpr std::string_view kYes = "はい";
inline constexpr std::string_view kNo = "いいえ";

// The labels of a job's fields, as the window names them.
inline constexpr std::string_view kCompilerDirLabel = "ayacがあるディレクトリ";
inline constexpr std::string_view kOutputNameLabel = "出力するファイル";
inline constexpr std::string_view kSourceLabel = "コンパイルするファイル";
inline constexpr std::string_view kPassphraseLabel = "パスフレーズ";
inline constexpr std::string_view kDest1Label = "コピー先ディレクトリ1";
inline constexpr std::string_view kDest2Label = "コピー先ディレクトリ2";

// `text` with its one "%s" replaced by `value`.
std::string Format(std::string_view text, std::string_view value);
// `text` with its two "%s" replaced by `first` and `second`, in order.
std::string Format(std::string_view text, std::string_view first,
                   std::string_view second);

// `pattern` with %1 to %9 replaced by the arguments in order; any other
// "%" stays as it is. A pattern may place them in any order, as a language
// needs.
std::string Fill(std::string_view pattern,
                 std::initializer_list<std::string_view> args);

// A batch file that cannot be read back as a job. %1 the line, %2 the
// byte of the line, %3 what was expected (below), %4 what was found.
inline constexpr TText kBatchRefusal = {
    "line %1, byte %2: expected %3, found %4",
    "%1行目 %2バイト目: %3があるはずのところに%4があります"};
// What was found: %1 the piece of the line, already escaped.
inline constexpr TText kFoundPiece = {"\"%1\"", "「%1」"};
inline constexpr TText kFoundEnd = {"the end of the file", "ファイルの終わり"};
inline constexpr TText kFoundLineEnd = {"the end of the line", "行の終わり"};

// What was expected, for each TBatchExpected: %1 the bound in bytes, the
// name a copy line must hold or the pause interval.
TText ExpectedText(TBatchExpected expected);

// The whole of `refusal` in `language`, without the file's name; `limits`
// are those the file was read with.
std::string DescribeBatchRefusal(const TBatchRefusal& refusal,
                                 TLanguage language,
                                 const TBatchLimits& limits = {});

}  // namespace dovrin::msg

namespace dovrin {

// The code page 932 bytes of a text of this catalog, each of which code
// page 932 holds.
std::string Cp932Of(std::string_view utf8);

}  // namespace dovrin

#endif  // DOVRIN_CORE_MESSAGES_H_
