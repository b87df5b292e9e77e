// Reads the generated benchmark tree three ways with the same number of threads and prints the
// elapsed time and the CPU of each: the kernel's floor (a bare program: getdents64 and one statx
// per entry, threads taking directories from a shared queue in any order), the read-ahead
// source's estimate count (the whole tree read into its buffer), and a walk through the
// read-ahead source in the run's order that does nothing with the listings. The floor is also
// read with each directory's statx calls in inode order, to tell whether that order pays.
//
//   build/bench/listing_bench [--tree DIR] [--threads N] [--runs R] [--cold 1]
//                             [--only floor|inode|count|walk]
//
// --cold 1 drops the page cache before every run (root only).
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchArguments.h"
#include "bench/TreeGenerator.h"
#include "engine/InputEnums.h"
#include "platform/ProcessorCount.h"
#include "sizing/DirListingSource.h"

namespace {

// The floor: what reading the tree costs the kernel, with nothing of ours around it. inodeOrder:
// a directory's names are read whole first and stated in the order of their inode numbers.
size_t ReadFloor(const std::string& root, int threads, bool inodeOrder = false) {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::string> queue{root};
  int busy = 0;
  std::atomic<size_t> entries{0};
  const auto work = [&] {
    std::vector<char> buffer(64 * 1024);
    std::unique_lock guard(lock);
    for (;;) {
      changed.wait(guard, [&] { return !queue.empty() || busy == 0; });
      if (queue.empty()) return;
      std::string directory = std::move(queue.front());
      queue.pop_front();
      ++busy;
      guard.unlock();
      std::vector<std::string> found;
      const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const auto stat = [&](const char* name) {
        struct statx status {};
        ::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &status);
        entries.fetch_add(1, std::memory_order_relaxed);
        if (S_ISDIR(status.stx_mode)) found.push_back(directory + "/" + name);
      };
      std::vector<std::pair<ino64_t, std::string>> names;
      for (long read = 0; fd >= 0 && (read = ::getdents64(fd, buffer.data(), buffer.size())) > 0;) {
        for (long at = 0; at < read;) {
          const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + at);
          at += entry->d_reclen;
          if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
          if (inodeOrder)
            names.emplace_back(entry->d_ino, entry->d_name);
          else
            stat(entry->d_name);
        }
      }
      std::sort(names.begin(), names.end());
      for (const auto& [inode, name] : names) stat(name.c_str());
      if (fd >= 0) ::close(fd);
      guard.lock();
      --busy;
      for (std::string& path : found) queue.push_back(std::move(path));
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) pool.emplace_back(work);
  for (std::thread& thread : pool) thread.join();
  return entries.load();
}

orvalis::TReadAheadLimits Limits(int threads) {
  orvalis::TReadAheadLimits limits;
  limits.Workers = threads;
  limits.GrowWhenBlocked = 2;  // a fixed count, warm or cold
  return limits;
}

size_t ReadCount(const std::string& root, int threads) {
  std::atomic<bool> abort{false};
  // The estimate's thread reads along with all but one of the workers.
  orvalis::TReadAheadListingSource source(root + "/", orvalis::TDirExclusion(), abort, Limits(threads));
  double files = 0;
  double directories = 0;
  source.CountBelowRoot(files, directories, [] { return false; });
  return static_cast<size_t>(files + directories);
}

