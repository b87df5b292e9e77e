/*
 * Cuts the extension out of a file name and counts the file under it, so "a.tar.gz" goes under
 * "gz".
 */
#include "engine/stats/FileExtentStats.h"

namespace orvalis {

std::string_view TFileExtentStats::ExtentOf(std::string_view fileName) {
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string_view extent = fileName.substr(dot + 1);
  if (extent.size() <= kMaxExtentChars) return extent;
  // Count characters, not bytes, and never cut inside one.
  size_t chars = 0, i = 0;
  for (; i < extent.size(); ++i) {
    if ((static_cast<unsigned char>(extent[i]) & 0xC0) == 0x80) continue;
    // Stops on the first byte of character 501, leaving i as the byte length of 500 whole
    // characters.
    if (chars++ == kMaxExtentChars) break;
  }
  return extent.substr(0, i);
}

void TFileExtentStats::UpdateStats(const TKzSearchRec& rec) {
  CountFile(ExtentOf(rec.Name), static_cast<double>(rec.Size));
}

}  // namespace orvalis
