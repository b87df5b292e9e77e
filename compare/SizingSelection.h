// One side of a comparison: the stored Sizing chosen for it. A zero date means not chosen yet.
#pragma once

#include <cstdint>
#include <string>

#include "engine/DateTime.h"

namespace orvalis {

struct TSizingSelection {
  std::string Database;
  int32_t Key = 0;
  std::string Directory;
  std::string Description;
  TDateTime Date = 0;

  bool Chosen() const { return Date != 0; }
  // "yyyy/mm/dd hh:mm - description", as the side's label shows it.
  std::string LabelText() const;
};

}  // namespace orvalis
