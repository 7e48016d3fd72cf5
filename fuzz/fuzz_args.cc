// The argument parser of dovrin-batch, through its public entry: the input
// split at NUL bytes into arguments. The fuzzer must neither write nor read
// any file of the machine's: every --output is dropped and "--output -"
// added, and every list or passphrase file is one of its own private files
// ("-" stays: standard input is a fixed text).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "fuzz/cmd_model.h"
#include "fuzz/fuzz_util.h"
#include "text/cp932.h"

namespace {

using dovrin::fuzz::Check;
using dovrin::fuzz::CheckMessage;

struct Files {
  std::string sources, entries, passphrase;
};

const Files& PrivateFiles() {
  static const Files files = [] {
    const std::filesystem::path& dir = dovrin::fuzz::PrivateDir();
    Files f{(dir / "sources.txt").string(), (dir / "entries.txt").string(),
            (dir / "pass.txt").string()};
    dovrin::fuzz::WriteFile(f.sources,
                            "\xEF\xBB\xBF"
                            "C:\\a b\\ソ.aya\r\nx&y.aya\n");
    dovrin::fuzz::WriteFile(f.entries, "aya00.out=C:\\100%\\表.aya\r\n");
    dovrin::fuzz::WriteFile(f.passphrase, "0123456789abcdef^&\"\n");
    return f;
  }();
  return files;
}

// The arguments with every --output gone and every file value private.
std::vector<std::string> Sanitized(const std::vector<std::string>& args) {
  // The outputs first, so that no value moves next to a file option after
  // the file options are looked at.
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.starts_with("--output=")) continue;
    if (a == "--output") {
      // The parser takes the next argument as its value unless it begins
      // with "--".
      if (i + 1 < args.size() && !args[i + 1].starts_with("--")) ++i;
      continue;
    }
    kept.push_back(a);
  }
  const Files& files = PrivateFiles();
  const std::pair<std::string, const std::string*> file_options[] = {
      {"--sources-from", &files.sources},
      {"--entries-from", &files.entries},
      {"--passphrase-file", &files.passphrase}};
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    std::string a = kept[i];
    for (const auto& [name, file] : file_options) {
      if (a.starts_with(name + "=")) {
        if (a != name + "=-") a = name + "=" + *file;
      } else if (a == name && i + 1 < kept.size() &&
                 !kept[i + 1].starts_with("--")) {
        out.push_back(a);
        ++i;
        a = kept[i] == "-" ? "-" : *file;
      }
    }
    out.push_back(a);
  }
  out.push_back("--output");
  out.push_back("-");
  return out;
}

// Every line of a written script as the model reads it: none may run,
// redirect or expand what the user did not give.
void CheckScript(const std::string& bytes) {
  // A script that writes a "!" first turns delayed expansion off.
  constexpr std::string_view kSetlocal = "setlocal DisableDelayedExpansion\r\n";
  std::string_view rest = bytes;
  if (rest.starts_with(kSetlocal)) rest.remove_prefix(kSetlocal.size());
  Check(rest.starts_with("cd /d ") && bytes.ends_with("\r\n"),
        "a script that is no script");
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    Check(end != std::string_view::npos, "a line without CR LF");
    std::string utf8;
    // The .exa name of a source may cut a double-byte character in two.
    if (dovrin::Cp932ToUtf8(rest.substr(0, end), &utf8) && !utf8.empty() &&
        utf8 != "pause") {
      const dovrin::fuzz::Reading r =
          utf8.starts_with("ayac") ? dovrin::fuzz::ReadProgramLine(utf8)
                                   : dovrin::fuzz::ReadBuiltinLine(
                                         utf8, utf8.starts_with("cd ") ? 2 : 1);
      if (!r.ok) std::fprintf(stderr, "misread: %s\n", r.why.c_str());
      Check(r.ok, "a line that cmd.exe misreads");
    }
    rest.remove_prefix(end + 2);
  }
}

// Whether every line of `err` is a warning of dovrin-batch (in English, the
// language of a run that sets none).
bool OnlyWarnings(std::string_view err) {
  constexpr std::string_view kPrefix = "dovrin-batch: warning: ";
  while (!err.empty()) {
    if (!err.starts_with(kPrefix)) return false;
    const std::size_t end = err.find('\n');
    if (end == std::string_view::npos) return false;
    err.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (std::size_t start = 0; start <= in.size();) {
    const std::size_t end = in.find('\0', start);
    args.emplace_back(in.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::vector<std::string> safe = Sanitized(args);
  const std::filesystem::path& dir = dovrin::fuzz::PrivateDir();

  std::istringstream stdin_text("0123456789abcdef%PATH%\r\n");
  std::ostringstream out, err;
  const int status = dovrin::RunDovrinBatch(safe, stdin_text, out, err);
  Check(status == dovrin::kExitWritten || status == dovrin::kExitInvalidJob ||
            status == dovrin::kExitUsage,
        "an exit status that writing to memory cannot give");
  // A written script may come with warnings about settings it does not
  // use, and with nothing else; a failure always says why.
  if (status == dovrin::kExitWritten) {
    Check(OnlyWarnings(err.str()), "a message without a failure");
  } else {
    Check(!err.str().empty(), "a failure without a message");
  }
  CheckMessage(err.str());
  if (status != dovrin::kExitWritten) {
    Check(out.str().empty(), "a failed job wrote its script");
  } else if (out.str() != dovrin::DovrinBatchUsage() &&
             out.str() != dovrin::DovrinBatchVersion()) {
    CheckScript(out.str());
  }
  // Nothing but the fuzzer's own files in its folder.
  std::size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++entries;
  }
  Check(entries == 4, "a file appeared in the fuzzer's folder");
  return 0;
}
