#include "engine/DirExclusion.h"

#include "engine/TextCase.h"

namespace orvalis {

TDirExclusion::TDirExclusion(const std::vector<std::string>& excludeDirs) {
  for (const auto& entry : excludeDirs)
    // An empty entry (from a stray comma) would otherwise exclude every directory.
    if (!entry.empty()) UpperEntries.push_back(UpperCase(entry));
}

bool TDirExclusion::Includes(std::string_view path) const {
  if (UpperEntries.empty()) return true;
  const std::string upperPath = UpperCase(path);
  for (const auto& entry : UpperEntries)
    if (upperPath.find(entry) != std::string::npos) return false;
  return true;
}

}  // namespace orvalis
