// The platform converter with the Win32 code page API, as strict as the
// iconv build: no best-fit mapping and no default character.

#include <windows.h>

#include <iterator>
#include <string>
#include <string_view>

#include "text/cp932_platform.h"
#include "text/utf16.h"

namespace dovrin {
namespace {

constexpr UINT kCp932 = 932;

// Codes the Windows table holds and glibc's does not: the byte 0x80 as
// U+0080 and, on Windows itself (not Wine), 0xA0 and 0xFD to 0xFF as
// U+F8F0 to U+F8F3. They are refused, so both builds take and give the same
// texts; their characters then do not read back, and are refused too.
bool IsWindowsOnlyCode(std::string_view code) {
  if (code.size() != 1) return false;
  const auto b = static_cast<unsigned char>(code[0]);
  return b == 0x80 || b == 0xA0 || b >= 0xFD;
}

}  // namespace

struct PlatformCp932::Handles {};

PlatformCp932::PlatformCp932() : handles_(std::make_unique<Handles>()) {}
PlatformCp932::~PlatformCp932() = default;

char32_t PlatformCp932::Decode(std::string_view code) {
  if (code.empty() || IsWindowsOnlyCode(code)) return kNoCharacter;
  wchar_t wide[4];
  const int made = MultiByteToWideChar(
      kCp932, MB_ERR_INVALID_CHARS, code.data(), static_cast<int>(code.size()),
      wide, static_cast<int>(std::size(wide)));
  // Exactly one character, and not half of one.
  char32_t c;
  if (made <= 0 ||
      Utf16Decode(wide, static_cast<std::size_t>(made), &c) !=
          static_cast<std::size_t>(made) ||
      IsLoneSurrogate(c)) {
    return kNoCharacter;
  }
  return c;
}

std::string PlatformCp932::Encode(char32_t c) {
  std::wstring wide;
  AppendUtf16(c, &wide);
  char code[8];
  BOOL used_default = FALSE;
  const int made = WideCharToMultiByte(
      kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
      code, static_cast<int>(sizeof code), nullptr, &used_default);
  if (made <= 0 || used_default) return std::string();
  return std::string(code, static_cast<std::size_t>(made));
}

}  // namespace dovrin
