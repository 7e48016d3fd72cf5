// A randomized differential test of the batch files through a real cmd.exe
// (Wine's). Random jobs whose texts are full of what cmd.exe and COPY read
// specially (signs, %...% runs, kana and kanji whose second byte looks like
// one, full-width signs) are written by dovrin-batch and run by cmd.exe with
// a stand-in compiler that logs its argv, as CommandLineToArgvW splits it,
// and its current folder. Each case is compared with the texts as given,
// never with the tool's own output: every argument of every call, the folder
// ayac ran in, and every file and folder under the case's own folder (what
// the compiler made, what the copy lines copied, and nothing else), by
// either copy method: for out jobs, whose names are often near the pattern
// aya??.out, every output must reach every destination also when copying
// "all". Half the cases run where delayed expansion is on (cmd /v:on),
// where a "!" must still arrive as given. A case with a text a batch line
// cannot carry, or with a sign no Windows name holds in a folder, source,
// name or destination, must be refused: status 2, a message, no file. A
// failing case is shrunk, one piece of text at a time, to the shortest texts
// that still fail, and printed.
//
// cmd_fuzz --tool DOVRIN-BATCH --wine WINE64 --work DIR --standin AYAC.EXE
//          [--seed N] [--cases N | --seconds N] [--case I]
// Wine's environment (WINEPREFIX, the Japanese locale) comes from the
// caller, cmd_fuzz.sh. Exits 0 when every case passed, 1 otherwise.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A text as pieces, so that shrinking takes whole characters or runs.
using Text = std::vector<std::string>;

std::string Join(const Text& t) {
  std::string s;
  for (const std::string& p : t) s += p;
  return s;
}

// What cmd.exe, COPY or the compiler's parser read specially, for any text.
const std::vector<std::string> kPieces = {
    " ", "&", "(", ")", ",", ";", "=", "%", "!", "'", "`", "~", "@", "#", "$",
    "[", "]", "{", "}", "+", "^", "-", "_", ".", "a", "b", "x", "1", "9",
    "%PATH%", "%~dp0", "^&", "&mkdir pwn", "%%", "!PATH!", "&&", "%1",
    // second byte 0x5C (\): ソ 表 能 十 予 構 噂
    "ソ", "表", "能", "十", "予", "構", "噂",
    // second byte | ^ @ [ ] { } ~ ` _
    "ポ", "－", "タ", "ァ", "ゼ", "ゾ", "ボ", "マ", "ミ", "～", "＼",
    // full-width blank and signs, half-width kana, kanji
    "　", "！", "＃", "＄", "％", "＆", "（", "）", "＝", "｜", "＋", "，",
    "；", "＾", "［", "］", "｛", "｝", "＠", "ｱ", "ﾟ", "綾", "織"};
// What no Windows file or folder name holds wherever it stands ("?" and
// "*" may stand as a pattern in a source's file name), to spoil a name.
const std::vector<std::string> kUnnamablePieces = {"|", "<", ">", ":"};

// What no file or folder name can hold, for the passphrase only.
const std::vector<std::string> kPassphrasePieces = {
    "|", "<", ">", "\\", "\\\\", "2>nul", "&echo pwn>pwn.txt",
    "*", "?", ":", "/",  "|more"};

// The bytes of a UTF-8 text in code page 932: half-width kana take one.
std::size_t Cp932Size(const std::string& utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    const bool half_kana = len == 3 && b == 0xEF &&
                           static_cast<unsigned char>(utf8[i + 1]) >= 0xBD &&
                           !(static_cast<unsigned char>(utf8[i + 1]) == 0xBD &&
                             static_cast<unsigned char>(utf8[i + 2]) < 0xA1);
    n += (len == 1 || half_kana) ? 1 : 2;
    i += len;
  }
  return n;
}

struct Source {
  Text folder;  // a folder of the case's folder
  Text name;    // the file is NAME.aya
  bool slash;   // "/" rather than "\" before the folder
};

struct Dest {
  Text name;
  bool exists;     // else the copy lines must fail and make nothing
  bool delimiter;  // given with its "\"
  bool slash;      // "/" before the name
};

