// A node of the Sizing tree: it holds its directory record (in the same allocation, as a tree
// has as many nodes as directories) and owns its children.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DirInfo.h"

namespace orvalis {

class TSizingNode {
 public:
  explicit TSizingNode(TDirInfo info, TSizingNode* parent = nullptr) : Info(std::move(info)), ParentNode(parent) {}
  // An empty record, made in place: a Sizing makes one per directory it enters.
  explicit TSizingNode(TSizingNode* parent) : ParentNode(parent) {}
  // For callers that put the record together on the heap.
  explicit TSizingNode(std::unique_ptr<TDirInfo> info, TSizingNode* parent = nullptr)
      : TSizingNode(std::move(*info), parent) {}
  // Frees the subtree without recursion, so very deep trees cannot exhaust the stack.
  ~TSizingNode();
  TSizingNode(const TSizingNode&) = delete;
  TSizingNode& operator=(const TSizingNode&) = delete;

  TDirInfo& Data() { return Info; }
  const TDirInfo& Data() const { return Info; }
  TSizingNode* Parent() const { return ParentNode; }

  // The Name saved for the node: its directory's path (with a trailing separator), a title the
  // user gave it, or the root node's title. Built from the node's own part and its ancestors',
  // so that a tree takes memory by its number of directories, not by the square of its depth.
  std::string Name() const;
  // The same, appended to out (a buffer kept by the caller spares an allocation per node).
  void AppendName(std::string& out) const;
  // Names the node by its full Name: what follows the parent's directory is kept when it
  // begins with it, the whole Name otherwise (a top-level node, a root's child, a title).
  TSizingNode& SetName(std::string_view name);
  // The node's own part of its Name as it is kept, and whether it follows the parent's path.
  const std::string& NamePart() const { return Part; }
  bool ExtendsParent() const { return Extends; }

  // The directory the node stands for: its Name, until a user gives the node a title of its
  // own (the first node's double click); empty for a root node, which stands for no directory.
  std::string DiskPath() const;
  void AppendDiskPath(std::string& out) const;
  // Gives the node a title to show and save as its Name; the directory stays known.
  void SetTitle(std::string title);

  size_t ChildCount() const { return ChildNodes.size(); }
  TSizingNode& Child(size_t i) const { return *ChildNodes[i]; }
  std::vector<std::unique_ptr<TSizingNode>>& Children() { return ChildNodes; }
  const std::vector<std::unique_ptr<TSizingNode>>& Children() const { return ChildNodes; }

  TSizingNode& AddChild(TDirInfo info) { return AdoptChild(std::make_unique<TSizingNode>(std::move(info), this)); }
  TSizingNode& AddEmptyChild() { return AdoptChild(std::make_unique<TSizingNode>(this)); }
  TSizingNode& AddChild(std::unique_ptr<TDirInfo> info) { return AddChild(std::move(*info)); }
  // Takes an existing subtree as the last child.
  TSizingNode& AdoptChild(std::unique_ptr<TSizingNode> child) {
    child->ParentNode = this;
    child->Row = static_cast<uint32_t>(ChildNodes.size());
    ChildNodes.push_back(std::move(child));
    return *ChildNodes.back();
  }
  // Removes and returns the child at position i.
  std::unique_ptr<TSizingNode> ReleaseChild(size_t i);
  // Called after the order of the children changed.
  void RefreshChildRows();

  // Position among the parent's children, kept current so that views find it without a search.
  size_t Index() const { return Row; }
  // Depth below the top level (0 for a top-level node).
  int Level() const;

 private:
  friend class TSizingTree;  // places top-level nodes and reorders siblings

  // The part of the directory's path this node adds: of a titled node, the part it had before.
  const std::string& DirectoryPart() const { return Titled ? *TitledPart : Part; }
  // Appends the directory path of this node, or its Name when withTitle and it has a title.
  void AppendPath(std::string& out, bool withTitle) const;

  TDirInfo Info;
  std::string Part;  // the Name, or what it adds to the parent's directory (see SetName)
  // Of a node that has a title: the part its directory had. Apart, as few nodes have a title and
  // a tree has a node per directory.
  std::unique_ptr<std::string> TitledPart;
  TSizingNode* ParentNode;
  uint32_t Row = 0;      // beside the flags: a node is 8 bytes smaller than with a size_t
  bool Extends = false;  // Part follows the parent's directory path
  bool Titled = false;
  std::vector<std::unique_ptr<TSizingNode>> ChildNodes;
};

}  // namespace orvalis
