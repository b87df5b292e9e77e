// orvalis_deepchain [levels] [name length]: sizes a chain of nested directories (3,000 levels of
// 100-byte names by default) made in a folder of its own, and prints the peak memory of the
// process and the bytes the tree's names hold, to see that both grow with the chain's length
// (levels x name length), not with its square. The chain is removed afterwards.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/UserPrompts.h"
#include "shell/session/OrvalisSession.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

class TQuietProgress final : public TSizingProgress {};

namespace fs = std::filesystem;

int SizeChain(const fs::path& work, int levels, int length) {
  const std::string chain = (work / "chain").string();
  const std::string name(static_cast<size_t>(length), 'n');
  fs::create_directories(chain);
  const test::TDirectoryChain made(chain, levels, 1, name);
  if (!made.Made()) {
    std::fprintf(stderr, "orvalis_deepchain: the chain could not be made\n");
    return 1;
  }
  TConsolePrompts prompts;
  TQuietProgress progress;
  TOrvalisSession session(TAppPaths::UnderHome((work / "home").string(), (work / "share").string()), prompts, progress,
                          true);
  session.Input.Directory = chain;
  if (!session.Run().StartSizing(false) || session.Tree.IsEmpty()) {
    std::fprintf(stderr, "orvalis_deepchain: the Sizing failed\n");
    return 1;
  }
  size_t held = 0;
  session.Tree.ForEachNode([&held](TSizingNode& node) { held += node.NamePart().capacity(); });
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const double fullPaths = static_cast<double>(levels) * (levels + 1) / 2 * (length + 1);
  std::printf(
      "%d levels of %d-byte names: %lld directories, peak memory %.1f MiB, names %.1f KiB "
      "(full paths would take %.1f MiB)\n",
      levels, length, static_cast<long long>(session.Output.TotalDirectories),
      static_cast<double>(usage.ru_maxrss) / 1024, static_cast<double>(held) / 1024, fullPaths / (1024 * 1024));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int levels = argc > 1 ? std::atoi(argv[1]) : 3000;
  const int length = argc > 2 ? std::atoi(argv[2]) : 100;
  if (levels < 1 || length < 1 || length > 255) {
    std::fprintf(stderr, "usage: %s [levels] [name length, 1 to 255]\n", argv[0]);
    return 2;
  }
  std::string pattern = (fs::temp_directory_path() / "orvalis-deepchain.XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("orvalis_deepchain: cannot make a work folder");
    return 1;
  }
  const fs::path work = pattern;
  const int status = SizeChain(work, levels, length);  // the chain is gone when it returns
  fs::remove_all(work);
  return status;
}
