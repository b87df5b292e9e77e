/*
 * Reads the /proc/self/exe link and cuts the path at its last slash.
 */
#include "platform/ExecutablePath.h"

#include <unistd.h>

namespace orvalis {

std::string ExecutableDirectory() {
  std::string self(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
  // readlink cuts a long path silently, so a completely filled buffer counts as unknown.
  if (length <= 0 || static_cast<size_t>(length) >= self.size()) return {};
  self.resize(static_cast<size_t>(length));
  const size_t slash = self.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : self.substr(0, slash);
}

}  // namespace orvalis
