// Why a batch file cannot be read back as a job, and the wording of it:
// the line, the byte of it, what was expected there and what was found.

#ifndef DOVRIN_CORE_BATCH_REFUSAL_H_
#define DOVRIN_CORE_BATCH_REFUSAL_H_

#include <cstddef>
#include <string>

#include "core/input_limits.h"
#include "core/messages.h"

namespace dovrin {

// What was expected where a batch file was refused. Detail (below) names
// the text where one is said.
enum class TBatchExpected {
  kBatchFile,           // the file is empty
  kSmallerFile,         // over MaxFileBytes; the line where it is passed
  kShorterLine,         // over MaxLineBytes
  kNoControlCharacter,  // a control character other than a line end
  kCodePage932,         // a text whose bytes are not code page 932
  kWindowsName,  // a text that names no file Windows holds (FindUnnamable)
  kCdLine,       // cd /d FOLDER
  kFolder,       // the compiler's folder: not empty, quotes closed
  kEmptyLine,    // the empty line after the cd line
  kCompileLine,  // ayac ..., the first compile line or after a pause
  // After a compile line: another one, pause, an empty line opening the
  // copy lines, or the end of the file.
  kNextLine,
  kOutCompileLine,    // ayac -oNAME SOURCE, as the first compile line
  kExaCompileLine,    // ayac SOURCE, as the first compile line
  kSamePassphrase,    // ayac -p"..." SOURCE with the first line's passphrase
  kOutputName,        // a name after -o, then one blank
  kSource,            // a source: not empty, quotes closed
  kPassphrase,        // the passphrase in quotes, then one blank
  kLongerPassphrase,  // a passphrase of at least 16 bytes
  kPause,             // a pause line here; Detail: the interval
  kNoPause,           // no pause here; Detail: the interval
  kShorterInterval,   // the first pause after at most 10 compile lines
  kCopyLine,          // copy NAME DEST; Detail: NAME
  kDestination,       // a destination after the name: not empty, quotes closed
  kSameDestination,   // the destination of the block's first copy line
  // After a block's last copy line: an empty line opening the second
  // destination's, or the end of the file.
  kEndOfBlock,
  kEndOfFile,  // nothing after the second copy block
  // setlocal DisableDelayedExpansion only as the first line, and only
  // when some text holds a "!".
  kDelayedExpansionLine,
  // The line's end (LF): the last line has none, the file was cut off.
  kLineEnd,
  // Code page 932, not what the file is in: UTF-8 (every line that holds
  // a byte over 0x7F reads as UTF-8; the first is named), a UTF-8 byte
  // order mark, UTF-16.
  kNotUtf8,
  kNotUtf8ByteOrderMark,
  kNotUtf16,
};

struct TBatchRefusal {
  std::size_t Line = 0;    // from 1; one past the last line at its end
  std::size_t Column = 1;  // the byte of the line where reading stopped, from 1
  TBatchExpected Expected = TBatchExpected::kBatchFile;
  // UTF-8: at most 16 characters of the line from Column, "…" when more
  // follow; a byte that is no code page 932 character or a control
  // character as \xNN. Empty at the end of the file, and where it would
  // show a passphrase (Secret).
  std::string Piece;
  // UTF-8, escaped as Piece: the name a copy line must hold, the interval.
  std::string Detail;
  // Reading stopped at the end of the file, not in a line (whose Piece is
  // empty only where the line ends).
  bool AtEnd = false;
  // Reading stopped in a passphrase: only its byte is told, never its
  // characters.
  bool Secret = false;
};

}  // namespace dovrin

namespace dovrin::msg {

// A batch file that cannot be read back as a job. %1 the line, %2 the
// byte of the line, %3 what was expected (below), %4 what was found.
inline constexpr TText kBatchRefusal = {
    "line %1, byte %2: expected %3, found %4",
    "%1行目 %2バイト目: %3があるはずのところに%4があります"};
// What was found: %1 the piece of the line, already escaped.
inline constexpr TText kFoundPiece = {"\"%1\"", "「%1」"};
inline constexpr TText kFoundEnd = {"the end of the file", "ファイルの終わり"};
inline constexpr TText kFoundLineEnd = {"the end of the line", "行の終わり"};
inline constexpr TText kFoundPassphrase = {
    "the passphrase (its characters are not shown)",
    "パスフレーズ(文字は表示しません)"};
inline constexpr TText kFoundByteOrderMark = {
    "UTF-8's byte order mark (EF BB BF)", "UTF-8のバイト順マーク(EF BB BF)"};
inline constexpr TText kFoundUtf16 = {"text in UTF-16", "UTF-16の文字"};

// What to do, after the place.
inline constexpr TText kMayBeCutOff = {
    "; the file may have been cut off (Dovrin ends every line with CR LF)",
    "。ファイルが途中で切れている可能性があります(Dovrinはすべての行をCR "
    "LFで終えます)"};
inline constexpr TText kConvertFromUtf8 = {
    "; the file is in UTF-8, but a batch file is in code page 932 "
    "(Shift-JIS), as cmd.exe reads it: convert it (iconv -f UTF-8 -t CP932 "
    "FILE > NEW, or in Notepad Save As with the encoding ANSI) and open it "
    "again",
    "。ファイルはUTF-8で保存されていますが、バッチファイルはcmd.exeが読む"
    "コードページ932(シフトJIS)です。変換してから開き直してください"
    "(iconv -f UTF-8 -t CP932 元のファイル > 新しいファイル、またはメモ帳の"
    "「名前を付けて保存」で文字コードにANSIを選ぶ)"};
inline constexpr TText kConvertFromUtf16 = {
    "; the file is in UTF-16, but a batch file is in code page 932 "
    "(Shift-JIS), as cmd.exe reads it: convert it (iconv -f UTF-16 -t CP932 "
    "FILE > NEW, or in Notepad Save As with the encoding ANSI) and open it "
    "again",
    "。ファイルはUTF-16で保存されていますが、バッチファイルはcmd.exeが読む"
    "コードページ932(シフトJIS)です。変換してから開き直してください"
    "(iconv -f UTF-16 -t CP932 元のファイル > 新しいファイル、またはメモ帳の"
    "「名前を付けて保存」で文字コードにANSIを選ぶ)"};
inline constexpr TText kChangeTheJobInstead = {
    "; a batch file Dovrin wrote holds its job in this form, which an edit "
    "by hand breaks: to change the job, open the file in Dovrin, or give "
    "dovrin-batch --from FILE with options (--source, --stop-every, ...), "
    "and make the batch again",
    "。Dovrinが書いたバッチファイルはジョブをこの形で保っていて、手で編集"
    "すると形が崩れます。ジョブを変えるには、ファイルをDovrinで開くか、"
    "dovrin-batch --from ファイル にオプション(--source、--stop-every など)"
    "を付けて、バッチファイルを作り直してください"};

// What was expected, for each TBatchExpected: %1 the bound in bytes, the
// name a copy line must hold or the pause interval.
TText ExpectedText(TBatchExpected expected);

// The whole of `refusal` in `language`, without the file's name: the
// place, what was expected and found, and for a file in another encoding,
// one cut off or one whose form was changed by hand, what to do. `limits`
// are those the file was read with.
std::string DescribeBatchRefusal(const TBatchRefusal& refusal,
                                 TLanguage language,
                                 const TBatchLimits& limits = {});

}  // namespace dovrin::msg

#endif  // DOVRIN_CORE_BATCH_REFUSAL_H_
