// What the program does with its databases at start-up and what batch mode's "/DBSAVE=" asks.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

class TKzADSConfig;
class TKzAppConfig;
class TOutputObject;
class TSizingTree;
class TUserPrompts;

// Reads the alias list; an empty one becomes "DB1" and "SampleData", and the first start after
// an installation adds "SampleData" when it is missing. "DB1" is made as an empty database and
// "SampleData" copied from the shipped one when their files are missing. False when ADS.ini
// cannot be read (reported).
bool PrepareDatabases(TKzADSConfig& aliases, TKzAppConfig& config, TUserPrompts& prompts);

// "/DBSAVE=alias,name[,level]": the alias before the first ",", the name up to the next ","
// (or the rest), the level after it (at most 10 characters); a missing or malformed level
// means -1, all levels.
struct TDatabaseSaveRequest {
  std::string Alias;
  std::string Description;
  int Levels = -1;
};
TDatabaseSaveRequest ParseDatabaseSave(std::string_view value);

// Opens the alias and saves the Sizing without any dialog; failures are reported through
// prompts. Returns the new key, or 0.
int32_t SaveSizingInBatch(const TDatabaseSaveRequest& request, const TOutputObject& output, const TSizingTree& tree,
                          TKzAppConfig& config, TUserPrompts& prompts);

}  // namespace orvalis
