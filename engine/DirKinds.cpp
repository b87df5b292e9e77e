/*
 * Gives each kind name one small id, whatever its letter case, and picks the heaviest kind of a
 * directory's tally.
 */
#include "engine/DirKinds.h"

#include "engine/TextCase.h"

namespace orvalis {

void TDirKinds::Clear() {
  KindNames.clear();
  IdByUpperName.clear();
  Source = TDirKindSource::None;
}

int32_t TDirKinds::Intern(std::string_view name) {
  UpperCaseInto(name, Upper);
  // The next id is the current size, so an id indexes KindNames.
  const auto [it, added] = IdByUpperName.try_emplace(Upper, static_cast<int32_t>(KindNames.size()));
  if (added) KindNames.emplace_back(name);
  return it->second;
}

std::string_view TDirKindTally::Winner() const {
  const TCount* best = nullptr;
  for (const TCount& k : Kinds)
    if (!best || k.Bytes > best->Bytes) best = &k;
  return best ? std::string_view(best->Name) : std::string_view();
}

}  // namespace orvalis
