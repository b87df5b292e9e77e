// orvalis_gentree <root> [files] [directories]: builds the benchmark tree.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/TreeGenerator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: orvalis_gentree <root> [files] [directories]\n", stderr);
    return 2;
  }
  orvalis::bench::TTreeShape shape;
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
