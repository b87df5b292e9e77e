// The test programs' fault switch: ORVALIS_TEST_FAULT=<kind>@<place> makes the program fail at
// that place on purpose. Kinds: segv, bus, fpe, ill, abort, terminate, handled (a caught
// exception, reported only while ExceptionActive is on).
#include <signal.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/HandledException.h"
#include "shell/support/TestFault.h"

namespace {

std::string Setting() {
  const char* value = std::getenv("ORVALIS_TEST_FAULT");
  return value ? value : "";
}

[[noreturn]] void ThrowThroughNoexcept() noexcept {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
  throw std::runtime_error("thrown on purpose by the fault switch");
#pragma GCC diagnostic pop
}

void Fault(std::string_view place) {
  const std::string setting = Setting();
  const size_t at = setting.find('@');
  if (at == std::string::npos || setting.substr(at + 1) != place) return;
  const std::string kind = setting.substr(0, at);
  if (kind == "segv") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  } else if (kind == "fpe") {
    volatile int zero = 0;
    volatile int result = 1 / zero;
    (void)result;
    ::raise(SIGFPE);  // where division by zero does not trap
  } else if (kind == "bus") {
    ::raise(SIGBUS);
  } else if (kind == "ill") {
    __builtin_trap();
  } else if (kind == "abort") {
    std::abort();
  } else if (kind == "terminate") {
    ThrowThroughNoexcept();
  } else if (kind == "handled") {
    try {
      throw std::runtime_error("caught on purpose by the fault switch");
    } catch (const std::exception& error) {
      orvalis::NoteHandledException("Fault switch", error);
    }
  }
}

const bool kInstalled = [] {
  orvalis::gTestFaultHook = Fault;
  return true;
}();

}  // namespace
