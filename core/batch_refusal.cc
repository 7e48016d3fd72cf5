/*
 * Turns a TBatchRefusal into one line of wording in the chosen language. A table holds the
 * expected-text for each TBatchExpected, and it is checked at compile time to run in the enum's
 * order, so ExpectedText can find an entry by the enum's value. DescribeBatchRefusal fills
 * kBatchRefusal with the line, the byte, the expected text and a found text picked by case. It
 * then appends a hint that HintOf picks for encoding, cut-off and hand-edit refusals.
 */
#include "core/batch_refusal.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace dovrin {

namespace {

using E = TBatchExpected;

// What a file in another encoding should have been in.
constexpr TText kInCodePage932 = {"text in code page 932 (Shift-JIS)",
                                  "コードページ932(シフトJIS)の文字"};

// What was expected, for each TBatchExpected, in the order of its values.
constexpr struct {
  // Each row keeps its own enum value beside its text so that InOrder can prove each row sits at
  // the index of that value.
  TBatchExpected expected;
  TText text;
} kExpectedTexts[] = {
    {E::kBatchFile,
     {"a batch file that Dovrin wrote", "Dovrinが書いたバッチファイル"}},
    {E::kSmallerFile, {"a file of at most %1 bytes", "%1バイト以下のファイル"}},
    {E::kShorterLine, {"a line of at most %1 bytes", "%1バイト以下の行"}},
    {E::kNoControlCharacter, {"no control character", "制御文字のない行"}},
    {E::kCodePage932,
     {"text in code page 932", "コードページ932(シフトJIS)の文字"}},
    {E::kWindowsName,
     {"a name Windows can hold (no < > | ? * or : but a drive's, no "
      "device name such as con or nul; a source's file name may be a "
      "pattern)",
      "Windowsで使える名前(< > | ? * とドライブ以外の : がなく、con や "
      "nul などの装置の名前でないこと。コンパイルするファイルの"
      "ファイル名はパターンでもよい)"}},
    {E::kCdLine, {"cd /d FOLDER", "cd /d フォルダ"}},
    {E::kFolder,
     {"the compiler's folder (not empty, its quotes closed)",
      "ayacのフォルダ(空でなく、引用符が閉じていること)"}},
    {E::kEmptyLine, {"an empty line after the cd line", "cdの行の後の空行"}},
    {E::kCompileLine, {"a compile line (ayac ...)", "コンパイルの行(ayac …)"}},
    {E::kNextLine,
     {"another compile line, pause, an empty line before the copy "
      "lines, or the end of the file",
      "次のコンパイルの行、pause、コピーの行の前の空行、またはファイル"
      "の終わり"}},
    {E::kOutCompileLine,
     {"ayac -oNAME SOURCE, as the first compile line",
      "最初のコンパイルの行と同じ形の ayac -o名前 ソース"}},
    {E::kExaCompileLine,
     {"ayac SOURCE, as the first compile line",
      "最初のコンパイルの行と同じ形の ayac ソース"}},
    {E::kSamePassphrase,
     {"ayac -p\"...\" SOURCE with the first line's passphrase",
      "最初の行と同じパスフレーズの ayac -p\"…\" ソース"}},
    {E::kOutputName,
     {"an output name after -o, then one blank",
      "-oの後に出力するファイルの名前と空白一つ"}},
    {E::kSource,
     {"a source (not empty, its quotes closed)",
      "コンパイルするファイル(空でなく、引用符が閉じていること)"}},
    {E::kPassphrase,
     {"the passphrase in quotes, then one blank",
      "引用符で囲んだパスフレーズと空白一つ"}},
    {E::kLongerPassphrase,
     {"a passphrase of at least 16 bytes", "16バイト以上のパスフレーズ"}},
    {E::kPause,
     {"a pause line (one after every %1 compile lines)",
      "pauseの行(コンパイル%1行ごとに一つ)"}},
    {E::kNoPause,
     {"no pause here (one after every %1 compile lines)",
      "pause以外の行(pauseはコンパイル%1行ごとに一つ)"}},
    {E::kShorterInterval,
     {"the first pause after at most 10 compile lines",
      "コンパイル10行以内に最初のpause"}},
    {E::kCopyLine, {"copy %1 DEST", "copy %1 コピー先"}},
    {E::kDestination,
     {"a destination after the name (not empty, its quotes closed)",
      "名前の後にコピー先(空でなく、引用符が閉じていること)"}},
    {E::kSameDestination,
     {"the destination of the block's first copy line",
      "この組の最初のcopyの行と同じコピー先"}},
    {E::kEndOfBlock,
     {"an empty line opening the second destination's copy lines, or "
      "the end of the file",
      "二つめのコピー先の行を始める空行、またはファイルの終わり"}},
    {E::kEndOfFile,
     {"the end of the file after the second copy block",
      "二つめのコピー先の行の後にファイルの終わり"}},
    {E::kDelayedExpansionLine,
     {"setlocal DisableDelayedExpansion only as the first line, and "
      "only when some text holds a \"!\"",
      "setlocal DisableDelayedExpansion は最初の行だけ、しかも「!」を"
      "含む文字列があるときだけ"}},
    {E::kLineEnd, {"the end of the line (CR LF)", "行の終わり(CR LF)"}},
    {E::kNotUtf8, kInCodePage932},
    {E::kNotUtf8ByteOrderMark, kInCodePage932},
    {E::kNotUtf16, kInCodePage932},
};

// Fails at compile time if any row's value differs from its position. For example, a value
// inserted mid-enum without a row shifts every later row.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kExpectedTexts); ++i) {
    if (static_cast<std::size_t>(kExpectedTexts[i].expected) != i) return false;
  }
  return true;
}
// The length check also ties the table's end to kNotUtf16, so the enum must keep kNotUtf16 as its
// last value for this count to mean one row per value.
static_assert(InOrder() && std::size(kExpectedTexts) ==
                               static_cast<std::size_t>(E::kNotUtf16) + 1,
              "one text for each TBatchExpected, in its order");

}  // namespace

