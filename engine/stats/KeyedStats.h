// An ordered list of (key, totals) entries, looked up without regard to letter case. The base of
// every statistic that groups files under a text: bands, types, extensions, owners.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextIndex.h"

namespace orvalis {

struct TFileTypeInfo {
  std::string Name;  // kept for the file formats; always empty
  int32_t Seq = 0;   // band position for size bands, else 0
  double TotSize = 0;
  double TotFile = 0;
};

// How SortBy orders a keyed list; values are the stored mode bytes.
enum class TStatsSortMode : uint8_t { BySeq = 0, BySize = 1, ByCount = 2, ByKey = 3 };

class TKeyedStats {
 public:
  struct TEntry {
    std::string Key;
    TFileTypeInfo Info;
  };

  virtual ~TKeyedStats() = default;

  void Clear();
  size_t Count() const { return Entries.size(); }
  const TEntry& operator[](size_t i) const { return Entries[i]; }
  const std::vector<TEntry>& Items() const { return Entries; }
  // nullptr when no entry has the key (any letter case).
  const TFileTypeInfo* Find(std::string_view key) const;

  // Adds the totals to the entry of the key, appending it when new. Used by the readers.
  void Add(std::string_view key, double totSize, double totFile, int32_t seq = 0);
  // Replaces the totals of the entry of the key, appending it when new; its Seq stays. For
  // readers whose files may name an entry twice: the later totals win.
  void Set(std::string_view key, double totSize, double totFile);

 protected:
  // One file of the given size under the key.
  void CountFile(std::string_view key, double size);
  // The position of the key's entry, appended when new; valid while Layout() stays the same.
  size_t SlotOf(std::string_view key) {
    const TEntry& entry = EntryFor(key);  // may grow the list
    return static_cast<size_t>(&entry - Entries.data());
  }
  void CountFileAt(size_t slot, double size) {
    TFileTypeInfo& info = Entries[slot].Info;
    info.TotSize += size;
    info.TotFile += 1;
  }
  // Changes whenever entries are removed or reordered.
  uint64_t Layout() const { return LayoutCount; }
  // Orders the list; the key order follows the locale's collation.
  void SortEntries(uint8_t mode);

 private:
  TEntry& EntryFor(std::string_view key);
  void Reindex();

  std::vector<TEntry> Entries;
  TTextIndex Index;  // upper-cased key
  // Keys as given, seen since the layout last changed: each spelling is cased once.
  TTextIndex RawIndex;
  uint64_t RawLayout = 0;
  std::string UpperKey;  // reused buffer: no allocation per file for known keys
  uint64_t LayoutCount = 0;
  // The key asked for last, as given, and its entry while the layout stays.
  std::string LastKey;
  size_t LastSlot = 0;
  uint64_t LastLayout = static_cast<uint64_t>(-1);
};

// A keyed list whose order the views choose.
class TSortableKeyedStats : public TKeyedStats {
 public:
  // Mode 0 by Seq, 1 by total size, 2 by file count (each larger first), any other by key.
  void SortBy(uint8_t mode);
  uint8_t SortMode = 0;
};

}  // namespace orvalis
