// TCopyOption: where a script copies the compiler's output files, and how.

#ifndef DOVRIN_CORE_COPY_OPTION_H_
#define DOVRIN_CORE_COPY_OPTION_H_

#include <string>

namespace dovrin {

struct TCopyOption {
  bool Enabled = false;  // copying on
  std::string Dest1;     // destination folder; empty gets no copy lines
  std::string Dest2;     // second destination; independent of Dest1
  // false: copy only the files this script produces, one line each;
  // true: copy every file of the kind with a wildcard.
  bool AllFiles = true;

  bool operator==(const TCopyOption&) const = default;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_COPY_OPTION_H_
