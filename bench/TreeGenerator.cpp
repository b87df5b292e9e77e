/*
 * Builds a reproducible directory tree for benchmarks and decides whether a given folder may be
 * filled, reused or only read. PrepareBenchTree looks at two marks in the folder and calls
 * GenerateTree when a tree has to be made. GenerateTree first creates all directories, then fills
 * a few huge ones, then spreads the remaining files over all of them. One random engine and one
 * running file number serve the whole build, so adding, dropping or moving a single draw changes
 * everything made after it.
 */
#include "bench/TreeGenerator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace orvalis::bench {
namespace {

// The length of this table and of the next one is the bound of a draw, and the order decides which
// name a draw gives, so an edit to either changes the generated tree.
constexpr std::array<const char*, 16> kExtensions{".txt", ".log", ".cpp",  ".h",   ".jpg", ".png", ".pdf", ".tar.gz",
                                                  ".so",  ".o",   ".json", ".xml", ".TXT", ".JPG", "",     ".md"};
constexpr std::array<const char*, 8> kStems{"file",     "report", "Bericht März", "写真",
                                            "data set", "img",    "notes",        "résumé"};

// Holds the state shared by the whole build: the random engine, the counts returned at the end and
// the bytes written into small files.
struct TWriter {
  std::mt19937_64 Random;
  TTreeSummary Summary;
  // Must hold at least as many bytes as the largest size MakeFile writes rather than extends,
  // which is 4096.
  std::vector<char> Bytes = std::vector<char>(4096, 'x');

  // The bound must not be 0. A plain remainder is used because the standard fixes the engine's
  // numbers but not those of its distributions.
  uint64_t Next(uint64_t bound) { return Random() % bound; }

  // The index makes the name unique, whatever stem and extension are drawn, as in "report 12.log".
  std::string FileName(int index) {
    return std::string(kStems[Next(kStems.size())]) + " " + std::to_string(index) +
           kExtensions[Next(kExtensions.size())];
  }

  void MakeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    // Of 100 files about 70 are below 2 KiB, 25 medium, 4 up to about 1.1 MB and 1 between 1 and 5
    // GiB.
    const uint64_t kind = Next(100);
    int64_t size = 0;
    if (kind < 70)
      size = static_cast<int64_t>(Next(2048));  // small, written
    else if (kind < 95)
      size = static_cast<int64_t>(4096 + Next(60000));  // medium, sparse
    else if (kind < 99)
      size = static_cast<int64_t>(65536 + Next(1 << 20));
    else
      size = static_cast<int64_t>(1ULL << 30) + static_cast<int64_t>(Next(1ULL << 32));  // huge, sparse
    bool ok = true;
    // Only small files get real bytes. Larger ones are extended without data, so even the huge
    // ones take next to no disk space. A medium file of exactly 4096 bytes is still written.
    if (size <= 4096)
      ok = ::write(fd, Bytes.data(), static_cast<size_t>(size)) == size;
    else
      ok = ::ftruncate(fd, size) == 0;
    // Modification dates spread over twelve years, access dates after them.
    const int64_t now = 1797206400;  // 2026-12-14
    // Counted back from a fixed day instead of the clock, so the dates do not depend on when the
    // tree is made.
    const int64_t modified = now - static_cast<int64_t>(Next(12ULL * 365 * 86400));
    // futimens takes the access time first and the modification time second. It is called after
    // the contents are in place, since writing would set a new modification time.
    struct timespec times[2]{};
    times[0].tv_sec = modified + static_cast<int64_t>(Next(86400 * 30));
    times[1].tv_sec = modified;
    ::futimens(fd, times);
    ::close(fd);
    // Thrown only after the descriptor is closed.
    if (!ok) throw std::runtime_error("cannot write " + path);
    ++Summary.Files;
  }

  void FillDirectory(const std::string& dir, int files, int& fileIndex) {
    // The last regular file made in this directory, the target of links. It is empty at first, so
    // a directory starts with a regular file, and links never become targets themselves.
    std::string previous;
    for (int i = 0; i < files; ++i) {
      const std::string path = dir + "/" + FileName(fileIndex++);
      if (!previous.empty() && Next(300) == 0) {
        // A link that cannot be made is skipped and not counted; its number stays used.
        if (::link(previous.c_str(), path.c_str()) == 0) ++Summary.Files;
      } else if (!previous.empty() && Next(200) == 0) {
        if (::symlink(previous.c_str(), path.c_str()) == 0) ++Summary.Links;
      } else {
        MakeFile(path);
        previous = path;
      }
    }
  }
};

}  // namespace

