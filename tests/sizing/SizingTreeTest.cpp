/*
 * These tests check the sizing tree from building to freeing: nodes are added under a parent,
 * sorted, numbered, saved and loaded, and the names, order, ids and totals are read back. Sorting
 * is driven by a TTreeSortOrder whose Compare also serves as the yardstick for the sorted result.
 * Ids come from Renumber, so a test that looks nodes up by id calls it first. Totals are set by
 * hand in the figures passed in, except where UpdateRootTotals fills the root. Several tests use
 * 100,000 levels or siblings to catch recursion and quadratic work.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/DirAccumulation.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "tests/support/TestSupport.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;

namespace {

// The count defaults to 1, so a plain Dir(size) stands for one directory. Callers dereference the
// temporary inside the AddNamed call, where it lives until the full expression ends.
std::unique_ptr<TDirInfo> Dir(double size, double files = 0, double count = 1) {
  auto d = std::make_unique<TDirInfo>();
  d->DirSize = size;
  d->DirFiles = files;
  d->DirCount = count;
  return d;
}

// Names are listed in the present child order, so comparing the result with a literal list checks
// the sort itself.
std::vector<std::string> ChildNames(const TSizingNode& node) {
  std::vector<std::string> names;
  for (const auto& child : node.Children()) names.push_back(child->Name());
  return names;
}

}  // namespace

TEST(TreeSortOrder, SortsBySizeThenNameAndKeepsEqualSiblingsStable) {
  TInputObject input;
  TSizingTree tree;
  TSizingNode& top = tree.AddNamed(nullptr, "/top/", *Dir(0));
  for (auto [name, size] : std::vector<std::pair<std::string, double>>{
           {"/top/b/", 10}, {"/top/C/", 30}, {"/top/a/", 10}, {"/top/d/", 10.4}, {"/top/e/", 20}})
    tree.AddNamed(&top, name, *Dir(size));

  // Up puts the largest size first, while Down on a name runs from a to z. The 30 and the 20
  // therefore lead, and the three that count as 10 follow as a, b, d.
  tree.Sort(TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Up}, {TTreeColumn::DirName, TSortMark::Down}}), input);
  // 10.4 rounds to 10, so d ties with a and b and is ordered by name.
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"/top/C/", "/top/e/", "/top/a/", "/top/b/", "/top/d/"}));
  // Sort has to renew the stored positions as well as the order: d was added fourth, at index 3,
  // and now reports 4.
  EXPECT_EQ(top.Child(4).Index(), 4u);

  // C lands between d and b, so names compare without regard to case; a plain byte comparison
  // would have put the capital at the end.
  tree.Sort(TTreeSortOrder({{TTreeColumn::DirName, TSortMark::Up}}), input);
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"/top/e/", "/top/d/", "/top/C/", "/top/b/", "/top/a/"}));

  // Only equal keys: the previous order stays.
  tree.Sort(TTreeSortOrder({{TTreeColumn::DirOwner, TSortMark::Down}}), input);
  // No owner was set, so every comparison ties and the first child of the previous sort must still
  // lead.
  EXPECT_EQ(ChildNames(top).front(), "/top/e/");
}

// Big enough to be shared out over threads below the first levels: every sibling list ends up
// in Compare's order, equal siblings in the order they had.
TEST(TreeSortOrder, AWideTreeSortsEverySiblingListAsCompareOrdersIt) {
  TInputObject input;
  TSizingTree tree;
  TSizingNode& top = tree.AddNamed(nullptr, "/top/", *Dir(0));
  int made = 0;
  const auto add = [&](TSizingNode& parent, int i) -> TSizingNode& {
    // Names repeat in other cases and sizes tie, so later columns and stability decide.
    static const char* const kNames[] = {"b", "A", "a", "B", "c"};
    // Since 7 leaves 1 when divided by 3, the size is simply i % 3. Name and size together repeat
    // every 15 children: i = 0 and i = 15 both give "b" with size 0, which leaves only later
    // columns or insertion order to separate them.
    TSizingNode& node = tree.AddNamed(&parent, parent.Name() + kNames[i % 5] + "/", *Dir((i * 7) % 3));
    node.Data().Owner = i % 2 ? "root" : "Root";
    node.Data().DirId = ++made;  // the insertion order, to see stability
    return node;
  };
  // This makes 30 nodes below the top, 600 below those and 3,600 leaves. Adding the outer index to
  // the inner one shifts the pattern, so sibling lists start at different names and sizes.
  for (int i = 0; i < 30; ++i) {
    TSizingNode& one = add(top, i);
    for (int j = 0; j < 20; ++j) {
      TSizingNode& two = add(one, j + i);
      for (int k = 0; k < 6; ++k) add(two, k + j);
    }
  }
  const std::vector<TTreeSortOrder> orders{
      TTreeSortOrder({{TTreeColumn::DirName, TSortMark::Down}, {TTreeColumn::DirSize, TSortMark::Up}}),
      TTreeSortOrder({{TTreeColumn::DirName, TSortMark::Up}}),
      TTreeSortOrder({{TTreeColumn::DirOwner, TSortMark::Down}, {TTreeColumn::DirName, TSortMark::Up}}),
      TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Down}})};
  for (size_t o = 0; o < orders.size(); ++o) {
    // From the insertion order each time, so that stability can be checked.
    tree.ForEachNode([](TSizingNode& node) {
      // DirId was handed out in insertion order, so sorting by it undoes the previous round.
      // Without this reset, ties would carry over the order left by the last sort and the DirId
      // check below would no longer hold.
      std::stable_sort(node.Children().begin(), node.Children().end(),
                       [](const auto& a, const auto& b) { return a->Data().DirId < b->Data().DirId; });
      // The list was reordered directly and not through Sort, so the node has to bring its
      // children's rows up to date itself.
      node.RefreshChildRows();
    });
    tree.Sort(orders[o], input);
    size_t lists = 0;
    tree.ForEachNode([&](TSizingNode& node) {
      // Writing the bound as i + 1 < count matters for leaves: count - 1 would wrap around to a
      // huge unsigned value when there are no children.
      for (size_t i = 0; i + 1 < node.ChildCount(); ++i) {
        const int c = orders[o].Compare(node.Child(i), node.Child(i + 1), input);
        ASSERT_LE(c, 0) << "order " << o << " at " << node.Child(i).Name();
        // A tie must leave the earlier insertion first, which shows as a strictly smaller DirId.
        if (c == 0) {
          ASSERT_LT(node.Child(i).Data().DirId, node.Child(i + 1).Data().DirId) << "order " << o;
        }
        ASSERT_EQ(node.Child(i).Index(), i);
      }
      // Counting the lists that hold more than one child proves that the checks above really ran:
      // one below the top, 30 with 20 children and 600 with six, 631 in all.
      lists += node.ChildCount() > 1;
    });
    EXPECT_EQ(lists, 1u + 30 + 600);
  }
}

// The cell text ends in a blank where the path had its closing slash. The root has no component to
// cut out, so "/" is shown unchanged.
TEST(TreeSortOrder, TheNameCellIsTheLastComponentAndTheRootItself) {
  TInputObject input;
  TSizingTree tree;
  const struct {
    const char* Name;
    const char* Cell;
  } cases[] = {{"/", "/"}, {"/home/user/", "user "}, {"/srv/", "srv "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    tree.Clear();
    EXPECT_EQ(DirNameCellText(tree.AddNamed(nullptr, c.Name, *Dir(0)), input), c.Cell);
  }
}

TEST(TreeSortOrder, NumericKeysUseSubtreeFiguresWhateverTheDisplay) {
  TInputObject input;
  // With accumulation off, the display would favour the directory's own figures. Those are set the
  // other way round, 1000 for small and 1 for big, so a sort that used them would put small first.
  input.ShowAccumulated = false;
  TSizingTree tree;
  TSizingNode& top = tree.AddNamed(nullptr, "/t/", *Dir(0));
  tree.AddNamed(&top, "/t/small/", *Dir(5)).Data().CurrDirSize = 1000;
  tree.AddNamed(&top, "/t/big/", *Dir(500)).Data().CurrDirSize = 1;
  tree.Sort(TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Up}}), input);
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"/t/big/", "/t/small/"}));
}

TEST(TreeSortOrder, EveryColumnHasAKey) {
  TInputObject input;
  TSizingTree tree;
  TSizingNode& top = tree.AddNamed(nullptr, "/t/", *Dir(0));
  TSizingNode& a = tree.AddNamed(&top, "/t/a/", *Dir(1));
  TSizingNode& b = tree.AddNamed(&top, "/t/b/", *Dir(1));
  // Each figure apart from DirSize is made larger in b than in a, so every other column has a
  // difference to find. The name column needs nothing here, as /t/a/ already precedes /t/b/.
  b.Data().DirFiles = b.Data().DirCount = b.Data().ActDirSize = b.Data().CompDirSize = 9;
  b.Data().PercentOfParent = 9;
  b.Data().LastCrtDate = b.Data().LastModDate = b.Data().LastAccDate = 9;
  b.Data().DirCrtActSize = b.Data().DirCrtActFiles = b.Data().DirModActSize = 9;
  b.Data().DirModActFiles = b.Data().DirAccActSize = b.Data().DirAccActFiles = 9;
  b.Data().Owner = "zed";
  // Running over the whole enumeration means that a column without a key compares as 0 and fails
  // here by its number.
  for (int c = 0; c < kTreeColumnCount; ++c) {
    const auto column = static_cast<TTreeColumn>(c);
    if (column == TTreeColumn::DirSize) continue;  // equal on purpose
    TTreeSortOrder order({{column, TSortMark::Down}});
    EXPECT_EQ(order.Compare(a, b, input), -1) << c;
    EXPECT_EQ(TTreeSortOrder({{column, TSortMark::Up}}).Compare(a, b, input), 1) << c;
  }
  EXPECT_EQ(TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Down}}).Compare(a, b, input), 0);
  // An order without columns treats all nodes as equal.
  EXPECT_EQ(TTreeSortOrder().Compare(a, b, input), 0);

  TTreeSortOrder three({{TTreeColumn::DirSize, TSortMark::Up},
                        {TTreeColumn::DirName, TSortMark::Down},
                        {TTreeColumn::DirOwner, TSortMark::Down}});
  three.KeepFirstColumnOnly();
  ASSERT_EQ(three.SortedColumns().size(), 1u);
  EXPECT_EQ(three.SortedColumns()[0].Column, TTreeColumn::DirSize);
}

TEST(SizingTree, RenumberFindAndDelete) {
  TSizingTree tree;
  // The root starts with a count of zero because it stands for no directory of its own; its
  // figures come from the nodes below.
  auto rootInfo = Dir(0, 0, 0);
  rootInfo->DirType = static_cast<uint8_t>(TDirType::Root);
  TSizingNode& root = tree.AddNamed(nullptr, "Totals", std::move(*rootInfo));
  TSizingNode& a = tree.AddNamed(&root, "/a/", *Dir(300, 3, 3));
  TSizingNode& a1 = tree.AddNamed(&a, "/a/1/", *Dir(100, 1, 1));
  TSizingNode& a2 = tree.AddNamed(&a, "/a/2/", *Dir(100, 1, 1));
  TSizingNode& b = tree.AddNamed(&root, "/b/", *Dir(50, 1, 1));
  // The root now holds 350 in 4 files, from /a/ with 300 in 3 and /b/ with 50 in 1. The
  // subtraction checked after DeleteNode starts from these sums.
  UpdateRootTotals(root);
  tree.Renumber();
  // Ids are given in pre-order from 1, so all of /a/ is numbered before /b/. A parent id of 0
  // marks a top-level node.
  EXPECT_EQ(root.Data().DirId, 1);
  EXPECT_EQ(a.Data().DirId, 2);
  EXPECT_EQ(a1.Data().DirId, 3);
  EXPECT_EQ(a2.Data().DirId, 4);
  EXPECT_EQ(b.Data().DirId, 5);
  EXPECT_EQ(a2.Data().ParentDirId, 2);
  EXPECT_EQ(b.Data().ParentDirId, 1);
  EXPECT_EQ(root.Data().ParentDirId, 0);
  EXPECT_EQ(tree.CounterValue(), 5);
  EXPECT_EQ(tree.NodeCount(), 5u);

  EXPECT_EQ(tree.FindNodeById(4), &a2);
  EXPECT_EQ(tree.FindNodeById(99), nullptr);
  EXPECT_EQ(TSizingTree::FindAncestorById(&a2, 2), &a);
  // The search starts at the node itself, so a node counts as its own ancestor.
  EXPECT_EQ(TSizingTree::FindAncestorById(&a2, 4), &a2);
  EXPECT_EQ(TSizingTree::FindAncestorById(&a2, 5), nullptr);  // a sibling's branch is no ancestor

  // Deleting a node takes its figures off every ancestor: /a/ drops from 300 to 200 and the root
  // from 350 to 250. The later sibling moves up to index 0. The reference a1 must not be used
  // after this.
  tree.DeleteNode(a1);
  EXPECT_EQ(a.ChildCount(), 1u);
  EXPECT_EQ(a2.Index(), 0u);
  EXPECT_DOUBLE_EQ(a.Data().DirSize, 200);
  EXPECT_DOUBLE_EQ(a.Data().DirCount, 2);
  EXPECT_DOUBLE_EQ(root.Data().DirSize, 250);
  EXPECT_DOUBLE_EQ(root.Data().DirFiles, 3);

  // Removing the root takes the remaining nodes with it.
  tree.DeleteNode(root);
  EXPECT_TRUE(tree.IsEmpty());
}

TEST(SizingTree, DeepChainsAndWideDirectoriesStayLinear) {
  TInputObject input;
  TSizingTree tree;
  TSizingNode* node = &tree.AddNamed(nullptr, "/d/", *Dir(0));
  // Each new node becomes the parent of the next, which gives a single chain 100,000 levels below
  // /d/.
  for (int i = 0; i < 100000; ++i) node = &tree.AddNamed(node, "/d/x/", *Dir(1));
  TSizingNode& wide = tree.AddNamed(nullptr, "/w/", *Dir(0));
  for (int i = 0; i < 100000; ++i) tree.AddNamed(&wide, "/w/" + std::to_string(i % 977) + "/", *Dir(i % 13));
  tree.Sort(TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Up}, {TTreeColumn::DirName, TSortMark::Down}}), input);
  tree.Renumber();
  // The chain comes first in pre-order, so its last node has id 1 + 100,000. Levels count from 0
  // at the top, which is why the level is one less.
  EXPECT_EQ(node->Data().DirId, 100001);
  EXPECT_EQ(node->Level(), 100000);
  EXPECT_EQ(tree.NodeCount(), 200002u);
  // Sizes are i % 13, so the largest is 12 and must be first after the sort. The two top-level
  // nodes tie on size, and their names keep /w/ second.
  EXPECT_DOUBLE_EQ(tree.TopLevel(1).Child(0).Data().DirSize, 12);
  tree.Clear();  // must not overflow the stack
  EXPECT_TRUE(tree.IsEmpty());
}

// No operation on the tree recurses per level: a chain of 100,000 directories is sorted,
// renumbered, saved, loaded and freed. (Short names: a Sizing's full paths would take memory by
// the square of the depth.)
TEST(SizingTree, AHundredThousandLevelsSortRenumberSaveLoadAndFree) {
  constexpr int kLevels = 100000;
  TInputObject input;
  TOutputObject output(input);
  auto tree = std::make_unique<TSizingTree>();
  TSizingNode* node = &tree->AddNamed(nullptr, "d/", *Dir(kLevels, kLevels, kLevels));
  for (int level = 1; level < kLevels; ++level) {
    // The size falls by one per level and ends at 1, so each chain node outweighs its sibling of
    // size 0.
    node = &node->AddChild(*Dir(kLevels - level, kLevels - level, kLevels - level)).SetName("d/");
    // The "e/" child is added before the next "d/", so the sort has a pair to swap at each level
    // that has both.
    node->AddChild(*Dir(0)).SetName("e/");  // a sibling for the sort to order, below every level
  }
  const TTreeSortOrder bySize({{TTreeColumn::DirSize, TSortMark::Up}});
  tree->Sort(bySize, input);
  tree->Renumber();
  // Every pair of siblings in the order the sort gives, ids in pre-order.
  int32_t expectedId = 0;
  bool ordered = true;
  bool numbered = true;
  tree->ForEachNode([&](TSizingNode& n) {
    // This relies on ForEachNode visiting in pre-order. After a first mismatch the short circuit
    // stops the counter, so the total checked below fails too.
    numbered = numbered && n.Data().DirId == ++expectedId;
    if (n.ChildCount() == 2) ordered = ordered && bySize.Compare(n.Child(0), n.Child(1), input) <= 0;
  });
  EXPECT_TRUE(ordered);
  EXPECT_TRUE(numbered);
  EXPECT_EQ(expectedId, 2 * kLevels - 1);

  test::TTempDir dir;
  const std::string file = dir / "deep.OUT";
  SaveOutputXML(output, *tree, file);
  tree.reset();  // freed 100,000 levels deep

  TSizingTree loaded;
  TRecordingPrompts prompts;
  ASSERT_TRUE(LoadOutputXML(output, loaded, file, prompts).Complete);
  EXPECT_EQ(loaded.NodeCount(), static_cast<size_t>(2 * kLevels - 1));
  const TSizingNode* deepest = loaded.First();
  int levels = 0;
  for (const TSizingNode* next = deepest; next; ++levels) {
    deepest = next;
    next = nullptr;
    for (const auto& child : deepest->Children())
      if (child->Name() == "d/") next = child.get();
  }
  // The loop counted the nodes on the chain, 100,000, and the depth is one less. Each step looked
  // for the child named "d/" rather than trusting its position.
  --levels;
  EXPECT_EQ(levels, kLevels - 1);
  EXPECT_DOUBLE_EQ(deepest->Data().DirSize, 1);
}

// A node keeps what its Name adds to its parent's directory; every Name still comes back whole,
// whatever the parent: "/", a root over several directories, an FTP site, a Name that does not
// follow the parent's, bytes that are not UTF-8.
TEST(SizingTree, NamesAreKeptAsPartsAndComeBackWhole) {
  struct TCase {
    const char* What;
    std::string Parent;
    bool ParentIsRoot;
    std::string Child;
    std::string Part;  // what the child keeps
  };
  const std::vector<TCase> cases = {
      {"below the file system's root", "/", false, "/etc/", "etc/"},
      {"below a directory", "/srv/data/", false, "/srv/data/sub dir/", "sub dir/"},
      {"below the root over several directories", "Totals", true, "/srv/data/", "/srv/data/"},
      {"below an FTP site", "ftp://host/pub/", false, "ftp://host/pub/x/", "x/"},
      {"a Name that does not follow the parent's", "/a/", false, "/b/c/", "/b/c/"},
      {"bytes that are not UTF-8", "/t/", false, "/t/bad\xff\xfe\n /", "bad\xff\xfe\n /"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TSizingTree tree;
    TDirInfo parentInfo;
    // A root's name is a label and not a directory, so it adds nothing to a child's path and its
    // DiskPath is empty.
    if (c.ParentIsRoot) parentInfo.DirType = static_cast<uint8_t>(TDirType::Root);
    TSizingNode& parent = tree.AddNamed(nullptr, c.Parent, parentInfo);
    TSizingNode& child = tree.AddNamed(&parent, c.Child);
    TSizingNode& grandchild = tree.AddNamed(&child, c.Child + "g/");
    EXPECT_EQ(parent.Name(), c.Parent);
    EXPECT_EQ(child.Name(), c.Child);
    EXPECT_EQ(child.NamePart(), c.Part);
    EXPECT_EQ(grandchild.Name(), c.Child + "g/");
    EXPECT_EQ(grandchild.NamePart(), "g/");
    EXPECT_EQ(grandchild.DiskPath(), c.Child + "g/");
    EXPECT_EQ(parent.DiskPath(), c.ParentIsRoot ? "" : c.Parent);

    // A subtree taken out keeps its Names.
    std::unique_ptr<TSizingNode> taken = parent.ReleaseChild(0);
    EXPECT_EQ(taken->Name(), c.Child);
    EXPECT_EQ(taken->Child(0).Name(), c.Child + "g/");
  }
}

// A title is the node's Name; the directory below stays named by the path, and a second title
// keeps the directory of the first.
TEST(SizingTree, ATitleNamesTheNodeAndLeavesTheDirectoriesBelowAsTheyWere) {
  TSizingTree tree;
  TSizingNode& top = tree.AddNamed(nullptr, "/srv/data/");
  TSizingNode& sub = tree.AddNamed(&top, "/srv/data/sub/");
  TSizingNode& leaf = tree.AddNamed(&sub, "/srv/data/sub/leaf/");
  top.SetTitle("Our data");
  sub.SetTitle("First title");
  // The second title must replace only the first one. If it took the current Name for the
  // directory, DiskPath would become "First title".
  sub.SetTitle("Second title");
  EXPECT_EQ(top.Name(), "Our data");
  EXPECT_EQ(top.DiskPath(), "/srv/data/");
  EXPECT_EQ(sub.Name(), "Second title");
  EXPECT_EQ(sub.DiskPath(), "/srv/data/sub/");
  EXPECT_EQ(leaf.Name(), "/srv/data/sub/leaf/");
  // A node named below a titled one follows its directory, not its title.
  TSizingNode& added = tree.AddNamed(&top, "/srv/data/new/");
  EXPECT_EQ(added.NamePart(), "new/");
  EXPECT_EQ(added.Name(), "/srv/data/new/");
}
