#include "engine/Clock.h"

#include <atomic>
#include <ctime>

namespace orvalis {
namespace {
std::atomic<bool> fixedNowSet{false};
std::atomic<double> fixedNow{0.0};
}  // namespace

TDateTime TClock::Now() {
  if (fixedNowSet.load(std::memory_order_relaxed)) return fixedNow.load(std::memory_order_relaxed);
  // A Sizing asks for the time several times per file. Within one tick of the coarse clock (a
  // few milliseconds) the time first read in that tick stands, which spares reading the precise
  // clock and converting it to local time each time.
  thread_local struct timespec lastTick { - 1, 0 };
  thread_local TDateTime lastNow = 0;
  struct timespec tick {};
  const bool ticking = clock_gettime(CLOCK_REALTIME_COARSE, &tick) == 0;
  if (ticking && tick.tv_sec == lastTick.tv_sec && tick.tv_nsec == lastTick.tv_nsec) return lastNow;
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  const TDateTime now = UnixToLocalDateTime(ts.tv_sec, static_cast<uint32_t>(ts.tv_nsec));
  if (ticking) {
    lastTick = tick;
    lastNow = now;
  }
  return now;
}

void TClock::SetFixedNow(TDateTime value) {
  fixedNow.store(value);
  fixedNowSet.store(true);
}

void TClock::UseSystemTime() { fixedNowSet.store(false); }

}  // namespace orvalis
