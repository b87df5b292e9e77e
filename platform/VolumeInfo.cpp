/*
 * Describes the volume that holds a path, using statvfs for sizes, /proc/self/mountinfo for the
 * mount point, type and source, and sysfs for removability. DriveTypeOf joins the parts: MountOf
 * finds the mount, DriveTypeOfFileSystem classes its type, and only a type classed as Fixed is
 * then checked for a removable device. No result is cached, so each call asks the system afresh.
 * Failures come back as zero, empty, false or Unknown values, not as exceptions of these
 * functions' own.
 */
#include "platform/VolumeInfo.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace orvalis {
namespace {

bool StatVolume(std::string_view path, struct statvfs& info) {
  // The copy into a string supplies the terminating zero that a string_view need not have.
  return !path.empty() && ::statvfs(std::string(path).c_str(), &info) == 0;
}

}  // namespace

bool IsRemovableBlockDevice(const std::string& source) {
  if (source.rfind("/dev/", 0) != 0) return false;
  // "/dev/sdb1" gives "sdb1", and a partition has no removable file of its own. The second
  // candidate passes through the sysfs link to the partition's real folder, whose parent is the
  // disk's.
  std::string name = source.substr(5);
  // A partition inherits removability from its disk, one level up in sysfs.
  for (const std::string& candidate :
       {"/sys/class/block/" + name + "/removable", "/sys/class/block/" + name + "/../removable"}) {
    std::ifstream in(candidate);
    int flag = 0;
    if (in >> flag) return flag == 1;
  }
  return false;
}

bool ParseMountInfoLine(const std::string& line, TMountInfoLine& parsed) {
  std::istringstream fields(line);
  std::vector<std::string> parts;
  for (std::string part; fields >> part;) parts.push_back(part);
  // The number of optional fields before the lone "-" varies, so type and source are found from
  // the dash. In "29 1 8:1 / /home rw shared:3 - ext4 /dev/sda1 rw" the dash is part 7, the type
  // part 8 and the source part 9.
  size_t dash = 0;
  while (dash < parts.size() && parts[dash] != "-") ++dash;
  if (parts.size() < 5 || dash + 2 >= parts.size()) return false;
  // Root is written before the device number is checked, so a false result can leave parsed half
  // changed; its content counts only after true.
  parsed.Root = UnescapeMountField(parts[3]);
  unsigned major = 0, minor = 0;
  if (std::sscanf(parts[2].c_str(), "%u:%u", &major, &minor) != 2) return false;
  // The low eight minor bits stay at the bottom, the major number sits above them and the
  // remaining minor bits go on top: 8:1 gives 0x801 and 8:256 gives 0x100800.
  parsed.Device = (minor & 0xffu) | ((major & 0xfffu) << 8) | ((minor & ~0xffu) << 12);
  parsed.Mount = {UnescapeMountField(parts[4]), parts[dash + 1], UnescapeMountField(parts[dash + 2])};
  return true;
}

// Names are compared whole and in exact case. tmpfs is not among them, since it can hold a user's
// files.
bool IsKernelPseudoFileSystem(std::string_view fs) {
  static constexpr std::array<std::string_view, 22> kPseudo{
      "proc",        "sysfs",    "devtmpfs", "devpts",     "cgroup",    "cgroup2", "debugfs",   "tracefs",
      "securityfs",  "pstore",   "bpf",      "configfs",   "fusectl",   "mqueue",  "hugetlbfs", "autofs",
      "binfmt_misc", "efivarfs", "nsfs",     "rpc_pipefs", "selinuxfs", "nfsd"};
  for (std::string_view name : kPseudo)
    if (fs == name) return true;
  return false;
}

int32_t ClusterSizeOf(std::string_view path) {
  struct statvfs info {};
  if (!StatVolume(path, info)) return 0;
  return static_cast<int32_t>(info.f_frsize ? info.f_frsize : info.f_bsize);
}

TDiskSpace DiskSpace(std::string_view path) {
  TDiskSpace space;
  struct statvfs info {};
  if (StatVolume(path, info)) {
    // statvfs counts blocks in units of f_frsize; f_bsize stands in only when that is 0. f_bavail
    // leaves out blocks reserved for privileged users, so FreeToCaller can be smaller than
    // TotalFree.
    const double unit = static_cast<double>(info.f_frsize ? info.f_frsize : info.f_bsize);
    space.FreeToCaller = static_cast<double>(info.f_bavail) * unit;
    space.TotalBytes = static_cast<double>(info.f_blocks) * unit;
    space.TotalFree = static_cast<double>(info.f_bfree) * unit;
  }
  // Set even when statvfs failed, because the type comes from the mount table and may still be
  // known while the sizes stay 0.
  space.DriveType = DriveTypeOf(path);
  return space;
}

