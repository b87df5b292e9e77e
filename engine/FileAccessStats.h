// Access entries of one directory: who may do what, in the order the system listed them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SparseList.h"

namespace orvalis {

// Bits of TFileAccessInfo::ACEFlag.
inline constexpr uint8_t kAceObjectInherit = 0x1;
inline constexpr uint8_t kAceContainerInherit = 0x2;
inline constexpr uint8_t kAceInheritOnly = 0x4;
inline constexpr uint8_t kAceNoPropagate = 0x8;
// The entry came from a parent.
inline constexpr uint8_t kAceInherited = 0x10;

// Generic rights of TFileAccessInfo::AccessMask that the r, w and x permissions stand for.
inline constexpr uint32_t kGenericRead = 0x80000000;
inline constexpr uint32_t kGenericWrite = 0x40000000;
inline constexpr uint32_t kGenericExecute = 0x20000000;

// A user and a group may share a name ("root"): the trustee says which it is.
inline std::string UserTrustee(std::string_view name) { return "user:" + std::string(name); }
inline std::string GroupTrustee(std::string_view name) { return "group:" + std::string(name); }

struct TFileAccessInfo {
  std::string UserName;
  uint32_t AccessMask = 0;
  uint8_t ACEFlag = 0;  // bits 0..4: object inherit, container inherit, inherit only, no propagate, inherited
  uint8_t ACEType = 0;  // 0 allowed, 1 denied
};

class TFileAccessStats {
 public:
  using TEntry = std::pair<std::string, TFileAccessInfo>;  // key: the trustee's user name

  // Appends the access entries of the path; a directory's default entries follow as inherited
  // ones. A path whose entries cannot be read gets the one error entry instead.
  void Gather(std::string_view path);
  static const std::string& ErrorKey();

  void Clear() { Entries.Clear(); }
  void Add(std::string key, TFileAccessInfo info) { Entries.Grow().emplace_back(std::move(key), std::move(info)); }
  size_t Count() const { return Entries.View().size(); }
  const TEntry& operator[](size_t i) const { return Entries.View()[i]; }
  const std::vector<TEntry>& Items() const { return Entries.View(); }

 private:
  TSparseList<TEntry> Entries;
};

}  // namespace orvalis
