// The file-list report's records: the files under a directory as the disk holds them when the
// report runs (not as they were sized), selected by the input specification's file tests, a
// "Dir" row before the files of each directory, and a row for each directory that could not be
// read. The walk can be aborted and reports its progress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DirInfo.h"
#include "engine/FileInfo.h"
#include "engine/InputObject.h"
#include "reports/ReportRowSource.h"
#include "sizing/DirectoryFiles.h"

namespace orvalis {

struct TFileListWalkHooks {
  std::function<bool()> Aborted;                                            // polled before each directory
  std::function<void(size_t filesSoFar, const std::string& dir)> Progress;  // after each directory
};

// The estimate shown before the walk: files, and pages of 35 lines, halves rounded to even.
struct TFileListEstimate {
  double Files = 0;
  double Pages = 0;
};
TFileListEstimate EstimateFileList(const TDirInfo& dir, bool includeSubDirs);

// TFileListInfo: one row; a "Dir" row starts a directory, an unreadable one says so.
enum class TFileListRowKind : uint8_t { Dir, File, Unreadable };
struct TFileListInfo {
  TFileListRowKind Kind = TFileListRowKind::File;
  uint32_t Directory = 0;  // index into the walked directories
  TFileInfo File;          // file rows only; the error text on unreadable rows' FileName
};

// Fields FileName, FileSize, Compressed_Size, Attributes, Date Modified, Date Created,
// Date Last Accessed, Owner, FilePath.
class TFileListRows final : public TReportRowSource {
 public:
  // Walks breadth-first from directory; nullptr when aborted.
  static std::unique_ptr<TFileListRows> Walk(const std::string& directory, TInputObject& input,
                                             const TFileListOptions& options, const TFileListWalkHooks& hooks = {});

  int RowCount() const override { return static_cast<int>(Rows.size()); }
  QVariant Value(int row, const QString& field) const override;
  size_t FileCount() const { return Files; }
  size_t UnreadableCount() const { return Unreadable; }

 private:
  TFileListOptions Options;
  std::vector<std::string> Directories;
  std::vector<TFileListInfo> Rows;
  size_t Files = 0;
  size_t Unreadable = 0;
};

}  // namespace orvalis
