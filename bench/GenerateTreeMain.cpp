// orvalis_gentree <root> [files] [directories]: builds the benchmark tree.
// orvalis_gentree --large <root>: the scale tree, 4,000,000 entries in 400,000 directories.
// It writes only into a folder that is missing, empty, or an unfinished tree of its own.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/BenchArguments.h"
#include "bench/TreeGenerator.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: orvalis_gentree <root> [files] [directories]\n"
      "       orvalis_gentree --large <root>\n"
      "<root> must be missing or empty, or a tree this program left; anything else is refused.\n";
  const orvalis::bench::TBenchArguments args =
      orvalis::bench::ReadBenchArguments(argc, argv, usage, {}, {"--large"}, 3);
  const bool large = args.Flags.contains("--large");
  if (args.Positional.empty() || (large && args.Positional.size() > 1)) {
    std::fputs(usage, stderr);
    return 2;
  }
  orvalis::bench::TTreeShape shape;
  if (large) {
    shape.Files = 3600000;  // with the directories and links, some 4,000,000 entries
    shape.Directories = 400000;
  }
  if (args.Positional.size() > 1) shape.Files = std::atoi(args.Positional[1].c_str());
  if (args.Positional.size() > 2) shape.Directories = std::atoi(args.Positional[2].c_str());
  const std::string& root = args.Positional[0];
  try {
    const orvalis::bench::TTreeUse use = orvalis::bench::PrepareBenchTree(root, shape);
    if (use == orvalis::bench::TTreeUse::AsItIs) {
      std::fprintf(stderr, "orvalis_gentree: %s holds other files; it is left as it is\n", root.c_str());
      return 1;
    }
    std::printf("%s: %s\n", root.c_str(), orvalis::bench::TreeUseText(use));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvalis_gentree: %s\n", error.what());
    return 1;
  }
  return 0;
}
