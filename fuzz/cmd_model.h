// A small model of how Windows reads one line of a batch file, kept apart
// from the code it checks: cmd.exe's percent phase and its phase of special
// signs (quotes, "^", & | < > ( )), the word splitting of its own commands
// (cd, copy), and the splitting of a program's command line by
// CommandLineToArgvW and the C runtime. Lines are given in UTF-8: cmd.exe
// and those parsers work on UTF-16, so a byte of a double-byte character is
// never a sign to them, and in UTF-8 every byte of such a character is
// 0x80 or above.

#ifndef DOVRIN_FUZZ_CMD_MODEL_H_
#define DOVRIN_FUZZ_CMD_MODEL_H_

#include <string>
#include <string_view>
#include <vector>

namespace dovrin::fuzz {

struct Reading {
  bool ok = false;
  std::string why;                 // when !ok: what would be misread
  std::vector<std::string> words;  // the command's name first
};

// A line of one of cmd.exe's own commands: words split at blanks, tabs,
// "," ";" and "=" outside quotes, with the quotes removed. From word
// `first_operand` on, an unquoted "+" (COPY joins files) or "/" (a switch)
// is a misreading. `delayed`: delayed expansion is on, and a "!" anywhere
// in the line, quoted or not, is misread (!x! is a variable, a lone "!" is
// dropped); the model knows no escape for it.
Reading ReadBuiltinLine(std::string_view utf8_line, std::size_t first_operand,
                        bool delayed = false);

// The argv of a program the line starts, as the C runtime splits the
// command line cmd.exe hands it.
Reading ReadProgramLine(std::string_view utf8_line, bool delayed = false);

// Whether the line turns delayed expansion off for the lines after it:
// SETLOCAL with DISABLEDELAYEDEXPANSION, in any case.
bool TurnsDelayedExpansionOff(std::string_view utf8_line);

// Whether COPY, run in a folder, takes the file `utf8_name` there for
// `pattern` (characters and "?") on every cmd.exe: a letter matches in
// either case (only A to Z fold), and each "?" stands for exactly one
// character that is no "." and that a file name can hold. Windows lets a
// "?" before the dot stand for no character too and Wine does not: the
// stricter reading is what both take.
bool CopyPatternTakes(std::string_view pattern, std::string_view utf8_name);

// Whether Windows can hold the file or folder that the path `utf8_path`
// names, by Microsoft's naming rules: no "<", ">" or "|"; no ":" but the
// drive's ("C:" at the start); no component that is a device's name (CON,
// PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 in any case, also with an extension
// and with blanks before it); no "?" or "*", except in the last component
// when `pattern_in_file_name` (a source, a pattern the compiler receives).
// The components run between "\" and "/".
bool WindowsCanName(std::string_view utf8_path, bool pattern_in_file_name);

}  // namespace dovrin::fuzz

#endif  // DOVRIN_FUZZ_CMD_MODEL_H_
