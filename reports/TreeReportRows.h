// The tree report's records: the nodes below a start node, depth-first, down to a depth, and
// optionally only those a user sees (every ancestor expanded).
#pragma once

#include <functional>
#include <vector>

#include "engine/InputObject.h"
#include "reports/ReportRowSource.h"
#include "sizing/SizingTree.h"

namespace orvalis {

struct TTreeReportOptions {
  const TSizingNode* Start = nullptr;  // the tree view's focused node; nullptr: the first node
  int MaxDepth = -1;                   // levels below the start node; -1 unlimited
  bool FullNames = false;
  bool VisibleOnly = false;
  std::function<bool(const TSizingNode&)> IsExpanded;  // for VisibleOnly; absent: all collapsed
};

std::vector<const TSizingNode*> CollectTreeReportNodes(const TSizingTree& tree, const TTreeReportOptions& options);

// Fields DirName, DirSize, DirFiles, ... of each collected node; sizes in the display unit.
class TTreeReportRows final : public TReportRowSource {
 public:
  TTreeReportRows(std::vector<const TSizingNode*> nodes, const TInputObject& input, bool fullNames);
  int RowCount() const override { return static_cast<int>(Nodes.size()); }
  QVariant Value(int row, const QString& field) const override;

 private:
  std::vector<const TSizingNode*> Nodes;
  const TInputObject& Input;
  bool FullNames;
};

}  // namespace orvalis