struct Case {
  std::size_t index = 0;
  bool exa = true;
  Text compiler;                // the folder that holds ayac
  std::vector<Source> sources;  // in list order
  std::vector<Text> outs;       // out jobs: the name for each source
  bool encrypt = false;
  Text passphrase;
  bool copy = false;
  bool all = false;
  // Run where delayed expansion is on (cmd /v:on, or the registry's
  // DelayedExpansion), so that !x! reads as a variable unless the batch
  // file turns it off.
  bool delayed = false;
  std::vector<Dest> dests;  // --dest1, --dest2
  // A byte no batch line can carry, put into one text: "" for none.
  std::string spoil;
};

// Every text of the case, in one order.
std::vector<Text*> Texts(Case& c) {
  std::vector<Text*> texts = {&c.compiler};
  for (Source& s : c.sources) {
    texts.push_back(&s.folder);
    texts.push_back(&s.name);
  }
  for (Text& o : c.outs) texts.push_back(&o);
  if (c.encrypt) texts.push_back(&c.passphrase);
  for (Dest& d : c.dests) texts.push_back(&d.name);
  return texts;
}

std::string Lower(std::string s) {
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return s;
}

// Whether Windows keeps `name` as it is as a file or folder name: not
// empty, no trailing blank or dot (Windows drops them), no device name.
bool GoodName(const std::string& name) {
  if (name.empty() || name.back() == ' ' || name.back() == '.') return false;
  std::string stem = Lower(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static const std::set<std::string> devices = [] {
    std::set<std::string> d = {"con",    "prn",    "aux",    "nul",
                               "clock$", "conin$", "conout$"};
    for (char n = '0'; n <= '9'; ++n) {
      d.insert(std::string("com") + n);
      d.insert(std::string("lpt") + n);
    }
    return d;
  }();
  return devices.count(stem) == 0;
}

// Whether every name of the case is good and none is used twice where that
// would merge two things; names differ in more than letter case, as they
// do for Windows.
bool Valid(const Case& c) {
  std::set<std::string> folders;  // under the case's folder
  std::set<std::string> files;    // .aya and .exa names, out names
  const auto folder = [&](const Text& t) {
    const std::string s = Join(t);
    return GoodName(s) && folders.insert(Lower(s)).second;
  };
  if (!folder(c.compiler)) return false;
  std::set<std::string> source_folders;
  for (const Source& s : c.sources) {
    const std::string f = Join(s.folder);
    if (!GoodName(f)) return false;
    if (source_folders.insert(Lower(f)).second &&
        !folders.insert(Lower(f)).second)
      return false;
    const std::string name = Join(s.name);
    if (name.empty() || !GoodName(name + ".aya") ||
        !files.insert(Lower(name)).second)
      return false;
  }
  for (const Text& o : c.outs) {
    const std::string name = Join(o);
    // An entry's name ends at its first "=".
    if (!GoodName(name) || name.find('=') != std::string::npos ||
        Lower(name) == "ayac.exe" || !files.insert(Lower(name)).second)
      return false;
  }
  if (c.encrypt && Cp932Size(Join(c.passphrase)) < 16) return false;
  for (const Dest& d : c.dests) {
    if (!folder(d.name)) return false;
  }
  return true;
}

bool Chance(std::mt19937_64& rng, int percent) {
  return static_cast<int>(rng() % 100) < percent;
}

Text RandomText(std::mt19937_64& rng, std::size_t max_pieces, bool passphrase) {
  std::uniform_int_distribution<std::size_t> count(1, max_pieces);
  std::uniform_int_distribution<std::size_t> common(0, kPieces.size() - 1);
  std::uniform_int_distribution<std::size_t> only(0,
                                                  kPassphrasePieces.size() - 1);
  Text t;
  const std::size_t n = count(rng);
  for (std::size_t i = 0; i < n; ++i) {
    t.push_back(passphrase && rng() % 3 == 0 ? kPassphrasePieces[only(rng)]
                                             : kPieces[common(rng)]);
  }
  return t;
}

// The pieces that are one character each, for the two "?" of aya??.out.
const std::vector<std::string>& OneCharacterPieces() {
  static const std::vector<std::string> pieces = [] {
    std::vector<std::string> one;
    for (const std::string& p : kPieces) {
      // One UTF-8 character: a first byte and its continuation bytes.
      const auto first = static_cast<unsigned char>(p[0]);
      const std::size_t len = first < 0x80 ? 1 : first < 0xE0 ? 2 : 3;
      if (p.size() == len) one.push_back(p);
    }
    return one;
  }();
  return pieces;
}

// An out name near the pattern aya??.out that "*.outファイルすべて" copies:
// "aya" in some case, none to three characters where the pattern has two,
// ".out" in some case.
Text PatternLikeName(std::mt19937_64& rng) {
  static const std::vector<std::string> heads = {"aya", "AYA", "Aya"};
  static const std::vector<std::string> tails = {".out", ".OUT", ".oUt"};
  const std::vector<std::string>& one = OneCharacterPieces();
  Text t = {heads[rng() % heads.size()]};
  // Two characters most often: the names the pattern takes.
  const std::size_t n = Chance(rng, 60) ? 2 : rng() % 4;
  for (std::size_t i = 0; i < n; ++i) t.push_back(one[rng() % one.size()]);
  t.push_back(tails[rng() % tails.size()]);
  return t;
}

// `c` without its spoiling byte.
Case Unspoiled(Case c) {
  for (Text* t : Texts(c)) {
    t->erase(std::remove(t->begin(), t->end(), c.spoil), t->end());
  }
  c.spoil.clear();
  return c;
}

// Whether `c` may stand for a failure found in a case like it: its names
// valid, and a spoiled case still spoiled.
bool Comparable(Case c) {
  if (!c.spoil.empty()) {
    bool held = false;
    for (Text* t : Texts(c))
      held |= std::find(t->begin(), t->end(), c.spoil) != t->end();
    if (!held) return false;
  }
  return Valid(Unspoiled(c));
}

// Case `index` of `seed`, the same every time.
Case MakeCase(std::uint64_t seed, std::size_t index) {
  std::mt19937_64 rng(seed * 1000003u + index);
  for (;;) {
    Case c;
    c.index = index;
    c.exa = Chance(rng, 60);
    c.compiler = RandomText(rng, 5, false);
    const std::size_t n = 1 + rng() % 3;
    for (std::size_t i = 0; i < n; ++i) {
      Source s;
      s.folder = i > 0 && Chance(rng, 30) ? c.sources.back().folder
                                          : RandomText(rng, 5, false);
      s.name = RandomText(rng, 5, false);
      s.slash = Chance(rng, 15);
      c.sources.push_back(s);
      if (!c.exa)
        c.outs.push_back(Chance(rng, 40) ? PatternLikeName(rng)
                                         : RandomText(rng, 5, false));
    }
    c.encrypt = c.exa && Chance(rng, 50);
    if (c.encrypt) {
      c.passphrase = RandomText(rng, 6, true);
      while (Cp932Size(Join(c.passphrase)) < 16) {
        const Text more = RandomText(rng, 3, true);
        c.passphrase.insert(c.passphrase.end(), more.begin(), more.end());
      }
    }
    c.copy = Chance(rng, 75);
    // An out job's aya??.out takes some names, and the lines after it the
    // others: every output must reach every destination either way.
    c.all = Chance(rng, 50);
    c.delayed = Chance(rng, 50);
    if (c.copy) {
      const std::size_t dests = 1 + rng() % 2;
      for (std::size_t i = 0; i < dests; ++i) {
        c.dests.push_back({RandomText(rng, 5, false), !Chance(rng, 15),
                           Chance(rng, 20), Chance(rng, 15)});
      }
    }
    if (!Valid(c)) continue;
    // A valid job with one byte a batch line cannot carry, or one sign that
    // no Windows name holds in a text that names a file or folder.
    if (Chance(rng, 5)) {
      c.spoil = Chance(rng, 50) ? "\"" : "\t";
      Text& t = *Texts(c)[rng() % Texts(c).size()];
      t.insert(t.begin() + static_cast<std::ptrdiff_t>(rng() % (t.size() + 1)),
               c.spoil);
    } else if (Chance(rng, 4)) {
      c.spoil = kUnnamablePieces[rng() % kUnnamablePieces.size()];
      std::vector<Text*> names = Texts(c);
      std::erase(names, &c.passphrase);
      Text& t = *names[rng() % names.size()];
      t.insert(t.begin() + static_cast<std::ptrdiff_t>(rng() % (t.size() + 1)),
               c.spoil);
    }
    return c;
  }
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string Describe(Case c) {
  std::ostringstream o;
  o << (c.exa ? "exa" : "out") << " case " << c.index
    << (c.delayed ? ", delayed expansion on" : "") << "\n";
  o << "  compiler folder " << Quote(Join(c.compiler)) << "\n";
  for (std::size_t i = 0; i < c.sources.size(); ++i) {
    const Source& s = c.sources[i];
    o << "  source folder " << Quote(Join(s.folder)) << " file "
      << Quote(Join(s.name) + ".aya") << (s.slash ? " (after a /)" : "");
    if (!c.exa) o << " output " << Quote(Join(c.outs[i]));
    o << "\n";
  }
  if (c.encrypt) o << "  passphrase " << Quote(Join(c.passphrase)) << "\n";
  if (c.copy) {
    o << "  copy " << (c.all ? "all" : "made") << "\n";
    for (const Dest& d : c.dests) {
      o << "  destination " << Quote(Join(d.name))
        << (d.exists ? "" : " (missing)") << (d.delimiter ? " (with \\)" : "")
        << (d.slash ? " (after a /)" : "") << "\n";
    }
  }
  return o.str();
}

// Runs `argv` with standard input from /dev/null and the output in `out`;
// returns the exit status, or -1. With `english`, in the C locale, so that
// dovrin-batch words its messages in English whatever the locale of Wine.
int Run(const std::vector<std::string>& argv, const fs::path& out,
        bool english = false) {
  std::vector<char*> env;
  std::string c_locale = "LC_ALL=C";
  for (char** e = environ; *e != nullptr; ++e) {
    if (!english || !std::string_view(*e).starts_with("LC_ALL=")) {
      env.push_back(*e);
    }
  }
  if (english) env.push_back(c_locale.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// The Windows name of an absolute Linux path, as Wine gives it.
std::string WinPath(const fs::path& p) {
  std::string s = "Z:" + p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

struct Options {
  std::string tool, wine, standin;
  fs::path work;
  std::uint64_t seed = 1;
  std::size_t cases = 300;
  double seconds = 0;  // > 0: run for this long instead
  long only = -1;      // one case alone
};

// One case made ready to run: its folder, its batch file, what to expect.
class Prepared {
 public:
  Prepared(const Options& o, Case c, const fs::path& dir)
      : o_(o), c_(std::move(c)), dir_(dir) {}

  // Makes the folders and files and writes the batch file; "" when the
  // tool behaved as it must so far (a refused case is then done).
  std::string Prepare() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    root_ = dir_ / "root";
    const std::string root_win = WinPath(root_);
    // Every value as --option=VALUE: a value may begin with "--".
    std::vector<std::string> args = {o_.tool, c_.exa ? "exa" : "out"};
    const auto add = [&args](const std::string& option,
                             const std::string& value) {
      args.push_back(option + "=" + value);
    };
    const std::string compiler = Join(c_.compiler);
    add("--compiler-dir", root_win + "\\" + compiler);
    for (std::size_t i = 0; i < c_.sources.size(); ++i) {
      const Source& s = c_.sources[i];
      const std::string folder = Join(s.folder);
      const std::string src = root_win + (s.slash ? "/" : "\\") + folder +
                              "\\" + Join(s.name) + ".aya";
      sources_.push_back(src);
      if (c_.exa) {
        add("--source", src);
      } else {
        add("--entry", Join(c_.outs[i]) + "=" + src);
      }
    }
    if (c_.encrypt) {
      WriteFile(dir_ / "pass.txt", Join(c_.passphrase) + "\n");
      args.push_back("--encrypt");
      add("--passphrase-file", (dir_ / "pass.txt").string());
    }
    if (c_.copy) {
      args.push_back("--copy");
      add("--copy-method", c_.all ? "all" : "made");
      for (std::size_t i = 0; i < c_.dests.size(); ++i) {
        const Dest& d = c_.dests[i];
        add(i == 0 ? "--dest1" : "--dest2", root_win + (d.slash ? "/" : "\\") +
                                                Join(d.name) +
                                                (d.delimiter ? "\\" : ""));
      }
    }
    add("--output", Bat().string());
    const int status = Run(args, dir_ / "tool.txt", /*english=*/true);
    const std::string said = ReadFile(dir_ / "tool.txt");
    if (!c_.spoil.empty()) {
      refused_ = true;
      const bool name =
          std::find(kUnnamablePieces.begin(), kUnnamablePieces.end(),
                    c_.spoil) != kUnnamablePieces.end();
      const std::string why =
          name ? "which no Windows file or folder name holds" : "cannot carry";
      if (status != 2 || said.find(why) == std::string::npos)
        return "a text with " + Quote(c_.spoil == "\t" ? "\\t" : c_.spoil) +
               " was not refused with status 2 and a message (status " +
               std::to_string(status) + "): " + said;
      if (fs::exists(Bat())) return "a refused job wrote its batch file";
      return "";
    }
    if (status != 0)
      return "dovrin-batch failed (status " + std::to_string(status) +
             "): " + said;

    // The world the batch file finds: ayac, the sources, the destinations.
    fs::create_directories(root_ / compiler);
    fs::copy_file(o_.standin, root_ / compiler / "ayac.exe");
    for (const Source& s : c_.sources) {
      fs::create_directories(root_ / Join(s.folder));
      WriteFile(root_ / Join(s.folder) / (Join(s.name) + ".aya"), "");
    }
    for (const Dest& d : c_.dests) {
      if (d.exists) fs::create_directories(root_ / Join(d.name));
    }
    return "";
  }

  bool refused() const { return refused_; }
  fs::path Bat() const { return dir_ / "case.bat"; }
  fs::path Log() const { return dir_ / "ayac.log"; }

  // Compares what happened with the texts as given; "" when all is well.
  std::string Check() const {
    std::ostringstream why;
    // Every call of ayac: its folder and arguments.
    std::vector<std::string> want, got;
    const std::string tools = WinPath(root_ / Join(c_.compiler));
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      want.push_back("CWD " + tools);
      if (c_.encrypt) want.push_back("ARG -p" + Join(c_.passphrase));
      if (!c_.exa) want.push_back("ARG -o" + Join(c_.outs[i]));
      want.push_back("ARG " + sources_[i]);
    }
    std::istringstream log(ReadFile(Log()));
    for (std::string line; std::getline(log, line);) {
      if (line.starts_with("CWD ") || line.starts_with("ARG ")) {
        got.push_back(line);
      }
    }
    if (got != want) {
      why << "ayac received\n";
      for (const std::string& g : got) why << "    " << g << "\n";
      why << "  instead of\n";
      for (const std::string& w : want) why << "    " << w << "\n";
    }

    // Every file and folder under the case's folder, and what it holds.
    std::map<std::string, std::string> expected;  // path: contents
    const std::string kDir = "<folder>";
    const std::string compiler = Join(c_.compiler);
    expected[compiler] = kDir;
    expected[compiler + "/ayac.exe"] = ReadFile(o_.standin);
    std::vector<std::pair<std::string, std::string>> made;  // name, from
    for (std::size_t i = 0; i < c_.sources.size(); ++i) {
      const Source& s = c_.sources[i];
      const std::string folder = Join(s.folder);
      const std::string from = "from " + sources_[i] + "\n";
      expected[folder] = kDir;
      expected[folder + "/" + Join(s.name) + ".aya"] = "";
      if (c_.exa) {
        expected[folder + "/" + Join(s.name) + ".exa"] = from;
        made.emplace_back(Join(s.name) + ".exa", from);
      } else {
        expected[compiler + "/" + Join(c_.outs[i])] = from;
        made.emplace_back(Join(c_.outs[i]), from);
      }
    }
    for (const Dest& d : c_.dests) {
      if (!d.exists) continue;
      const std::string dest = Join(d.name);
      expected[dest] = kDir;
      for (const auto& [name, from] : made) expected[dest + "/" + name] = from;
    }
    std::map<std::string, std::string> found;
    std::error_code ec;
    if (fs::exists(root_)) {
      for (auto it = fs::recursive_directory_iterator(root_, ec);
           it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root_).string();
        found[rel] = it->is_directory() ? kDir : ReadFile(it->path());
      }
    }
    for (const auto& [path, bytes] : expected) {
      const auto at = found.find(path);
      if (at == found.end()) {
        why << "missing: " << path << "\n";
      } else if (at->second != bytes) {
        why << path << " holds " << Quote(at->second) << ", not "
            << Quote(bytes) << "\n";
      }
    }
    for (const auto& [path, bytes] : found) {
      if (!expected.count(path)) why << "not expected: " << path << "\n";
    }
    return why.str();
  }

 private:
  const Options& o_;
  Case c_;
  fs::path dir_;
  fs::path root_;
  std::vector<std::string> sources_;  // as given to the tool
  bool refused_ = false;
};

// Runs `cases` in one cmd.exe, one batch file after the other; the
// failure of each, "" for a pass.
std::vector<std::string> RunCases(const Options& o,
                                  const std::vector<Case>& cases,
                                  const fs::path& dir) {
  std::vector<std::string> results(cases.size());
  std::vector<Prepared> prepared;
  prepared.reserve(cases.size());
  std::string wrapper;
  // Where cmd.exe starts each batch file; nothing may appear there.
  const fs::path home_dir = dir / "home";
  fs::remove_all(home_dir);
  fs::create_directories(home_dir);
  const std::string home = WinPath(home_dir);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    prepared.emplace_back(o, cases[i],
                          dir / ("c" + std::to_string(cases[i].index)));
    results[i] = prepared[i].Prepare();
    if (!results[i].empty() || prepared[i].refused()) continue;
    // Each batch file starts where the previous one did. cmd.exe runs with
    // delayed expansion on; a case without it is called with it off, as
    // cmd.exe starts by default.
    wrapper += "cd /d " + home + "\r\n";
    wrapper += "set \"AYAC_LOG=" + WinPath(prepared[i].Log()) + "\"\r\n";
    if (!cases[i].delayed) wrapper += "setlocal DisableDelayedExpansion\r\n";
    wrapper += "call " + WinPath(prepared[i].Bat()) + "\r\n";
    if (!cases[i].delayed) wrapper += "endlocal\r\n";
  }
  if (wrapper.empty()) return results;
  WriteFile(dir / "run.bat", wrapper);
  Run({o.wine, "cmd", "/v:on", "/c", WinPath(dir / "run.bat")},
      dir / "cmd.txt");
  std::string stray;
  for (const fs::directory_entry& e : fs::directory_iterator(home_dir))
    stray += "not expected, where the batch file started: " +
             e.path().filename().string() + "\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (results[i].empty() && !prepared[i].refused())
      results[i] = prepared[i].Check() + stray;
  }
  return results;
}

