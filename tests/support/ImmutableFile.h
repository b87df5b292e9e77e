// The immutable flag (chattr +i) on a file for the life of the object: a file even root cannot
// delete, for tests of failures that must name the system's reason.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace orvalis::test {

class TImmutableFile {
 public:
  explicit TImmutableFile(std::string path) : Path(std::move(path)) { Made = Set(true); }
  ~TImmutableFile() {
    if (Made) Set(false);
  }
  TImmutableFile(const TImmutableFile&) = delete;
  TImmutableFile& operator=(const TImmutableFile&) = delete;
  // False when the file system takes no such flag (or the caller may not set it).
  bool IsSet() const { return Made; }

 private:
  bool Set(bool on) const {
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  std::string Path;
  bool Made = false;
};

}  // namespace orvalis::test
