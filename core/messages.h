// Every message Dovrin itself shows or writes, and the labels of a job's
// fields, each once, in UTF-8. Core and each front end take them from here
// and turn them into what they need: code page 932 for the generator's own
// results (Cp932Of), a box, standard error.

#ifndef DOVRIN_CORE_MESSAGES_H_
#define DOVRIN_CORE_MESSAGES_H_

#include <string>
#include <string_view>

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
// A text given to a line builder that no batch line can carry.
inline constexpr std::string_view kUncarriableText =
    "バッチファイルに書けない文字があります";
// Anything else that ends an action.
inline constexpr std::string_view kUnknownError = "不明なエラーが発生しました";

// Reading a batch file back into a job (core/batch_refusal_text.h words a
// refusal from these). kRefusalLine holds two "%s": the line's number and
// the piece of it; kRefusalEnd one, the number of a line with no piece: an
// empty line, or the one past the last.
inline constexpr std::string_view kRefusalLine = "%s行目「%s」";
inline constexpr std::string_view kRefusalEnd =
    "%s行目 (空の行、またはファイルの終わり)";
// What was expected there, one for each TBatchExpected; kExpectedPause,
// kExpectedNoPause and kExpectedCopyLine hold one "%s", for the refusal's
// detail.
inline constexpr std::string_view kExpectedBatchFile = "ファイルが空です";
inline constexpr std::string_view kExpectedSmallerFile =
    "ファイルが大きすぎます";
inline constexpr std::string_view kExpectedShorterLine = "行が長すぎます";
inline constexpr std::string_view kExpectedNoControlCharacter =
    "制御文字は使えません";
inline constexpr std::string_view kExpectedCodePage932 =
    "シフトJIS (コードページ932) の文字ではありません";
inline constexpr std::string_view kExpectedCdLine =
    "ここには「cd /d フォルダ」の行が必要です";
inline constexpr std::string_view kExpectedFolder =
    "ayacのフォルダが必要です (空でなく、引用符が閉じていること)";
inline constexpr std::string_view kExpectedEmptyLine =
    "cdの行の次には空の行が必要です";
inline constexpr std::string_view kExpectedCompileLine =
    "ここにはコンパイルの行 (ayac …) が必要です";
inline constexpr std::string_view kExpectedNextLine =
    "ここにはコンパイルの行、pause、コピーの前の空の行、"
    "またはファイルの終わりが必要です";
inline constexpr std::string_view kExpectedOutCompileLine =
    "最初の行と同じ形の「ayac -o出力ファイル ソース」の行が必要です";
inline constexpr std::string_view kExpectedExaCompileLine =
    "最初の行と同じ形の「ayac ソース」の行が必要です";
inline constexpr std::string_view kExpectedSamePassphrase =
    "最初の行と同じパスフレーズの「ayac -p\"…\" ソース」の行が必要です";
inline constexpr std::string_view kExpectedOutputName =
    "-oの後には出力ファイル名と空白一つが必要です";
inline constexpr std::string_view kExpectedSource =
    "コンパイルするファイルが必要です (空でなく、引用符が閉じていること)";
inline constexpr std::string_view kExpectedPassphrase =
    "引用符で囲んだパスフレーズと空白一つが必要です";
inline constexpr std::string_view kExpectedLongerPassphrase =
    "パスフレーズは16バイト以上必要です";
inline constexpr std::string_view kExpectedPause =
    "ここには pause の行が必要です (%s回ごと)";
inline constexpr std::string_view kExpectedNoPause =
    "ここに pause の行は置けません (%s回ごと)";
inline constexpr std::string_view kExpectedShorterInterval =
    "最初の pause はコンパイルの行10行までに必要です";
inline constexpr std::string_view kExpectedCopyLine =
    "ここには「copy %s コピー先」の行が必要です";
inline constexpr std::string_view kExpectedDestination =
    "ファイル名の後にはコピー先が必要です (空でなく、引用符が閉じていること)";
inline constexpr std::string_view kExpectedSameDestination =
    "この段の最初のcopyの行と同じコピー先が必要です";
inline constexpr std::string_view kExpectedEndOfBlock =
    "ここには二つ目のコピー先の前の空の行、またはファイルの終わりが必要です";
inline constexpr std::string_view kExpectedEndOfFile =
    "二つ目のコピー先の後には何も置けません";
inline constexpr std::string_view kExpectedDelayedExpansionLine =
    "setlocal DisableDelayedExpansion は、文字列に「!」があるときに"
    "最初の行にだけ置けます";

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

}  // namespace dovrin::msg

namespace dovrin {

// The code page 932 bytes of a text of this catalog, each of which code
// page 932 holds.
std::string Cp932Of(std::string_view utf8);

}  // namespace dovrin

#endif  // DOVRIN_CORE_MESSAGES_H_
