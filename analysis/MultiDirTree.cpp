/*
 * Rebuilds a directory tree from the flat rows stored for one Sizing and reorders siblings on
 * several columns. Load hangs each row's node under its parent, which owns it through Children,
 * while the raw Parent pointers lead back up. Sort moves only the owning pointers, so a node keeps
 * its address, and it rewrites RowInParent, which must match the position in Children. An empty
 * tree has no Root.
 */
#include "analysis/MultiDirTree.h"

#include <algorithm>
#include <cmath>

#include "database/DbConnection.h"
#include "engine/FlatRelease.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"

namespace orvalis {
namespace {

TMultiDirInfo InfoOf(const TStoredDirRow& row) {
  return {row.Name,         row.NameHash,  row.Dir.DirSize,    row.Dir.DirFiles,
          row.Dir.DirCount, row.Dir.DirId, row.Dir.ParentDirId};
}

double NumberOf(const TMultiDirInfo& info, TMultiDirColumn column) {
  switch (column) {
    case TMultiDirColumn::Size: return info.Size;
    case TMultiDirColumn::Files: return info.Files;
    case TMultiDirColumn::SubDirectories: return info.SubDirectories;
    case TMultiDirColumn::Directory: break;
  }
  return 0;
}

// Negative, zero or positive as a sorts before, with or after b on one column, ascending.
int CompareOn(const TMultiDirInfo& a, const TMultiDirInfo& b, TMultiDirColumn column, bool fullNames) {
  if (column == TMultiDirColumn::Directory) {
    // Upper-casing both names makes the order ignore case; names that differ only in case tie, and
    // the next key decides.
    const std::string left = UpperCase(TMultiDirTree::ShownName(a, fullNames));
    const std::string right = UpperCase(TMultiDirTree::ShownName(b, fullNames));
    return left.compare(right);
  }
  // Whole numbers are compared, so 10.2 and 10.4 tie at 10 and the next key decides.
  const double left = std::nearbyint(NumberOf(a, column));
  const double right = std::nearbyint(NumberOf(b, column));
  return left < right ? -1 : left > right ? 1 : 0;
}

}  // namespace

TMultiDirNode::~TMultiDirNode() { ReleaseSubtreeFlat(Children, &TMultiDirNode::Children); }

void TMultiDirTree::Load(const std::vector<TStoredDirRow>& rows) {
  Root.reset();
  if (rows.empty()) return;
  if (rows.front().Dir.ParentDirId != 0)
    throw TDatabaseError("The stored directories are damaged: the first directory has a parent");
  Root = std::make_unique<TMultiDirNode>(InfoOf(rows.front()), nullptr);
  TMultiDirNode* last = Root.get();
  for (size_t i = 1; i < rows.size(); ++i) {
    const TStoredDirRow& row = rows[i];
    // The search starts at the node added last. After ids 1, 2 (under 1) and 3 (under 2), a row
    // with parent 1 climbs from 3 past 2 to 1.
    TMultiDirNode* parent = last;
    while (parent && parent->Info.DirId != row.Dir.ParentDirId) parent = parent->Parent;
    if (!parent)
      throw TDatabaseError("The stored directories are damaged: directory " + std::to_string(row.Dir.DirId) +
                           " names the missing parent " + std::to_string(row.Dir.ParentDirId));
    auto child = std::make_unique<TMultiDirNode>(InfoOf(row), parent);
    // Taken before the push, the count is the index the child is about to get.
    child->RowInParent = parent->ChildCount();
    last = child.get();
    parent->Children.push_back(std::move(child));
  }
}

std::string TMultiDirTree::ShownName(const TMultiDirInfo& info, bool fullNames) {
  return fullNames ? info.Directory : LastPathComponent(info.Directory);
}

void TMultiDirTree::Sort(const std::vector<TMultiDirSortKey>& keys, bool fullNames) {
  if (!Root || keys.empty()) return;
  const auto before = [&](const std::unique_ptr<TMultiDirNode>& a, const std::unique_ptr<TMultiDirNode>& b) {
    for (const TMultiDirSortKey& key : keys) {
      const int order = CompareOn(a->Info, b->Info, key.Column, fullNames);
      if (order != 0) return key.Ascending ? order < 0 : order > 0;
    }
    // Equal on all keys: false both ways, as a strict ordering needs, and the stable sort keeps
    // their present order.
    return false;
  };
  // A worklist rather than a call per level: a chain of any depth sorts.
  std::vector<TMultiDirNode*> pending{Root.get()};
  while (!pending.empty()) {
    TMultiDirNode* node = pending.back();
    pending.pop_back();
    std::stable_sort(node->Children.begin(), node->Children.end(), before);
    for (size_t i = 0; i < node->Children.size(); ++i) {
      node->Children[i]->RowInParent = static_cast<int>(i);
      pending.push_back(node->Children[i].get());
    }
  }
}

}  // namespace orvalis
