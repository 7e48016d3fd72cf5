// The fixed words of a batch file, as Dovrin writes them and as its reader
// takes them back: the one statement of them that the script builders
// (core/batch_script.h, core/out_job.h, core/exa_job.h) and the reader
// (core/batch_reader.h) share, so that the two cannot drift apart. How a
// text the user typed becomes a word between them is core/batch_text.h's.
//
// A batch file, line by line:
//   setlocal DisableDelayedExpansion      only when some text holds a "!"
//   cd /d FOLDER                          (older: cd FOLDER)
//                                         one empty line
//   ayac -oNAME SOURCE                    "綾織"
//   ayac SOURCE, ayac -p"PASS" SOURCE     "綾織 0.97"
//   pause                                 after every N-th compile line
//                                         an empty line opens a copy block
//   copy NAME DEST                        NAME may be aya??.out, FOLDER*.exa

#ifndef DOVRIN_CORE_BATCH_FORMAT_H_
#define DOVRIN_CORE_BATCH_FORMAT_H_

#include <cstddef>
#include <string_view>

namespace dovrin::batch {

// The first line where delayed expansion must be off (DelayedExpansionOffLine
// in core/batch_script.h says why).
inline constexpr std::string_view kDelayedExpansionOff =
    "setlocal DisableDelayedExpansion";
// The start of the folder's line, then its word. /d changes the drive too.
inline constexpr std::string_view kCdDrive = "cd /d ";
// The start of the folder's line as older versions wrote it, without /d.
inline constexpr std::string_view kCd = "cd ";
// The switch of kCdDrive.
inline constexpr std::string_view kDriveSwitch = "/d";
static_assert(kCdDrive.substr(0, kCd.size()) == kCd &&
              kCdDrive.substr(kCd.size(), kDriveSwitch.size()) == kDriveSwitch);
// The start of every compile line.
inline constexpr std::string_view kCompile = "ayac ";
// After kCompile: the output name's switch, its word following at once.
inline constexpr std::string_view kOutputSwitch = "-o";
// After kCompile: the passphrase's switch, its quoted word following at
// once, then one blank.
inline constexpr std::string_view kPassphraseSwitch = "-p";
// The bytes of an encrypted compile line before its passphrase's text:
// kCompile, kPassphraseSwitch and the opening quote.
inline constexpr std::size_t kPassphraseStart =
    kCompile.size() + kPassphraseSwitch.size() + 1;
// Whether `line` is a compile line that opens a passphrase's quoted word.
constexpr bool OpensPassphrase(std::string_view line) {
  return line.size() >= kPassphraseStart && line.starts_with(kCompile) &&
         line.substr(kCompile.size()).starts_with(kPassphraseSwitch) &&
         line[kPassphraseStart - 1] == '"';
}
// The whole of a pause line.
inline constexpr std::string_view kPause = "pause";
// The start of every copy line: then the name's word, one blank and the
// destination's word.
inline constexpr std::string_view kCopy = "copy ";
// The name of the copy line of every .out file, as it has always been
// written.
inline constexpr std::string_view kOutPattern = "aya??.out";
// After a folder, the name of the copy line of every .exa file in it.
inline constexpr std::string_view kExaWildcard = "*.exa";
// Between the words of a line.
inline constexpr std::string_view kBlank = " ";

}  // namespace dovrin::batch

#endif  // DOVRIN_CORE_BATCH_FORMAT_H_
