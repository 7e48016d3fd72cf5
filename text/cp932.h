// Strict conversion between UTF-8 and code page 932, for the front ends.
// 0x5C is the backslash; the NEC and IBM extensions are included (① is
// 0x87 0x40). A character code page 932 cannot hold, or input that is not
// valid in its encoding, is an error: nothing is ever replaced by "?" or
// dropped. Every character's code is read back, so a character that would
// not come back as it was is refused like one it cannot hold.
//
// The conversion looks each character up in tables filled from the
// platform's own converter (iconv "CP932" on Linux, the Windows code page
// API on Windows); both builds give the same output.

#ifndef DOVRIN_TEXT_CP932_H_
#define DOVRIN_TEXT_CP932_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace dovrin {

struct ConversionError {
  // Byte offset in the input of the first character that failed.
  std::size_t offset = 0;
  // true: the input is not valid in its own encoding; false: a valid
  // character that the target cannot hold.
  bool invalid_input = false;
  // The character that failed, in UTF-8, when the input was valid.
  std::string character;
};

// A converter that can be reused for many texts (keeps the tables it has
// filled). Not thread-safe; cheap to create.
class Cp932Codec {
 public:
  Cp932Codec();
  ~Cp932Codec();
  Cp932Codec(const Cp932Codec&) = delete;
  Cp932Codec& operator=(const Cp932Codec&) = delete;

  // Converts; on failure returns false, leaves `out` unspecified and fills
  // `error` when it is given.
  bool FromUtf8(std::string_view utf8, std::string* out,
                ConversionError* error = nullptr);
  bool ToUtf8(std::string_view cp932, std::string* out,
              ConversionError* error = nullptr);

  // As above, but appending to what `out` holds, which a failure leaves
  // as it was: many texts can go into one buffer.
  bool AppendFromUtf8(std::string_view utf8, std::string* out,
                      ConversionError* error = nullptr);
  bool AppendToUtf8(std::string_view cp932, std::string* out,
                    ConversionError* error = nullptr);

  // Writes the code page 932 form of `utf8` at `out`, which has room for
  // utf8.size() bytes: CP932 never takes more bytes than UTF-8 for the same
  // text. Returns how many it wrote, or kNotConverted with `error` filled.
  static constexpr std::size_t kNotConverted = static_cast<std::size_t>(-1);
  std::size_t FromUtf8At(std::string_view utf8, char* out,
                         ConversionError* error = nullptr);

  // Whether `text` converts to itself in both directions: every byte is
  // ASCII, which the platform's converter maps to itself.
  bool ConvertsToItself(std::string_view text);

 private:
  struct Rep;
  std::unique_ptr<Rep> rep_;
};

// One-shot forms of the above.
bool Utf8ToCp932(std::string_view utf8, std::string* out,
                 ConversionError* error = nullptr);
bool Cp932ToUtf8(std::string_view cp932, std::string* out,
                 ConversionError* error = nullptr);

// For fixed texts known to convert (messages, tests): the converted text;
// throws std::invalid_argument when it does not convert.
std::string Cp932FromUtf8OrThrow(std::string_view utf8);

}  // namespace dovrin

#endif  // DOVRIN_TEXT_CP932_H_
