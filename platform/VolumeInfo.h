// Figures of the volume that holds a path: cluster size, space and the kind of drive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvalis {

// Drive-type codes as the rest of the program knows them.
enum class TDriveType : uint32_t { Unknown = 0, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct TDiskSpace {
  double FreeToCaller = 0;
  double TotalBytes = 0;
  double TotalFree = 0;
  TDriveType DriveType = TDriveType::Unknown;
};

// Bytes per allocation unit of the volume holding path; 0 when the system cannot tell.
int32_t ClusterSizeOf(std::string_view path);
TDiskSpace DiskSpace(std::string_view path);
TDriveType DriveTypeOf(std::string_view path);
// Drive type of a file-system type name as /proc/self/mountinfo spells it.
TDriveType DriveTypeOfFileSystem(std::string_view fsType);

struct TMountPoint {
  std::string MountPoint;
  std::string FileSystem;
  std::string Source;
};
// Mount point holding path (the longest matching mount). Where no mount covers it (the root of a
// chroot that is no mount point) the mount point is "/" with the file system the kernel reports.
TMountPoint MountOf(std::string_view path);
// The type of the file system holding path, as mountinfo names it ("ext4", "tmpfs"), from the
// kernel's magic number: "unknown" for one not listed, empty when path cannot be reached.
std::string FileSystemTypeOf(std::string_view path);
std::string UnescapeMountField(std::string_view field);

// One line of /proc/self/mountinfo. Root is the part of the file system mounted there ("/" for
// a whole volume, a sub-path for a bind mount); false for a line that cannot be read.
struct TMountInfoLine {
  std::string Root;
  TMountPoint Mount;
  uint32_t Device = 0;  // major and minor packed as the kernel packs them
};
bool ParseMountInfoLine(const std::string& line, TMountInfoLine& parsed);
// The kernel's own file systems, which hold no files of the user's: a walk never enters them,
// and the drives list leaves them out.
bool IsKernelPseudoFileSystem(std::string_view fsType);

// Whether a /dev block device (or the disk holding a partition) is marked removable in sysfs.
bool IsRemovableBlockDevice(const std::string& source);

}  // namespace orvalis
