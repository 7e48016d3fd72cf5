/*
 * Answers --help and --version for the window program without opening a window. CommandLineAnswer
 * chooses the text from the arguments and language, and AnswerCommandLine takes the arguments
 * after the program's name, picks the user's language and writes that text to standard output.
 */
#include "app/command_line.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/language.h"
#include "core/messages.h"

#ifdef _WIN32
#include <windows.h>

#include "cli/console_windows.h"
#endif

namespace dovrin {
namespace {

constexpr TText kUsage = {
    "Usage:\n"
    "  dovrin [BATCH-FILE]\n"
    "  dovrin --help | --version\n"
    "\n"
    "Opens the window of Dovrin, which writes batch files that run ayac, the\n"
    "compiler of 綾織. A batch file Dovrin wrote (.bat, .cmd) opens as its\n"
    "job.\n"
    "\n"
    "Options:\n"
    "  -h, --help    print this text\n"
    "  --version     print the version and the licence\n"
    "\n"
    "To write batch files without a window: dovrin-batch (dovrin-batch "
    "--help).\n",
    "使い方:\n"
    "  dovrin [バッチファイル]\n"
    "  dovrin --help | --version\n"
    "\n"
    "綾織のコンパイラayacを動かすバッチファイルを作るDovrinのウィンドウを開き"
    "ます。\n"
    "Dovrinが書いたバッチファイル(.bat、.cmd)を指定すると、そのジョブを開きま"
    "す。\n"
    "\n"
    "オプション:\n"
    "  -h, --help    この説明を表示する\n"
    "  --version     バージョンとライセンスを表示する\n"
    "\n"
    "ウィンドウなしでバッチファイルを作るにはdovrin-batchを使います"
    "(dovrin-batch --help)。\n"};

}  // namespace

std::optional<std::string> CommandLineAnswer(
    const std::vector<std::string>& args, TLanguage language) {
  bool version = false;
  for (const std::string& a : args) {
    // A help option wins wherever it stands: "--version -h" prints the usage, because the loop
    // returns at the first help option and only remembers a --version seen before it.
    if (a == "--help" || a == "-h") return std::string(kUsage.In(language));
    version = version || a == "--version";
  }
  if (!version) return std::nullopt;
  return "dovrin (Dovrin) " DOVRIN_VERSION "\nLicence: MIT\n";
}

std::optional<int> AnswerCommandLine(int argc, char** argv) {
  // With argc 0 the range is empty instead of starting past argv's end; otherwise argv[0], the
  // program's name, is skipped.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::optional<std::string> answer =
      CommandLineAnswer(args, cli::UserLanguage());
  if (!answer) return std::nullopt;
#ifdef _WIN32
  // A window program has no console; its text goes to the one it was
  // started from, or to the file or pipe it was given.
  cli::UseParentConsole();
  // The failure note is in Japanese whatever language was chosen for the answer.
  if (cli::WriteText(STD_OUTPUT_HANDLE, *answer)) return 0;
  cli::WriteText(
      STD_ERROR_HANDLE,
      "dovrin: " + std::string(msg::kCannotWriteOutput.Japanese) + "\n");
#else
  // Counts as written only when every byte went out and the flush succeeded; a failed write or
  // flush gives status 1.
  if (std::fwrite(answer->data(), 1, answer->size(), stdout) ==
          answer->size() &&
      std::fflush(stdout) == 0) {
    return 0;
  }
  std::fprintf(stderr, "dovrin: %s\n",
               std::string(msg::kCannotWriteOutput.Japanese).c_str());
#endif
  return 1;
}

}  // namespace dovrin
