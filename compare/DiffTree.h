// The comparison tree: every directory of either Sizing once, found by its whole path.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "compare/DiffNode.h"

namespace orvalis {

class TDiffTree {
 public:
  TDiffTree() = default;
  TDiffTree(TDiffTree&&) = default;
  TDiffTree& operator=(TDiffTree&&) = default;

  size_t TopLevelCount() const { return Root->ChildCount(); }
  TDiffNode& TopLevel(size_t index) const { return Root->Child(index); }
  size_t Count() const { return Rows; }
  bool Empty() const { return TopLevelCount() == 0; }

  // parent nullptr adds a top-level row. The first row of a path is the one Find gives.
  TDiffNode& Add(TDiffNode* parent, TDirDiffInfo info);
  // The row of exactly this path (letter case counts; a trailing "/" does not), or nullptr.
  TDiffNode* Find(std::string_view dirName) const;
  // The row of the nearest enclosing directory of dirName present in the tree, or nullptr.
  TDiffNode* FindNearestAncestor(std::string_view dirName) const;

  // Sorts the children of every row (stable).
  template <typename Less>
  void Sort(const Less& less) {
    Root->SortBranch(less);
  }

  // Every row in pre-order.
  void ForEach(const std::function<void(TDiffNode&)>& visit) const;

  // The path as the tree keys it: without trailing separators, a lone "/" kept.
  static std::string_view PathKey(std::string_view dirName);

 private:
  std::unique_ptr<TDiffNode> Root = std::make_unique<TDiffNode>();
  // Looked up by string_view without building a string per lookup.
  struct TPathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
  };
  std::unordered_map<std::string, TDiffNode*, TPathHash, std::equal_to<>> ByPath;
  size_t Rows = 0;
};

}  // namespace orvalis
