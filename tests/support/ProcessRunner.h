// Runs a program with an argument list (no shell) and collects its exit status and output.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvalis::test {

struct TProcessResult {
  int ExitCode = -1;
  std::string Output;  // standard output and standard error together
  int Signal = 0;      // the signal that ended the program, 0 when it exited
};

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::pair<std::string, std::string>>& environment = {});

}  // namespace orvalis::test