std::string RunAlone(const Options& o, const Case& c) {
  return RunCases(o, {c}, o.work / "shrink").front();
}

// The case with as little text as still fails, one piece at a time.
Case Shrink(const Options& o, Case c, int* trials) {
  for (bool changed = true; changed && *trials < 300;) {
    changed = false;
    // Fewer sources and destinations first: each takes a whole line.
    for (std::size_t i = c.sources.size(); i-- > 1;) {
      Case fewer = c;
      fewer.sources.erase(fewer.sources.begin() + static_cast<long>(i));
      if (!fewer.exa)
        fewer.outs.erase(fewer.outs.begin() + static_cast<long>(i));
      if (!Comparable(fewer)) continue;
      ++*trials;
      if (!RunAlone(o, fewer).empty()) {
        c = fewer;
        changed = true;
      }
    }
    for (std::size_t i = c.dests.size(); i-- > 0;) {
      Case fewer = c;
      fewer.dests.erase(fewer.dests.begin() + static_cast<long>(i));
      if (fewer.dests.empty()) fewer.copy = false;
      if (!Comparable(fewer)) continue;
      ++*trials;
      if (!RunAlone(o, fewer).empty()) {
        c = fewer;
        changed = true;
      }
    }
    const std::size_t texts = Texts(c).size();
    for (std::size_t t = 0; t < texts && *trials < 300; ++t) {
      for (std::size_t p = Texts(c)[t]->size(); p-- > 0 && *trials < 300;) {
        Case shorter = c;
        Text& text = *Texts(shorter)[t];
        if (!c.spoil.empty() && text[p] == c.spoil) continue;
        text.erase(text.begin() + static_cast<long>(p));
        if (!Comparable(shorter)) continue;
        ++*trials;
        if (!RunAlone(o, shorter).empty()) {
          c = shorter;
          changed = true;
        }
      }
    }
  }
  return c;
}

