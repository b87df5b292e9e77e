#include "engine/HandledException.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>

namespace orvalis {
namespace {

std::mutex& SinkLock() {
  static std::mutex lock;
  return lock;
}

THandledExceptionSink& Sink() {
  static THandledExceptionSink sink;
  return sink;
}

// Read without the lock: with nothing plugged in, a catch block pays no more than this.
std::atomic<bool> gHasSink{false};

// A reporter that itself meets a handled exception must not report it again.
thread_local bool tReporting = false;

std::string TypeName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// A broken file can fail the same step once per line: the report takes the first few.
std::map<std::string, int, std::less<>>& ReportsPerStep() {
  static std::map<std::string, int, std::less<>> counts;
  return counts;
}

void Deliver(std::string_view where, const std::exception* error) noexcept {
  if (tReporting || !gHasSink.load(std::memory_order_acquire)) return;
  tReporting = true;
  try {
    std::lock_guard hold(SinkLock());
    if (const THandledExceptionSink& sink = Sink()) {
      auto& counts = ReportsPerStep();
      auto at = counts.find(where);
      if (at == counts.end()) at = counts.emplace(std::string(where), 0).first;
      const int seen = ++at->second;
      if (seen > kHandledReportsPerStep + 1) {
        // left out
      } else if (seen == kHandledReportsPerStep + 1) {
        sink(std::string(where) + ": further exceptions of this step are left out of the report");
      } else if (error) {
        sink(DescribeHandledException(where, *error));
      } else {
        sink(std::string(where) + ": an exception of an unknown type");
      }
    }
  } catch (...) {
    // The report is an extra: the step that caught the exception goes on in any case.
  }
  tReporting = false;
}

}  // namespace

void SetHandledExceptionSink(THandledExceptionSink sink) {
  std::lock_guard hold(SinkLock());
  Sink() = std::move(sink);
  ReportsPerStep().clear();
  gHasSink.store(static_cast<bool>(Sink()), std::memory_order_release);
}

std::string DescribeHandledException(std::string_view where, const std::exception& error) {
  return std::string(where) + ": " + TypeName(typeid(error)) + ": " + error.what();
}

void NoteHandledException(std::string_view where, const std::exception& error) noexcept { Deliver(where, &error); }

void NoteHandledException(std::string_view where) noexcept {
  if (!gHasSink.load(std::memory_order_acquire)) return;
  const std::exception_ptr current = std::current_exception();
  if (current) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      Deliver(where, &error);
      return;
    } catch (...) {
    }
  }
  Deliver(where, nullptr);
}

}  // namespace orvalis
