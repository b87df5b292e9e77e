// What a view of the session's Sizing tree is told, always before a node it may hold is freed
// or moved: it drops its pointers then and reads the tree again once told the change is over.
// Views observe the tree; the session alone changes, owns and frees it.
#pragma once

namespace orvalis {

class TSizingNode;

class TSessionObserver {
 public:
  virtual ~TSessionObserver() = default;

  // A run starts: until it ends any node may be freed (a new Sizing frees the old tree) or
  // moved (an added one goes under a new root).
  virtual void RunStarted() {}
  // The run is over, aborted or failed too; started false when it never began.
  virtual void RunEnded(bool /*started*/) {}
  // Every node is about to go: the tree is cleared, or another Sizing is read into it.
  virtual void TreeReplacing() {}
  // The tree holds the other Sizing (none after a clear).
  virtual void TreeReplaced() {}
  // The branch, and everything below it, is about to be freed; its ancestors stay.
  virtual void NodeRemoving(const TSizingNode& /*branch*/) {}
  // It is gone and the ancestors' figures are lowered by it.
  virtual void NodeRemoved() {}
  // The nodes stay, but their order or figures are about to change: views that read the tree
  // on another thread stop first.
  virtual void TreeReordering() {}
};

}  // namespace orvalis
