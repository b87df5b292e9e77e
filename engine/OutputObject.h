// The totals of a whole Sizing, the figures of the sized volume, the activity window actually
// used, and the analysis statistics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/DirKinds.h"
#include "engine/stats/AttrStats.h"
#include "engine/stats/CategoryStats.h"
#include "engine/stats/FileExtentStats.h"
#include "engine/stats/FileOwnerStats.h"
#include "engine/stats/FileTypeStats.h"
#include "engine/stats/TimeStats.h"
#include "engine/stats/Top10Stats.h"

namespace orvalis {

class TInputObject;

class TOutputObject {
 public:
  explicit TOutputObject(const TInputObject& input);

  // Clears everything of the previous Sizing except IsNovellShare; the category statistics
  // take the current bands of the input.
  void Reset();
  void SetBlockSize(std::string_view path);
  // Counts one accepted file into the statistics, in the fixed order, the optional ones only
  // when the input switches them on.
  void UpdateStatistics(const TKzSearchRec& rec, std::string_view dirPath);
  // After every Sizing and load: the type and extension lists and the largest files by size.
  void SortListsBySize();

  int32_t BlockSize = 0;
  int64_t TotalSize = 0;
  int64_t TotalFiles = 0;
  int64_t TotalDirectories = 0;
  int32_t TotalDuration = 0;
  TDateTime RunDateTime = 0;
  double DriveSize = 0;
  double DriveUsed = 0;
  double DriveFree = 0;
  uint32_t DriveType = 0;  // in memory only
  std::string DirectorySized;
  bool IsNovellShare = false;
  TDateTime ActivityStartDate = 0;
  TDateTime ActivityEndDate = 0;

  const TInputObject& Input() const { return InputSpec; }

  // Analysis statistics, filled file by file during a run.
  TFileCustSizeStats FileCustSizeStats;
  TAttrStats AttrStats;
  TFileCustCreateDateStats FileCustCreateDateStats;
  TFileCustWriteDateStats FileCustWriteDateStats;
  TFileCustAccessDateStats FileCustAccessDateStats;
  TCreateTimeStats CreateTimeStats;
  TWriteTimeStats WriteTimeStats;
  TAccessTimeStats AccessTimeStats;
  TFileTypeStats FileTypeStats;
  TFileExtentStats FileExtentStats;
  // The names of the directories' largest kinds (TDirInfo::LargestKind).
  TDirKinds DirKinds;
  TFileOwnerStats FileOwnerStats;
  TFileCustNameSizeStats FileCustNameSizeStats;
  TTop10FileSizeStats Top10FileSizeStats;
  TTop10FileOldDateStats Top10FileOldDateStats;

 private:
  const TInputObject& InputSpec;
};

}  // namespace orvalis
