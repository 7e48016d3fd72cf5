/* A stand-in for the compiler ayac, built for Windows: it records what it
 * receives and makes the file the compiler would make, so that a batch file
 * run by the real cmd.exe can be checked from outside.
 *
 * Appends to the file named by AYAC_LOG, in UTF-8, one record per call:
 *   CALL
 *   CMDLINE <the command line as the program received it>
 *   CWD <the current folder>
 *   ARG <each argument, as the C runtime split it>
 *   MADE <the file it made> | FAILED <the file it could not make>
 *   END
 * "ayac -oNAME SOURCE" makes NAME in the current folder; "ayac [-pKEY]
 * SOURCE" makes SOURCE with its last four characters replaced by ".exa".
 * Each made file holds "from SOURCE". */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

static void PutUtf8(FILE* f, const char* tag, const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
  char* buf = (char*)malloc(n > 0 ? n : 1);
  buf[0] = 0;
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, buf, n, NULL, NULL);
  fprintf(f, "%s %s\n", tag, buf);
  free(buf);
}

int wmain(int argc, wchar_t** argv) {
  wchar_t log_path[32768];
  if (GetEnvironmentVariableW(L"AYAC_LOG", log_path, 32768) == 0) return 9;
  FILE* log = _wfopen(log_path, L"ab");
  if (log == NULL) return 9;
  fputs("CALL\n", log);
  PutUtf8(log, "CMDLINE", GetCommandLineW());
  static wchar_t cwd[32768];
  if (GetCurrentDirectoryW(32768, cwd) == 0) cwd[0] = 0;
  PutUtf8(log, "CWD", cwd);
  for (int i = 1; i < argc; ++i) PutUtf8(log, "ARG", argv[i]);

  const wchar_t* name = NULL;
  const wchar_t* source = NULL;
  static wchar_t made[32768];
  for (int i = 1; i < argc; ++i) {
    if (wcsncmp(argv[i], L"-o", 2) == 0) {
      name = argv[i] + 2;
    } else if (wcsncmp(argv[i], L"-p", 2) != 0) {
      source = argv[i];
    }
  }
  if (source != NULL) {
    if (name != NULL) {
      wcsncpy(made, name, 32767);
    } else {
      size_t n = wcslen(source);
      wcsncpy(made, source, 32767);
      made[n >= 4 ? n - 4 : n] = 0;
      wcscat(made, L".exa");
    }
    FILE* out = _wfopen(made, L"wb");
    if (out != NULL) {
      PutUtf8(out, "from", source);
      fclose(out);
      PutUtf8(log, "MADE", made);
    } else {
      PutUtf8(log, "FAILED", made);
    }
  }
  fputs("END\n", log);
  fclose(log);
  return 0;
}
