// The Japanese words of a refusal to read a batch file (core/batch_reader.h),
// for the window and dovrin-batch alike: where (the line and the piece of it)
// and what was expected there, from the message catalog.

#ifndef DOVRIN_CORE_BATCH_REFUSAL_TEXT_H_
#define DOVRIN_CORE_BATCH_REFUSAL_TEXT_H_

#include <string>

#include "core/batch_reader.h"

namespace dovrin {

// "5行目「rem done」", or for an empty line or the end of the file
// "6行目 (空の行、またはファイルの終わり)".
std::string BatchRefusalPlace(const TBatchRefusal& refusal);

// What was expected, with the refusal's detail where it names one.
std::string BatchRefusalReason(const TBatchRefusal& refusal);

// Both, place first, on two lines (LF between them). UTF-8.
std::string BatchRefusalText(const TBatchRefusal& refusal);

}  // namespace dovrin

#endif  // DOVRIN_CORE_BATCH_REFUSAL_TEXT_H_
