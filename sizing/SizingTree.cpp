#include "sizing/SizingTree.h"

#include <algorithm>

#include "engine/DirAccumulation.h"

namespace orvalis {
namespace {

// Pre-order walk over a subtree with an explicit stack.
template <typename Visit>
void WalkSubtree(TSizingNode& top, Visit&& visit) {
  std::vector<TSizingNode*> stack{&top};
  while (!stack.empty()) {
    TSizingNode* node = stack.back();
    stack.pop_back();
    if (!visit(*node)) return;
    for (size_t i = node->ChildCount(); i-- > 0;) stack.push_back(&node->Child(i));
  }
}

}  // namespace

TSizingNode& TSizingTree::AddNode(TSizingNode* parent, TDirInfo info) {
  if (parent) return parent->AddChild(std::move(info));
  TopNodes.push_back(std::make_unique<TSizingNode>(std::move(info)));
  TopNodes.back()->Row = static_cast<uint32_t>(TopNodes.size() - 1);
  return *TopNodes.back();
}

TSizingNode& TSizingTree::AdoptTopLevel(std::unique_ptr<TSizingNode> node) {
  node->ParentNode = nullptr;
  TopNodes.push_back(std::move(node));
  TopNodes.back()->Row = static_cast<uint32_t>(TopNodes.size() - 1);
  return *TopNodes.back();
}

TSizingNode& TSizingTree::AddEmptyNode(TSizingNode* parent) {
  if (parent) return parent->AddEmptyChild();
  TopNodes.push_back(std::make_unique<TSizingNode>(static_cast<TSizingNode*>(nullptr)));
  TopNodes.back()->Row = static_cast<uint32_t>(TopNodes.size() - 1);
  return *TopNodes.back();
}

void TSizingTree::LeaveToProcessExit() {
  static auto* const left = new std::vector<std::unique_ptr<TSizingNode>>();
  for (auto& node : TopNodes) left->push_back(std::move(node));
  TopNodes.clear();
  Counter = 0;
}

std::unique_ptr<TSizingNode> TSizingTree::ReleaseTopLevel(size_t i) {
  std::unique_ptr<TSizingNode> node = std::move(TopNodes[i]);
  TopNodes.erase(TopNodes.begin() + static_cast<std::ptrdiff_t>(i));
  RefreshTopRows();
  node->Row = 0;
  return node;
}

void TSizingTree::RefreshTopRows() {
  for (size_t k = 0; k < TopNodes.size(); ++k) TopNodes[k]->Row = static_cast<uint32_t>(k);
}

void TSizingTree::Clear() { TopNodes.clear(); }

void TSizingTree::DeleteNode(TSizingNode& node) {
  TSizingNode* parent = node.Parent();
  const size_t row = node.Index();
  if (parent) {
    SubtractFromAncestors(*parent, node.Data());
    parent->ReleaseChild(row);
  } else {
    ReleaseTopLevel(row);
  }
}

TSizingNode* TSizingTree::FindNodeById(int32_t id) const {
  TSizingNode* found = nullptr;
  for (const auto& top : TopNodes) {
    WalkSubtree(*top, [&](TSizingNode& node) {
      if (node.Data().DirId == id) found = &node;
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

TSizingNode* TSizingTree::FindAncestorById(TSizingNode* node, int32_t id) {
  for (; node; node = node->Parent())
    if (node->Data().DirId == id) return node;
  return nullptr;
}

void TSizingTree::Sort(const TTreeSortOrder& order, const TInputObject& input) {
  if (order.IsEmpty()) return;
  const auto less = [&](const std::unique_ptr<TSizingNode>& a, const std::unique_ptr<TSizingNode>& b) {
    return order.Compare(*a, *b, input) < 0;
  };
  std::stable_sort(TopNodes.begin(), TopNodes.end(), less);
  RefreshTopRows();
  for (const auto& top : TopNodes) {
    WalkSubtree(*top, [&](TSizingNode& node) {
      // Most directories have no sub-directory or one; a stable sort would still take a buffer.
      if (node.ChildNodes.size() < 2) return true;
      std::stable_sort(node.ChildNodes.begin(), node.ChildNodes.end(), less);
      node.RefreshChildRows();
      return true;
    });
  }
}

void TSizingTree::Renumber() {
  Counter = 0;
  if (TopNodes.empty()) return;
  WalkSubtree(*TopNodes.front(), [&](TSizingNode& node) {
    node.Data().DirId = ++Counter;
    node.Data().ParentDirId = node.Parent() ? node.Parent()->Data().DirId : 0;
    return true;
  });
}

void TSizingTree::RecalcAllPercentages() {
  ForEachNode([](TSizingNode& node) { CalcPercentages(node); });
}

void TSizingTree::ForEachNode(const std::function<void(TSizingNode&)>& visit) const {
  for (const auto& top : TopNodes)
    WalkSubtree(*top, [&](TSizingNode& node) {
      visit(node);
      return true;
    });
}

size_t TSizingTree::NodeCount() const {
  size_t count = 0;
  ForEachNode([&](TSizingNode&) { ++count; });
  return count;
}

}  // namespace orvalis
