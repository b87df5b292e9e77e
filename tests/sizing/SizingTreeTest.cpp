#include <gtest/gtest.h>

#include "engine/DirAccumulation.h"
#include "engine/InputObject.h"
#include "sizing/SizingTree.h"

using namespace orvalis;

namespace {

std::unique_ptr<TDirInfo> Dir(const std::string& name, double size, double files = 0, double count = 1) {
  auto d = std::make_unique<TDirInfo>();
  d->Name = name;
  d->DirSize = size;
  d->DirFiles = files;
  d->DirCount = count;
  return d;
}

std::vector<std::string> ChildNames(const TSizingNode& node) {
  std::vector<std::string> names;
  for (const auto& child : node.Children()) names.push_back(child->Data().Name);
  return names;
}

}  // namespace

TEST(TreeSortOrder, SortsBySizeThenNameAndKeepsEqualSiblingsStable) {
  TInputObject input;
  TSizingTree tree;
  TSizingNode& top = tree.AddTopLevel(Dir("/top/", 0));
  for (auto [name, size] : std::vector<std::pair<std::string, double>>{
           {"/top/b/", 10}, {"/top/C/", 30}, {"/top/a/", 10}, {"/top/d/", 10.4}, {"/top/e/", 20}})
    tree.AddNode(&top, Dir(name, size));

  tree.Sort(TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Up}, {TTreeColumn::DirName, TSortMark::Down}}), input);
  // 10.4 rounds to 10, so d ties with a and b and is ordered by name.
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"/top/C/", "/top/e/", "/top/a/", "/top/b/", "/top/d/"}));
  EXPECT_EQ(top.Child(4).Index(), 4u);

  tree.Sort(TTreeSortOrder({{TTreeColumn::DirName, TSortMark::Up}}), input);
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"/top/e/", "/top/d/", "/top/C/", "/top/b/", "/top/a/"}));

  // Only equal keys: the previous order stays.
  tree.Sort(TTreeSortOrder({{TTreeColumn::DirOwner, TSortMark::Down}}), input);
  EXPECT_EQ(ChildNames(top).front(), "/top/e/");
}

TEST(TreeSortOrder, NumericKeysUseSubtreeFiguresWhateverTheDisplay) {
  TInputObject input;
  input.ShowAccumulated = false;
  TSizingTree tree;
  TSizingNode& top = tree.AddTopLevel(Dir("/t/", 0));
  auto small = Dir("/t/small/", 5);
  small->CurrDirSize = 1000;
  auto big = Dir("/t/big/", 500);
  big->CurrDirSize = 1;
  tree.AddNode(&top, std::move(small));
  tree.AddNode(&top, std::move(big));
  tree.Sort(TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Up}}), input);
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"/t/big/", "/t/small/"}));
}

TEST(TreeSortOrder, EveryColumnHasAKey) {
  TInputObject input;
  TSizingTree tree;
  TSizingNode& top = tree.AddTopLevel(Dir("/t/", 0));
  TSizingNode& a = tree.AddNode(&top, Dir("/t/a/", 1));
  TSizingNode& b = tree.AddNode(&top, Dir("/t/b/", 1));
  b.Data().DirFiles = b.Data().DirCount = b.Data().ActDirSize = b.Data().CompDirSize = 9;
  b.Data().PercentOfParent = 9;
  b.Data().LastCrtDate = b.Data().LastModDate = b.Data().LastAccDate = 9;
  b.Data().DirCrtActSize = b.Data().DirCrtActFiles = b.Data().DirModActSize = 9;
  b.Data().DirModActFiles = b.Data().DirAccActSize = b.Data().DirAccActFiles = 9;
  b.Data().Owner = "zed";
  for (int c = 0; c < kTreeColumnCount; ++c) {
    const auto column = static_cast<TTreeColumn>(c);
    if (column == TTreeColumn::DirSize) continue;  // equal on purpose
    TTreeSortOrder order({{column, TSortMark::Down}});
    EXPECT_EQ(order.Compare(a, b, input), -1) << c;
    EXPECT_EQ(TTreeSortOrder({{column, TSortMark::Up}}).Compare(a, b, input), 1) << c;
  }
  EXPECT_EQ(TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Down}}).Compare(a, b, input), 0);
  EXPECT_EQ(TTreeSortOrder().Compare(a, b, input), 0);

  TTreeSortOrder three({{TTreeColumn::DirSize, TSortMark::Up}, {TTreeColumn::DirName, TSortMark::Down},
                        {TTreeColumn::DirOwner, TSortMark::Down}});
  three.KeepFirstColumnOnly();
  ASSERT_EQ(three.SortedColumns().size(), 1u);
  EXPECT_EQ(three.SortedColumns()[0].Column, TTreeColumn::DirSize);
}

TEST(SizingTree, RenumberFindAndDelete) {
  TSizingTree tree;
  auto rootInfo = Dir("Totals", 0, 0, 0);
  rootInfo->DirType = 3;
  TSizingNode& root = tree.AddTopLevel(std::move(rootInfo));
  TSizingNode& a = tree.AddNode(&root, Dir("/a/", 300, 3, 3));
  TSizingNode& a1 = tree.AddNode(&a, Dir("/a/1/", 100, 1, 1));
  TSizingNode& a2 = tree.AddNode(&a, Dir("/a/2/", 100, 1, 1));
  TSizingNode& b = tree.AddNode(&root, Dir("/b/", 50, 1, 1));
  UpdateRootTotals(root);
  tree.Renumber();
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
  EXPECT_EQ(TSizingTree::FindAncestorById(&a2, 4), &a2);
  EXPECT_EQ(TSizingTree::FindAncestorById(&a2, 5), nullptr);  // a sibling's branch is no ancestor

  tree.DeleteNode(a1);
  EXPECT_EQ(a.ChildCount(), 1u);
  EXPECT_EQ(a2.Index(), 0u);
  EXPECT_DOUBLE_EQ(a.Data().DirSize, 200);
  EXPECT_DOUBLE_EQ(a.Data().DirCount, 2);
  EXPECT_DOUBLE_EQ(root.Data().DirSize, 250);
  EXPECT_DOUBLE_EQ(root.Data().DirFiles, 3);

  tree.DeleteNode(root);
  EXPECT_TRUE(tree.IsEmpty());
}

TEST(SizingTree, DeepChainsAndWideDirectoriesStayLinear) {
  TInputObject input;
  TSizingTree tree;
  TSizingNode* node = &tree.AddTopLevel(Dir("/d/", 0));
  for (int i = 0; i < 100000; ++i) node = &tree.AddNode(node, Dir("/d/x/", 1));
  TSizingNode& wide = tree.AddTopLevel(Dir("/w/", 0));
  for (int i = 0; i < 100000; ++i) tree.AddNode(&wide, Dir("/w/" + std::to_string(i % 977) + "/", i % 13));
  tree.Sort(TTreeSortOrder({{TTreeColumn::DirSize, TSortMark::Up}, {TTreeColumn::DirName, TSortMark::Down}}), input);
  tree.Renumber();
  EXPECT_EQ(node->Data().DirId, 100001);
  EXPECT_EQ(node->Level(), 100000);
  EXPECT_EQ(tree.NodeCount(), 200002u);
  EXPECT_DOUBLE_EQ(tree.TopLevel(1).Child(0).Data().DirSize, 12);
  tree.Clear();  // must not overflow the stack
  EXPECT_TRUE(tree.IsEmpty());
}
