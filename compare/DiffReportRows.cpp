/*
 * Picks the rows to print and hands back pointers to them. Tree rows come from a recursive walk
 * down from the focused node, list rows from one pass. The pointers lead into the caller's tree or
 * list, so use them before either is changed or freed.
 */
#include "compare/DiffReportRows.h"

namespace orvalis {
namespace {

void CollectBranch(const TDiffNode& node, int below, int level, const std::function<bool(const TDiffNode&)>& isExpanded,
                   bool onlyDifferences, std::vector<const TDiffNode*>& rows) {
  // A row without differences is left out on its own; the walk still goes on to its children, so a
  // changed directory below an unchanged one is found.
  if (!onlyDifferences || node.Data().HasDifference()) rows.push_back(&node);
  // Depth counts from the focused row: with level 1 that row is at 0, its children are at 1, and
  // the walk stops there. Level 0 gives the focused row alone.
  if (level >= 0 && below >= level) return;
  if (isExpanded && !isExpanded(node)) return;
  for (size_t i = 0; i < node.ChildCount(); ++i)
    CollectBranch(node.Child(i), below + 1, level, isExpanded, onlyDifferences, rows);
}

}  // namespace

std::vector<const TDiffNode*> CollectDiffTreeReportRows(const TDiffNode& focused, int level,
                                                        const std::function<bool(const TDiffNode&)>& isExpanded,
                                                        bool onlyDifferences) {
  std::vector<const TDiffNode*> rows;
  CollectBranch(focused, 0, level, isExpanded, onlyDifferences, rows);
  return rows;
}

std::vector<const TDirAnalysisDiffInfo*> CollectDiffListReportRows(const std::vector<TDirAnalysisDiffInfo>& list,
                                                                   bool onlyDifferences) {
  std::vector<const TDirAnalysisDiffInfo*> rows;
  for (const TDirAnalysisDiffInfo& row : list)
    if (!onlyDifferences || row.DiffSize != 0 || row.DiffFiles != 0) rows.push_back(&row);
  return rows;
}

std::string AnalysisTypeText(int kind) {
  static const char* const kTexts[12] = {"by Size",           "by Attribute",         "by Create Date",
                                         "by Modify Date",    "by Access Date",       "by Create Time",
                                         "by Modify Time",    "by Access Time",       "by File Type",
                                         "by File Extension", "by Size of File Name", "by Owner"};
  // Another kind gives an empty text instead of reading outside the table.
  return kind >= 0 && kind < 12 ? kTexts[kind] : std::string();
}

}  // namespace orvalis
