// Four real Sizings of one small tree that grows from month to month, for the chart over
// several Sizings. What each month holds (bytes):
//   month 1: docs/a.txt 1000; src/main.c 2000
//   month 2: docs/a.txt 1000, docs/b.txt 3000; src/main.c 2000, src/util.c 500
//   month 3: no docs; Docs/a.txt 100 (the same name in other letters); src as month 2, and
//            src/notes.it's 700 (an extension with a quote)
//   month 4: docs/a.txt 1000, b.txt 3000, c.txt 4000; src as month 3
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "database/SizingStore.h"
#include "engine/DateTime.h"
#include "engine/UserPrompts.h"
#include "shell/session/OrvalisSession.h"
#include "tests/support/TestSupport.h"

namespace orvalis::test {

class TGrowingHistory {
 public:
  TGrowingHistory() : Root(Dir / "Projects") {}

  static TDateTime DateOf(int month) { return EncodeDateTime(2026, 7 + month, 1, 2, 0, 0); }
  // Directories as a Sizing stores them: full paths ending in a separator.
  std::string TreeRoot() const { return Root + "/"; }
  std::string PathOf(const std::string& relative) const { return Root + "/" + relative + "/"; }

  // Lays the tree out as it stands in the month (1 to 4), sizes it with every statistic that
  // the chart reads, dates it on the month's first night and saves it; the new key.
  int32_t SaveMonth(int month, TDbConnection& db) {
    Grow(month);
    TOrvalisSession session(TAppPaths::UnderHome(Dir / "home", Dir / "share"), Prompts, Progress, true);
    session.Input.Directory = Root;
    session.Input.DoUpdateFileExtentStats = true;
    session.Input.DoUpdateFileOwnerStats = true;
    session.Input.DoUpdateFileTypeStats = true;
    if (!session.Run().StartSizing(false) || session.Tree.IsEmpty()) return 0;
    session.Output.RunDateTime = DateOf(month);
    return SaveSizingToDB(db, session.Output, session.Tree, "Projects, month " + std::to_string(month), -1);
  }

 private:
  class TQuietProgress final : public TSizingProgress {};

  void Grow(int month) {
    std::filesystem::remove_all(Root);
    Dir.MakeDir("Projects/src");
    Dir.MakeFile("Projects/src/main.c", 2000);
    if (month >= 2) Dir.MakeFile("Projects/src/util.c", 500);
    if (month >= 3) Dir.MakeFile("Projects/src/notes.it's", 700);
    if (month == 3) {
      Dir.MakeFile("Projects/Docs/a.txt", 100);
      return;
    }
    Dir.MakeFile("Projects/docs/a.txt", 1000);
    if (month >= 2) Dir.MakeFile("Projects/docs/b.txt", 3000);
    if (month >= 4) Dir.MakeFile("Projects/docs/c.txt", 4000);
  }

  TTempDir Dir;
  std::string Root;
  TRecordingPrompts Prompts;
  TQuietProgress Progress;
};

}  // namespace orvalis::test
