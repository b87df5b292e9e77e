// A fixed set of named totals (attributes, hours), zeroed with their names restored by Clear.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace orvalis {

struct TStatInfo {
  std::string Name;
  double TotSize = 0;
  double TotFile = 0;
};

template <size_t N>
class TFixedStats {
 public:
  static constexpr size_t kCount = N;

  size_t Count() const { return N; }
  const TStatInfo& operator[](size_t i) const { return Entries[i]; }

  // Adds given totals to an entry, for the readers; false when the index is out of range.
  bool Add(size_t index, double totSize, double totFile) {
    if (index >= N) return false;
    Entries[index].TotSize += totSize;
    Entries[index].TotFile += totFile;
    return true;
  }

  // Replaces the totals of an entry, for readers; false when the index is out of range.
  bool Set(size_t index, double totSize, double totFile) {
    if (index >= N) return false;
    Entries[index].TotSize = totSize;
    Entries[index].TotFile = totFile;
    return true;
  }

 protected:
  void CountFile(size_t index, double size) { Add(index, size, 1); }
  void ResetEntry(size_t index, std::string name) { Entries[index] = {std::move(name), 0, 0}; }

 private:
  std::array<TStatInfo, N> Entries;
};

}  // namespace orvalis
