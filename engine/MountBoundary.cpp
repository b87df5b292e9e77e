/*
 * Collects the kernel's pseudo file systems from mountinfo text, then tells by device number why a
 * directory may not be entered. The start device is set on a copy, so one parsed table can serve
 * several starts.
 */
#include "engine/MountBoundary.h"

#include <fstream>

#include "platform/VolumeInfo.h"

namespace orvalis {

TMountBoundary TMountBoundary::FromMountTable(bool stayOnOneFileSystem) {
  std::ifstream mountInfo("/proc/self/mountinfo");
  return FromMountTable(mountInfo, stayOnOneFileSystem);
}

TMountBoundary TMountBoundary::FromMountTable(std::istream& mountInfo, bool stayOnOneFileSystem) {
  TMountBoundary boundary;
  boundary.OneFileSystem = stayOnOneFileSystem;
  std::string line;
  TMountInfoLine parsed;
  // A table that cannot be opened ends this loop at once and leaves Pseudo empty, so no device is
  // refused as the kernel's.
  while (std::getline(mountInfo, line))
    if (ParseMountInfoLine(line, parsed) && IsKernelPseudoFileSystem(parsed.Mount.FileSystem))
      boundary.Pseudo.push_back({parsed.Device, parsed.Mount.FileSystem});
  return boundary;
}

TMountBoundary TMountBoundary::StartingOn(uint32_t device) const {
  TMountBoundary started = *this;
  started.Start = device;
  started.HasStart = true;
  return started;
}

std::string TMountBoundary::Refusal(uint32_t device) const {
  for (const TPseudo& pseudo : Pseudo)
    if (pseudo.Device == device) return "the kernel's " + pseudo.FileSystem + " file system";
  // Without HasStart, the initial Start of 0 would refuse nearly every device.
  if (OneFileSystem && HasStart && device != Start) return "another file system";
  return {};
}

}  // namespace orvalis
