// Two real Sizings of one directory tree, before and after known changes, saved into real
// databases for the comparison tests.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "engine/DateTime.h"
#include "tests/support/RunHarness.h"
#include "tests/support/TestSupport.h"

namespace orvalis::test {

// Before: Projects/{a: 100+200, ab: 50, gone: 10 and gone/inner: 5, Data: 30, same: 70}.
// After:  a grown (200 -> 260, a3 40 added), ab's file removed and ab/x (20) added beside a,
//         gone removed, Data renamed data, same untouched, new (1000) and new/sub (500) added.
class TBeforeAfterTree {
 public:
  explicit TBeforeAfterTree(const TTempDir& dir) : Root(dir / "Projects") {
    dir.MakeFile("Projects/a/a1", 100);
    dir.MakeFile("Projects/a/a2", 200);
    dir.MakeFile("Projects/ab/f", 50);
    dir.MakeFile("Projects/gone/g", 10);
    dir.MakeFile("Projects/gone/inner/i", 5);
    dir.MakeFile("Projects/Data/d", 30);
    dir.MakeFile("Projects/same/s", 70);
    Before = Size();
    dir.MakeFile("Projects/a/a2", 260);
    dir.MakeFile("Projects/a/a3", 40);
    std::filesystem::remove(dir / "Projects/ab/f");
    dir.MakeFile("Projects/ab/x/x1", 20);
    std::filesystem::remove_all(dir / "Projects/gone");
    std::filesystem::rename(dir / "Projects/Data", dir / "Projects/data");
    dir.MakeFile("Projects/new/n", 1000);
    dir.MakeFile("Projects/new/sub/s", 500);
    After = Size();
  }

  const std::string Root;  // without trailing separator
  std::unique_ptr<TRunHarness> Before, After;

  // The stored name of a directory below the root ("" for the root).
  std::string Name(const std::string& relative) const {
    return relative.empty() ? Root + "/" : Root + "/" + relative + "/";
  }

  // The directory records of a Sizing by stored name.
  static std::map<std::string, const TDirInfo*> ByName(const TRunHarness& run) {
    std::map<std::string, const TDirInfo*> dirs;
    run.Tree.ForEachNode([&](TSizingNode& n) { dirs[n.Name()] = &n.Data(); });
    return dirs;
  }

  // Saves a Sizing dated on the day of November given into the database; its key.
  static int32_t Save(TDbConnection& db, TRunHarness& run, int day, const std::string& description) {
    if (IsEmptyDatabase(db)) CreateSchema(db);
    run.Output.RunDateTime = EncodeDateTime(2026, 11, day, 2, 0, 0);
    return SaveSizingToDB(db, run.Output, run.Tree, description, -1);
  }

 private:
  std::unique_ptr<TRunHarness> Size() const {
    TSizingSettings settings;
    settings.UseSizeEstimate = false;
    auto run = std::make_unique<TRunHarness>(settings);
    TInputObject& in = run->Input;
    in.Directory = Root;
    in.DoUpdateActivityStats = in.DoUpdateFileTypeStats = in.DoUpdateFileExtentStats = in.DoUpdateFileOwnerStats =
        in.DoUpdateFileAccessStats = in.DoUpdateFileNameSizeStats = true;
    if (!run->Run.StartSizing(false)) throw std::runtime_error("the Sizing of " + Root + " failed");
    return run;
  }
};

}  // namespace orvalis::test
