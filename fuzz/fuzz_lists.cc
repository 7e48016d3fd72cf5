// The list-file and passphrase readers of dovrin-batch, through its public
// entry: the input, after a first byte that picks the reader, is a
// --sources-from or --entries-from file (a private temporary file) or
// what --passphrase-file - reads. The exit status must be one of the
// documented ones and agree with what the input holds; an accepted list's
// texts must come out of the batch, read by the model of cmd.exe and the
// compiler, exactly as they were given.

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "core/batch_text.h"
#include "fuzz/cmd_model.h"
#include "fuzz/fuzz_util.h"
#include "text/cp932.h"

namespace {

using dovrin::fuzz::Check;
using dovrin::fuzz::CheckMessage;

constexpr std::size_t kMaxLine = 32768;

struct Line {
  std::string text;  // UTF-8, without its end
  std::size_t number;
};

// Every line of a list file or of the passphrase file, the empty ones too,
// numbered from 1, found byte by byte from the documented rule: a UTF-8
// byte-order mark at the start belongs to no line; LF ends a line, and so
// does CR LF, whose CR belongs to no line either; any other CR belongs to
// its line; the last line may lack its end. A CR that ends the input ends
// the last line as CR LF would: the readers take it so, as the end of a
// line whose LF was cut off.
std::vector<Line> AllLines(std::string_view input) {
  const std::string_view bom = "\xEF\xBB\xBF";
  std::vector<Line> lines;
  std::string line;
  bool held_cr = false;  // a CR read last, kept back until the next byte
  for (std::size_t i = input.substr(0, 3) == bom ? 3 : 0; i < input.size();
       ++i) {
    const char c = input[i];
    if (c == '\n') {
      lines.push_back({line, lines.size() + 1});
      line.clear();
    } else {
      if (held_cr) line += '\r';
      if (c != '\r') line += c;
    }
    held_cr = c == '\r';
  }
  if (!line.empty()) lines.push_back({line, lines.size() + 1});
  return lines;
}

// The lines a list gives: the non-empty ones.
std::vector<Line> ListLines(std::string_view input) {
  std::vector<Line> items;
  for (Line& l : AllLines(input)) {
    if (!l.text.empty()) items.push_back(std::move(l));
  }
  return items;
}

// Whether a text can be taken: not too long, every byte carriable, and
// convertible to code page 932.
bool Acceptable(const std::string& utf8) {
  std::string cp932;
  return utf8.size() <= kMaxLine && dovrin::IsCarriable(utf8) &&
         dovrin::Utf8ToCp932(utf8, &cp932);
}

// The script's lines, without the blank line after the preamble, in UTF-8.
std::vector<std::string> ScriptLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string_view rest = bytes;
  Check(rest.ends_with("\r\n"), "the script does not end in CR LF");
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    Check(end != std::string_view::npos, "a script line without CR LF");
    std::string utf8;
    Check(dovrin::Cp932ToUtf8(rest.substr(0, end), &utf8),
          "a script line of valid texts is not valid code page 932");
    lines.push_back(utf8);
    rest.remove_prefix(end + 2);
  }
  // A script that writes a "!" first turns delayed expansion off.
  if (!lines.empty() && lines[0] == "setlocal DisableDelayedExpansion") {
    lines.erase(lines.begin());
  }
  Check(lines.size() >= 2 && lines[0] == "cd /d C:\\ayac" && lines[1].empty(),
        "the preamble");
  lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

void CheckArgv(const std::string& line, const std::vector<std::string>& want) {
  const dovrin::fuzz::Reading r = dovrin::fuzz::ReadProgramLine(line);
  if (!r.ok) std::fprintf(stderr, "misread: %s\n", r.why.c_str());
  Check(r.ok && r.words == want, "a text did not come back as given");
}

struct Run {
  int status;
  std::string out, err;
};

Run RunTool(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  Run r;
  r.status = dovrin::RunDovrinBatch(args, in, out, err);
  r.out = out.str();
  r.err = err.str();
  Check(r.status == dovrin::kExitWritten ||
            r.status == dovrin::kExitInvalidJob ||
            r.status == dovrin::kExitUsage,
        "an exit status that writing to memory cannot give");
  Check((r.status == dovrin::kExitWritten) == r.err.empty(),
        "a message without a failure, or a failure without one");
  Check(r.status == dovrin::kExitWritten || r.out.empty(),
        "a failed job wrote its script");
  CheckMessage(r.err);
  return r;
}

