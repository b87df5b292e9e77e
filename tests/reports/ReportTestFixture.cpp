/*
 * Lays out five files totalling 10840 bytes and sizes them in the constructor, so the report
 * context covers a finished run.
 */
#include "tests/reports/ReportTestFixture.h"

#include <gtest/gtest.h>

namespace orvalis::test {

TSizedTree::TSizedTree() {
  Input.SetPrompts(&Prompts);
  Dir.MakeFile("t/alpha.txt", 1000);
  Dir.MakeFile("t/beta.log", 2500);
  Dir.MakeFile("t/sub/gamma.txt", 300);
  Dir.MakeFile("t/sub/deep/delta.bin", 7000);
  Dir.MakeFile("t/other/epsilon.dat", 40);
  // Made beside t, not inside it, so the template folder never counts in the sizes.
  Reports = Dir.MakeDir("Reports");
  Input.Directory = Dir / "t";
  Input.ShowSizeIn = TSizeUnit::Bytes;
  Input.DoUpdateFileTypeStats = Input.DoUpdateFileExtentStats = Input.DoUpdateFileOwnerStats = true;
  Input.DoUpdateFileNameSizeStats = Input.DoUpdateTop10SizeStats = Input.DoUpdateTop10OldDateStats = true;
  TSizingRun run({Input, Output, Tree, SortOrder, Prompts, Progress, Log, Ftp, Abort}, TSizingSettings{});
  EXPECT_TRUE(run.StartSizing(false));
}

}  // namespace orvalis::test