std::string Arg(int argc, char** argv, int* i) {
  if (*i + 1 >= argc) {
    std::cerr << "cmd_fuzz: " << argv[*i] << " needs a value\n";
    std::exit(2);
  }
  return argv[++*i];
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--tool") {
      o.tool = fs::absolute(Arg(argc, argv, &i)).string();
    } else if (a == "--wine") {
      o.wine = Arg(argc, argv, &i);
    } else if (a == "--standin") {
      o.standin = fs::absolute(Arg(argc, argv, &i)).string();
    } else if (a == "--work") {
      o.work = fs::absolute(Arg(argc, argv, &i));
    } else if (a == "--seed") {
      o.seed = std::stoull(Arg(argc, argv, &i));
    } else if (a == "--cases") {
      o.cases = std::stoul(Arg(argc, argv, &i));
    } else if (a == "--seconds") {
      o.seconds = std::stod(Arg(argc, argv, &i));
    } else if (a == "--case") {
      o.only = std::stol(Arg(argc, argv, &i));
    } else {
      std::cerr << "cmd_fuzz: unknown argument " << a << "\n";
      return 2;
    }
  }
  if (o.tool.empty() || o.wine.empty() || o.standin.empty() || o.work.empty()) {
    std::cerr << "usage: cmd_fuzz --tool DOVRIN-BATCH --wine WINE64 --work DIR"
                 " --standin AYAC.EXE [--seed N] [--cases N | --seconds N]"
                 " [--case I]\n";
    return 2;
  }
  fs::create_directories(o.work);
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         start)
        .count();
  };
  constexpr std::size_t kGroup = 25;  // cases for one cmd.exe
  std::size_t next = o.only >= 0 ? static_cast<std::size_t>(o.only) : 0;
  std::size_t run = 0, refused = 0;
  std::vector<Case> failed;
  for (;;) {
    if (o.only >= 0
            ? run > 0
            : (o.seconds > 0 ? elapsed() >= o.seconds : run >= o.cases)) {
      break;
    }
    std::vector<Case> group;
    const std::size_t size =
        o.only >= 0
            ? 1
            : (o.seconds > 0 ? kGroup : std::min(kGroup, o.cases - run));
    for (std::size_t i = 0; i < size; ++i)
      group.push_back(MakeCase(o.seed, next++));
    const fs::path dir = o.work / "group";
    const std::vector<std::string> results = RunCases(o, group, dir);
    for (std::size_t i = 0; i < group.size(); ++i) {
      refused += group[i].spoil.empty() ? 0 : 1;
      if (results[i].empty()) continue;
      // A failure in a shared cmd.exe is confirmed alone.
      const std::string alone = RunAlone(o, group[i]);
      if (alone.empty()) {
        std::cout << "cmd_fuzz: seed " << o.seed << " case " << group[i].index
                  << " failed beside others but passes alone:\n"
                  << results[i];
        continue;
      }
      std::cout << "cmd_fuzz: seed " << o.seed << " case " << group[i].index
                << " failed; shrunk at the end:\n"
                << alone << std::flush;
      failed.push_back(group[i]);
    }
    run += group.size();
  }
  for (std::size_t f = 0; f < failed.size() && f < 3; ++f) {
    int trials = 0;
    const Case small = Shrink(o, failed[f], &trials);
    std::cout << "cmd_fuzz: FAIL, seed " << o.seed << " " << Describe(failed[f])
              << "shrunk in " << trials << " runs to:\n"
              << Describe(small) << RunAlone(o, small)
              << "  (batch file: " << (o.work / "shrink").string() << "/c"
              << small.index
              << "/case.bat; the case alone: make fuzz-cmd SEED=" << o.seed
              << " CASE=" << small.index << ")\n";
  }
  std::cout << "cmd_fuzz: seed " << o.seed << ", " << run << " cases ("
            << refused << " refused as they must be), " << failed.size()
            << " failed, " << static_cast<int>(elapsed()) << " s\n";
  return failed.empty() ? 0 : 1;
}
