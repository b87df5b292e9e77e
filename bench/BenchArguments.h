// The argument handling every benchmark program shares: --help prints what it takes, and an
// argument it does not know is refused, never taken for a tree or a file.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvalis::bench {

struct TBenchArguments {
  std::map<std::string, std::string> Values;  // "--name value" options given
  std::set<std::string> Flags;                // value-less options given
  std::vector<std::string> Positional;        // the rest, in order

  const std::string* Value(const std::string& name) const;
};

// Reads argv. "--help" or "-h" prints usage and exits 0; an unknown option, a missing value or
// more positional arguments than maxPositional print the reason and usage and exit 2.
TBenchArguments ReadBenchArguments(int argc, char** argv, const char* usage, const std::set<std::string>& valued,
                                   const std::set<std::string>& flags = {}, size_t maxPositional = 0);

}  // namespace orvalis::bench
