// A build whose table of a directory's fields has one entry more (AddedDirField.h): named there
// alone, the field reaches the results file and the database and comes back from both.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "database/StoredSizing.h"
#include "engine/DirFields.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "tests/support/TestSupport.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;

namespace {

// Input must stand before Output: members are built in the order they are declared, and Output is
// built from Input.
struct TSizing {
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
};

std::vector<int32_t> LargestKinds(const TSizingTree& tree) {
  std::vector<int32_t> kinds;
  tree.ForEachNode([&kinds](TSizingNode& node) { kinds.push_back(node.Data().LargestKind); });
  return kinds;
}

}  // namespace

TEST(AddedDirField, ReachesTheResultsFileAndTheDatabaseFromTheTableAlone) {
  // The extra entry is looked for at the end of the table. A build made without the added field
  // stops here instead of passing a test that checks nothing.
  static_assert(kDirFields[kDirFieldCount - 1].DbColumn == "LARGESTKIND", "this build adds a field");
  test::TTempDir dir;
  TSizing saved;
  TSizingNode& top = saved.Tree.AddNamed(nullptr, "/srv/");
  top.Data().LargestKind = 5;
  saved.Tree.AddNamed(&top, "/srv/a/").Data().LargestKind = 7;
  saved.Tree.AddNamed(&top, "/srv/b/").Data().LargestKind = -1;
  saved.Tree.Renumber();
  // The values in the order ForEachNode visits the nodes: the top, then its children as they were
  // added. The -1 shows that the sign is kept.
  const std::vector<int32_t> expected{5, 7, -1};

  SaveOutputXML(saved.Output, saved.Tree, dir / "s.OUT");
  std::ifstream in(dir / "s.OUT", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // The blank before the name keeps an attribute whose name merely ends in LargestKind from
  // matching.
  EXPECT_NE(text.find(" LargestKind=\"7\""), std::string::npos) << text;
  TSizing read;
  TRecordingPrompts prompts;
  ASSERT_TRUE(LoadOutputXML(read.Output, read.Tree, dir / "s.OUT", prompts).Complete);
  EXPECT_EQ(LargestKinds(read.Tree), expected);

  auto db = OpenConnection(dir / "s.sqlite", true);
  CreateSchema(*db);
  const int32_t key = SaveSizingToDB(*db, saved.Output, saved.Tree, "with the added field", -1);
  // Renumber gave the ids in tree order, so sorting by DirId makes the rows comparable with
  // expected.
  auto rows = db->Query("SELECT LARGESTKIND FROM TreeInfo ORDER BY DirId", {});
  std::vector<int32_t> stored;
  while (rows->Next()) stored.push_back(static_cast<int32_t>(rows->Whole(0)));
  EXPECT_EQ(stored, expected);
  // A fresh sizing, so the values can only come from the database.
  TSizing loaded;
  ApplyStoredSizing(ReadStoredSizing(*db, key), loaded.Output, loaded.Tree);
  EXPECT_EQ(LargestKinds(loaded.Tree), expected);
}
