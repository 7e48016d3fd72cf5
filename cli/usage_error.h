// The error every part of dovrin-batch raises for a fault of the caller's:
// a bad command line, a text that does not convert or that a batch line
// cannot carry, a list or passphrase file that cannot be read. It ends the
// run with kExitUsage; its message is shown after "dovrin-batch: ".

#ifndef DOVRIN_CLI_USAGE_ERROR_H_
#define DOVRIN_CLI_USAGE_ERROR_H_

#include <stdexcept>

namespace dovrin::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace dovrin::cli

#endif  // DOVRIN_CLI_USAGE_ERROR_H_
