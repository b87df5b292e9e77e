// Makes the "SampleData" database that ships with the program: one generated tree sized on
// four dates while it grows, every statistic on, so a new user can try loading, comparing
// and charting at once. Run by scripts/make-sample-data.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/TreeGenerator.h"
#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "engine/DateTime.h"
#include "engine/UserPrompts.h"
#include "shell/session/OrvalisSession.h"

using namespace orvalis;

namespace {

class TQuietProgress final : public TSizingProgress {};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).starts_with('-')) {
    std::fprintf(stderr, "usage: %s <database file to create>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string database = argv[1];
  if (fs::exists(database)) {
    std::fprintf(stderr, "%s exists already; remove it first\n", database.c_str());
    return 2;
  }
  // A folder of its own: nothing that was there before is removed.
  std::string pattern = (fs::temp_directory_path() / "orvalis-sample.XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("orvalis_sampledata: cannot make a work folder");
    return 1;
  }
  const fs::path work = pattern;
  const std::string tree = (work / "Projects").string();

  try {
    auto db = OpenConnection(database, true);
    CreateSchema(*db);
    TConsolePrompts prompts;
    TQuietProgress progress;
    for (int month = 0; month < 4; ++month) {
      fs::remove_all(tree);
      bench::TTreeShape shape;
      shape.Directories = 60 + 25 * month;
      shape.Files = 700 + 350 * month;
      shape.HugeDirectories = 0;
      bench::GenerateTree(tree, shape);

      TOrvalisSession session(TAppPaths::UnderHome((work / "home").string(), (work / "share").string()), prompts,
                              progress, true);
      session.Input.Directory = tree;
      session.Input.DoUpdateFileTypeStats = true;
      session.Input.DoUpdateFileExtentStats = true;
      session.Input.DoUpdateFileOwnerStats = true;
      session.Input.DoUpdateTop10SizeStats = true;
      session.Input.DoUpdateTop10OldDateStats = true;
      if (!session.Run().StartSizing(false) || session.Tree.IsEmpty()) {
        std::fprintf(stderr, "the Sizing of %s failed\n", tree.c_str());
        return 1;
      }
      // The history of one tree: the first of four months in a row, at night.
      session.Output.RunDateTime = EncodeDateTime(2026, 8 + month, 1, 2, 0, 0);
      const int key =
          SaveSizingToDB(*db, session.Output, session.Tree, "Projects, month " + std::to_string(month + 1), -1);
      std::printf("Sizing %d: %lld directories, %lld files\n", key,
                  static_cast<long long>(session.Output.TotalDirectories),
                  static_cast<long long>(session.Output.TotalFiles));
    }
    PackTables(*db);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  fs::remove_all(work);
  return 0;
}
