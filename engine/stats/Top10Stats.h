// The largest and the oldest files of a Sizing, each list at most Top10Elements long.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "engine/SearchRec.h"

namespace orvalis {

struct TTop10Info {
  std::string FullPath;
  double FileSize = 0;
  TDateTime FileCrtDate = 0;
  TDateTime FileModDate = 0;
  TDateTime FileAccDate = 0;
};

class TTop10Stats {
 public:
  struct TEntry {
    std::string Key;  // the file name
    TTop10Info Info;
  };

  virtual ~TTop10Stats() = default;

  void Clear() { Entries.clear(); }
  size_t Count() const { return Entries.size(); }
  const TEntry& operator[](size_t i) const { return Entries[i]; }
  const std::vector<TEntry>& Items() const { return Entries; }
  // Appends an entry as stored, for the readers.
  void Add(std::string key, TTop10Info info) { Entries.push_back({std::move(key), std::move(info)}); }

 protected:
  // Puts the file at position, dropping the last entry when the list is full; dates that
  // cannot be converted become today.
  void Insert(size_t position, size_t limit, const TKzSearchRec& rec, std::string_view dirPath);
  std::vector<TEntry> Entries;
};

class TTop10FileSizeStats final : public TTop10Stats {
 public:
  // Enters the file when it is among the `limit` largest; equal sizes already listed stay ahead.
  void UpdateStats(const TKzSearchRec& rec, std::string_view dirPath, int32_t limit);
  // 1 by size, 2 by creation, 3 by modification, 4 by access date (larger or newer first,
  // dates to the whole day), anything else by file name.
  void SortBy(uint8_t mode);
  uint8_t SortMode = 0;
};

class TTop10FileOldDateStats final : public TTop10Stats {
 public:
  // Enters the file when it is among the `limit` oldest by modification date; files without a
  // convertible date are left out.
  void UpdateStats(const TKzSearchRec& rec, std::string_view dirPath, int32_t limit);
};

}  // namespace orvalis
