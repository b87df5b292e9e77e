// Date-times in the database: "yyyy-mm-dd hh:mm:ss.mmm" text, which both engines take for a
// timestamp column; no date (0) is NULL.
#pragma once

#include <string_view>

#include "database/DbConnection.h"
#include "engine/DateTime.h"

namespace orvalis {

TDbValue StampValue(TDateTime value);
// Accepts the form above with or without the fraction; anything else reads as no date.
TDateTime StampToDateTime(std::string_view text);

}  // namespace orvalis
