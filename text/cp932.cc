// The parts of the code page 932 conversion that do not depend on the
// platform's converter.

#include "text/cp932.h"

#include <stdexcept>
#include <string>

namespace dovrin {

// The one-shot forms share one codec per thread: front ends convert many
// short texts one at a time, and opening a converter for each would cost
// more than converting it.
namespace {
Cp932Codec& ThreadCodec() {
  thread_local Cp932Codec codec;
  return codec;
}
}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string* out,
                 ConversionError* error) {
  return ThreadCodec().FromUtf8(utf8, out, error);
}

bool Cp932ToUtf8(std::string_view cp932, std::string* out,
                 ConversionError* error) {
  return ThreadCodec().ToUtf8(cp932, out, error);
}

std::string Cp932FromUtf8OrThrow(std::string_view utf8) {
  std::string out;
  ConversionError error;
  if (!Utf8ToCp932(utf8, &out, &error)) {
    throw std::invalid_argument("text does not convert to CP932 at byte " +
                                std::to_string(error.offset));
  }
  return out;
}

std::string Utf8FromCp932OrThrow(std::string_view cp932) {
  std::string out;
  ConversionError error;
  if (!Cp932ToUtf8(cp932, &out, &error)) {
    throw std::invalid_argument("text is not valid CP932 at byte " +
                                std::to_string(error.offset));
  }
  return out;
}

}  // namespace dovrin
