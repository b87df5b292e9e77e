#include "engine/SizingNode.h"

#include "engine/FlatRelease.h"

namespace orvalis {

TSizingNode::~TSizingNode() { ReleaseSubtreeFlat(ChildNodes, &TSizingNode::ChildNodes); }

std::unique_ptr<TSizingNode> TSizingNode::ReleaseChild(size_t i) {
  std::unique_ptr<TSizingNode> child = std::move(ChildNodes[i]);
  ChildNodes.erase(ChildNodes.begin() + static_cast<std::ptrdiff_t>(i));
  child->ParentNode = nullptr;
  child->Row = 0;
  for (size_t k = i; k < ChildNodes.size(); ++k) ChildNodes[k]->Row = k;
  return child;
}

void TSizingNode::RefreshChildRows() {
  for (size_t k = 0; k < ChildNodes.size(); ++k) ChildNodes[k]->Row = k;
}

std::string TSizingNode::DiskPath() const {
  if (Info.IsRoot()) return {};
  return TitledPath.empty() ? Info.Name : TitledPath;
}

void TSizingNode::SetTitle(std::string title) {
  if (TitledPath.empty() && !Info.IsRoot()) TitledPath = Info.Name;
  Info.Name = std::move(title);
}

int TSizingNode::Level() const {
  int level = 0;
  for (const TSizingNode* p = ParentNode; p; p = p->ParentNode) ++level;
  return level;
}

}  // namespace orvalis
