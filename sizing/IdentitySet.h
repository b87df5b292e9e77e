// The files and directories a Sizing has met, by device and inode: one per directory of the
// tree at least, so kept flat (16 bytes a slot, no allocation per entry) rather than as nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvalis {

class TIdentitySet {
 public:
  // True when the identity was not in the set (it is now).
  bool Insert(uint32_t device, uint64_t inode) {
    if ((Count + 1) * 2 > Slots.size()) Grow();
    TSlot& slot = Find(Slots, device, inode);
    if (slot.Used) return false;
    slot = {inode, device, 1};
    ++Count;
    return true;
  }
  void Clear() {
    Slots.clear();
    Slots.shrink_to_fit();
    Count = 0;
  }
  size_t Size() const { return Count; }

 private:
  struct TSlot {
    uint64_t Inode = 0;
    uint32_t Device = 0;
    uint32_t Used = 0;
  };

  static size_t Hash(uint32_t device, uint64_t inode) {
    // Inodes of one file system run in sequence: mixed so that they do not fill neighbouring slots.
    uint64_t h = (inode ^ (uint64_t{device} << 40)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
  // The slot holding the identity, or the empty one where it belongs (linear probing; the table
  // is at most half full, so an empty slot is always found).
  static TSlot& Find(std::vector<TSlot>& table, uint32_t device, uint64_t inode) {
    const size_t mask = table.size() - 1;
    for (size_t i = Hash(device, inode) & mask;; i = (i + 1) & mask) {
      TSlot& slot = table[i];
      if (!slot.Used || (slot.Inode == inode && slot.Device == device)) return slot;
    }
  }
  void Grow() {
    std::vector<TSlot> larger(Slots.empty() ? 1024 : Slots.size() * 2);
    for (const TSlot& slot : Slots)
      if (slot.Used) Find(larger, slot.Device, slot.Inode) = slot;
    Slots.swap(larger);
  }

  std::vector<TSlot> Slots;  // a power of two in size
  size_t Count = 0;
};

}  // namespace orvalis
