// The files and directories a Sizing has met, by device and inode: one per directory of the
// tree at least, so kept flat (a table of inodes per device, 8 bytes a slot, no allocation per
// entry) rather than as nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvalis {

class TIdentitySet {
 public:
  // True when the identity was not in the set (it is now).
  bool Insert(uint32_t device, uint64_t inode) {
    if (!TableOf(device).Insert(inode)) return false;
    ++Count;
    return true;
  }
  void Clear() {
    Tables.clear();
    Tables.shrink_to_fit();
    Last = 0;
    Count = 0;
  }
  size_t Size() const { return Count; }

 private:
  // The inodes of one device; 0 marks an empty slot, so inode 0 is kept apart.
  class TDeviceTable {
   public:
    explicit TDeviceTable(uint32_t device) : Device(device) {}
    uint32_t DeviceId() const { return Device; }
    bool Insert(uint64_t inode) {
      if (inode == 0) return !std::exchange(HasZero, true);
      // At most three quarters full: linear probing still finds a slot within a cache line or two.
      if ((Used + 1) * 4 > Slots.size() * 3) Grow();
      uint64_t& slot = Find(Slots, inode);
      if (slot != 0) return false;
      slot = inode;
      ++Used;
      return true;
    }

   private:
    static size_t Hash(uint64_t inode) {
      // Inodes of one file system run in sequence: mixed so that they do not fill neighbouring slots.
      const uint64_t h = inode * 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
    // The slot holding the inode, or the empty one where it belongs.
    static uint64_t& Find(std::vector<uint64_t>& table, uint64_t inode) {
      const size_t mask = table.size() - 1;
      for (size_t i = Hash(inode) & mask;; i = (i + 1) & mask) {
        uint64_t& slot = table[i];
        if (slot == 0 || slot == inode) return slot;
      }
    }
    void Grow() {
      std::vector<uint64_t> larger(Slots.empty() ? 1024 : Slots.size() * 2);
      for (const uint64_t inode : Slots)
        if (inode != 0) Find(larger, inode) = inode;
      Slots.swap(larger);
    }

    uint32_t Device;
    bool HasZero = false;
    size_t Used = 0;
    std::vector<uint64_t> Slots;  // a power of two in size
  };

  // A Sizing mostly stays on one device: the table used last is tried first.
  TDeviceTable& TableOf(uint32_t device) {
    if (Last < Tables.size() && Tables[Last].DeviceId() == device) return Tables[Last];
    for (Last = 0; Last < Tables.size(); ++Last)
      if (Tables[Last].DeviceId() == device) return Tables[Last];
    return Tables.emplace_back(device);
  }

  std::vector<TDeviceTable> Tables;
  size_t Last = 0;
  size_t Count = 0;
};

}  // namespace orvalis
