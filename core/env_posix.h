// Knobs of the POSIX Env that only tests turn.

#ifndef DOVRIN_CORE_ENV_POSIX_H_
#define DOVRIN_CORE_ENV_POSIX_H_

namespace dovrin {

class Env;

// The POSIX environment as it behaves where the file system has no unnamed
// temporary files (no O_TMPFILE): every write goes through a named
// temporary file in the target's folder. Lives as long as the program.
Env* PosixEnvWithNamedTemporaryFiles();

}  // namespace dovrin

#endif  // DOVRIN_CORE_ENV_POSIX_H_