void CheckList(std::string_view data, bool entries) {
  const std::string path = (dovrin::fuzz::PrivateDir() / "list.txt").string();
  dovrin::fuzz::WriteFile(path, data);
  const std::string option = entries ? "--entries-from" : "--sources-from";
  const Run r = RunTool({entries ? "out" : "exa", "--compiler-dir=C:\\ayac",
                         option, path, "--output", "-"},
                        "");
  const std::vector<Line> lines = ListLines(data);
  // The lines a refusal may name, and whether a valid job is left.
  std::set<std::size_t> faulty;
  bool empty_source = false;
  for (const Line& l : lines) {
    if (!Acceptable(l.text)) {
      faulty.insert(l.number);
      continue;
    }
    if (!entries) {
      if (!dovrin::fuzz::WindowsCanName(l.text, true)) faulty.insert(l.number);
      continue;
    }
    const std::size_t eq = l.text.find('=');
    if (eq == std::string::npos || eq == 0) {
      faulty.insert(l.number);
      continue;
    }
    if (!dovrin::fuzz::WindowsCanName(l.text.substr(0, eq), false) ||
        !dovrin::fuzz::WindowsCanName(l.text.substr(eq + 1), true))
      faulty.insert(l.number);
    if (eq + 1 == l.text.size()) empty_source = true;
  }
  if (!faulty.empty()) {
    Check(r.status == dovrin::kExitUsage, "a faulty list was taken");
    Check(r.err.starts_with("dovrin-batch: " + option + " "),
          "the refusal does not name the option");
    bool named = false;
    for (std::size_t n : faulty) {
      named = named || r.err.find(", line " + std::to_string(n) + ":") !=
                           std::string::npos;
    }
    Check(named, "the refusal does not name a faulty line");
    return;
  }
  // A job holds at most a hundred entries, as the window's table does.
  if (lines.empty() || empty_source || (entries && lines.size() > 100)) {
    Check(r.status == dovrin::kExitInvalidJob, "an invalid job was written");
    return;
  }
  Check(r.status == dovrin::kExitWritten, "a sound list was refused");
  const std::vector<std::string> script = ScriptLines(r.out);
  Check(script.size() == lines.size(), "not one compile line a list line");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& t = lines[i].text;
    if (entries) {
      const std::size_t eq = t.find('=');
      CheckArgv(script[i], {"ayac", "-o" + t.substr(0, eq), t.substr(eq + 1)});
    } else {
      CheckArgv(script[i], {"ayac", t});
    }
  }
}

void CheckPassphrase(std::string_view data) {
  const Run r =
      RunTool({"exa", "--compiler-dir=C:\\ayac", "--source=a.aya", "--encrypt",
               "--passphrase-file", "-", "--output", "-"},
              std::string(data));
  const std::vector<Line> lines = AllLines(data);
  const std::string pass = lines.empty() ? "" : lines.front().text;
  std::string cp932;
  if (!Acceptable(pass)) {
    Check(r.status == dovrin::kExitUsage, "a faulty passphrase was taken");
    Check(r.err.starts_with("dovrin-batch: --passphrase-file -: "),
          "the refusal does not name the option");
    // A secret is never shown, not even in part: the message is one of a
    // few fixed ones, with the place of the fault at most.
    std::string_view what = r.err;
    what.remove_prefix(
        std::string_view("dovrin-batch: --passphrase-file -: ").size());
    if (what.ends_with(")\n")) {
      const std::size_t open = what.rfind(" (byte ");
      Check(open != std::string_view::npos, "a refusal without its place");
      const std::string_view digits =
          what.substr(open + 7, what.size() - 2 - open - 7);
      Check(!digits.empty() &&
                digits.find_first_not_of("0123456789") == std::string::npos,
            "a refusal with a place that is no number");
      what = what.substr(0, open);
    }
    static const std::set<std::string_view> kSecretFaults = {
        "the first line is longer than 32768 bytes\n",
        "the passphrase holds a control character or a double quote, which a "
        "batch line cannot carry",
        "the passphrase is not valid UTF-8",
        "the passphrase holds a character that cannot be converted to CP932"};
    Check(kSecretFaults.count(what) == 1, "the refusal shows the passphrase");
    return;
  }
  Check(dovrin::Utf8ToCp932(pass, &cp932), "acceptable");
  if (cp932.size() < 16) {
    Check(r.status == dovrin::kExitInvalidJob, "a short passphrase was taken");
    return;
  }
  Check(r.status == dovrin::kExitWritten, "a sound passphrase was refused");
  const std::vector<std::string> script = ScriptLines(r.out);
  Check(script.size() == 1, "one compile line");
  CheckArgv(script[0], {"ayac", "-p" + pass, "a.aya"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  switch (data[0] % 3) {
    case 0:
      CheckList(rest, false);
      break;
    case 1:
      CheckList(rest, true);
      break;
    default:
      CheckPassphrase(rest);
      break;
  }
  return 0;
}
