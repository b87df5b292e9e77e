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

}  // namespace orvalis::bench
