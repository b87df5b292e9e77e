/*
 * Hands each line to one process-wide callback held in an atomic.
 */
#include "platform/OutputNotice.h"

#include <atomic>

namespace orvalis {
namespace {
std::atomic<TOutputNoticeSink> NoticeSink{nullptr};
}

void SetOutputNoticeSink(TOutputNoticeSink sink) { NoticeSink = sink; }

void OutputNotice(const std::string& line) {
  // Loaded once, so the pointer tested is the one called.
  if (const TOutputNoticeSink sink = NoticeSink.load()) sink(line);
}

}  // namespace orvalis
