// The tree of a Sizing: top-level nodes that own their subtrees, the id counter the run hands
// out, and the operations the views, readers and the run driver share. Views show this tree;
// they never keep a copy of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/SizingNode.h"
#include "sizing/TreeSortOrder.h"

namespace orvalis {

class TInputObject;

class TSizingTree {
 public:
  TSizingTree() = default;
  TSizingTree(const TSizingTree&) = delete;
  TSizingTree& operator=(const TSizingTree&) = delete;

  bool IsEmpty() const { return TopNodes.empty(); }
  size_t TopLevelCount() const { return TopNodes.size(); }
  TSizingNode& TopLevel(size_t i) const { return *TopNodes[i]; }
  TSizingNode* First() const { return TopNodes.empty() ? nullptr : TopNodes.front().get(); }

  // A new node as the last child of parent, or as the last top-level node without parent.
  TSizingNode& AddNode(TSizingNode* parent, TDirInfo info);
  // The same, named by its full Name (see TSizingNode::SetName).
  TSizingNode& AddNamed(TSizingNode* parent, std::string_view name, TDirInfo info = {}) {
    TSizingNode& node = AddNode(parent, std::move(info));
    node.SetName(name);
    return node;
  }
  // A node with an empty record, made in place.
  TSizingNode& AddEmptyNode(TSizingNode* parent);
  TSizingNode& AddNode(TSizingNode* parent, std::unique_ptr<TDirInfo> info) {
    return AddNode(parent, std::move(*info));
  }
  TSizingNode& AddTopLevel(TDirInfo info) { return AddNode(nullptr, std::move(info)); }
  TSizingNode& AddTopLevel(std::unique_ptr<TDirInfo> info) { return AddNode(nullptr, std::move(*info)); }
  std::unique_ptr<TSizingNode> ReleaseTopLevel(size_t i);
  // Takes a subtree made apart as the last top-level node.
  TSizingNode& AdoptTopLevel(std::unique_ptr<TSizingNode> node);

  // Frees every node and its record.
  void Clear();
  // Empties the tree without freeing it: the nodes go to a holder that lives until the process
  // ends. For a process about to exit, which would otherwise spend its last tens of
  // milliseconds freeing millions of records one by one. The holder stays reachable, so leak
  // checkers do not report it.
  void LeaveToProcessExit();
  // Lowers the ancestors' totals by the node's subtree, then frees the node and all below it.
  void DeleteNode(TSizingNode& node);

  // The first node in tree order with that id, or nullptr.
  TSizingNode* FindNodeById(int32_t id) const;
  // The node itself or the nearest ancestor with that id, or nullptr.
  static TSizingNode* FindAncestorById(TSizingNode* node, int32_t id);

  // Orders every sibling list by the sort order; equal siblings keep their order.
  void Sort(const TTreeSortOrder& order, const TInputObject& input);
  // Depth-first pre-order ids from 1 over the first top-level node and its descendants.
  void Renumber();
  // CalcPercentages of every node.
  void RecalcAllPercentages();

  // Pre-order walk of every node (all top-level nodes), without recursion.
  void ForEachNode(const std::function<void(TSizingNode&)>& visit) const;
  size_t NodeCount() const;

  // The id counter of the run.
  int32_t NextId() { return ++Counter; }
  void ResetCounter() { Counter = 0; }
  int32_t CounterValue() const { return Counter; }

 private:
  void RefreshTopRows();

  std::vector<std::unique_ptr<TSizingNode>> TopNodes;
  int32_t Counter = 0;
};

}  // namespace orvalis
