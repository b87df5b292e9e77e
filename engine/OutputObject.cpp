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
}

void TOutputObject::SetBlockSize(std::string_view path) { BlockSize = ClusterSizeOf(path); }

}  // namespace orvalis
