// The records of the NTFS permissions and NetWare rights reports: each printed directory's
// line with its owner, then one line per entry of its list, and with files shown each file's
// name followed by the entries read from that file when the report was run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/ReportBuilder.h"
#include "reports/ReportRowSource.h"
#include "sizing/PermissionRows.h"
#include "sizing/SizingTree.h"

namespace orvalis {

struct TPermissionReportOptions {
  TTreeReportOptions Tree;       // start node, depth, full names, visible only
  bool OnlyDifferences = false;  // NTFS: directories whose entries equal the start's are left out
  bool ShowFiles = false;        // NTFS: each file's entries under the directory
  // Asked before each file's entries are read (progress; false stops the report).
  std::function<bool(const std::string& path)> BeforeFile;
};

// The directories to print: the tree report's, less (only-differences) those whose entries
// equal the start directory's. A left-out directory's subdirectories are still looked at.
std::vector<const TSizingNode*> CollectPermissionReportNodes(const TSizingTree& tree,
                                                             const TPermissionReportOptions& options);

// One space per level, the name (or the full path), fifteen spaces, then the owner.
std::string PermissionDirectoryLine(const TSizingNode& node, bool fullNames);

// Nothing when the user stopped the reading of the files' entries.
std::optional<TReportDocument> BuildNtfsPermissionsReport(const TReportContext& context,
                                                          const TPermissionReportOptions& options);
TReportDocument BuildNovellRightsReport(const TReportContext& context, const TPermissionReportOptions& options);

}  // namespace orvalis
