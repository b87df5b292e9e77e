/*
 * Keeps rows reachable in two ways: as nodes owned from a hidden root downwards, and through a map
 * from path key to node. Add fills both. The map's plain pointers hold because each node has its
 * own heap allocation, which sorting and growing do not move.
 */
#include "compare/DiffTree.h"

namespace orvalis {

std::string_view TDiffTree::PathKey(std::string_view dirName) {
  while (dirName.size() > 1 && dirName.back() == '/') dirName.remove_suffix(1);
  return dirName;
}

TDiffNode& TDiffTree::Add(TDiffNode* parent, TDirDiffInfo info) {
  // Copied before info is moved into the node, since PathKey returns a view into info.DirName.
  std::string key(PathKey(info.DirName));
  TDiffNode& node = parent ? parent->AddChild(std::move(info), parent, parent->Depth() + 1)
                           : Root->AddChild(std::move(info), nullptr, 0);
  ByPath.emplace(std::move(key), &node);
  ++Rows;
  return node;
}

TDiffNode* TDiffTree::Find(std::string_view dirName) const {
  const auto at = ByPath.find(PathKey(dirName));
  return at == ByPath.end() ? nullptr : at->second;
}

TDiffNode* TDiffTree::FindNearestAncestor(std::string_view dirName) const {
  std::string_view path = PathKey(dirName);
  // For "/a/b/" this tries "/a" and then "/"; a relative "a/b" tries "a" and then ends with
  // nullptr.
  while (!path.empty() && path != "/") {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return nullptr;
    path = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
    if (TDiffNode* found = Find(path)) return found;
  }
  return nullptr;
}

void TDiffTree::ForEach(const std::function<void(TDiffNode&)>& visit) const {
  std::vector<TDiffNode*> stack;
  // Pushed last to first so that the first row is popped first, which gives pre-order without
  // recursion.
  for (size_t i = Root->ChildCount(); i-- > 0;) stack.push_back(&Root->Child(i));
  while (!stack.empty()) {
    TDiffNode* node = stack.back();
    stack.pop_back();
    visit(*node);
    for (size_t i = node->ChildCount(); i-- > 0;) stack.push_back(&node->Child(i));
  }
}

}  // namespace orvalis
