// File-system flags for tests; kept apart from TestSupport.cpp because it reports through gtest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/TestSupport.h"

namespace orvalis::test {

void SetNoDump(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0) << path;
  int flags = 0;
  const bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_NODUMP_FL, true) &&
                  ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  const int error = errno;
  ::close(fd);
  ASSERT_TRUE(ok) << "cannot set the nodump flag on " << path << ": " << std::strerror(error);
}

}  // namespace orvalis::test
