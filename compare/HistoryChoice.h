// Stored Sizings named on the command line: by key, by description or date as the choose
// dialog lists them, or counted back from the newest of a directory ("-1" the one before).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/StoredSizing.h"

namespace orvalis {

// The Sizings of one sized directory, oldest first; every Sizing when directory is empty. A
// directory matches with or without a trailing "/".
std::vector<TSizingSummary> SizingsOfDirectory(const std::vector<TSizingSummary>& all, const std::string& directory);

struct THistoryChoice {
  TSizingSummary Sizing;  // Key 0 when not found
  std::string Error;      // why not
};

// name: a key ("12"), a description (exact), a date ("2026-11-02", or with "hh:mm"), or "-N",
// the Nth Sizing of the directory before `before` (which must be given then). A name that
// fits several Sizings is refused with their keys, never guessed.
THistoryChoice ChooseStoredSizing(const std::vector<TSizingSummary>& all, const std::string& directory,
                                  const std::string& name, const TSizingSummary* before);

// The newest Sizing of the directory; Key 0 when it has none.
TSizingSummary NewestOfDirectory(const std::vector<TSizingSummary>& all, const std::string& directory);

}  // namespace orvalis
