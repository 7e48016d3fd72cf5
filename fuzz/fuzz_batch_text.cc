// The batch-text rule: every text is either refused or written so that
// cmd.exe and the compiler read it back exactly as given, checked against
// the model in cmd_model.h, word by word and through the lines of whole
// jobs; a text that is refused is refused by dovrin-batch with a message
// that names the option and the sign.
//
// The input: one byte of flags, then the texts of a job (code page 932)
// separated by 0xFF, a byte no code page 932 text holds. Flag 0x80 reads
// the job's script where delayed expansion is on.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "core/batch_script.h"
#include "core/batch_text.h"
#include "core/exa_job.h"
#include "core/out_job.h"
#include "core/path_helpers.h"
#include "fuzz/cmd_model.h"
#include "text/cp932.h"

namespace {

// The lines of the file, each without its CR LF.
std::vector<std::string> LinesOf(const dovrin::TBatchScript& script) {
  std::vector<std::string> lines;
  std::string_view text = script.Render();
  for (std::size_t end; (end = text.find("\r\n")) != text.npos;) {
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

using dovrin::fuzz::Reading;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_batch_text: %s\n", what);
    std::abort();
  }
}

dovrin::Cp932Codec& Codec() {
  static dovrin::Cp932Codec codec;
  return codec;
}

// The text as cmd.exe reads it, in UTF-8; false when it is not valid code
// page 932 (no front end passes such a text on).
bool Utf8(std::string_view cp932, std::string* utf8) {
  return Codec().ToUtf8(cp932, utf8);
}

template <class F>
bool Throws(F f) {
  try {
    f();
  } catch (const dovrin::EUncarriableText&) {
    return true;
  }
  return false;
}

void CheckReading(const Reading& r, const std::vector<std::string>& want,
                  const char* what) {
  if (!r.ok) std::fprintf(stderr, "misread: %s\n", r.why.c_str());
  Check(r.ok && r.words == want, what);
}

void CheckBuiltin(std::string_view line, std::size_t first_operand,
                  const std::vector<std::string>& want, const char* what,
                  bool delayed = false) {
  std::string utf8;
  Check(Utf8(line, &utf8), "a line of valid texts is not valid code page 932");
  CheckReading(dovrin::fuzz::ReadBuiltinLine(utf8, first_operand, delayed),
               want, what);
}

void CheckProgram(std::string_view line, const std::vector<std::string>& want,
                  const char* what, bool delayed = false) {
  std::string utf8;
  Check(Utf8(line, &utf8), "a line of valid texts is not valid code page 932");
  CheckReading(dovrin::fuzz::ReadProgramLine(utf8, delayed), want, what);
}

// Every form of the word functions on one text, and the text in each kind
// of line on its own.
void CheckWord(const std::string& t) {
  const dovrin::TWordShape shape = dovrin::WordShapeOf(t);
  const std::size_t bad = dovrin::FindUncarriableByte(t);
  Check(shape.carriable == (bad == std::string::npos) &&
            dovrin::IsCarriable(t) == shape.carriable,
        "the shape and FindUncarriableByte disagree");
  if (bad != std::string::npos) {
    const unsigned char b = static_cast<unsigned char>(t[bad]);
    Check(b < 0x20 || b == 0x7F || b == '"', "refused a byte that is no sign");
    Check(t.find_first_of(std::string("\"\x7F", 2)) >= bad,
          "not the first uncarriable byte");
    for (std::size_t i = 0; i < bad; ++i)
      Check(static_cast<unsigned char>(t[i]) >= 0x20,
            "not the first uncarriable byte");
    Check(Throws([&] { dovrin::BatchWord(t); }) &&
              Throws([&] { dovrin::ArgumentWord(t); }) &&
              Throws([&] { dovrin::QuotedArgument(t); }) &&
              Throws([&] { dovrin::RequireCarriable(t); }),
          "an uncarriable text was written");
    std::string storage;
    Check(Throws([&] { dovrin::BatchWordView(t, &storage); }) &&
              Throws([&] { dovrin::ArgumentWordView(t, &storage); }),
          "an uncarriable text was viewed");
    return;
  }
  const std::string word = dovrin::BatchWord(t);
  const std::string arg = dovrin::ArgumentWord(t);
  std::string storage, appended;
  Check(dovrin::BatchWordView(t, &storage) == word &&
            shape.Plain() == (word == t) &&
            word.size() == t.size() + shape.Extra() &&
            arg.size() == t.size() + shape.ArgumentExtra() &&
            dovrin::ArgumentWordView(t, &storage) == arg,
        "the word functions disagree");
  dovrin::AppendBatchWord(t, &appended);
  dovrin::AppendArgumentWord(t, shape, &appended);
  Check(appended == word + arg, "the append forms disagree");

  std::string u;
  if (t.empty() || !Utf8(t, &u)) return;
  CheckBuiltin("cd /d " + word, 2, {"cd", "/d", u}, "a cd line");
  CheckBuiltin("copy " + word + " " + word, 1, {"copy", u, u}, "a copy line");
  CheckProgram("ayac -o" + arg + " " + arg, {"ayac", "-o" + u, u},
               "an out compile line");
  CheckProgram("ayac -p" + dovrin::QuotedArgument(t) + " " + arg,
               {"ayac", "-p" + u, u}, "an encrypted compile line");
}

// The folder a copy line names as its destination.
std::string Destination(const std::string& dest) {
  const bool bare_drive = dest.size() == 2 && dest[1] == ':' &&
                          ((dest[0] >= 'A' && dest[0] <= 'Z') ||
                           (dest[0] >= 'a' && dest[0] <= 'z'));
  if (bare_drive || dovrin::DirectoryLength(dest) == dest.size()) return dest;
  return dest + "\\";
}

// A copy line of the script, when its source is a valid text (the .exa
// name of a source may cut a double-byte character in two).
void CheckCopy(std::string_view line, const std::string& from,
               const std::string& dest, bool delayed) {
  std::string f, d;
  if (!Utf8(from, &f)) return;
  Check(Utf8(Destination(dest), &d), "a destination of valid texts");
  CheckBuiltin(line, 1, {"copy", f, d}, "a copy line of a job", delayed);
}

struct Texts {
  std::vector<std::string> t;
  const std::string& operator[](std::size_t i) const {
    static const std::string empty;
    return i < t.size() ? t[i] : empty;
  }
};

bool AllValid(const std::vector<const std::string*>& texts) {
  std::string u;
  for (const std::string* t : texts) {
    if (!dovrin::IsCarriable(*t) || !Utf8(*t, &u)) return false;
  }
  return true;
}

bool AnyUncarriable(const std::vector<const std::string*>& texts) {
  for (const std::string* t : texts) {
    if (!dovrin::IsCarriable(*t)) return true;
  }
  return false;
}

// The head of a script: the line that turns delayed expansion off exactly
// when a written text holds a "!", then the cd line and its empty line.
// Returns the index of the first line after them; `*delayed` is whether
// delayed expansion is still on there, as the model reads the lines.
std::size_t CheckHead(const std::vector<std::string>& lines,
                      const std::vector<const std::string*>& used,
                      const std::string& folder, bool* delayed) {
  bool exclamation = false;
  for (const std::string* t : used)
    exclamation = exclamation || t->find('!') != std::string::npos;
  std::size_t at = 0;
  std::string u;
  if (exclamation) {
    Check(!lines.empty() && Utf8(lines[0], &u) &&
              dovrin::fuzz::TurnsDelayedExpansionOff(u),
          "a script that writes a \"!\" does not begin by turning delayed "
          "expansion off");
    *delayed = false;
    ++at;
  } else {
    Check(lines.empty() || !Utf8(lines[0], &u) ||
              !dovrin::fuzz::TurnsDelayedExpansionOff(u),
          "a script without a \"!\" turns delayed expansion off");
  }
  Check(Utf8(folder, &u), "valid");
  Check(at + 1 < lines.size() && lines[at + 1].empty(), "the preamble");
  CheckBuiltin(lines[at], 2, {"cd", "/d", u}, "the compiler's folder",
               *delayed);
  return at + 2;
}

// The lines of a job's script after the compiler's folder: compile lines
// with their pauses, then one block of copy lines a destination.
void CheckExaJob(const Texts& t, std::uint8_t flags) {
  dovrin::TExaJob job;
  job.CompilerDir = t[0];
  for (std::size_t i : {1, 2}) {
    if (!t[i].empty()) job.Sources.push_back(t[i]);
  }
  job.Encrypt = flags & 2;
  job.Passphrase = t[3];
  job.StopEvery = (flags >> 4) & 3;
  job.Copy.Enabled = flags & 4;
  job.Copy.AllFiles = flags & 8;
  job.Copy.Dest1 = t[4];
  if (job.CompilerDir.empty() || job.Sources.empty()) return;

  std::vector<const std::string*> used = {&job.CompilerDir};
  for (const std::string& s : job.Sources) used.push_back(&s);
  if (job.Encrypt) used.push_back(&job.Passphrase);
  const bool copies = job.Copy.Enabled && !job.Copy.Dest1.empty();
  if (copies) used.push_back(&job.Copy.Dest1);

  dovrin::TBatchScript script;
  const bool refused = Throws([&] { script = dovrin::BuildExaScript(job); });
  Check(refused == AnyUncarriable(used), "refused exactly the uncarriable");
  if (refused || !AllValid(used)) return;

  const std::vector<std::string> lines = LinesOf(script);
  bool delayed = flags & 0x80;
  std::size_t at = CheckHead(lines, used, job.CompilerDir, &delayed);
  std::string u;
  std::string p;
  Check(!job.Encrypt || Utf8(job.Passphrase, &p), "valid");
  int k = 0;
  for (const std::string& s : job.Sources) {
    Check(at < lines.size(), "a compile line is missing");
    Check(Utf8(s, &u), "valid");
    if (job.Encrypt) {
      CheckProgram(lines[at++], {"ayac", "-p" + p, u}, "an encrypted source",
                   delayed);
    } else {
      CheckProgram(lines[at++], {"ayac", u}, "a source", delayed);
    }
    if (dovrin::PauseFollows(++k, job.StopEvery)) {
      Check(at < lines.size() && lines[at] == "pause", "a pause");
      ++at;
    }
  }
  if (copies) {
    Check(at < lines.size() && lines[at].empty(), "the separator");
    ++at;
    if (job.Copy.AllFiles) {
      for (const std::string& folder : dovrin::UniqueDirectories(job.Sources)) {
        Check(at < lines.size(), "a copy line is missing");
        CheckCopy(lines[at++], folder + "*.exa", job.Copy.Dest1, delayed);
      }
    } else {
      for (const std::string& s : job.Sources) {
        Check(at < lines.size(), "a copy line is missing");
        CheckCopy(lines[at++], dovrin::ExaNameOf(s), job.Copy.Dest1, delayed);
      }
    }
  }
  Check(at == lines.size(), "lines beyond the job's");
}

void CheckOutJob(const Texts& t, std::uint8_t flags) {
  dovrin::TOutJob job;
  job.CompilerDir = t[0];
  if (!t[1].empty()) job.Entries.push_back({t[1], t[2]});
  if (!t[3].empty()) job.Entries.push_back({t[3], t[4]});
  job.StopEvery = (flags >> 4) & 3;
  job.Copy.Enabled = flags & 4;
  job.Copy.AllFiles = flags & 8;
  job.Copy.Dest1 = t[5];
  if (job.CompilerDir.empty() || job.Entries.empty()) return;

  std::vector<const std::string*> used = {&job.CompilerDir};
  for (const dovrin::TOutEntry& e : job.Entries) {
    if (e.SourcePath.empty()) return;  // validation refuses the job
    used.push_back(&e.OutputName);
    used.push_back(&e.SourcePath);
  }
  const bool copies = job.Copy.Enabled && !job.Copy.Dest1.empty();
  if (copies) used.push_back(&job.Copy.Dest1);

  dovrin::TBatchScript script;
  const bool refused = Throws([&] { script = dovrin::BuildOutScript(job); });
  Check(refused == AnyUncarriable(used), "refused exactly the uncarriable");
  if (refused || !AllValid(used)) return;

  const std::vector<std::string> lines = LinesOf(script);
  bool delayed = flags & 0x80;
  std::size_t at = CheckHead(lines, used, job.CompilerDir, &delayed);
  std::string u, o;
  int k = 0;
  for (const dovrin::TOutEntry& e : job.Entries) {
    Check(at < lines.size(), "a compile line is missing");
    Check(Utf8(e.OutputName, &o) && Utf8(e.SourcePath, &u), "valid");
    CheckProgram(lines[at++], {"ayac", "-o" + o, u}, "an entry", delayed);
    if (dovrin::PauseFollows(++k, job.StopEvery)) {
      Check(at < lines.size() && lines[at] == "pause", "a pause");
      ++at;
    }
  }
  if (copies) {
    Check(at < lines.size() && lines[at].empty(), "the separator");
    ++at;
    if (job.Copy.AllFiles) {
      // The pattern, then by name each output that COPY would not take
      // for it.
      Check(at < lines.size(), "the copy line is missing");
      CheckCopy(lines[at++], "aya??.out", job.Copy.Dest1, delayed);
      for (const dovrin::TOutEntry& e : job.Entries) {
        Check(Utf8(e.OutputName, &o), "valid");
        if (dovrin::fuzz::CopyPatternTakes("aya??.out", o)) continue;
        Check(at < lines.size(), "a name the pattern misses is not copied");
        CheckCopy(lines[at++], e.OutputName, job.Copy.Dest1, delayed);
      }
    } else {
      for (const dovrin::TOutEntry& e : job.Entries) {
        Check(at < lines.size(), "a copy line is missing");
        CheckCopy(lines[at++], e.OutputName, job.Copy.Dest1, delayed);
      }
    }
  }
  Check(at == lines.size(), "lines beyond the job's");
}

// dovrin-batch refuses a text it cannot carry, naming the option, the
// sign and its place.
void CheckCliRefusal(const std::string& option, const std::string& cp932) {
  std::string utf8;
  if (dovrin::IsCarriable(cp932) || !Utf8(cp932, &utf8)) return;
  std::vector<std::string> args = {"exa", "--output", "-"};
  if (option != "--compiler-dir") args.push_back("--compiler-dir=C:\\ayac");
  if (option != "--source") args.push_back("--source=a.aya");
  // A destination counts only while copying.
  if (option == "--dest1") args.push_back("--copy");
  args.push_back(option + "=" + utf8);
  std::istringstream in;
  std::ostringstream out, err;
  const int status = dovrin::RunDovrinBatch(args, in, out, err);
  const std::size_t bad = dovrin::FindUncarriableByte(utf8);
  char sign[32];
  if (utf8[bad] == '"') {
    std::snprintf(sign, sizeof sign, "a double quote (\")");
  } else {
    std::snprintf(sign, sizeof sign, "the control character U+%04X",
                  static_cast<unsigned char>(utf8[bad]));
  }
  const std::string e = err.str();
  if (status != dovrin::kExitUsage || !out.str().empty() ||
      !e.starts_with("dovrin-batch: " + option + ": the text holds " + sign) ||
      e.find("(byte " + std::to_string(bad + 1)) == std::string::npos) {
    std::fprintf(stderr, "status %d, message: %s\n", status, e.c_str());
    Check(false, "a refusal that does not name the option and the sign");
  }
}

// The model itself on lines whose reading is known: a model that took
// every line would let every fault through.
void CheckModel() {
  struct Row {
    bool program;  // else a line of cd or copy
    const char* line;
    bool ok;
    std::vector<std::string> words;
  };
  const Row rows[] = {
      {false, "cd /d \"C:\\My Tools\"", true, {"cd", "/d", "C:\\My Tools"}},
      {false, "cd /d C:\\100%%", true, {"cd", "/d", "C:\\100%"}},
      {false, "cd /d C:\\%APP%", false, {}},
      {false, "copy C:\\a+b\\x.exa D:\\", false, {}},
      {false, "copy C:\\x/y.exa D:\\", false, {}},
      {false,
       "copy \"C:\\a+b\\x/y.exa\" D:\\",
       true,
       {"copy", "C:\\a+b\\x/y.exa", "D:\\"}},
      {false, "copy a,b.exa D:\\", true, {"copy", "a", "b.exa", "D:\\"}},
      {false, "copy a^&b.exa D:\\", true, {"copy", "a&b.exa", "D:\\"}},
      {false, "copy a&b.exa D:\\", false, {}},
      {true, "ayac -p\"key\\\" \"C:\\a.aya\"", false, {}},
      {true,
       "ayac -p\"key\\\\\" \"C:\\a.aya\"",
       true,
       {"ayac", "-pkey\\", "C:\\a.aya"}},
      {true, "ayac -p\"abcソ\" a.aya", true, {"ayac", "-pabcソ", "a.aya"}},
      {true, "ayac \"C:\\a b\\\\\" x", true, {"ayac", "C:\\a b\\", "x"}},
      {true, "ayac C:\\a\\ x", true, {"ayac", "C:\\a\\", "x"}},
      {true, "ayac a.aya >nul", false, {}},
      {true, "ayac (a).aya", false, {}},
      {true, "ayac a!b!.aya", true, {"ayac", "a!b!.aya"}},
      {false, "copy \"a !b\" D:\\", true, {"copy", "a !b", "D:\\"}},
  };
  for (const Row& row : rows) {
    const std::string_view line = row.line;
    for (const bool delayed : {false, true}) {
      const Reading r =
          row.program ? dovrin::fuzz::ReadProgramLine(line, delayed)
                      : dovrin::fuzz::ReadBuiltinLine(
                            line, line.starts_with("cd") ? 2 : 1, delayed);
      // Where delayed expansion is on, a "!" is misread, quoted or not.
      const bool ok = row.ok && !(delayed && line.find('!') != line.npos);
      if (r.ok != ok || (r.ok && r.words != row.words)) {
        std::fprintf(stderr, "the model misreads%s: %s\n",
                     delayed ? " (delayed expansion on)" : "", row.line);
        std::abort();
      }
    }
  }
  const struct {
    const char* line;
    bool off;
  } setlocals[] = {
      {"setlocal DisableDelayedExpansion", true},
      {"SETLOCAL disabledelayedexpansion", true},
      {"setlocal EnableDelayedExpansion", false},
      {"setlocal", false},
      {"rem setlocal DisableDelayedExpansion", false},
  };
  for (const auto& row : setlocals) {
    if (dovrin::fuzz::TurnsDelayedExpansionOff(row.line) != row.off) {
      std::fprintf(stderr, "the model misreads: %s\n", row.line);
      std::abort();
    }
  }
  // COPY's "?" is one character, never none (Wine) and never a dot.
  const struct {
    const char* name;
    bool taken;
  } names[] = {
      {"aya00.out", true},  {"AYA0ソ.OUT", true}, {"aya 1.oUt", true},
      {"aya.out", false},   {"aya1.out", false},  {"aya123.out", false},
      {"aya0..out", false}, {"aya0*.out", false}, {"ａｙａ00.out", false},
  };
  for (const auto& row : names) {
    if (dovrin::fuzz::CopyPatternTakes("aya??.out", row.name) != row.taken) {
      std::fprintf(stderr, "the model misreads the pattern for %s\n", row.name);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CheckModel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  Texts t;
  for (std::size_t start = 0;;) {
    const std::size_t end = rest.find('\xFF', start);
    t.t.emplace_back(rest.substr(start, end - start));
    if (end == std::string_view::npos || t.t.size() == 6) break;
    start = end + 1;
  }
  for (const std::string& text : t.t) CheckWord(text);
  if (flags & 1) {
    CheckOutJob(t, flags);
  } else {
    CheckExaJob(t, flags);
  }
  if (flags & 0x40) {
    CheckCliRefusal("--compiler-dir", t[0]);
    CheckCliRefusal("--source", t[1]);
    CheckCliRefusal("--dest1", t[2]);
  }
  return 0;
}
