// orvalis_gentree <root> [files] [directories]: builds the benchmark tree.
// orvalis_gentree --large <root>: the scale tree, 4,000,000 entries in 400,000 directories.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "bench/TreeGenerator.h"

int main(int argc, char** argv) {
  const bool large = argc > 1 && std::strcmp(argv[1], "--large") == 0;
  if (large) {
    --argc;
    ++argv;
  }
  if (argc < 2 || (large && argc > 2)) {
    std::fputs("usage: orvalis_gentree <root> [files] [directories]\n       orvalis_gentree --large <root>\n", stderr);
    return 2;
  }
  orvalis::bench::TTreeShape shape;
  if (large) {
    shape.Files = 3600000;  // with the directories and links, some 4,000,000 entries
    shape.Directories = 400000;
  }
  if (argc > 2) shape.Files = std::atoi(argv[2]);
  if (argc > 3) shape.Directories = std::atoi(argv[3]);
  try {
    const auto summary = orvalis::bench::GenerateTree(argv[1], shape);
    std::printf("%lld directories, %lld files, %lld symbolic links\n", static_cast<long long>(summary.Directories),
                static_cast<long long>(summary.Files), static_cast<long long>(summary.Links));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvalis_gentree: %s\n", error.what());
    return 1;
  }
  return 0;
}
