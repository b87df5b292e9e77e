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
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  return UnixToLocalDateTime(ts.tv_sec, static_cast<uint32_t>(ts.tv_nsec));
}

void TClock::SetFixedNow(TDateTime value) {
  fixedNow.store(value);
  fixedNowSet.store(true);
}

void TClock::UseSystemTime() { fixedNowSet.store(false); }

}  // namespace orvalis
