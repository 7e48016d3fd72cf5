#include "fuzz/cmd_model.h"

namespace dovrin::fuzz {

namespace {

// A character after cmd.exe's phases: a quote mark that changed its quoted
// state, or a character with the state it was read in.
struct Ch {
  char c;
  bool mark = false;     // a quote mark
  bool literal = false;  // inside quotes or after "^": never a sign
};

// The percent phase and the phase of special signs, and with `delayed`
// the phase of delayed expansion. False, with `why`, when the line would
// run, redirect or expand something it does not show.
bool Phases(std::string_view line, bool delayed, std::vector<Ch>* out,
            std::string* why) {
  std::string expanded;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b < 0x20 || b == 0x7F) {
      *why = "a control character";
      return false;
    }
    if (line[i] == '%') {
      // "%%" is one "%"; any other "%" starts a variable or an argument.
      if (i + 1 >= line.size() || line[i + 1] != '%') {
        *why = "a \"%\" that cmd.exe expands";
        return false;
      }
      ++i;
    }
    expanded.push_back(line[i]);
  }
  if (delayed && expanded.find('!') != std::string::npos) {
    *why = "a \"!\" that delayed expansion takes";
    return false;
  }
  bool quoted = false;
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    const char c = expanded[i];
    if (c == '"') {
      quoted = !quoted;
      out->push_back({c, true, false});
      continue;
    }
    if (quoted) {
      out->push_back({c, false, true});
      continue;
    }
    switch (c) {
      case '^':
        // Escapes the next character; at the end it joins the next line.
        if (i + 1 >= expanded.size() || expanded[i + 1] == '"') {
          *why = "a \"^\" before a quote or at the end";
          return false;
        }
        out->push_back({expanded[++i], false, true});
        continue;
      case '&':
      case '|':
      case '<':
      case '>':
        *why = "a command separator or a redirection";
        return false;
      case '(':
      case ')':
        *why = "a bracket of a block";
        return false;
      default:
        out->push_back({c, false, false});
    }
  }
  if (quoted) {
    *why = "a quote left open";
    return false;
  }
  return true;
}

bool IsCmdDelimiter(const Ch& ch) {
  return !ch.mark && !ch.literal &&
         (ch.c == ' ' || ch.c == '\t' || ch.c == ',' || ch.c == ';' ||
          ch.c == '=');
}

}  // namespace

Reading ReadBuiltinLine(std::string_view utf8_line, std::size_t first_operand,
                        bool delayed) {
  Reading r;
  std::vector<Ch> chars;
  if (!Phases(utf8_line, delayed, &chars, &r.why)) return r;
  bool in_word = false;
  for (const Ch& ch : chars) {
    if (IsCmdDelimiter(ch)) {
      in_word = false;
      continue;
    }
    if (!in_word) r.words.emplace_back();
    in_word = true;
    if (ch.mark) continue;
    if (!ch.literal && (ch.c == '+' || ch.c == '/') &&
        r.words.size() > first_operand) {
      r.why = "an unquoted \"+\" or \"/\" in an operand";
      return r;
    }
    r.words.back().push_back(ch.c);
  }
  r.ok = true;
  return r;
}

