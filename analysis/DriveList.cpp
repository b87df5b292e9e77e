/*
 * Lists the mounted volumes and then measures them, as two separate steps. ReadMountTableFile
 * parses the table through ReadMountTable and, for this process's own table, adds a missing root.
 * QueryDriveFigures fills the entries in place: it starts one detached thread per drive and waits
 * until all have answered or the time-out passes. The threads never touch the caller's list; they
 * write to a shared TProbe under its lock, and the caller copies the results from there.
 */
#include "analysis/DriveList.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace orvalis {
namespace {

// What one probe thread hands back; shared, so a thread that outlives the wait stays valid.
struct TProbe {
  // Guards the fields below once the threads run. Even writes to different elements need it,
  // because vector<bool> packs several flags into one unit of memory.
  std::mutex Lock;
  std::condition_variable Done;
  size_t Pending = 0;
  // Tells a call that returned, with or without success, from one still running; Succeeded has
  // meaning only where this is set.
  std::vector<bool> Answered;
  std::vector<struct statvfs> Results;
  std::vector<bool> Succeeded;
};

}  // namespace

bool IsPseudoFileSystem(std::string_view fs) {
  // The desktop's own mount of its remote places is no drive either.
  return IsKernelPseudoFileSystem(fs) || fs == "fuse.gvfsd-fuse";
}

std::vector<TDriveEntry> ReadMountTable(std::istream& mountInfo, const TRemovableTest& isRemovable) {
  std::vector<TDriveEntry> drives;
  std::string line;
  TMountInfoLine parsed;
  while (std::getline(mountInfo, line)) {
    if (!ParseMountInfoLine(line, parsed)) continue;
    if (IsPseudoFileSystem(parsed.Mount.FileSystem) || parsed.Root != "/") continue;
    TDriveEntry entry{parsed.Mount.MountPoint, parsed.Mount.FileSystem, parsed.Mount.Source};
    entry.Type = DriveTypeOfFileSystem(entry.FileSystem);
    // Only a type of Fixed is refined, so a remote or optical file system keeps its type and its
    // source is not tested. An empty isRemovable skips the test.
    if (entry.Type == TDriveType::Fixed && isRemovable && isRemovable(entry.Source)) entry.Type = TDriveType::Removable;
    const auto same = std::find_if(drives.begin(), drives.end(),
                                   [&](const TDriveEntry& d) { return d.MountPoint == entry.MountPoint; });
    // Erasing and appending moves the entry to the later mount's place: "/", "/mnt", "/home",
    // "/mnt" ends as "/", "/home", "/mnt".
    if (same != drives.end()) drives.erase(same);
    drives.push_back(std::move(entry));
  }
  return drives;
}

void AddUnmountedRoot(std::vector<TDriveEntry>& drives, const std::string& rootFileSystem) {
  if (rootFileSystem.empty()) return;
  if (std::any_of(drives.begin(), drives.end(), [](const TDriveEntry& d) { return d.MountPoint == "/"; })) return;
  TDriveEntry root{"/", rootFileSystem, ""};
  root.Type = DriveTypeOfFileSystem(rootFileSystem);
  drives.insert(drives.begin(), std::move(root));
}

std::vector<TDriveEntry> ReadMountTableFile(const std::string& path) {
  // A file that cannot be opened reads as an empty table, not as an error.
  std::ifstream in(path);
  std::vector<TDriveEntry> drives = ReadMountTable(in, IsRemovableBlockDevice);
  // Only this process's own table speaks of this process's root.
  if (path == "/proc/self/mountinfo") AddUnmountedRoot(drives, FileSystemTypeOf("/"));
  return drives;
}

void QueryDriveFigures(std::vector<TDriveEntry>& drives, std::chrono::milliseconds timeout, TStatVolume statVolume) {
  if (!statVolume)
    statVolume = [](const std::string& path, struct statvfs& info) { return ::statvfs(path.c_str(), &info) == 0; };
  auto probe = std::make_shared<TProbe>();
  // Set in full before the first thread starts; counting up inside the loop could let an early
  // answer bring it to 0 too soon.
  probe->Pending = drives.size();
  probe->Answered.assign(drives.size(), false);
  probe->Succeeded.assign(drives.size(), false);
  probe->Results.resize(drives.size());
  for (size_t i = 0; i < drives.size(); ++i) {
    // Everything is captured by value, the path included, because the thread may still run after
    // this function has returned and the list is gone.
    std::thread([probe, i, statVolume, path = drives[i].MountPoint] {
      struct statvfs info {};
      // Called without the lock, so a volume that hangs does not keep the others from reporting.
      const bool ok = statVolume(path, info);
      std::lock_guard<std::mutex> hold(probe->Lock);
      probe->Results[i] = info;
      probe->Succeeded[i] = ok;
      probe->Answered[i] = true;
      if (--probe->Pending == 0) probe->Done.notify_all();
    }).detach();
  }
  std::unique_lock<std::mutex> hold(probe->Lock);
  // An empty list returns at once, as Pending is already 0. The lock is held again after the wait
  // and through the loop below, so a late answer cannot change the results while they are read.
  probe->Done.wait_for(hold, timeout, [&] { return probe->Pending == 0; });
  for (size_t i = 0; i < drives.size(); ++i) {
    TDriveEntry& drive = drives[i];
    if (!probe->Answered[i]) {
      drive.Type = TDriveType::Unknown;
      drive.FiguresKnown = false;
      continue;
    }
    drive.FiguresKnown = true;
    if (!probe->Succeeded[i]) continue;  // figures 0, as for an empty removable drive
    const struct statvfs& info = probe->Results[i];
    // statvfs counts blocks in units of f_frsize; f_bsize stands in when that is 0.
    const double unit = static_cast<double>(info.f_frsize ? info.f_frsize : info.f_bsize);
    drive.ClusterSize = unit;
    drive.TotalBytes = static_cast<double>(info.f_blocks) * unit;
    // The min keeps the unsigned subtraction from wrapping if more blocks are reported free than
    // exist. With 100 blocks of 4096, 20 free and 15 available, used is 80 x 4096 = 327680 and
    // free is 15 x 4096 = 61440, so the two need not add up to the total.
    drive.UsedBytes = static_cast<double>(info.f_blocks - std::min(info.f_bfree, info.f_blocks)) * unit;
    drive.FreeBytes = static_cast<double>(info.f_bavail) * unit;
  }
}

std::string_view DriveTypeText(TDriveType type) {
  switch (type) {
    case TDriveType::Removable: return "Removable";
    case TDriveType::Fixed: return "Fixed";
    case TDriveType::Remote: return "Remote";
    case TDriveType::CdRom: return "CDRom";
    case TDriveType::RamDisk: return "Ram Disk";
    default: return "Unknown";
  }
}

}  // namespace orvalis
