// A small file system of a test's own, to meet a full disk: a tmpfs mounted on a folder (root
// only) through the system call, never a shell, and unmounted when the test ends however it ends.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvalis::test {

class TSmallVolume {
 public:
  // folder must exist; the volume holds at most `bytes`.
  TSmallVolume(std::string folder, size_t bytes) : Folder(std::move(folder)) {
    const std::string options = "size=" + std::to_string(bytes);
    Mounted_ = ::mount("tmpfs", Folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TSmallVolume() {
    if (Mounted_) ::umount2(Folder.c_str(), MNT_DETACH);
  }
  TSmallVolume(const TSmallVolume&) = delete;
  TSmallVolume& operator=(const TSmallVolume&) = delete;

  bool Mounted() const { return Mounted_; }

  // Writes zeros into a file of the volume until no byte more fits.
  void FillUp() const {
    const int fd = ::open((Folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::vector<char> zeros(64 * 1024, 0);
    while (::write(fd, zeros.data(), zeros.size()) > 0) {
    }
    ::close(fd);
  }
  // The same, then gives back `room` bytes: a write larger than that fills the disk part-way.
  void FillUpLeaving(off_t room) const {
    FillUp();
    const std::string filler = Folder + "/filler";
    struct stat status {};
    if (::stat(filler.c_str(), &status) == 0) ::truncate(filler.c_str(), std::max<off_t>(0, status.st_size - room));
  }

 private:
  std::string Folder;
  bool Mounted_ = false;
};

}  // namespace orvalis::test
