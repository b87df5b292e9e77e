/*
 * Appends one line per mark to a log file that is opened once, at the first mark. The time of the
 * last mark is shared by all threads, so one lock covers reading the clock, moving that time
 * forward and writing the line. The first mark counts from the building of the log object.
 */
#include "platform/PhaseClock.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace orvalis {
namespace {

struct TPhaseLog {
  int Fd = -1;
  std::chrono::steady_clock::time_point Last = std::chrono::steady_clock::now();
  std::mutex Lock;

  TPhaseLog() {
    const char* file = std::getenv("ORVALIS_PHASES");
    if (file && *file) Fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }
};

TPhaseLog& Log() {
  static TPhaseLog log;
  return log;
}

}  // namespace

void MarkPhase(std::string_view name) {
  TPhaseLog& log = Log();
  if (log.Fd < 0) return;
  std::lock_guard guard(log.Lock);
  const auto now = std::chrono::steady_clock::now();
  const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(now - log.Last).count();
  log.Last = now;
  char line[160];
  // The name is cut at 100 bytes, so with the number and the newline it fits the buffer and length
  // is what was really stored.
  const int length = std::snprintf(line, sizeof line, "%.*s %lld\n",
                                   static_cast<int>(std::min<size_t>(name.size(), 100)), name.data(), micros);
  if (length > 0) (void)!::write(log.Fd, line, static_cast<size_t>(length));
}

}  // namespace orvalis
