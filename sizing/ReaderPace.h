// Whether a reading thread waits on the disk rather than uses the CPU. Over stretches of its
// reading, it compares the time the thread was neither running nor ready to run (blocked) with
// the time the stretch took, and counts that time as waiting on the disk only when the thread
// read from the disk meanwhile. Waiting for a CPU does not count, nor does blocking without disk
// reads (on a lock whose holder was preempted, say): a loaded machine with a warm cache must
// not look like a cold one.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/UniqueFd.h"

namespace orvalis {

class TReaderPace {
 public:
  // For the calling thread only. Stretches last at least window (0: every read is one).
  explicit TReaderPace(std::chrono::nanoseconds window);

  // Around each read. AfterRead gives the share of the stretch spent waiting on the disk (0..1)
  // once it has lasted the window, and starts the next one; -1 before.
  void BeforeRead();
  double AfterRead();
  // The thread waited for work: that wait is not part of any stretch.
  void Break() { Open = false; }

 private:
  struct TSample {
    int64_t Elapsed = 0;   // steady clock, ns
    int64_t Busy = 0;      // running or ready to run, ns
    int64_t DiskRead = 0;  // bytes the thread had read from storage (-1: not known)
  };
  TSample Sample() const;
  int64_t ElapsedNow() const;

  const int64_t Window;
  // The thread's scheduler figures, for the time it waited for a CPU, where the kernel keeps
  // them (without them, that wait counts as blocked).
  TUniqueFd SchedStat;
  // The thread's I/O figures, for the bytes it read from storage; without them any blocking
  // counts as waiting on the disk.
  TUniqueFd Io;
  bool Open = false;
  TSample Start;
};

}  // namespace orvalis
