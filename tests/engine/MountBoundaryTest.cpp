/*
 * Checks which file systems a walk may enter, using a mount table given as text instead of the
 * machine's own. The boundary is built from the table and a flag, then told the device the walk
 * starts on; Refusal gives the reason against a device, and Enters is true just when that reason
 * is empty.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/MountBoundary.h"
#include "engine/SearchRec.h"

namespace orvalis {
namespace {

// Three mounts as /proc/self/mountinfo lists them: the disk, the kernel's process table, a
// second disk.
const char* const kMountInfo =
    "26 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
    "27 26 0:22 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "28 26 0:23 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
    "29 26 8:17 / /data rw,relatime shared:30 - xfs /dev/sdb1 rw\n"
    "30 29 0:45 / /data/cgroups rw - cgroup2 cgroup2 rw\n";

TEST(MountBoundary, NeverTheKernelsFileSystemsAndOnRequestOnlyTheStartingOne) {
  // The pairs are the major:minor fields of the table above. 0:99 is not in it: an unlisted device
  // is refused only when staying on one file system.
  const uint32_t disk = PackedDevice(254, 1), proc = PackedDevice(0, 22), sys = PackedDevice(0, 23),
                 second = PackedDevice(8, 17), cgroup = PackedDevice(0, 45), unknown = PackedDevice(0, 99);
  struct TCase {
    bool StayOnOne;
    uint32_t Device;
    const char* Refusal;
  };
  for (const TCase c :
       {TCase{false, disk, ""}, TCase{false, second, ""}, TCase{false, unknown, ""},
        TCase{false, proc, "the kernel's proc file system"}, TCase{false, sys, "the kernel's sysfs file system"},
        TCase{false, cgroup, "the kernel's cgroup2 file system"}, TCase{true, disk, ""},
        TCase{true, second, "another file system"}, TCase{true, unknown, "another file system"},
        TCase{true, proc, "the kernel's proc file system"}}) {
    SCOPED_TRACE(std::to_string(c.Device) + (c.StayOnOne ? " staying on one" : ""));
    // Reading uses up the stream, so each case needs a new one.
    std::istringstream table(kMountInfo);
    // The kernel's file systems are refused with or without the flag, and their reason wins: proc
    // does not become "another file system" when staying on one.
    const TMountBoundary boundary = TMountBoundary::FromMountTable(table, c.StayOnOne).StartingOn(disk);
    EXPECT_EQ(boundary.Refusal(c.Device), c.Refusal);
    EXPECT_EQ(boundary.Enters(c.Device), std::string(c.Refusal).empty());
  }
  // Without a mount table and a start, everything is entered.
  EXPECT_TRUE(TMountBoundary().Enters(proc));
}

}  // namespace
}  // namespace orvalis
