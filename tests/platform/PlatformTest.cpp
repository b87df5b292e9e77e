/*
 * Runs the platform layer against the machine it is on, using temporary directories, mounted
 * volumes, user ids, threads and /proc, while parsers of mount names and cgroup quotas get fixed
 * texts. Expectations that depend on the machine are bounds, or are checked only where they apply,
 * such as a tmpfs on /dev/shm or running as root. Changes to priority and CPU affinity are made in
 * threads of their own and the descriptor limit is changed in a forked child, so that later tests
 * are not affected. The NetWare client is shared by the whole process, and the test that replaces
 * it has to put the default back.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/FileRoutines.h"
#include "engine/UserPrompts.h"
#include "platform/DescriptorTable.h"
#include "platform/FileSystem.h"
#include "platform/NetWareClient.h"
#include "platform/OwnerLookup.h"
#include "platform/ProcessorCount.h"
#include "platform/ThreadPriority.h"
#include "platform/VolumeInfo.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Stands in for a NetWare client with drive N as its only volume. A path containing "denied" has
// no owner, which drives the fallback text.
class TFakeNetWare final : public TNetWareClient {
 public:
  bool IsPresent() const override { return true; }
  bool IsNetWareVolume(char drive) const override { return drive == 'N'; }
  std::optional<std::string> OwnerOf(std::string_view path) const override {
    LastPath = std::string(path);
    if (path.find("denied") != std::string_view::npos) return std::nullopt;
    return std::string("NWADMIN");
  }
  std::vector<std::string> TrusteeRights(std::string_view) const override { return {"[RWCEMFA] ADMIN"}; }
  // Records the path as the caller passed it on; mutable because OwnerOf is const.
  mutable std::string LastPath;
};

// New files belong to the effective user, hence geteuid. A user without an entry, as happens in
// containers, is named by number.
std::string CurrentUserName() {
  struct passwd* pw = getpwuid(geteuid());
  return pw ? pw->pw_name : std::to_string(geteuid());
}

}  // namespace

TEST(VolumeInfo, ClusterSizeAndSpaceOfARealVolume) {
  test::TTempDir dir;
  const int32_t cluster = ClusterSizeOf(dir.Path());
  EXPECT_GT(cluster, 0);
  EXPECT_EQ(cluster % 512, 0);
  EXPECT_EQ(ClusterSizeOf("/no/such/path"), 0);

  const TDiskSpace space = DiskSpace(dir.Path());
  EXPECT_GT(space.TotalBytes, 0);
  EXPECT_LE(space.TotalFree, space.TotalBytes);
  // A file system may keep blocks back for root, so the caller's share can be smaller than the
  // total free space.
  EXPECT_LE(space.FreeToCaller, space.TotalFree);
  EXPECT_NE(space.DriveType, TDriveType::Unknown);
  const TDiskSpace none = DiskSpace("/no/such/path");
  EXPECT_EQ(none.TotalBytes, 0);
}

TEST(VolumeInfo, DriveTypeCodes) {
  struct Case {
    const char* fs;
    TDriveType type;
  };
  const Case cases[] = {
      {"ext4", TDriveType::Fixed},  {"xfs", TDriveType::Fixed},         {"nfs4", TDriveType::Remote},
      {"cifs", TDriveType::Remote}, {"fuse.sshfs", TDriveType::Remote}, {"iso9660", TDriveType::CdRom},
      {"udf", TDriveType::CdRom},   {"tmpfs", TDriveType::RamDisk},     {"", TDriveType::Unknown}};
  for (const auto& c : cases) EXPECT_EQ(DriveTypeOfFileSystem(c.fs), c.type) << c.fs;
  // The numeric value is pinned too, so reordering the enumeration fails here.
  EXPECT_EQ(static_cast<int>(TDriveType::Remote), 4);
  if (MountOf("/dev/shm").FileSystem == "tmpfs") {
    EXPECT_EQ(DriveTypeOf("/dev/shm"), TDriveType::RamDisk);
  }
  EXPECT_EQ(MountOf("/").MountPoint, "/");
  EXPECT_FALSE(MountOf("/").FileSystem.empty());
  EXPECT_EQ(FileSystemTypeOf("/no/such/path"), "");
  if (MountOf("/dev/shm").FileSystem == "tmpfs") {
    EXPECT_EQ(FileSystemTypeOf("/dev/shm"), "tmpfs");
  }
  // The mount table writes a blank as a backslash and its octal code: 040 is 32, the blank.
  EXPECT_EQ(UnescapeMountField("/mnt/my\\040disk"), "/mnt/my disk");
}

TEST(OwnerLookup, LocalOwnersAndFallbacks) {
  test::TTempDir dir;
  const std::string file = dir.MakeFile("a.txt");
  // The provider name is given in lower case here and in upper case below; both must lead to the
  // local lookup.
  const TOwnerResult owner = OwnerOf(file, "windows");
  EXPECT_TRUE(owner.Found);
  EXPECT_EQ(owner.Owner, CurrentUserName());
  EXPECT_EQ(owner.Domain, HostName());
  // Compares addresses, not texts: both calls must return a reference to the same stored name.
  EXPECT_EQ(&OwnerNameOfUid(geteuid()), &OwnerNameOfUid(geteuid()));  // cached per id

  const TOwnerResult missing = OwnerOf(dir / "missing", "WINDOWS");
  EXPECT_FALSE(missing.Found);
  EXPECT_EQ(missing.Owner, "Unknown Owner");
  EXPECT_EQ(missing.Domain, "Unknown Domain");
  // An id without a user entry: the fall-back text as owner; the number in access lists.
  EXPECT_EQ(OwnerNameOfUid(4000000000u), "Unknown Owner");
  EXPECT_EQ(TrusteeNameOfUid(4000000000u), "4000000000");
  // Only root may give a file away; the group id -1 leaves the group unchanged. The file exists,
  // yet an owner without a name gives the same result as a missing file.
  if (geteuid() == 0) {
    ASSERT_EQ(::lchown(file.c_str(), 4000000000u, static_cast<gid_t>(-1)), 0);
    const TOwnerResult orphan = OwnerOf(file, "WINDOWS");
    EXPECT_FALSE(orphan.Found);
    EXPECT_EQ(orphan.Owner, "Unknown Owner");
    EXPECT_EQ(orphan.Domain, "Unknown Domain");
  }
}

TEST(OwnerLookup, NetWareOwnersComeFromTheClient) {
  // Runs before a client is set, so it shows what the default one gives.
  const TOwnerResult absent = OwnerOf("N:\\dir\\", "NOVELL");
  EXPECT_FALSE(absent.Found);
  EXPECT_EQ(absent.Owner, "Unknown Netware Owner");

  TFakeNetWare fake;
  // Only the address of a local object is handed over, so it must be taken back before this test
  // returns.
  SetNetWareClient(&fake);
  const TOwnerResult found = OwnerOf("N:\\dir\\", "Netware");
  EXPECT_TRUE(found.Found);
  EXPECT_EQ(found.Owner, "NWADMIN");
  EXPECT_EQ(fake.LastPath, "N:\\dir");  // without the trailing separator
  EXPECT_EQ(OwnerOf("N:\\denied", "NOVELL").Owner, "Unknown Netware Owner");
  // Null brings back the default client, which reports itself absent and throws when asked for
  // trustee rights.
  SetNetWareClient(nullptr);
  EXPECT_FALSE(NetWareClient().IsPresent());
  EXPECT_THROW(NetWareClient().TrusteeRights("x"), std::exception);
}

TEST(FileRoutines, DeleteAndCopyDirectories) {
  test::TTempDir dir;
  dir.MakeFile("src/a.txt", 10);
  dir.MakeFile("src/sub/b.txt", 20);
  dir.MakeDir("dst");
  { std::ofstream(dir / "dst/a.txt") << "keep"; }
  EXPECT_TRUE(CopyDirectoryFiles(dir / "src", dir / "dst"));
  // The source has 10 bytes and the existing file 4, so the size alone tells which one survived.
  EXPECT_EQ(std::filesystem::file_size(dir / "dst/a.txt"), 4u);  // never overwritten
  EXPECT_EQ(std::filesystem::file_size(dir / "dst/sub/b.txt"), 20u);
  EXPECT_FALSE(CopyDirectoryFiles(dir / "missing", dir / "dst2"));

  TRecordingPrompts prompts;
  EXPECT_TRUE(DeleteDirectory(dir / "src", prompts));
  EXPECT_FALSE(std::filesystem::exists(dir / "src"));
  EXPECT_TRUE(prompts.Entries().empty());
  // The directory is already gone: this failure gives exactly one message, where the successful
  // delete gave none.
  EXPECT_FALSE(DeleteDirectory(dir / "src", prompts));
  ASSERT_EQ(prompts.Entries().size(), 1u);
  EXPECT_EQ(prompts.Entries()[0].Text, "Cannot Delete Directory");
}

TEST(ThreadPriority, BelowNormalLowersTheThreadAndPutsItBack) {
  // Each case in a fresh thread, so that nothing leaks into the rest of the test program.
  struct TCase {
    int Priority;
    int NiceRaise;
    int IoPriority;  // class << 13 | level; -1: unchanged
  };
  // -2 expects nice +10 and I/O class 3, level 0, which is 24576; -1 expects nice +5 and class 2,
  // level 7, which is 16384 + 7 = 16391. From 0 upwards nothing changes.
  const TCase cases[] = {{-2, 10, 3 << 13}, {-1, 5, (2 << 13) | 7}, {0, 0, -1}, {1, 0, -1}, {2, 0, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Priority);
    std::thread([&] {
      const int nice = CurrentThreadNice();
      const int io = CurrentThreadIoPriority();
      {
        TLoweredThreadPriority lowered(c.Priority);
        EXPECT_EQ(lowered.IoLowered(), c.IoPriority != -1);
        EXPECT_EQ(CurrentThreadIoPriority(), c.IoPriority == -1 ? io : c.IoPriority);
        // Without the right to lower it again the nice value is left alone.
        const int raise = lowered.CpuLowered() ? std::min(c.NiceRaise, 19 - nice) : 0;
        if (geteuid() == 0) {
          EXPECT_EQ(lowered.CpuLowered(), c.NiceRaise != 0 && nice < 19);
        }
        // Nice ends at 19, so the raise is cut there: a thread starting at 12 with a raise of 10
        // gets min(10, 19 - 12) = 7.
        EXPECT_EQ(CurrentThreadNice(), nice + raise);
        int childNice = 0;
        std::thread([&] { childNice = CurrentThreadNice(); }).join();
        EXPECT_EQ(childNice, nice + raise);  // threads started meanwhile inherit it
      }
      // The guard's scope has ended, so its destructor has restored both values. They are read in
      // the same thread, since Linux keeps them per thread.
      EXPECT_EQ(CurrentThreadNice(), nice);
      EXPECT_EQ(CurrentThreadIoPriority(), io);
    }).join();
  }
}

TEST(FileSystem, FileExistsMeansARegularFile) {
  test::TTempDir dir;
  const std::string file = dir.MakeFile("a.txt");
  ASSERT_EQ(::symlink(file.c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (dir / "dangling").c_str()), 0);
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(FileExists(dir / "link"));
  // Links are followed, so a link counts by its target: a dangling one is as absent as a missing
  // file. Directories and the empty path do not count either.
  for (const std::string& other : {dir.Path(), dir / "missing", dir / "dangling", std::string()})
    EXPECT_FALSE(FileExists(other)) << other;
}

TEST(FileSystem, DirectoryErrorSaysWhyAPathIsNoDirectory) {
  test::TTempDir dir;
  const std::string file = dir.MakeFile("a.txt");
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  ASSERT_EQ(::symlink((dir / "sub").c_str(), (dir / "to-sub").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (dir / "dangling").c_str()), 0);
  const struct {
    std::string Path;
    int Error;
  } cases[] = {{dir / "sub", 0},          {dir / "to-sub", 0},        {file, ENOTDIR},
               {dir / "missing", ENOENT}, {dir / "dangling", ENOENT}, {file + "/below", ENOTDIR},
               {std::string(), ENOENT}};
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryError(c.Path), c.Error) << c.Path;
    EXPECT_EQ(IsExistingDirectory(c.Path), c.Error == 0) << c.Path;
  }
}

TEST(FileSystem, AllocatedSizeAndTempPath) {
  test::TTempDir dir;
  // 5 GiB is 5368709120 bytes, more than 32 bits can hold. Hardly any of it is meant to be on
  // disk, so the allocated size must stay below the length.
  const std::string sparse = dir.MakeFile("sparse.bin", 5LL << 30);
  const auto allocated = AllocatedSizeOf(sparse);
  ASSERT_TRUE(allocated);
  EXPECT_LT(*allocated, 5ULL << 30);
  // A missing file gives no value, which keeps it apart from a file that occupies 0 bytes.
  EXPECT_FALSE(AllocatedSizeOf(dir / "missing"));
  EXPECT_EQ(TempPath().back(), '/');
}

TEST(ProcessorCount, CgroupQuotasAsProcessors) {
  const struct {
    const char* Text;
    std::optional<int> Processors;
  } cpuMax[] = {{"max 100000\n", std::nullopt}, {"200000 100000\n", 2},  {"150000 100000", 2},
                {"50000 100000\n", 1},          {"", std::nullopt},      {"banana 100000", std::nullopt},
                {"100000 0\n", std::nullopt},   {"100000", std::nullopt}};
  // Quota over period is rounded up: 150000 / 100000 is 1.5 and gives 2, and 50000 / 100000 gives
  // 1. "max", a missing or zero period and unreadable text all mean no limit.
  for (const auto& c : cpuMax) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ProcessorsOfCpuMax(c.Text), c.Processors);
  }
  // Here quota and period come as two texts, and a quota of -1 means unlimited.
  EXPECT_EQ(ProcessorsOfCfsQuota("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(ProcessorsOfCfsQuota("400000\n", "100000\n"), 4);
  EXPECT_EQ(ProcessorsOfCfsQuota("", "100000\n"), std::nullopt);
}

TEST(ProcessorCount, FollowsTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_GE(UsableProcessors(), 1);
  // An upper bound only, because a CPU quota can allow fewer processors than the mask.
  EXPECT_LE(UsableProcessors(), CPU_COUNT(&all));
  // Pinned to one CPU, the process may use one, whatever the machine has.
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  // The mask is set for the calling thread alone, so it goes away with this one and the test
  // program keeps its own.
  std::thread([first] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableProcessors(), 1);
  }).join();
}

namespace {

// The size of this process's descriptor table, as the kernel reports it.
long DescriptorTableSize() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("FDSize:", 0) == 0) return std::stol(line.substr(7));
  // No such line was found; -1 is below every AtLeast, so the child then reports a table that is
  // too small.
  return -1;
}

// The iterator's own descriptor is counted too, equally before and after, so the comparison still
// holds.
long OpenDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
}

}  // namespace

// The table grows to what is asked, in a fresh process (a forked child, whose table starts
// small), never past the process's limit, and no descriptor is left open.
TEST(DescriptorTable, GrowsToWhatIsAskedWithinTheLimit) {
  struct TCase {
    rlim_t Limit;
    int Asked;
    long AtLeast;
    long Below;
  };
  // Below is exclusive. With a limit of 300 and 5000 asked, the table must reach 300 but stay
  // under 5000.
  for (const TCase& c : {TCase{4096, 2000, 2000, 4097}, TCase{300, 5000, 300, 5000}, TCase{4096, 1, 1, 4097}}) {
    SCOPED_TRACE("limit " + std::to_string(c.Limit) + ", asked " + std::to_string(c.Asked));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed expectation in the child would not reach the parent's results, so the child reports
    // by exit code. _exit also skips the exit handlers and buffers inherited from the test
    // program.
    if (child == 0) {
      struct rlimit limit {};
      getrlimit(RLIMIT_NOFILE, &limit);
      // The soft limit cannot be set above the hard one, so a low hard limit wins over the case's
      // value.
      limit.rlim_cur = std::min(c.Limit, limit.rlim_max);
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(10);
      if (DescriptorTableSize() >= c.Below) _exit(11);  // nothing to show: the table is already large
      const long open = OpenDescriptors();
      ReserveDescriptorTable(c.Asked);
      const long size = DescriptorTableSize();
      if (size < c.AtLeast) _exit(1);
      if (size >= c.Below) _exit(2);
      if (OpenDescriptors() != open) _exit(3);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code and fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: too small, 2: past the limit, 3: a descriptor left open, 1x: set-up";
  }
}
