// Lowers the priority of the calling thread while a Sizing runs minimised, and puts it back.
// A thread priority below normal (-1, -2) raises the thread's nice value (by 5 or 10) and
// lowers its I/O priority (the lowest best-effort level, or the idle class for -2); threads it
// starts meanwhile inherit both. Normal and higher priorities change nothing: raising one
// needs privileges. The nice value is only raised when it can be lowered again afterwards
// (root, or an RLIMIT_NICE that allows it); the I/O priority can always be put back.
#pragma once

namespace orvalis {

class TLoweredThreadPriority {
 public:
  explicit TLoweredThreadPriority(int threadPriority);
  ~TLoweredThreadPriority();
  TLoweredThreadPriority(const TLoweredThreadPriority&) = delete;
  TLoweredThreadPriority& operator=(const TLoweredThreadPriority&) = delete;

  bool CpuLowered() const { return NiceRaised; }
  bool IoLowered() const { return IoChanged; }

 private:
  int Thread = 0;
  int OldNice = 0;
  int OldIoPriority = 0;
  bool NiceRaised = false;
  bool IoChanged = false;
};

// The calling thread's nice value and I/O priority (class << 13 | level), for tests and logs.
int CurrentThreadNice();
int CurrentThreadIoPriority();

}  // namespace orvalis