TTreeSummary GenerateTree(const std::string& root, const TTreeShape& shape) {
  TWriter writer{std::mt19937_64(shape.Seed), {}};
  std::filesystem::create_directories(root);

  // Directories: each new one goes under a random earlier one whose depth is below 8.
  std::vector<std::string> dirs{root};
  std::vector<int> depth{0};
  for (int i = 0; i < shape.Directories; ++i) {
    // Draws again until the parent is less than 8 deep. The loop can end because the root, at
    // depth 0, is always among the candidates.
    size_t parent = static_cast<size_t>(writer.Next(dirs.size()));
    while (depth[parent] >= 8) parent = static_cast<size_t>(writer.Next(dirs.size()));
    // The test for 7 comes first: 77 gives "dir with blank 77", 11 gives "Ordner-Ä 11" and 1 gives
    // "d1". The number keeps siblings apart.
    const std::string name = (i % 7 == 0 ? "dir with blank " : (i % 11 == 0 ? "Ordner-Ä " : "d")) + std::to_string(i);
    dirs.push_back(dirs[parent] + "/" + name);
    depth.push_back(depth[parent] + 1);
    if (::mkdir(dirs.back().c_str(), 0755) != 0) throw std::runtime_error("cannot create " + dirs.back());
    ++writer.Summary.Directories;
  }

  int fileIndex = 0;
  // The root is never a huge directory, and with no other directory the count is 0, which also
  // keeps the remainder below from dividing by zero. The default shape picks the indices 1, 98 and
  // 195.
  const int hugeCount = std::min(shape.HugeDirectories, static_cast<int>(dirs.size()) - 1);
  for (int h = 0; h < hugeCount; ++h)
    writer.FillDirectory(dirs[static_cast<size_t>(1 + h * 97 % (dirs.size() - 1))], shape.HugeDirectoryFiles,
                         fileIndex);
  // The rest spread evenly, the remainder one each over the first directories.
  const int remaining = std::max(0, shape.Files - hugeCount * shape.HugeDirectoryFiles);
  // With the default shape 340,000 files remain for 40,001 directories: 8 each, and one more for
  // the first 19,992. The huge directories get this share as well.
  const int perDirectory = remaining / static_cast<int>(dirs.size());
  const int extra = remaining % static_cast<int>(dirs.size());
  for (size_t d = 0; d < dirs.size(); ++d)
    writer.FillDirectory(dirs[d], perDirectory + (static_cast<int>(d) < extra ? 1 : 0), fileIndex);
  return writer.Summary;
}

namespace {

// Left in a folder before generating into it: only such a folder may be emptied again.
constexpr const char* kOwnMark = ".orvalis-bench-tree";
// Left once the tree is whole (the name earlier versions left too).
constexpr const char* kCompleteMark = ".complete";

}  // namespace

TTreeUse PrepareBenchTree(const std::string& root, const TTreeShape& shape) {
  namespace fs = std::filesystem;
  const fs::path folder(root);
  // The shape is not compared, so a finished tree of another shape is reused too; a new shape
  // needs a new folder.
  if (fs::exists(folder / kCompleteMark)) return TTreeUse::Reused;
  if (fs::exists(folder)) {
    if (!fs::is_directory(folder)) throw std::runtime_error(root + " is no folder");
    if (fs::exists(folder / kOwnMark)) {
      // An unfinished tree of ours: make it again.
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    } else if (!fs::is_empty(folder)) {
      return TTreeUse::AsItIs;
    }
  }
  fs::create_directories(folder);
  // Written before the first generated entry, so a run that stops halfway leaves a folder the next
  // run recognises and makes again.
  std::ofstream(folder / kOwnMark) << "made by the Orvalis benchmarks; they may empty this folder\n";
  GenerateTree(root, shape);
  // Must stay the last step: a generator that throws never gets here, and the tree is not taken
  // for finished.
  fs::create_directory(folder / kCompleteMark);
  return TTreeUse::Generated;
}

const char* TreeUseText(TTreeUse use) {
  switch (use) {
    case TTreeUse::Generated: return "generated";
    case TTreeUse::Reused: return "reused";
    case TTreeUse::AsItIs: return "measured as it is, read-only";
  }
  return "";
}

}  // namespace orvalis::bench
