// The drives list: mount-table reading and classification, and the figures with their time-out.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <sstream>
#include <thread>

#include "analysis/DriveList.h"

using namespace orvalis;

// Runs the drive list on made-up mount tables and on the machine's own. ReadMountTable gets a text
// stream and a callback that decides which sources are removable, and QueryDriveFigures gets the
// function that asks a volume for its figures, so kinds of drive and a hung server can be staged
// without hardware. The resulting entries are a plain vector that QueryDriveFigures and
// AddUnmountedRoot change in place. Two tests read the real root volume or mount table and
// therefore check only figures and rules that do not depend on how the machine is set up.
TEST(DriveListTest, FakeMountTableClassifiesEachKindAndLeavesPseudoFileSystemsOut) {
  // Ten mounts and one broken line leave six drives. proc, sysfs and devtmpfs are dropped as
  // pseudo file systems, while tmpfs stays as a RAM disk. The /srv/bind line shows the folder
  // /home/x of a device already listed, so it is no drive of its own. A blank in a mount point is
  // written as the octal escape \040 and has to be decoded.
  std::istringstream table(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "23 22 0:21 / /proc rw - proc proc rw\n"
      "24 22 0:22 / /sys rw - sysfs sysfs rw\n"
      "25 22 0:5 / /dev rw - devtmpfs udev rw\n"
      "30 22 0:40 / /mnt/nfs rw - nfs4 server:/export rw\n"
      "31 22 0:41 / /mnt/share\\040one rw - cifs //winbox/share rw\n"
      "32 22 0:42 / /run rw - tmpfs tmpfs rw\n"
      "33 22 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
      "34 22 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
      "35 22 8:1 /home/x /srv/bind rw - ext4 /dev/sda1 rw\n"
      "garbage line\n");
  const auto drives = ReadMountTable(table, [](const std::string& source) { return source == "/dev/sdb1"; });
  struct TExpected {
    const char* Mount;
    TDriveType Type;
    const char* Source;
  };
  const std::vector<TExpected> expected{{"/", TDriveType::Fixed, "/dev/sda1"},
                                        {"/mnt/nfs", TDriveType::Remote, "server:/export"},
                                        {"/mnt/share one", TDriveType::Remote, "//winbox/share"},
                                        {"/run", TDriveType::RamDisk, "tmpfs"},
                                        {"/media/cdrom", TDriveType::CdRom, "/dev/sr0"},
                                        {"/media/stick", TDriveType::Removable, "/dev/sdb1"}};
  ASSERT_EQ(drives.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(drives[i].MountPoint, expected[i].Mount);
    EXPECT_EQ(drives[i].Type, expected[i].Type) << expected[i].Mount;
    EXPECT_EQ(drives[i].Source, expected[i].Source);
  }
  EXPECT_EQ(DriveTypeText(TDriveType::RamDisk), "Ram Disk");
  EXPECT_EQ(DriveTypeText(TDriveType::CdRom), "CDRom");
  EXPECT_EQ(DriveTypeText(TDriveType::Unknown), "Unknown");
}

TEST(DriveListTest, RootFiguresEqualStatvfsAndASlowVolumeTimesOutAsUnknown) {
  std::vector<TDriveEntry> drives{{"/", "ext4", "/dev/root", TDriveType::Fixed},
                                  {"/mnt/dead", "nfs", "server:/x", TDriveType::Remote}};
  // The staged query sleeps ten times the 300 ms allowed, so the second drive can only end by
  // time-out.
  QueryDriveFigures(drives, std::chrono::milliseconds(300), [](const std::string& path, struct statvfs& info) {
    if (path == "/mnt/dead") std::this_thread::sleep_for(std::chrono::seconds(3));  // a hung server
    return ::statvfs(path.c_str(), &info) == 0;
  });
  struct statvfs root {};
  ASSERT_EQ(::statvfs("/", &root), 0);
  // statvfs counts its blocks in units of f_frsize, so every block figure below is multiplied by
  // it.
  const double unit = static_cast<double>(root.f_frsize);
  EXPECT_TRUE(drives[0].FiguresKnown);
  EXPECT_DOUBLE_EQ(drives[0].ClusterSize, unit);
  EXPECT_DOUBLE_EQ(drives[0].TotalBytes, static_cast<double>(root.f_blocks) * unit);
  // Other tests write to the same volume meanwhile; a gigabyte apart still tells what the user
  // may write from the blocks free to root.
  EXPECT_NEAR(drives[0].FreeBytes, static_cast<double>(root.f_bavail) * unit, 1024.0 * 1024 * 1024);
  // Used space is taken from f_bfree and free space from f_bavail. Blocks reserved for root are in
  // neither, so the two need not add up to the total.
  EXPECT_NEAR(drives[0].UsedBytes, static_cast<double>(root.f_blocks - root.f_bfree) * unit, 1024.0 * 1024 * 1024);
  EXPECT_FALSE(drives[1].FiguresKnown);
  // The time-out also replaces the type: the entry went in as Remote.
  EXPECT_EQ(drives[1].Type, TDriveType::Unknown);
  EXPECT_DOUBLE_EQ(drives[1].TotalBytes, 0);
}

// In a chroot whose / is a plain folder the mount table has no "/" line; the root is listed all
// the same, once, and never over a mounted one.
TEST(DriveListTest, AnUnmountedRootIsListedOnce) {
  const TDriveEntry home{"/home", "ext4", "/dev/sda2"};
  const TDriveEntry mountedRoot{"/", "xfs", "/dev/sda1"};
  struct TCase {
    const char* Name;
    std::vector<TDriveEntry> Table;
    const char* RootFileSystem;
    std::vector<std::string> Expected;  // mount point:file system, in order
  };
  // The added root goes in front of the other drives. Where the table already has one, it keeps
  // its own file system: xfs stays although ext4 is passed.
  const TCase cases[] = {
      {"root missing", {home}, "ext4", {"/:ext4", "/home:ext4"}},
      {"root mounted", {mountedRoot, home}, "ext4", {"/:xfs", "/home:ext4"}},
      {"root unreachable", {home}, "", {"/home:ext4"}},
      {"empty table", {}, "tmpfs", {"/:tmpfs"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // AddUnmountedRoot changes the vector it is given, and the cases are const.
    std::vector<TDriveEntry> drives = c.Table;
    AddUnmountedRoot(drives, c.RootFileSystem);
    std::vector<std::string> got;
    for (const TDriveEntry& d : drives) got.push_back(d.MountPoint + ":" + d.FileSystem);
    EXPECT_EQ(got, c.Expected);
  }
  std::vector<TDriveEntry> drives;
  AddUnmountedRoot(drives, "tmpfs");
  // The added root gets its type from its file system, as tmpfs does in the mount table.
  EXPECT_EQ(drives.front().Type, TDriveType::RamDisk);
}

TEST(DriveListTest, ThisMachinesMountTableHoldsTheRootFileSystem) {
  const auto drives = ReadMountTableFile();
  ASSERT_FALSE(drives.empty());
  EXPECT_TRUE(std::any_of(drives.begin(), drives.end(), [](const TDriveEntry& d) { return d.MountPoint == "/"; }));
  for (const TDriveEntry& d : drives) EXPECT_FALSE(IsPseudoFileSystem(d.FileSystem)) << d.MountPoint;
}
