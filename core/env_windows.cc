// Windows implementation of Env: replace a file through a temporary file in
// the same folder, flushed, then moved over the target in one step. Paths
// arrive in UTF-8 and go to the wide-character API; long paths get the
// "\\?\" prefix, so they are not limited to MAX_PATH.

#include <windows.h>

#include <atomic>
#include <climits>
#include <cwchar>
#include <string>
#include <string_view>

#include "core/env.h"

namespace dovrin {

namespace {

bool WideFromUtf8(const std::string& utf8, std::wstring* out) {
  out->clear();
  if (utf8.empty()) return true;
  if (utf8.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int n = static_cast<int>(utf8.size());
  out->resize(utf8.size());
  const int made = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS,
                                       utf8.data(), n, out->data(), n);
  if (made <= 0) return false;
  out->resize(static_cast<std::size_t>(made));
  return true;
}

// The absolute form of `path` that the file API takes at any length:
// "C:\a\b" becomes "\\?\C:\a\b" and "\\srv\share\b" "\\?\UNC\srv\share\b".
// Forward slashes, "." and ".." are resolved first, since the prefix turns
// that off.
bool LongPathOf(const std::wstring& path, std::wstring* out) {
  if (path.rfind(L"\\\\?\\", 0) == 0) {
    *out = path;
    return true;
  }
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return false;
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (size == 0 || size >= full.size()) return false;
  full.resize(size);
  if (full.rfind(L"\\\\.\\", 0) == 0) return false;  // a device, not a file
  if (full.rfind(L"\\\\", 0) == 0) {
    *out = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    *out = L"\\\\?\\" + full;
  }
  return true;
}

bool WriteAll(HANDLE file, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const DWORD chunk =
        left > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, p, chunk, &written, nullptr) || written == 0) {
      return false;  // a full disk or a quota
    }
    p += written;
    left -= written;
  }
  return true;
}

// A new, empty temporary file in `folder` (which ends in "\"), not shared
// with anyone while it is open. A short name, so that it fits wherever the
// target's name fits.
HANDLE CreateTemporary(const std::wstring& folder, std::wstring* name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t suffix[40];
    std::swprintf(suffix, sizeof suffix / sizeof suffix[0],
                  L"~dovrin%08lx%04x.tmp", GetCurrentProcessId(),
                  (counter++ + static_cast<unsigned>(GetTickCount())) & 0xFFFF);
    *name = folder + suffix;
    const HANDLE file =
        CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD err = GetLastError();
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

class WindowsEnv : public Env {
 public:
  WriteStatus ReplaceFile(const std::string& given_path,
                          std::string_view data) override {
    std::wstring wide;
    std::wstring path;
    if (given_path.empty() || !WideFromUtf8(given_path, &wide) ||
        !LongPathOf(wide, &path)) {
      return WriteStatus::kCannotCreate;
    }
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash + 1 == path.size()) {
      return WriteStatus::kCannotCreate;  // names a folder
    }

    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // A folder, or a file the user marked read-only: opening it for
      // writing would fail, so replacing it must too.
      if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) !=
          0) {
        return WriteStatus::kCannotCreate;
      }
    }

    std::wstring tmp;
    const HANDLE file = CreateTemporary(path.substr(0, slash + 1), &tmp);
    if (file == INVALID_HANDLE_VALUE) return WriteStatus::kCannotCreate;
    bool ok = WriteAll(file, data) && FlushFileBuffers(file);
    if (!CloseHandle(file)) ok = false;
    if (!ok) {
      DeleteFileW(tmp.c_str());
      return WriteStatus::kWriteFailed;
    }
    // Fails, leaving the target as it was, when another program holds the
    // target open without allowing deletion.
    if (!MoveFileExW(tmp.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      DeleteFileW(tmp.c_str());
      return WriteStatus::kCannotCreate;
    }
    return WriteStatus::kOk;
  }
};

}  // namespace

Env* Env::Default() {
  static WindowsEnv* env =
      new WindowsEnv;  // never destroyed: outlives all users
  return env;
}

}  // namespace dovrin
