// NetWare trustee lines of one directory, as the NetWare client gives them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/SparseList.h"

namespace orvalis {

class TNovellRightsStats {
 public:
  // Replaces the lines by the trustee lines of the path; none when the client fails.
  void Gather(std::string_view path);

  void Clear() { Lines.Clear(); }
  void Add(std::string line) { Lines.Grow().push_back(std::move(line)); }
  size_t Count() const { return Lines.View().size(); }
  const std::vector<std::string>& Items() const { return Lines.View(); }

 private:
  TSparseList<std::string> Lines;
};

}  // namespace orvalis
