/*
 * Turns a TBatchRefusal into Japanese text from the message catalog, as two parts that the front
 * ends can show apart or together. BatchRefusalPlace gives the line number with the refused piece,
 * or with a fixed wording when there is no piece. BatchRefusalReason looks up the text for the
 * refusal's Expected value through the private ExpectedText switch and fills in its Detail.
 * BatchRefusalText puts the place first, then a LF, then the reason.
 */
#include "core/batch_refusal_text.h"

#include "core/messages.h"

namespace dovrin {

namespace {

// Maps each TBatchExpected value to its catalog text. The switch has no default, so a compiler
// that warns on unhandled enumerators flags a new value that lacks its case here.
std::string_view ExpectedText(TBatchExpected expected) {
  using E = TBatchExpected;
  switch (expected) {
    case E::kBatchFile:
      return msg::kExpectedBatchFile;
    case E::kSmallerFile:
      return msg::kExpectedSmallerFile;
    case E::kShorterLine:
      return msg::kExpectedShorterLine;
    case E::kNoControlCharacter:
      return msg::kExpectedNoControlCharacter;
    case E::kCodePage932:
      return msg::kExpectedCodePage932;
    case E::kCdLine:
      return msg::kExpectedCdLine;
    case E::kFolder:
      return msg::kExpectedFolder;
    case E::kEmptyLine:
      return msg::kExpectedEmptyLine;
    case E::kCompileLine:
      return msg::kExpectedCompileLine;
    case E::kNextLine:
      return msg::kExpectedNextLine;
    case E::kOutCompileLine:
      return msg::kExpectedOutCompileLine;
    case E::kExaCompileLine:
      return msg::kExpectedExaCompileLine;
    case E::kSamePassphrase:
      return msg::kExpectedSamePassphrase;
    case E::kOutputName:
      return msg::kExpectedOutputName;
    case E::kSource:
      return msg::kExpectedSource;
    case E::kPassphrase:
      return msg::kExpectedPassphrase;
    case E::kLongerPassphrase:
      return msg::kExpectedLongerPassphrase;
    case E::kPause:
      return msg::kExpectedPause;
    case E::kNoPause:
      return msg::kExpectedNoPause;
    case E::kShorterInterval:
      return msg::kExpectedShorterInterval;
    case E::kCopyLine:
      return msg::kExpectedCopyLine;
    case E::kDestination:
      return msg::kExpectedDestination;
    case E::kSameDestination:
      return msg::kExpectedSameDestination;
    case E::kEndOfBlock:
      return msg::kExpectedEndOfBlock;
    case E::kEndOfFile:
      return msg::kExpectedEndOfFile;
    case E::kDelayedExpansionLine:
      return msg::kExpectedDelayedExpansionLine;
  }
  // Only a value outside the listed enumerators reaches this line. The tests treat this text as a
  // sign of a missing case.
  return msg::kUnknownError;
}

}  // namespace

std::string BatchRefusalPlace(const TBatchRefusal& refusal) {
  const std::string line = std::to_string(refusal.Line);
  if (refusal.Piece.empty()) return msg::Format(msg::kRefusalEnd, line);
  return msg::Format(msg::kRefusalLine, line, refusal.Piece);
}

std::string BatchRefusalReason(const TBatchRefusal& refusal) {
  // Only the texts that name a detail hold a "%s".
  return msg::Format(ExpectedText(refusal.Expected), refusal.Detail);
}

std::string BatchRefusalText(const TBatchRefusal& refusal) {
  // For example, "4行目「rem done」", then a LF, then the compile-or-pause expectation.
  return BatchRefusalPlace(refusal) + "\n" + BatchRefusalReason(refusal);
}

}  // namespace dovrin
