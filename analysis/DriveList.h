// The machine's mounted volumes for the drives view: read from the mount table with the pseudo
// file systems left out, then measured with statvfs. A volume that does not answer in time (a
// dead network mount) is shown as unknown instead of holding the caller up.
#pragma once

#include <chrono>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/VolumeInfo.h"

struct statvfs;

namespace orvalis {

struct TDriveEntry {
  std::string MountPoint;
  std::string FileSystem;
  std::string Source;  // shown as the "UNC Path"
  TDriveType Type = TDriveType::Unknown;
  bool FiguresKnown = false;
  double ClusterSize = 0;
  double TotalBytes = 0;
  double FreeBytes = 0;  // what the user may still write: the blocks reserved for root left out
  double UsedBytes = 0;  // total less every free block, the reserved ones too
};

using TRemovableTest = std::function<bool(const std::string& source)>;

bool IsPseudoFileSystem(std::string_view fsType);
// One entry per mount point in the table's order (a later mount over the same point replaces
// the earlier one); bind mounts of a sub-tree and pseudo file systems are left out.
std::vector<TDriveEntry> ReadMountTable(std::istream& mountInfo, const TRemovableTest& isRemovable);
// A chroot's / is often a folder of another file system, not a mount of its own, so the mount
// table lacks it; it is still the drive the user's files are on. Adds it, first, when missing.
void AddUnmountedRoot(std::vector<TDriveEntry>& drives, const std::string& rootFileSystem);
std::vector<TDriveEntry> ReadMountTableFile(const std::string& path = "/proc/self/mountinfo");

// statvfs of every drive, all at once on threads of their own. A drive without an answer by
// the time-out keeps FiguresKnown false and becomes Unknown; its thread is left to finish alone.
// statVolume stands in for statvfs in tests.
using TStatVolume = std::function<bool(const std::string& path, struct statvfs& info)>;
void QueryDriveFigures(std::vector<TDriveEntry>& drives, std::chrono::milliseconds timeout,
                       TStatVolume statVolume = {});

std::string_view DriveTypeText(TDriveType type);

}  // namespace orvalis
