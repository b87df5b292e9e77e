/*
 * Lowers a thread's nice and I/O priorities in the constructor and restores them in the
 * destructor. The two are handled independently, each with its own flag, so only a change that
 * succeeded is undone. The thread id is stored, so the restore is aimed at the thread that was
 * lowered.
 */
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace orvalis {
namespace {

// The kernel's I/O priority interface (linux/ioprio.h), which glibc does not wrap.
constexpr int kIoprioWhoProcess = 1;  // with a thread id: that thread
constexpr int kIoprioClassShift = 13;
constexpr int kIoprioClassBestEffort = 2;
constexpr int kIoprioClassIdle = 3;
// The class sits above bit 13 and the level below it: (2 << 13) | 7 is 16391, 7 being the lowest
// level.
constexpr int kIoprioLowestBestEffort = (kIoprioClassBestEffort << kIoprioClassShift) | 7;
constexpr int kIoprioIdle = kIoprioClassIdle << kIoprioClassShift;

int ThreadId() { return static_cast<int>(::syscall(SYS_gettid)); }

int GetIoPriority(int thread) { return static_cast<int>(::syscall(SYS_ioprio_get, kIoprioWhoProcess, thread)); }
bool SetIoPriority(int thread, int priority) {
  return ::syscall(SYS_ioprio_set, kIoprioWhoProcess, thread, priority) == 0;
}

int NiceOf(int thread) {
  // -1 is a valid nice value as well as the error return, so only errno, cleared first, tells them
  // apart.
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
  return errno == 0 ? nice : 0;
}

// Whether this thread may set its nice value back to `nice` after raising it.
bool MayLowerNiceTo(int nice) {
  if (::geteuid() == 0) return true;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NICE, &limit) != 0) return false;
  if (limit.rlim_cur == RLIM_INFINITY) return true;
  // The limit is stored as 20 minus the lowest nice value allowed: a limit of 20 allows going back
  // to 0, a limit of 0 does not.
  return 20 - static_cast<long>(limit.rlim_cur) <= nice;
}

}  // namespace

TLoweredThreadPriority::TLoweredThreadPriority(int threadPriority) : Thread(ThreadId()) {
  if (threadPriority >= 0) return;
  const bool lowest = threadPriority <= -2;
  OldNice = NiceOf(Thread);
  if (MayLowerNiceTo(OldNice)) {
    // Capped at 19, the highest nice value: 12 + 10 becomes 19. A thread already at 19 counts as
    // unchanged.
    const int lowered = OldNice + (lowest ? 10 : 5) > 19 ? 19 : OldNice + (lowest ? 10 : 5);
    NiceRaised = lowered != OldNice && ::setpriority(PRIO_PROCESS, static_cast<id_t>(Thread), lowered) == 0;
  }
  OldIoPriority = GetIoPriority(Thread);
  // A negative old value means the read failed; without a value to restore, the I/O priority is
  // left alone.
  if (OldIoPriority >= 0) IoChanged = SetIoPriority(Thread, lowest ? kIoprioIdle : kIoprioLowestBestEffort);
}

TLoweredThreadPriority::~TLoweredThreadPriority() {
  if (NiceRaised) ::setpriority(PRIO_PROCESS, static_cast<id_t>(Thread), OldNice);
  if (IoChanged) SetIoPriority(Thread, OldIoPriority);
}

int CurrentThreadNice() { return NiceOf(ThreadId()); }
int CurrentThreadIoPriority() { return GetIoPriority(ThreadId()); }

}  // namespace orvalis
