// Frees a node's whole subtree without one call per level, so that a chain of any depth ends
// without exhausting the stack. Called from a node's destructor with its own children member.
#pragma once

#include <memory>
#include <vector>

namespace orvalis {

template <class Node>
void ReleaseSubtreeFlat(std::vector<std::unique_ptr<Node>>& children,
                        std::vector<std::unique_ptr<Node>> Node::*member) {
  std::vector<std::unique_ptr<Node>> pending = std::move(children);
  while (!pending.empty()) {
    std::unique_ptr<Node> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : (*node).*member) pending.push_back(std::move(child));
    ((*node).*member).clear();
  }
}

}  // namespace orvalis
