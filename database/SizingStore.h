// Writing and removing Sizings in an open database. Every change is one transaction: a Sizing
// is stored whole or not at all, and its key comes from the database inside that transaction,
// so two programs saving at once get two keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvalis {

class TDbConnection;
class TOutputObject;
class TSizingTree;

// Called after each directory visited and each statistic written, for a progress bar.
using TProgressStep = std::function<void()>;

// Stores the Sizing with the directories down to levels (the root is level 0; -1 saves all)
// and returns its new key. Throws TDatabaseError, leaving the database as it was.
int32_t SaveSizingToDB(TDbConnection& db, const TOutputObject& output, const TSizingTree& tree,
                       const std::string& description, int levels, const TProgressStep& step = {});

// Removes every row of the Sizing; throws TDatabaseError, leaving the database as it was.
void DeleteSizing(TDbConnection& db, int32_t key);
// The same for several Sizings in one transaction: all of them go, or none.
void DeleteSizings(TDbConnection& db, const std::vector<int32_t>& keys);

// Gives the space of deleted rows back to the system.
void PackTables(TDbConnection& db);

}  // namespace orvalis
