// Reading a batch file back into the job that made it: the inverse of
// MakeBatch (core/job.h). From the bytes of a batch file (code page 932)
// comes either the TJob, kind included, whose batch is that file, or a
// refusal that names the line, a piece of it and what was expected there.
// Nothing is dropped silently: a file with any line Dovrin never writes is
// refused whole, never read in part.
//
// The lines read, in order, each ended by LF or CR LF (core/batch_lines.h
// says what every line must be; empty lines at the end are none):
// 1. Only when some text of the job holds a "!": setlocal
//    DisableDelayedExpansion.
// 2. cd /d FOLDER, or the older cd FOLDER; then one empty line.
// 3. The compile lines, one or more, all of one kind: ayac -oNAME SOURCE
//    (the page "綾織"), or ayac SOURCE or ayac -p"PASSPHRASE" SOURCE with
//    one passphrase throughout (the page "綾織 0.97"). A pause line after
//    every N-th of them (N from 1 to 10), the last one included, or none.
// 4. Up to two copy blocks, each an empty line and then the copy lines of
//    one destination, copy NAME DEST, one method for both:
//    - "綾織", made files: one line per entry, with its output name;
//    - "綾織", every .out file: copy aya??.out DEST, then one line for
//      each entry the pattern would miss when the builder writes those;
//    - "綾織 0.97", made files: one line per source with its .exa name
//      (ExaNameOf);
//    - "綾織 0.97", every .exa file: one line per folder of
//      UniqueDirectories(sources), in its order, with FOLDER*.exa.
//    The second block has the same names as the first, in the same words.
//
// A text is read from its word as written today or by any earlier version:
// - quoted ("...") or not; unquoted, the older forms wrote blanks and signs
//   as they were, so a source, a destination or the cd folder that ends
//   its line takes the rest of the line, blanks included;
// - every "%" doubled, or (older) each as typed;
// - in the compiler's arguments, the backslashes before a closing quote
//   doubled, or (older) not;
// - a destination with the "\" Dovrin adds, or (older) as typed.
// Every text must be valid code page 932 and carriable (no control
// character, no stray double quote), every text but the passphrase must
// name what Windows can (FindUnnamable, as MakeBatch asks), and the job
// must keep the rules
// (a folder, at least one entry or source, no empty name or source, a
// passphrase of at least 16 bytes): what is read makes a batch again.
// A file whose every line with a byte over 0x7F reads as UTF-8 is taken
// for a UTF-8 file, as cmd.exe would misread it, and refused as one.
// A refusal never shows a passphrase's characters, only its byte.
//
// Where the bytes allow two readings, the one that makes the same file
// again is taken; where both do, the plainer job:
// - "%%" is one "%" when every run of "%" in the word has even length;
//   otherwise the word is as typed (an older file). So an older file's
//   "100%%" reads as "100%".
// - In a quoted argument, an even run of "\" before the closing quote is
//   halved; an odd run is as typed (older).
// - A destination that ends in a delimiter loses that "\" when what
//   remains is neither empty, nor a bare drive ("D:"), nor ends in a
//   delimiter itself: Dovrin adds it again. "D:\dist\" reads as "D:\dist",
//   "D:\" stays "D:\".
// - cd /d X reads as the folder X, never as the older cd with the folder
//   "/d X".
// - ayac -oA B is an entry A from B whenever it splits so, with A up to
//   the first blank when unquoted; an older "綾織 0.97" source "-oA B"
//   would read the same. The first compile line decides the kind.
// - No pause line: interval 0 (an interval longer than the job makes the
//   same file).
// - One copy block: the first destination (the second alone makes the
//   same file). No copy block: copying off, both destinations empty and
//   the method every file (the window's default).
// - When both methods give the very same copy lines (a source named
//   "*.aya", an entry named "aya??.out"): the made files.
// - Without encryption the passphrase is empty.
//
// The folders of the wildcard method come in the path order of this
// platform (ComparePaths): a file made where the order differs for some
// name is refused at the first folder out of place.
//
// The reading is in parts, each of one job: the lines one at a time
// (core/batch_lines.h), the texts of their words (core/batch_words.h), the
// copy blocks and their method (core/batch_copy_blocks.h); the reader
// itself takes the job's structure from the lines.

#ifndef DOVRIN_CORE_BATCH_READER_H_
#define DOVRIN_CORE_BATCH_READER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "core/batch_refusal.h"
#include "core/env.h"
#include "core/input_limits.h"
#include "core/job.h"
#include "core/result.h"

namespace dovrin {

// Exactly one of the job read, or why it cannot be.
using TBatchReading = TResult<TJob, TBatchRefusal>;

// The job the batch file `bytes` holds. The work grows with the size of the
// file as making it does (the wildcard method sorts the sources once).
TBatchReading ReadJob(std::string_view bytes, const TBatchLimits& limits = {});

// The job the file holds, read piece by piece and no further than its
// first line that cannot belong to a batch: junk costs one line, whatever
// its size. Fails only when the file layer does (kCannotRead); a refusal
// is a reading.
Status ReadJob(SequentialFile* file, TBatchReading* reading,
               const TBatchLimits& limits = {});

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_READER_H_
