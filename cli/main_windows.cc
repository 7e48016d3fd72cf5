// dovrin-batch on Windows: the arguments come as UTF-16; the usage, the
// version and the messages are text for the console (cli/console_windows.h),
// a script on standard output its code page 932 bytes.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/console_windows.h"
#include "cli/language.h"
#include "core/env.h"
#include "core/messages.h"
#include "text/utf16.h"

int wmain(int argc, wchar_t** argv) {
  // Bytes pass unchanged: a list keeps its CR LF.
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> args;
  // Windows hands out the command line in UTF-16. A lone surrogate comes
  // out as ill-formed UTF-8, so the argument is reported as not UTF-8
  // instead of holding a replacement character.
  for (int i = 1; i < argc; ++i)
    args.push_back(dovrin::Utf8FromUtf16(std::wstring_view(argv[i])));

  // The run says which it wrote: a text goes to `text`, a script to
  // standard output as it is (CR LF, never CR CR LF).
  std::ostringstream text;
  std::ostringstream err;
  dovrin::cli::THandleBytes batch_bytes(GetStdHandle(STD_OUTPUT_HANDLE));
  std::ostream batch(&batch_bytes);
  int status = 0;
  const dovrin::TLanguage language = dovrin::cli::UserLanguage();
  try {
    status = dovrin::RunDovrinBatch(args, std::cin, text, batch, err, language,
                                    *dovrin::Env::Default());
  } catch (const std::exception& e) {
    err << "dovrin-batch: " << e.what() << "\n";
    status = dovrin::kExitUsage;
  }
  if (!dovrin::cli::WriteText(STD_OUTPUT_HANDLE, text.str()) &&
      status == dovrin::kExitWritten) {
    // In the run's language, as a run that writes its script there says it.
    err << dovrin::msg::kCannotWriteOutput.In(language) << "\n";
    status = dovrin::kExitWriteFailed;
  }
  dovrin::cli::WriteText(STD_ERROR_HANDLE, err.str());
  return status;
}
