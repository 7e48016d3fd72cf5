// The platform converter with glibc's iconv ("CP932"), strictly: no
// transliteration and no skipping, so every failure is seen.

#include <errno.h>
#include <iconv.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/cp932_platform.h"
#include "text/utf8.h"

namespace dovrin {
namespace {

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));

iconv_t OpenOrThrow(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == kNoHandle) {
    throw std::runtime_error(std::string("iconv_open failed: ") + from +
                             " -> " + to);
  }
  return cd;
}

// Converts all of the short text `in` with `cd`; false on any failure,
// also when the result is longer than one character in either encoding
// can be.
bool ConvertShort(iconv_t cd, std::string_view in, std::string* out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
  char buf[16];
  char* in_ptr = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  char* out_ptr = buf;
  std::size_t out_left = sizeof buf;
  constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == kFailed ||
      iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == kFailed) {
    return false;
  }
  out->assign(buf, sizeof buf - out_left);
  return true;
}

}  // namespace

struct PlatformCp932::Handles {
  iconv_t to_cp932 = kNoHandle;
  iconv_t to_utf8 = kNoHandle;
  std::string scratch;

  ~Handles() {
    if (to_cp932 != kNoHandle) iconv_close(to_cp932);
    if (to_utf8 != kNoHandle) iconv_close(to_utf8);
  }
};

PlatformCp932::PlatformCp932() : handles_(std::make_unique<Handles>()) {}
PlatformCp932::~PlatformCp932() = default;

char32_t PlatformCp932::Decode(std::string_view code) {
  Handles& h = *handles_;
  if (h.to_utf8 == kNoHandle) h.to_utf8 = OpenOrThrow("UTF-8", "CP932");
  if (!ConvertShort(h.to_utf8, code, &h.scratch)) return kNoCharacter;
  char32_t c;
  const std::size_t len = Utf8Decode(h.scratch.data(), h.scratch.size(), &c);
  return len != 0 && len == h.scratch.size() ? c : kNoCharacter;
}

std::string PlatformCp932::Encode(char32_t c) {
  Handles& h = *handles_;
  if (h.to_cp932 == kNoHandle) h.to_cp932 = OpenOrThrow("CP932", "UTF-8");
  std::string code;
  if (!ConvertShort(h.to_cp932, Utf8Of(c), &code)) code.clear();
  return code;
}

}  // namespace dovrin
