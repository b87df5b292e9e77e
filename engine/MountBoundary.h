// Which mounted file systems a walk enters: never the kernel's own (proc, sysfs, ...), which
// hold no files of the user's and would add figures of their own; with "Stay on one file
// system", only the file system of the directory the walk started in. Immutable once set up, so
// the read-ahead workers share it with the walk.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace orvalis {

class TMountBoundary {
 public:
  // Enters everything.
  TMountBoundary() = default;
  // The kernel's file systems from a mount table (/proc/self/mountinfo as the default).
  static TMountBoundary FromMountTable(bool stayOnOneFileSystem);
  static TMountBoundary FromMountTable(std::istream& mountInfo, bool stayOnOneFileSystem);

  // The same rule for a walk that starts on the given device.
  TMountBoundary StartingOn(uint32_t device) const;

  // Empty when a directory on device may be entered; else why not, for the log.
  std::string Refusal(uint32_t device) const;
  bool Enters(uint32_t device) const {
    if (device == Start && HasStart) return true;  // the common case: no mount crossed
    return Refusal(device).empty();
  }
  bool StaysOnOneFileSystem() const { return OneFileSystem; }

 private:
  struct TPseudo {
    uint32_t Device;
    std::string FileSystem;
  };
  std::vector<TPseudo> Pseudo;
  bool OneFileSystem = false;
  bool HasStart = false;
  uint32_t Start = 0;
};

}  // namespace orvalis
