/*
 * Keeps bounded lists by insertion: an update finds the first entry the new file outranks, and
 * Insert places it there when that position is below the limit. The search stops at the first
 * match, so it relies on the list still being in ranking order: falling size in one list, rising
 * modification date in the other. SortBy rearranges the size list for display, so updates belong
 * before a sort by anything but size.
 */
#include "engine/stats/Top10Stats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Clock.h"
#include "engine/PathRoutines.h"

namespace orvalis {
namespace {

// Whole days for the date orders (a stable key keeps the sort a strict ordering); NaN from a
// damaged file sorts last.
double DayKey(TDateTime value) {
  // Rounds to the nearest day, not down: in the default rounding mode 100.75 and 101.25 both give
  // 101 and count as equal.
  return std::isnan(value) ? -std::numeric_limits<double>::infinity() : std::nearbyint(value);
}

// NaN compares false with every size, which would break the strict ordering the sort needs.
double SizeKey(double value) { return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value; }

// A negative limit becomes 0; no position is below 0, so nothing is entered.
size_t LimitOf(int32_t limit) { return limit > 0 ? static_cast<size_t>(limit) : 0; }

}  // namespace

void TTop10Stats::Insert(size_t position, size_t limit, const TKzSearchRec& rec, std::string_view dirPath) {
  const TDateTime today = TClock::Today();
  auto dateOr = [today](uint32_t packed) { return UnpackDateTime(packed).value_or(today); };
  TTop10Info info{JoinPath(dirPath, rec.Name), static_cast<double>(rec.Size), dateOr(rec.CreateTime),
                  dateOr(rec.WriteTime), dateOr(rec.AccessTime)};
  // Callers ensure position < limit, so limit is at least 1 and limit - 1 cannot wrap. With limit
  // 10 and 10 entries, the last is dropped before the new one goes in.
  if (Entries.size() >= limit) Entries.resize(limit - 1);
  Entries.insert(Entries.begin() + static_cast<std::ptrdiff_t>(std::min(position, Entries.size())),
                 TEntry{rec.Name, std::move(info)});
}

void TTop10FileSizeStats::UpdateStats(const TKzSearchRec& rec, std::string_view dirPath, int32_t limit) {
  const auto size = static_cast<double>(rec.Size);
  const size_t n = LimitOf(limit);
  // With sizes 90, 50, 20 and a new 50, the first smaller entry is 20, so the position is 2.
  // Without a smaller entry the position is the end of the list.
  const auto smaller =
      std::find_if(Entries.begin(), Entries.end(), [size](const TEntry& e) { return e.Info.FileSize < size; });
  const auto position = static_cast<size_t>(smaller - Entries.begin());
  if (position < n) Insert(position, n, rec, dirPath);
}

void TTop10FileSizeStats::SortBy(uint8_t mode) {
  SortMode = mode;
  auto newestFirst = [](TDateTime TTop10Info::*date) {
    return [date](const TEntry& a, const TEntry& b) { return DayKey(a.Info.*date) > DayKey(b.Info.*date); };
  };
  switch (mode) {
    case 1:
      std::stable_sort(Entries.begin(), Entries.end(), [](const TEntry& a, const TEntry& b) {
        return SizeKey(a.Info.FileSize) > SizeKey(b.Info.FileSize);
      });
      break;
    case 2: std::stable_sort(Entries.begin(), Entries.end(), newestFirst(&TTop10Info::FileCrtDate)); break;
    case 3: std::stable_sort(Entries.begin(), Entries.end(), newestFirst(&TTop10Info::FileModDate)); break;
    case 4: std::stable_sort(Entries.begin(), Entries.end(), newestFirst(&TTop10Info::FileAccDate)); break;
    default:
      std::stable_sort(Entries.begin(), Entries.end(),
                       [](const TEntry& a, const TEntry& b) { return std::strcoll(a.Key.c_str(), b.Key.c_str()) < 0; });
      break;
  }
}

void TTop10FileOldDateStats::UpdateStats(const TKzSearchRec& rec, std::string_view dirPath, int32_t limit) {
  const auto modified = UnpackDateTime(rec.WriteTime);
  // Leaving here also keeps Insert's fall-back to today from standing in for the modification
  // date.
  if (!modified) return;
  const size_t n = LimitOf(limit);
  const TDateTime date = *modified;
  const auto later =
      std::find_if(Entries.begin(), Entries.end(), [date](const TEntry& e) { return e.Info.FileModDate > date; });
  const auto position = static_cast<size_t>(later - Entries.begin());
  if (position < n) Insert(position, n, rec, dirPath);
}

}  // namespace orvalis
