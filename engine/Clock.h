// The one source of "now" and "today". Tests fix it so that ages, activity windows and bands
// are exact; the program leaves it on the system time.
#pragma once

#include "engine/DateTime.h"

namespace orvalis {

class TClock {
 public:
  static TDateTime Now();
  static TDateTime Today() { return DatePart(Now()); }
  static void SetFixedNow(TDateTime value);
  static void UseSystemTime();
};

}  // namespace orvalis
