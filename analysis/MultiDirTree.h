// The directory tree of one stored Sizing, from which the user picks the directory to chart
// across Sizings. Sorted on several columns at once: each later column breaks the ties of the
// ones before it.
#pragma once

#include <memory>
#include <vector>

#include "analysis/MultiDirInfo.h"
#include "database/StoredSizing.h"

namespace orvalis {

class TMultiDirNode {
 public:
  explicit TMultiDirNode(TMultiDirInfo info, TMultiDirNode* parent) : Info(std::move(info)), Parent(parent) {}
  TMultiDirNode(const TMultiDirNode&) = delete;
  TMultiDirNode& operator=(const TMultiDirNode&) = delete;
  ~TMultiDirNode();  // without one call per level, whatever the depth

  const TMultiDirInfo& Data() const { return Info; }
  TMultiDirNode* ParentNode() const { return Parent; }
  int ChildCount() const { return static_cast<int>(Children.size()); }
  TMultiDirNode* Child(int row) const { return Children[static_cast<size_t>(row)].get(); }
  // The node's place among its parent's children.
  int Row() const { return RowInParent; }

 private:
  friend class TMultiDirTree;
  TMultiDirInfo Info;
  TMultiDirNode* Parent;
  int RowInParent = 0;
  std::vector<std::unique_ptr<TMultiDirNode>> Children;
};

enum class TMultiDirColumn { Directory = 0, Size = 1, Files = 2, SubDirectories = 3 };

struct TMultiDirSortKey {
  TMultiDirColumn Column = TMultiDirColumn::Directory;
  bool Ascending = true;
};

class TMultiDirTree {
 public:
  // Builds the tree from the rows in DirId order: the first row is the root, every later row
  // goes under the nearest node, walking up from the one added before it, whose id is the row's
  // parent id. Throws TDatabaseError when no such node exists or the first row is no root.
  void Load(const std::vector<TStoredDirRow>& rows);
  void Clear() { Root.reset(); }

  const TMultiDirNode* RootNode() const { return Root.get(); }
  bool IsEmpty() const { return !Root; }

  // The text of the directory column: the full path, or its last component.
  static std::string ShownName(const TMultiDirInfo& info, bool fullNames);
  // Sorts every node's children; keys in order of precedence, an empty list leaves the order.
  void Sort(const std::vector<TMultiDirSortKey>& keys, bool fullNames);

 private:
  std::unique_ptr<TMultiDirNode> Root;
};

}  // namespace orvalis
