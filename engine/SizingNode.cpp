#include "engine/SizingNode.h"

#include "engine/FlatRelease.h"

namespace orvalis {

TSizingNode::~TSizingNode() { ReleaseSubtreeFlat(ChildNodes, &TSizingNode::ChildNodes); }

std::unique_ptr<TSizingNode> TSizingNode::ReleaseChild(size_t i) {
  std::unique_ptr<TSizingNode> child = std::move(ChildNodes[i]);
  // It keeps its Name wherever it goes: its part takes in the path it followed.
  if (child->Extends) {
    std::string path;
    AppendDiskPath(path);
    std::string& part = child->Titled ? *child->TitledPart : child->Part;
    part.insert(0, path);
    child->Extends = false;
  }
  ChildNodes.erase(ChildNodes.begin() + static_cast<std::ptrdiff_t>(i));
  child->ParentNode = nullptr;
  child->Row = 0;
  for (size_t k = i; k < ChildNodes.size(); ++k) ChildNodes[k]->Row = static_cast<uint32_t>(k);
  return child;
}

void TSizingNode::RefreshChildRows() {
  for (size_t k = 0; k < ChildNodes.size(); ++k) ChildNodes[k]->Row = static_cast<uint32_t>(k);
}

void TSizingNode::AppendPath(std::string& out, bool withTitle) const {
  // Two passes up the ancestors, no list of them: the length first, then the parts from the
  // end, so that even a very deep node costs one allocation at most.
  const auto partOf = [withTitle, this](const TSizingNode* node) -> const std::string& {
    return node == this && withTitle ? node->Part : node->DirectoryPart();
  };
  const auto extends = [withTitle, this](const TSizingNode* node) {
    return node->Extends && !(node == this && withTitle && node->Titled);
  };
  size_t length = 0;
  const TSizingNode* node = this;
  for (;; node = node->ParentNode) {
    length += partOf(node).size();
    if (!extends(node)) break;
  }
  const size_t start = out.size();
  out.resize(start + length);
  size_t end = start + length;
  for (node = this;; node = node->ParentNode) {
    const std::string& part = partOf(node);
    end -= part.size();
    part.copy(out.data() + end, part.size());
    if (!extends(node)) break;
  }
}

std::string TSizingNode::Name() const {
  std::string name;
  AppendName(name);
  return name;
}

void TSizingNode::AppendName(std::string& out) const { AppendPath(out, true); }

TSizingNode& TSizingNode::SetName(std::string_view name) {
  Titled = false;
  TitledPart.reset();
  Extends = false;
  if (ParentNode && !ParentNode->Info.IsRoot()) {
    thread_local std::string parentPath;
    parentPath.clear();
    ParentNode->AppendDiskPath(parentPath);
    // An empty part would make a chain of equal Names cost its depth for every Name built.
    if (!parentPath.empty() && name.size() > parentPath.size() && name.starts_with(parentPath)) {
      name.remove_prefix(parentPath.size());
      Extends = true;
    }
  }
  Part.assign(name);
  return *this;
}

std::string TSizingNode::DiskPath() const {
  std::string path;
  AppendDiskPath(path);
  return path;
}

void TSizingNode::AppendDiskPath(std::string& out) const {
  if (!Info.IsRoot()) AppendPath(out, false);
}

void TSizingNode::SetTitle(std::string title) {
  if (!Titled && !Info.IsRoot()) {
    TitledPart = std::make_unique<std::string>(std::move(Part));
    Titled = true;
  }
  Part = std::move(title);
}

int TSizingNode::Level() const {
  int level = 0;
  for (const TSizingNode* p = ParentNode; p; p = p->ParentNode) ++level;
  return level;
}

}  // namespace orvalis
