/*
 * Sorts a benchmark's arguments into valued options, flags and positional ones. ReadBenchArguments
 * ends the program itself on a help request or at the first argument it refuses, so a caller that
 * gets a result has no error to check.
 */
#include "bench/BenchArguments.h"

#include <cstdio>
#include <cstdlib>

namespace orvalis::bench {

// The pointer leads into Values, so it is good only while that entry exists; null means the option
// was not given.
const std::string* TBenchArguments::Value(const std::string& name) const {
  const auto found = Values.find(name);
  return found == Values.end() ? nullptr : &found->second;
}

TBenchArguments ReadBenchArguments(int argc, char** argv, const char* usage, const std::set<std::string>& valued,
                                   const std::set<std::string>& flags, size_t maxPositional) {
  const auto refuse = [&](const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n%s", argv[0], reason.c_str(), usage);
    std::exit(2);
  };
  TBenchArguments read;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(usage, stdout);
      std::exit(0);
    }
    if (valued.contains(argument)) {
      if (i + 1 >= argc) refuse(argument + " needs a value");
      // Taken as it stands, even with a leading dash; a repeated option keeps its last value.
      read.Values[argument] = argv[++i];
    } else if (flags.contains(argument)) {
      read.Flags.insert(argument);
    } else if (argument.starts_with('-')) {
      refuse("unknown option " + argument);
    } else if (read.Positional.size() < maxPositional) {
      read.Positional.push_back(argument);
    } else {
      refuse("unexpected argument " + argument);
    }
  }
  return read;
}

}  // namespace orvalis::bench