size_t ReadWalk(const std::string& root, int threads) {
  std::atomic<bool> abort{false};
  orvalis::TReadAheadListingSource source(root + "/", orvalis::TDirExclusion(), abort, Limits(threads));
  size_t entries = 0;
  std::vector<std::string> pending{root + "/"};
  std::vector<std::string> children;
  while (!pending.empty()) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    std::unique_ptr<orvalis::TDirListing> listing = source.Next(path);
    children.clear();
    for (const orvalis::TListedEntry& entry : listing->Entries) {
      ++entries;
      if (entry.Attr & orvalis::FileAttr::Directory)
        children.push_back(path + std::string(listing->NameOf(entry)) + "/");
    }
    source.Recycle(std::move(listing));
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return entries;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

bool DropPageCache() {
  ::sync();
  FILE* control = std::fopen("/proc/sys/vm/drop_caches", "w");
  if (!control) return false;
  const bool written = std::fputs("3", control) >= 0;
  return std::fclose(control) == 0 && written;
}

void Measure(const char* name, int runs, bool cold, const std::function<size_t()>& read) {
  std::vector<double> elapsed;
  double user = 0;
  double system = 0;
  size_t entries = 0;
  for (int run = 0; run < runs; ++run) {
    if (cold) DropPageCache();
    struct rusage before {};
    struct rusage after {};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    entries = read();
    elapsed.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ::getrusage(RUSAGE_SELF, &after);
    user += Seconds(after.ru_utime) - Seconds(before.ru_utime);
    system += Seconds(after.ru_stime) - Seconds(before.ru_stime);
  }
  std::sort(elapsed.begin(), elapsed.end());
  std::printf("%-34s %10.3f %8.2f %8.2f %10zu\n", name, elapsed[elapsed.size() / 2], user / runs, system / runs,
              entries);
}

}  // namespace

int main(int argc, char** argv) {
  const char* configured = std::getenv("ORVALIS_BENCH_SIZING_TREE");
  std::string root = configured ? configured : "/tmp/orvalis-sizing-bench-v1";
  int threads = orvalis::ReadersForProcessors(orvalis::UsableProcessors());
  int runs = 5;
  std::string only;
  bool cold = false;
  const orvalis::bench::TBenchArguments args = orvalis::bench::ReadBenchArguments(
      argc, argv,
      "usage: listing_bench [--tree DIR] [--threads N] [--runs N] [--only floor|inode|count|walk] [--cold 1]\n"
      "  --tree DIR  the tree to read (default: the generated benchmark tree); a folder that is no\n"
      "              generated tree is read as it is and never written\n",
      {"--tree", "--threads", "--runs", "--only", "--cold"});
  if (const std::string* value = args.Value("--tree")) root = *value;
  if (const std::string* value = args.Value("--threads")) threads = std::max(1, std::atoi(value->c_str()));
  if (const std::string* value = args.Value("--runs")) runs = std::max(1, std::atoi(value->c_str()));
  if (const std::string* value = args.Value("--only")) only = *value;
  if (const std::string* value = args.Value("--cold")) cold = std::atoi(value->c_str()) != 0;
  if (cold && !DropPageCache()) {
    std::fprintf(stderr,
                 "listing_bench: --cold drops the page cache through /proc/sys/vm/drop_caches, which needs root\n");
    return 2;
  }
  const orvalis::bench::TTreeUse use = orvalis::bench::PrepareBenchTree(root, {});
  std::printf("tree %s: %s\n", root.c_str(), orvalis::bench::TreeUseText(use));
  if (!cold) ReadFloor(root, threads);  // warms the caches
  std::printf("%s, %d threads, median of %d runs, %s cache\n", root.c_str(), threads, runs, cold ? "cold" : "warm");
  std::printf("%-34s %10s %8s %8s %10s\n", "", "elapsed s", "user s", "sys s", "entries");
  if (only.empty() || only == "floor")
    Measure("floor (any order)", runs, cold, [&] { return ReadFloor(root, threads); });
  if (only.empty() || only == "inode")
    Measure("floor, statx in inode order", runs, cold, [&] { return ReadFloor(root, threads, true); });
  if (only.empty() || only == "count")
    Measure("read-ahead, estimate count", runs, cold, [&] { return ReadCount(root, threads); });
  if (only.empty() || only == "walk")
    Measure("read-ahead, walk in the run's order", runs, cold, [&] { return ReadWalk(root, threads); });
  return 0;
}