TText msg::ExpectedText(TBatchExpected expected) {
  const auto i = static_cast<std::size_t>(expected);
  // A value outside the table, such as a cast from an unlisted integer, falls back to row 0, the
  // kBatchFile text, rather than reading past the array.
  return kExpectedTexts[i < std::size(kExpectedTexts) ? i : 0].text;
}

namespace {

// What a refusal asks of the user beyond the place: a file in another
// encoding is converted, a cut-off one made again, and a job is changed
// through its job, not by editing the form that holds it.
std::string_view HintOf(TBatchExpected expected, TLanguage language) {
  // Every hint starts with its own separator ("; " or "。"), so the caller appends it directly.
  // Values not listed here, such as kCdLine, get an empty view and add nothing.
  switch (expected) {
    case E::kLineEnd:
      return msg::kMayBeCutOff.In(language);
    case E::kNotUtf8:
    case E::kNotUtf8ByteOrderMark:
      return msg::kConvertFromUtf8.In(language);
    case E::kNotUtf16:
      return msg::kConvertFromUtf16.In(language);
    case E::kOutCompileLine:
    case E::kExaCompileLine:
    case E::kSamePassphrase:
    case E::kPause:
    case E::kNoPause:
    case E::kShorterInterval:
    case E::kCopyLine:
    case E::kSameDestination:
    case E::kEndOfBlock:
    case E::kEndOfFile:
      return msg::kChangeTheJobInstead.In(language);
    default:
      return {};
  }
}

}  // namespace

std::string msg::DescribeBatchRefusal(const TBatchRefusal& refusal,
                                      TLanguage language,
                                      const TBatchLimits& limits) {
  // Detail fills %1 as it stands, except for the two size bounds, which come from the limits the
  // file was read with. For example, with a MaxLineBytes of 4096, kShorterLine reads "a line of at
  // most 4096 bytes".
  std::string detail = refusal.Detail;
  if (refusal.Expected == TBatchExpected::kSmallerFile) {
    detail = std::to_string(limits.MaxFileBytes);
  } else if (refusal.Expected == TBatchExpected::kShorterLine) {
    detail = std::to_string(limits.MaxLineBytes);
  }
  const std::string expected =
      Fill(ExpectedText(refusal.Expected).In(language), {detail});
  std::string found;
  // The order of these checks decides what is shown. The two encoding cases come first, so they
  // name the encoding even when a piece is set. Secret comes before Piece, so a passphrase's
  // characters never reach the text.
  if (refusal.Expected == TBatchExpected::kNotUtf8ByteOrderMark) {
    found = kFoundByteOrderMark.In(language);
  } else if (refusal.Expected == TBatchExpected::kNotUtf16) {
    found = kFoundUtf16.In(language);
  } else if (refusal.Secret) {
    found = kFoundPassphrase.In(language);
  } else if (!refusal.Piece.empty()) {
    found = Fill(kFoundPiece.In(language), {refusal.Piece});
  } else {
    // With no piece, AtEnd tells the end of the file apart from the end of a line.
    found = (refusal.AtEnd ? kFoundEnd : kFoundLineEnd).In(language);
  }
  std::string text = Fill(kBatchRefusal.In(language),
                          {std::to_string(refusal.Line),
                           std::to_string(refusal.Column), expected, found});
  // For a kLineEnd refusal, the cut-off hint follows directly after the found text.
  text += HintOf(refusal.Expected, language);
  return text;
}

}  // namespace dovrin