TDriveType DriveTypeOfFileSystem(std::string_view fs) {
  static constexpr std::array<std::string_view, 12> kRemote{
      "nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs", "ceph", "glusterfs", "fuse.rclone"};
  static constexpr std::array<std::string_view, 4> kRam{"tmpfs", "ramfs", "devtmpfs", "hugetlbfs"};
  for (auto name : kRemote)
    if (fs == name) return TDriveType::Remote;
  for (auto name : kRam)
    if (fs == name) return TDriveType::RamDisk;
  if (fs == "iso9660" || fs == "udf") return TDriveType::CdRom;
  if (fs.empty()) return TDriveType::Unknown;
  // A non-empty name in none of the lists counts as Fixed, including the "unknown" that
  // FileSystemTypeOf can return.
  return TDriveType::Fixed;
}

std::string UnescapeMountField(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // The kernel writes a space in a mount path as \040, which is 32 in octal. All three
    // characters must convert; otherwise the backslash is copied as it stands and the scan goes on
    // with the next character.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string octal(field.substr(i + 1, 3));
      char* end = nullptr;
      const long code = std::strtol(octal.c_str(), &end, 8);
      if (end == octal.c_str() + 3) {
        out += static_cast<char>(code);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::string FileSystemTypeOf(std::string_view path) {
  // The kernel's magic numbers of the file systems a drive may hold, by the names mountinfo uses.
  struct TMagic {
    unsigned long Magic;
    const char* Name;
  };
  // ext2 and ext3 share their magic number with ext4, so they are reported as "ext4" too.
  static constexpr std::array<TMagic, 18> kMagics{{{0xEF53, "ext4"},
                                                   {0x58465342, "xfs"},
                                                   {0x9123683E, "btrfs"},
                                                   {0x2FC12FC1, "zfs"},
                                                   {0xF2F52010, "f2fs"},
                                                   {0x01021994, "tmpfs"},
                                                   {0x858458F6, "ramfs"},
                                                   {0x794C7630, "overlay"},
                                                   {0x6969, "nfs"},
                                                   {0xFF534D42, "cifs"},
                                                   {0xFE534D42, "smb3"},
                                                   {0x9660, "iso9660"},
                                                   {0x15013346, "udf"},
                                                   {0x4D44, "vfat"},
                                                   {0x5346544E, "ntfs"},
                                                   {0x2011BAB0, "exfat"},
                                                   {0x65735546, "fuse"},
                                                   {0x01021997, "9p"}}};
  struct statfs info {};
  if (path.empty() || ::statfs(std::string(path).c_str(), &info) != 0) return {};
  for (const TMagic& known : kMagics)
    if (static_cast<unsigned long>(info.f_type) == known.Magic) return known.Name;
  return "unknown";
}

TMountPoint MountOf(std::string_view path) {
  TMountPoint best;
  char resolved[PATH_MAX];
  // Mount points are compared as text, so links and ".." must be resolved first. When realpath
  // fails the path is used as given, and a relative one can then match only "/".
  const std::string target =
      ::realpath(std::string(path).c_str(), resolved) ? std::string(resolved) : std::string(path);
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  TMountInfoLine parsed;
  while (std::getline(in, line)) {
    if (!ParseMountInfoLine(line, parsed)) continue;
    const std::string& mountPoint = parsed.Mount.MountPoint;
    // The character after the prefix must be a slash: the mount "/data" holds "/data/x" but not
    // "/database". "/" is tested apart because its own slash is already the whole prefix.
    const bool contains =
        target == mountPoint || mountPoint == "/" ||
        (target.rfind(mountPoint, 0) == 0 && target.size() > mountPoint.size() && target[mountPoint.size()] == '/');
    // Later lines over the same mount point shadow earlier ones.
    if (contains && mountPoint.size() >= best.MountPoint.size()) best = parsed.Mount;
  }
  // In a chroot whose / is a plain folder no mount line covers it: the path lies on the root's
  // own file system, which the kernel still names.
  if (best.MountPoint.empty() && target.starts_with('/')) best = {"/", FileSystemTypeOf(target), ""};
  return best;
}

TDriveType DriveTypeOf(std::string_view path) {
  const TMountPoint mount = MountOf(path);
  const TDriveType type = DriveTypeOfFileSystem(mount.FileSystem);
  // Only Fixed gives way to Removable, so a udf volume on a removable disk stays CdRom.
  if (type == TDriveType::Fixed && IsRemovableBlockDevice(mount.Source)) return TDriveType::Removable;
  return type;
}

}  // namespace orvalis