Reading ReadProgramLine(std::string_view utf8_line, bool delayed) {
  Reading r;
  std::vector<Ch> chars;
  if (!Phases(utf8_line, delayed, &chars, &r.why)) return r;
  // cmd.exe hands the program its line with the quotes and without the
  // carets it took.
  std::string s;
  for (const Ch& ch : chars) s.push_back(ch.c);
  const std::size_t n = s.size();
  std::size_t i = 0;
  // The program's name: to the next blank, or within quotes, no escapes.
  std::string name;
  if (i < n && s[i] == '"') {
    for (++i; i < n && s[i] != '"'; ++i) name.push_back(s[i]);
    if (i < n) ++i;
  } else {
    for (; i < n && s[i] != ' ' && s[i] != '\t'; ++i) name.push_back(s[i]);
  }
  r.words.push_back(name);
  for (;;) {
    while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
      if (s[i] == '\\') {
        std::size_t run = 0;
        while (i + run < n && s[i + run] == '\\') ++run;
        if (i + run < n && s[i + run] == '"') {
          // 2k backslashes and a quote: k backslashes and the quote's
          // meaning; 2k+1: k backslashes and a literal quote.
          arg.append(run / 2, '\\');
          i += run;
          if (run % 2 == 1) {
            arg.push_back('"');
            ++i;
          }
        } else {
          arg.append(run, '\\');
          i += run;
        }
        continue;
      }
      if (s[i] == '"') {
        // CommandLineToArgvW and the C runtimes read "" within quotes
        // differently: no line should hold it.
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          r.why = "a doubled quote within quotes";
          return r;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg.push_back(s[i++]);
    }
    if (quoted) {
      r.why = "an argument whose quote is left open";
      return r;
    }
    r.words.push_back(std::move(arg));
  }
  r.ok = true;
  return r;
}

namespace {

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The UTF-8 characters of `s`, each as its bytes; empty when `s` is not
// well formed.
std::vector<std::string_view> Characters(std::string_view s) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80   ? 1
                            : b < 0xC0 ? 0
                            : b < 0xE0 ? 2
                            : b < 0xF0 ? 3
                                       : 4;
    if (len == 0 || i + len > s.size()) return {};
    chars.push_back(s.substr(i, len));
    i += len;
  }
  return chars;
}

}  // namespace

bool TurnsDelayedExpansionOff(std::string_view utf8_line) {
  const Reading r = ReadBuiltinLine(utf8_line, 1);
  if (!r.ok || r.words.size() < 2 || UpperAscii(r.words[0]) != "SETLOCAL")
    return false;
  for (std::size_t i = 1; i < r.words.size(); ++i) {
    if (UpperAscii(r.words[i]) == "DISABLEDELAYEDEXPANSION") return true;
  }
  return false;
}

bool CopyPatternTakes(std::string_view pattern, std::string_view utf8_name) {
  const std::vector<std::string_view> want = Characters(pattern);
  const std::vector<std::string_view> have = Characters(utf8_name);
  if (have.empty() || want.size() != have.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const std::string_view c = have[i];
    if (want[i] == "?") {
      // A control character, or one that no file name holds.
      const bool bad =
          c.size() == 1 &&
          (static_cast<unsigned char>(c[0]) < 0x20 || c[0] == 0x7F ||
           std::string_view(".\\/:*?\"<>|").find(c[0]) !=
               std::string_view::npos);
      if (bad) return false;
    } else if (UpperAscii(std::string(want[i])) != UpperAscii(std::string(c))) {
      return false;
    }
  }
  return true;
}

bool WindowsCanName(std::string_view utf8_path, bool pattern_in_file_name) {
  std::string_view path = utf8_path;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'a' && path[0] <= 'z') ||
       (path[0] >= 'A' && path[0] <= 'Z')))
    path.remove_prefix(2);
  // In UTF-8 no byte below 0x80 is part of a longer character.
  std::vector<std::string> components(1);
  for (const char c : path) {
    if (c == '\\' || c == '/') {
      components.emplace_back();
    } else {
      components.back().push_back(c);
    }
  }
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& name = components[i];
    const bool last = i + 1 == components.size();
    for (const char c : name) {
      if (c == '<' || c == '>' || c == '|' || c == ':') return false;
      if ((c == '?' || c == '*') && !(last && pattern_in_file_name))
        return false;
    }
    std::string stem = UpperAscii(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
      return false;
    if (stem.size() == 4 &&
        (stem.starts_with("COM") || stem.starts_with("LPT")) &&
        stem[3] >= '1' && stem[3] <= '9')
      return false;
  }
  return true;
}

}  // namespace dovrin::fuzz
