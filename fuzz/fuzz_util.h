// Helpers of the fuzz targets that run dovrin-batch.

#ifndef DOVRIN_FUZZ_FUZZ_UTIL_H_
#define DOVRIN_FUZZ_FUZZ_UTIL_H_

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace dovrin::fuzz {

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
  }
}

// A folder of the fuzzer's own (mode 0700), made once and removed when
// the fuzzer ends normally. Wine's prefix points into it, so that
// --wine-paths reads a fixed table of drives (Z: is "/").
inline const std::filesystem::path& PrivateDir() {
  static const std::filesystem::path dir = [] {
    std::string name =
        (std::filesystem::temp_directory_path() / "dovrin-fuzz-XXXXXX")
            .string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    const std::filesystem::path d(name);
    std::filesystem::create_directories(d / "wine" / "dosdevices");
    std::filesystem::create_directory_symlink("/",
                                              d / "wine" / "dosdevices" / "z:");
    setenv("WINEPREFIX", (d / "wine").c_str(), 1);
    static const std::string keep = name;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(keep, ec);
    });
    return d;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& path,
                      std::string_view bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  Check(f.good(), "cannot write a private file");
}

// Whether `text` is valid UTF-8 without a control character other than
// LF: what a message may hold, so that no text of the user's can steer the
// terminal.
inline bool SafeMessage(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if ((b < 0x20 && b != '\n') || b == 0x7F) return false;
      ++i;
      continue;
    }
    const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (len == 0 || b > 0xF4 || i + len > text.size()) return false;
    unsigned cp = b & (0x7Fu >> len);
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3Fu);
    }
    const unsigned min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
        (cp >= 0x80 && cp <= 0x9F))
      return false;
    i += len;
  }
  return true;
}

// Aborts, showing the message's bytes escaped, unless SafeMessage.
inline void CheckMessage(std::string_view text) {
  if (SafeMessage(text)) return;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", c);
    }
  }
  std::fputc('\n', stderr);
  Check(false, "a message with raw bytes");
}

}  // namespace dovrin::fuzz

#endif  // DOVRIN_FUZZ_FUZZ_UTIL_H_
