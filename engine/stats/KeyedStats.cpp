/*
 * Totals per text key, with case ignored, in a list that can be reordered. A key is resolved to a
 * slot through three steps of rising cost: the last key, an index of exact spellings, and an index
 * of upper-cased keys. LayoutCount ties them together: it rises whenever slots may change, and
 * slots remembered under an older count are not used.
 */
#include "engine/stats/KeyedStats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/TextCase.h"

namespace orvalis {
namespace {

// NaN totals (from a damaged file) would break the ordering the sort relies on.
double OrderValue(double value) { return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value; }

}  // namespace

void TKeyedStats::Clear() {
  ++LayoutCount;
  Entries.clear();
  Index.Clear();
}

const TFileTypeInfo* TKeyedStats::Find(std::string_view key) const {
  const size_t slot = Index.Find(UpperCase(key));
  return slot == TTextIndex::npos ? nullptr : &Entries[slot].Info;
}

TKeyedStats::TEntry& TKeyedStats::EntryFor(std::string_view key) {
  // Neighbouring files mostly share their type, extension and owner: the entry of the key asked
  // for last is tried before casing and hashing.
  if (LastLayout == LayoutCount && LastSlot < Entries.size() && key == LastKey) return Entries[LastSlot];
  // Emptied here on first use after a layout change, not in Clear or Reindex.
  if (RawLayout != LayoutCount) {
    RawIndex.Clear();
    RawLayout = LayoutCount;
  }
  size_t slot = RawIndex.Find(key);
  if (slot == TTextIndex::npos) {
    UpperCaseInto(key, UpperKey);
    slot = Index.Find(UpperKey);
    if (slot == TTextIndex::npos) {
      // The entry keeps the spelling seen first: after "Txt", a later "TXT" finds the same slot
      // and only adds a spelling to RawIndex.
      slot = Entries.size();
      Index.Set(UpperKey, slot);
      Entries.push_back({std::string(key), {}});
    }
    RawIndex.Set(key, slot);
  }
  LastKey.assign(key);
  LastSlot = slot;
  LastLayout = LayoutCount;
  return Entries[slot];
}

void TKeyedStats::CountFile(std::string_view key, double size) {
  TFileTypeInfo& info = EntryFor(key).Info;
  info.TotSize += size;
  info.TotFile += 1;
}

// Totals accumulate over repeated calls, but the latest seq replaces the one before.
void TKeyedStats::Add(std::string_view key, double totSize, double totFile, int32_t seq) {
  TFileTypeInfo& info = EntryFor(key).Info;
  info.Seq = seq;
  info.TotSize += totSize;
  info.TotFile += totFile;
}

void TKeyedStats::Set(std::string_view key, double totSize, double totFile) {
  TFileTypeInfo& info = EntryFor(key).Info;
  info.TotSize = totSize;
  info.TotFile = totFile;
}

void TKeyedStats::SortEntries(uint8_t mode) {
  // Greater-than puts the largest value first; equal values keep their present order because the
  // sort is stable.
  auto byValue = [](auto value) { return [value](const TEntry& a, const TEntry& b) { return value(a) > value(b); }; };
  switch (static_cast<TStatsSortMode>(mode)) {
    case TStatsSortMode::BySeq:
      std::stable_sort(Entries.begin(), Entries.end(), byValue([](const TEntry& e) { return e.Info.Seq; }));
      break;
    case TStatsSortMode::BySize:
      std::stable_sort(Entries.begin(), Entries.end(),
                       byValue([](const TEntry& e) { return OrderValue(e.Info.TotSize); }));
      break;
    case TStatsSortMode::ByCount:
      // Counts are compared as whole numbers, so 2.2 and 2 tie.
      std::stable_sort(Entries.begin(), Entries.end(),
                       byValue([](const TEntry& e) { return OrderValue(std::nearbyint(e.Info.TotFile)); }));
      break;
    // Any other mode sorts by name, ascending, in the order of the current C locale.
    default:
      std::stable_sort(Entries.begin(), Entries.end(),
                       [](const TEntry& a, const TEntry& b) { return std::strcoll(a.Key.c_str(), b.Key.c_str()) < 0; });
      break;
  }
  Reindex();
}

void TKeyedStats::Reindex() {
  ++LayoutCount;
  // The keys are the same as before the sort, so Set overwrites each position and Index needs no
  // clearing.
  for (size_t i = 0; i < Entries.size(); ++i) Index.Set(UpperCase(Entries[i].Key), i);
}

// Entries added later go to the end until this is called again.
void TSortableKeyedStats::SortBy(uint8_t mode) {
  SortMode = mode;
  SortEntries(mode);
}

}  // namespace orvalis
