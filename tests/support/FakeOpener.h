// A stand-in for the desktop's opener: a script that keeps the bytes of its arguments, each
// followed by a NUL, in a file of its own.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/LookAlikeNames.h"
#include "tests/support/TestSupport.h"

namespace orvalis::test {

class TFakeOpener {
 public:
  TFakeOpener() {
    std::ofstream(Program) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << Output << ".part' && mv '" << Output
                           << ".part' '" << Output << "'\n";
    ::chmod(Program.c_str(), 0700);
  }
  const std::string& Path() const { return Program; }
  bool Ran() const { return PathExists(Output); }
  // The arguments of its last run.
  std::vector<std::string> Arguments() const {
    std::vector<std::string> arguments;
    const std::string bytes = FileBytes(Output);
    for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
      arguments.push_back(bytes.substr(start, end - start));
    return arguments;
  }
  void Forget() const { ::unlink(Output.c_str()); }

 private:
  TTempDir Dir;
  std::string Program = Dir / "opener.sh";
  std::string Output = Dir / "opened";
};

}  // namespace orvalis::test
