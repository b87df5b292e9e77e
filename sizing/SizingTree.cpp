#include "sizing/SizingTree.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/DirAccumulation.h"
#include "platform/ProcessorCount.h"

namespace orvalis {
namespace {

// Pre-order walk over a subtree with an explicit stack.
template <typename Visit>
void WalkSubtree(TSizingNode& top, Visit&& visit) {
  std::vector<TSizingNode*> stack{&top};
  while (!stack.empty()) {
    TSizingNode* node = stack.back();
    stack.pop_back();
    // False ends this subtree's walk only. Children are read after the visit, so a visitor may
    // reorder them.
    if (!visit(*node)) return;
    // Pushed last to first so that child 0 is popped next; children 0, 1, 2 are visited in that
    // order.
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

// The caller takes ownership; i must be below the number of top-level nodes, as it is not checked.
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
    // Must precede the release, while the node's figures and its parent link still exist.
    SubtractFromAncestors(*parent, node.Data());
    parent->ReleaseChild(row);
  } else {
    // The returned pointer is dropped, which destroys the node and its subtree.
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

namespace {

// Sorts sibling lists; by text, each sibling's key is made once (the order is the same as by
// Compare). One per thread: it keeps its buffers.
class TSiblingSorter {
 public:
  TSiblingSorter(const TTreeSortOrder& order, const TInputObject& input) : Order(order), Input(input) {}

  void Sort(std::vector<std::unique_ptr<TSizingNode>>& siblings) {
    if (siblings.size() < 2) return;
    if (!Order.FirstColumnIsText()) {
      std::stable_sort(siblings.begin(), siblings.end(),
                       [&](const auto& a, const auto& b) { return Order.Compare(*a, *b, Input) < 0; });
      return;
    }
    Keys.clear();
    Placed.clear();
    for (uint32_t i = 0; i < siblings.size(); ++i) {
      Keys.push_back(Order.TextKey(*siblings[i], Input));
      Placed.push_back(i);
    }
    std::stable_sort(Placed.begin(), Placed.end(), [&](uint32_t a, uint32_t b) {
      const int result = Order.CompareTextKeys(Keys[a], Keys[b]);
      return result != 0 ? result < 0 : Order.CompareAfterFirst(*siblings[a], *siblings[b], Input) < 0;
    });
    Moved.clear();
    for (const uint32_t i : Placed) Moved.push_back(std::move(siblings[i]));
    siblings.swap(Moved);
  }

  void SortSubtree(TSizingNode& top) {
    WalkSubtree(top, [&](TSizingNode& node) {
      // Most directories have no sub-directory or one: nothing to sort or renumber.
      if (node.ChildCount() < 2) return true;
      Sort(node.Children());
      node.RefreshChildRows();
      return true;
    });
  }

 private:
  const TTreeSortOrder& Order;
  const TInputObject& Input;
  std::vector<std::string> Keys;
  std::vector<uint32_t> Placed;
  std::vector<std::unique_ptr<TSizingNode>> Moved;
};

}  // namespace

// The top of the tree is sorted here, breadth first, until some hundred subtrees are left
// below it; helper threads then sort those whole (no two touch the same sibling list).
void TSizingTree::Sort(const TTreeSortOrder& order, const TInputObject& input) {
  if (order.IsEmpty()) return;
  TSiblingSorter sorter(order, input);
  sorter.Sort(TopNodes);
  RefreshTopRows();
  constexpr size_t kSubtrees = 256;
  std::vector<TSizingNode*> frontier;
  for (const auto& top : TopNodes) frontier.push_back(top.get());
  size_t start = 0;
  while (start < frontier.size() && frontier.size() - start < kSubtrees) {
    TSizingNode& node = *frontier[start++];
    sorter.Sort(node.Children());
    node.RefreshChildRows();
    for (const auto& child : node.Children()) frontier.push_back(child.get());
  }
  std::atomic<size_t> next{start};
  const auto sortSubtrees = [&](TSiblingSorter& own) {
    for (size_t i; (i = next.fetch_add(1)) < frontier.size();) own.SortSubtree(*frontier[i]);
  };
  const int helpers = frontier.size() - start < 2 ? 0 : std::clamp(UsableProcessors(), 1, 4) - 1;
  std::vector<std::thread> threads;
  for (int h = 0; h < helpers; ++h)
    threads.emplace_back([&] {
      TSiblingSorter own(order, input);
      sortSubtrees(own);
    });
  sortSubtrees(sorter);
  for (std::thread& thread : threads) thread.join();
}

void TSizingTree::Renumber() {
  Counter = 0;
  if (TopNodes.empty()) return;
  WalkSubtree(*TopNodes.front(), [&](TSizingNode& node) {
    node.Data().DirId = ++Counter;
    // Pre-order guarantees the parent already has its new id: the top node gets 1, its first child
    // 2 with parent id 1.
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
