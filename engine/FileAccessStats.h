// Access entries of one directory: who may do what, in the order the system listed them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvalis {

struct TFileAccessInfo {
  std::string UserName;
  uint32_t AccessMask = 0;
  uint8_t ACEFlag = 0;  // bits 0..3: object inherit, container inherit, inherit only, no propagate
  uint8_t ACEType = 0;  // 0 allowed, 1 denied
};

class TFileAccessStats {
 public:
  using TEntry = std::pair<std::string, TFileAccessInfo>;  // key: the trustee's user name

  void Clear() { Entries.clear(); }
  void Add(std::string key, TFileAccessInfo info) { Entries.emplace_back(std::move(key), std::move(info)); }
  size_t Count() const { return Entries.size(); }
  const TEntry& operator[](size_t i) const { return Entries[i]; }
  const std::vector<TEntry>& Items() const { return Entries; }

 private:
  std::vector<TEntry> Entries;
};

}  // namespace orvalis
