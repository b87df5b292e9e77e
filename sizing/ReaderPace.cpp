#include "sizing/ReaderPace.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvalis {
namespace {

// Less read from storage over a stretch is a stray block, not a cold cache: a cold directory
// brings its own block and those of its entries' inodes.
constexpr int64_t kMinDiskRead = 64 * 1024;

// The read_bytes figure of /proc/<thread>/io; -1 when it cannot be read.
int64_t ReadBytesOf(int fd) {
  char text[512];
  const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
  if (length <= 0) return -1;
  text[length] = '\0';
  const char* line = std::strstr(text, "\nread_bytes:");
  unsigned long long bytes = 0;
  if (!line || std::sscanf(line + 12, "%llu", &bytes) != 1) return -1;
  return static_cast<int64_t>(bytes);
}

}  // namespace

TReaderPace::TReaderPace(std::chrono::nanoseconds window)
    : Window(window.count()),
      SchedStat(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)),
      Io(::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC)) {}

int64_t TReaderPace::ElapsedNow() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TReaderPace::TSample TReaderPace::Sample() const {
  TSample sample;
  sample.Elapsed = ElapsedNow();
  // The CPU clock of the thread itself: the scheduler's figure of the time on a CPU lags behind
  // by up to a tick for a running thread.
  timespec cpu{};
  if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) != 0) {
    sample.Busy = sample.Elapsed;  // nothing to tell: never blocked
    return sample;
  }
  sample.Busy = static_cast<int64_t>(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
  if (SchedStat.IsValid()) {
    // "<ns on a CPU> <ns waiting for one> <time slices>"; the wait is complete while it runs.
    char text[96];
    const ssize_t length = ::pread(SchedStat.Get(), text, sizeof text - 1, 0);
    unsigned long long running = 0;
    unsigned long long ready = 0;
    if (length > 0) {
      text[length] = '\0';
      if (std::sscanf(text, "%llu %llu", &running, &ready) == 2) sample.Busy += static_cast<int64_t>(ready);
    }
  }
  sample.DiskRead = Io.IsValid() ? ReadBytesOf(Io.Get()) : -1;
  return sample;
}

void TReaderPace::BeforeRead() {
  if (Open) return;
  Start = Sample();
  Open = true;
}

double TReaderPace::AfterRead() {
  if (!Open || ElapsedNow() - Start.Elapsed < Window) return -1;
  const TSample end = Sample();
  const int64_t elapsed = end.Elapsed - Start.Elapsed;
  const int64_t busy = end.Busy - Start.Busy;
  const bool readDisk = end.DiskRead < 0 || Start.DiskRead < 0 || end.DiskRead - Start.DiskRead >= kMinDiskRead;
  Start = end;
  if (elapsed <= 0 || !readDisk) return 0;
  return std::clamp(1.0 - static_cast<double>(busy) / static_cast<double>(elapsed), 0.0, 1.0);
}

}  // namespace orvalis
