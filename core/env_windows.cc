// Windows implementation of Env: replace a file through a temporary file in
// the same folder, flushed, then moved over the target in one step; read a
// file through a handle. Paths arrive in UTF-8 and go to the wide-character
// API, never through the ANSI code page; long paths get the "\\?\" prefix,
// so they are not limited to MAX_PATH.

#include <windows.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>

#include "core/env.h"
#include "core/env_reason.h"
#include "text/utf16.h"

namespace dovrin {

namespace {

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

using Code = Status::Code;
using Reason = Status::Reason;

// The reason of the system's error `err`.
Reason ReasonOf(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return Reason::kNotFound;
    case ERROR_FILENAME_EXCED_RANGE:
      return Reason::kNameTooLong;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
      return Reason::kNoPermission;
    // Another program holding the file is not a matter of permission.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return Reason::kInUse;
    case ERROR_TOO_MANY_OPEN_FILES:
      return Reason::kTooManyOpen;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return Reason::kOutOfMemory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Reason::kDiskFull;
    case ERROR_FILE_TOO_LARGE:
      return Reason::kTooLarge;
    case ERROR_WRITE_PROTECT:
      return Reason::kReadOnlyDisk;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
      return Reason::kIoError;
    default:
      return Reason::kOther;
  }
}

// The system's message for `err` in the language `lang` (0: the user's),
// without its line end and full stop; empty when it has none in `lang`.
std::string MessageIn(DWORD err, DWORD lang) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, err, lang, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8;
  if (n > 0 && text != nullptr) {
    std::wstring_view wide(text, n);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' ||
                             wide.back() == L' ' || wide.back() == L'.' ||
                             wide.back() == L'\u3002')) {
      wide.remove_suffix(1);
    }
    utf8 = Utf8FromUtf16(wide);
  }
  LocalFree(text);
  return utf8;
}

// The system's own message for `err`, in the user's language.
std::string SystemMessage(DWORD err) {
  std::string text = MessageIn(err, 0);
  if (text.empty()) text = "error " + std::to_string(err);
  return text;
}

// A failure `code` from the system's error `err`, with the system's text.
Status Failure(Code code, DWORD err) {
  return Status::Failure(code, ReasonOf(err), SystemMessage(err),
                         static_cast<int>(err));
}

Status CannotCreate(DWORD err) { return Failure(Code::kCannotCreate, err); }

// Writes every byte of `data`; false with GetLastError() set when not.
bool WriteAll(HANDLE file, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const DWORD chunk =
        left > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, p, chunk, &written, nullptr)) return false;
    if (written == 0) {  // nothing more fits
      SetLastError(ERROR_DISK_FULL);
      return false;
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

class WindowsFile : public SequentialFile {
 public:
  WindowsFile(HANDLE file, std::optional<std::uint64_t> size)
      : file_(file), size_(size) {}
  ~WindowsFile() override { CloseHandle(file_); }

  Status Read(char* buffer, std::size_t n, std::size_t* got) override {
    const DWORD chunk =
        n > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(n);
    DWORD read = 0;
    if (!ReadFile(file_, buffer, chunk, &read, nullptr)) {
      const DWORD err = GetLastError();
      // The end of a pipe or a console's input, not a failure.
      if (err != ERROR_BROKEN_PIPE && err != ERROR_HANDLE_EOF) {
        return Failure(Code::kCannotRead, err);
      }
      read = 0;
    }
    *got = read;
    return Status::OK();
  }

  std::optional<std::uint64_t> Size() const override { return size_; }

 private:
  const HANDLE file_;
  const std::optional<std::uint64_t> size_;
};

class WindowsEnv : public Env {
 public:
  Status OpenForReading(const std::string& given_path,
                        std::unique_ptr<SequentialFile>* result) override {
    result->reset();
    std::wstring wide;
    if (given_path.empty() || !Utf16FromUtf8(given_path, &wide)) {
      return Failure(Code::kCannotRead, ERROR_FILE_NOT_FOUND);
    }
    // A device (NUL, CON, \\.\pipe\x) opens by the name given; the
    // "\\?\" form would take it for a file of that name.
    std::wstring path;
    if (!LongPathOf(wide, &path)) path = wide;
    const HANDLE file = CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD err = GetLastError();
      // A folder does not open as a file: the system says access is denied.
      const DWORD attributes = GetFileAttributesW(path.c_str());
      if (err == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Status::CannotRead(
            Reason::kIsFolder, SystemMessage(ERROR_DIRECTORY), ERROR_DIRECTORY);
      }
      return Failure(Code::kCannotRead, err);
    }
    std::optional<std::uint64_t> size;
    LARGE_INTEGER bytes;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &bytes)) {
      size = static_cast<std::uint64_t>(bytes.QuadPart);
    }
    *result = std::make_unique<WindowsFile>(file, size);
    return Status::OK();
  }

  Status ReplaceFile(const std::string& given_path,
                     std::string_view data) override {
    std::wstring wide;
    std::wstring path;
    if (given_path.empty() || !Utf16FromUtf8(given_path, &wide)) {
      return CannotCreate(ERROR_PATH_NOT_FOUND);
    }
    if (!LongPathOf(wide, &path)) return CannotCreate(ERROR_INVALID_NAME);
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash + 1 == path.size()) {
      return Status::CannotCreate(
          Reason::kIsFolder, SystemMessage(ERROR_DIRECTORY), ERROR_DIRECTORY);
    }

    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // A folder, or a file the user marked read-only: opening it for
      // writing would fail, so replacing it must too.
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Status::CannotCreate(
            Reason::kIsFolder, SystemMessage(ERROR_DIRECTORY), ERROR_DIRECTORY);
      }
      if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return CannotCreate(ERROR_ACCESS_DENIED);
      }
    }

    std::wstring tmp;
    const HANDLE file = CreateTemporary(path.substr(0, slash + 1), &tmp);
    if (file == INVALID_HANDLE_VALUE) return CannotCreate(GetLastError());
    DWORD err = ERROR_SUCCESS;
    if (!WriteAll(file, data) || !FlushFileBuffers(file)) err = GetLastError();
    if (!CloseHandle(file) && err == ERROR_SUCCESS) err = GetLastError();
    if (err != ERROR_SUCCESS) {
      DeleteFileW(tmp.c_str());
      return Failure(Code::kWriteFailed, err);
    }
    // Fails, leaving the target as it was, when another program holds the
    // target open without allowing deletion.
    if (!MoveFileExW(tmp.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD move_err = GetLastError();
      DeleteFileW(tmp.c_str());
      return CannotCreate(move_err);
    }
    return Status::OK();
  }
};

}  // namespace

std::string SystemErrorText(int error, TLanguage language) {
  if (error == 0) return {};
  const DWORD err = static_cast<DWORD>(error);
  const WORD primary =
      language == TLanguage::kJapanese ? LANG_JAPANESE : LANG_ENGLISH;
  // The run's language where the system has its messages in it, else the
  // user's.
  std::string text = MessageIn(err, MAKELANGID(primary, SUBLANG_DEFAULT));
  if (text.empty()) text = MessageIn(err, MAKELANGID(primary, SUBLANG_NEUTRAL));
  if (text.empty()) text = SystemMessage(err);
  return text;
}

Env* Env::Default() {
  static WindowsEnv* env =
      new WindowsEnv;  // never destroyed: outlives all users
  return env;
}

}  // namespace dovrin
