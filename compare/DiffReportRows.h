// Which comparison rows the two difference reports print.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compare/DiffNode.h"
#include "compare/DirAnalysisDiffInfo.h"

namespace orvalis {

// The focused row and its branch in pre-order: rows more than level below the focused row are
// left out unless level is negative; with isExpanded set, rows inside a collapsed branch
// are left out (isExpanded says whether a row shows its children); with onlyDifferences, rows whose five differences
// are all 0.
std::vector<const TDiffNode*> CollectDiffTreeReportRows(const TDiffNode& focused, int level,
                                                        const std::function<bool(const TDiffNode&)>& isExpanded,
                                                        bool onlyDifferences);
// Every row in order; with onlyDifferences those whose size or file difference is not 0.
std::vector<const TDirAnalysisDiffInfo*> CollectDiffListReportRows(const std::vector<TDirAnalysisDiffInfo>& list,
                                                                   bool onlyDifferences);

// "by Size", "by Attribute", ... for the statistic kinds 0 to 11.
std::string AnalysisTypeText(int kind);

}  // namespace orvalis
