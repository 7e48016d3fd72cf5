// dovrin-batch: the command-line front end over the script generator. It
// builds the same batch scripts as the window from options and list files
// given in UTF-8, and writes them in code page 932.
//
// Its parts: options.h (the option table and the parser), help_text.cc
// (--help, the manual page and docs/cli.md, from that table), message_text.h
// (how messages show the user's texts), input_files.h (reading list and
// passphrase files) and run_job.cc (one run: convert, gather, validate,
// write). main_posix.cc and main_windows.cc are the program's entry point
// on each platform.

#ifndef DOVRIN_CLI_CLI_H_
#define DOVRIN_CLI_CLI_H_

#include <iosfwd>
#include <string>
#include <vector>

#include "core/env.h"
#include "core/messages.h"

namespace dovrin {

// Exit statuses of dovrin-batch.
inline constexpr int kExitWritten = 0;      // the script was written
inline constexpr int kExitInvalidJob = 1;   // validation messages, no file
inline constexpr int kExitUsage = 2;        // bad usage or unconvertible text
inline constexpr int kExitWriteFailed = 3;  // the write failed

// Runs dovrin-batch. `args` are the arguments after the program name, in
// UTF-8. `in` is read only for a list or passphrase file "-"; the texts
// (the usage for --help, the version for --version) go to `text` and the
// script for "--output -" (binary bytes) to `batch`: the caller knows what
// it was given, and on Windows shows a text as text and passes a script's
// bytes on unchanged. `err` receives every message, in UTF-8, in
// `language`. Every file is read and written through `env`, which the
// caller chooses. Returns the exit status.
int RunDovrinBatch(const std::vector<std::string>& args, std::istream& in,
                   std::ostream& text, std::ostream& batch, std::ostream& err,
                   TLanguage language, Env& env);

// The same with the texts and the script both on `out`, through the
// platform's file layer (Env::Default()).
int RunDovrinBatch(const std::vector<std::string>& args, std::istream& in,
                   std::ostream& out, std::ostream& err,
                   TLanguage language = TLanguage::kEnglish);

// The platforms whose build the usage describes.
enum class TPlatform { kLinux, kWindows };

// The platform of this build.
inline constexpr TPlatform kThisPlatform =
#ifdef _WIN32
    TPlatform::kWindows;
#else
    TPlatform::kLinux;
#endif

// The text --help prints, built from the option table, for the build of
// `platform`: each speaks of its own files and paths.
const std::string& DovrinBatchUsage(TLanguage language = TLanguage::kEnglish,
                                    TPlatform platform = kThisPlatform);

// The text --version prints: the version and the licence, a line each.
const std::string& DovrinBatchVersion();

// The manual page dovrin-batch.1 (roff), built from the same table.
std::string DovrinBatchManPage();

// The same as a Markdown page, committed as docs/cli.md.
std::string DovrinBatchMarkdown();

// Every option name of the table ("--output", "-h", ...).
std::vector<std::string> DovrinBatchOptionNames();

}  // namespace dovrin

#endif  // DOVRIN_CLI_CLI_H_
