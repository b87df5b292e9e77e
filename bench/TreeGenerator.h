// Builds the same directory tree on every machine (fixed seed) for benchmarks: many small
// files, a few huge flat directories, depth up to 8, sparse files, symbolic and hard links,
// names with blanks and non-ASCII characters, varied extensions and dates.
#pragma once

#include <cstdint>
#include <string>

namespace orvalis::bench {

struct TTreeShape {
  int Directories = 40000;
  int Files = 400000;       // entries: regular files, hard links and symbolic links
  int HugeDirectories = 3;  // flat directories holding a large share of the files
  int HugeDirectoryFiles = 20000;
  uint64_t Seed = 20261214;
};

struct TTreeSummary {
  int64_t Directories = 0;  // created below the root, the root not counted
  int64_t Files = 0;        // regular files, hard links included
  int64_t Links = 0;        // symbolic links
};

// Creates the tree under root (which must not exist yet, or be empty).
TTreeSummary GenerateTree(const std::string& root, const TTreeShape& shape);

// What a benchmark may do with the tree folder it was given.
enum class TTreeUse {
  Generated,  // made now: the folder was missing, empty, or an unfinished tree of ours
  Reused,     // a finished generated tree, kept from an earlier run
  AsItIs      // any other folder (/usr, a home): measured read-only, never written or removed
};
// Readies root for a benchmark. Only a folder that carries this generator's own mark is ever
// emptied, so that "--tree /usr" measures /usr instead of erasing it. Throws when root is no
// folder or cannot be made.
TTreeUse PrepareBenchTree(const std::string& root, const TTreeShape& shape);
// "generated", "reused" or "measured as it is, read-only", for the benchmark's first line.
const char* TreeUseText(TTreeUse use);

}  // namespace orvalis::bench
