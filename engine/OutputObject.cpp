#include "engine/OutputObject.h"

#include "engine/InputObject.h"
#include "platform/VolumeInfo.h"

namespace orvalis {

TOutputObject::TOutputObject(const TInputObject& input) : InputSpec(input) { Reset(); }

void TOutputObject::Reset() {
  BlockSize = 0;
  TotalSize = TotalFiles = TotalDirectories = 0;
  TotalDuration = 0;
  RunDateTime = 0;
  DriveSize = DriveUsed = DriveFree = 0;
  DriveType = 0;
  DirectorySized.clear();
  ActivityStartDate = ActivityEndDate = 0;

  FileCustSizeStats.Rebuild(InputSpec);
  FileCustNameSizeStats.Rebuild(InputSpec);
  FileCustCreateDateStats.Rebuild(InputSpec);
  FileCustWriteDateStats.Rebuild(InputSpec);
  FileCustAccessDateStats.Rebuild(InputSpec);
  AttrStats.Clear();
  CreateTimeStats.Clear();
  WriteTimeStats.Clear();
  AccessTimeStats.Clear();
  FileTypeStats.Clear();
  FileExtentStats.Clear();
  FileOwnerStats.Clear();
  Top10FileSizeStats.Clear();
  Top10FileOldDateStats.Clear();
}

void TOutputObject::SetBlockSize(std::string_view path) { BlockSize = ClusterSizeOf(path); }

}  // namespace orvalis
