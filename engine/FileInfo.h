// One file row of the directory-details list.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Clock.h"

namespace orvalis {

struct TFileInfo {
  std::string FileName;
  double Size = 0;
  TDateTime CrtDate = TClock::Now();
  TDateTime ModDate = CrtDate;
  TDateTime AccDate = CrtDate;
  uint32_t Attr = 0;
  std::string Owner;
  double CompSize = 0;
};

}  // namespace orvalis
