// The excluded-directory rule of a Sizing: a directory is left out when its path contains one
// of the entries, without regard to letter case. Immutable once built, so the read-ahead
// workers can share it with the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TDirExclusion {
 public:
  TDirExclusion() = default;
  explicit TDirExclusion(const std::vector<std::string>& excludeDirs);

  bool Includes(std::string_view path) const;
  bool Empty() const { return UpperEntries.empty(); }

 private:
  std::vector<std::string> UpperEntries;
};

}  // namespace orvalis
