// The platform's own code page 932 converter, asked about one character at
// a time: cp932_iconv.cc answers with iconv, cp932_win32.cc with the Windows
// code page API. The conversion in cp932.cc keeps every answer in a table,
// so each code and each character is asked about at most once.

#ifndef DOVRIN_TEXT_CP932_PLATFORM_H_
#define DOVRIN_TEXT_CP932_PLATFORM_H_

#include <memory>
#include <string>
#include <string_view>

namespace dovrin {

// No character: a code that reads as none, or as more than one.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

class PlatformCp932 {
 public:
  PlatformCp932();
  ~PlatformCp932();
  PlatformCp932(const PlatformCp932&) = delete;
  PlatformCp932& operator=(const PlatformCp932&) = delete;

  // The one character that `code` (a single byte, or a lead byte and the
  // byte after it) reads as; kNoCharacter when the code is not one that
  // both builds take.
  char32_t Decode(std::string_view code);

  // The bytes the platform writes for the character `c`, strictly: no
  // best fit, no default character. Empty when it writes none. Whether they
  // read back as `c` is for the caller to check.
  std::string Encode(char32_t c);

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace dovrin

#endif  // DOVRIN_TEXT_CP932_PLATFORM_H_
