#include "platform/DescriptorTable.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace orvalis {

void ReserveDescriptorTable(int descriptors) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t most = limit.rlim_cur == RLIM_INFINITY ? static_cast<rlim_t>(descriptors) : limit.rlim_cur;
  const int highest = static_cast<int>(std::min<rlim_t>(static_cast<rlim_t>(descriptors), most)) - 1;
  if (highest <= 0) return;
  const int anchor = ::open("/", O_PATH | O_CLOEXEC);
  if (anchor < 0) return;
  // A descriptor numbered at the top makes the kernel size the table for it; closed at once,
  // the table keeps its size.
  const int top = ::fcntl(anchor, F_DUPFD_CLOEXEC, highest);
  if (top >= 0) ::close(top);
  ::close(anchor);
}

}  // namespace orvalis
