// A node of the comparison tree: one row and its child rows in order.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "compare/DirDiffInfo.h"
#include "engine/FlatRelease.h"

namespace orvalis {

class TDiffNode {
 public:
  TDiffNode() = default;
  TDiffNode(TDirDiffInfo info, TDiffNode* parent, int row, int depth)
      : Info(std::move(info)), ParentNode(parent), RowInParent(row), NodeDepth(depth) {}
  TDiffNode(const TDiffNode&) = delete;
  TDiffNode& operator=(const TDiffNode&) = delete;
  // A chain of any depth is freed without one call per level.
  ~TDiffNode() { ReleaseSubtreeFlat(Children, &TDiffNode::Children); }

  TDirDiffInfo& Data() { return Info; }
  const TDirDiffInfo& Data() const { return Info; }
  // nullptr for top-level rows (the tree's hidden root has none either).
  TDiffNode* Parent() const { return ParentNode; }
  int Row() const { return RowInParent; }
  // 0 for top-level rows.
  int Depth() const { return NodeDepth; }
  size_t ChildCount() const { return Children.size(); }
  TDiffNode& Child(size_t index) const { return *Children[index]; }

  // Orders the children of this node and of every node below it (stable), keeping rows
  // numbered; a worklist instead of a call per level, so that any depth sorts.
  template <typename Less>
  void SortBranch(const Less& less) {
    std::vector<TDiffNode*> pending{this};
    while (!pending.empty()) {
      TDiffNode* node = pending.back();
      pending.pop_back();
      auto& children = node->Children;
      std::stable_sort(children.begin(), children.end(),
                       [&less](const auto& a, const auto& b) { return less(*a, *b); });
      for (size_t i = 0; i < children.size(); ++i) {
        children[i]->RowInParent = static_cast<int>(i);
        pending.push_back(children[i].get());
      }
    }
  }

  TDiffNode& AddChild(TDirDiffInfo info, TDiffNode* visibleParent, int depth) {
    Children.push_back(
        std::make_unique<TDiffNode>(std::move(info), visibleParent, static_cast<int>(Children.size()), depth));
    return *Children.back();
  }

 private:
  TDirDiffInfo Info;
  TDiffNode* ParentNode = nullptr;
  int RowInParent = 0;
  int NodeDepth = 0;
  std::vector<std::unique_ptr<TDiffNode>> Children;
};

}  // namespace orvalis
