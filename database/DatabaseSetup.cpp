/*
 * Prepares the alias list and the starting database files, and saves a Sizing to a named database
 * without dialogs. SaveSizingInBatch takes a request of the kind ParseDatabaseSave splits from the
 * command value, runs PrepareDatabases, then opens and saves through a TDataModule_Main of its
 * own. If preparing or opening fails, it ends with 0.
 */
#include "database/DatabaseSetup.h"

#include <charconv>
#include <filesystem>

#include "database/DataModuleMain.h"
#include "database/KzADSConfig.h"
#include "engine/HandledException.h"
#include "engine/PathRoutines.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"

namespace orvalis {
namespace {

namespace fs = std::filesystem;

// An absent shipped file falls through to a new empty database; once a copy is tried, the function
// ends there even if the copy failed.
void MakeMissingFile(const std::string& location, const std::string& shipped) {
  std::error_code error;
  if (location.empty() || IsPostgresLocation(location) || fs::exists(location, error)) return;
  fs::create_directories(fs::path(location).parent_path(), error);
  if (!shipped.empty() && fs::exists(shipped, error)) {
    fs::copy_file(shipped, location, error);
    return;
  }
  try {
    auto db = OpenConnection(location, true);
    if (IsEmptyDatabase(*db)) CreateSchema(*db);
  } catch (const TDatabaseError&) {
    NoteHandledException("Creating the default database");
    // Opening it later reports the problem where the user can act on it.
  }
}

}  // namespace

bool PrepareDatabases(TKzADSConfig& aliases, TKzAppConfig& config, TUserPrompts& prompts) {
  if (!aliases.Load()) {
    prompts.ShowMessage(TMessageKind::Warning, aliases.LastError());
    return false;
  }
  if (!aliases.LastError().empty()) prompts.ShowMessage(TMessageKind::Information, aliases.LastError());
  aliases.Rebase(config.MovedFrom(), config.Paths().Home);
  // Must be read before SetDefaults, which fills an empty list.
  const bool fresh = aliases.Names.empty();
  aliases.SetDefaults(config.DirectoryDatabase);
  if (config.IsFirstStart) aliases.AddSampleData(config.DirectoryDatabase);
  // On later starts a file that has disappeared is not made again.
  if (fresh || config.IsFirstStart) {
    MakeMissingFile(aliases.DictionaryPathOf("DB1"), "");
    MakeMissingFile(aliases.DictionaryPathOf("SampleData"),
                    JoinPath(config.Paths().ShareDirectory, "Data/SampleData.sqlite"));
  }
  return true;
}

TDatabaseSaveRequest ParseDatabaseSave(std::string_view value) {
  TDatabaseSaveRequest request;
  const size_t first = value.find(',');
  request.Alias = std::string(value.substr(0, first));
  if (first == std::string_view::npos) return request;
  std::string_view rest = value.substr(first + 1);
  // The level is the number after the last comma; any other comma belongs to the description.
  const size_t last = rest.rfind(',');
  // "DB1,Test,3" gives "Test" and level 3; "DB1,Sales, May" keeps "Sales, May" because the tail is
  // no number; "DB1,2024" has no second comma, so "2024" is the description.
  if (last != std::string_view::npos) {
    const std::string_view tail = rest.substr(last + 1);
    const bool number = !tail.empty() && tail.find_first_not_of("-0123456789") == std::string_view::npos;
    if (number || tail.empty()) {
      // A tail such as "1-2" or "9999999999" does not convert to an int: it is still cut off the
      // description, and the level stays -1.
      const std::string_view level = tail.substr(0, 10);
      int parsed = -1;
      const auto result = std::from_chars(level.data(), level.data() + level.size(), parsed);
      if (result.ec == std::errc() && result.ptr == level.data() + level.size() && !level.empty())
        request.Levels = parsed;
      rest = rest.substr(0, last);
    }
  }
  request.Description = std::string(rest);
  return request;
}

int32_t SaveSizingInBatch(const TDatabaseSaveRequest& request, const TOutputObject& output, const TSizingTree& tree,
                          TKzAppConfig& config, TUserPrompts& prompts) {
  TKzADSConfig aliases(config.DirectoryADSINI);
  if (!PrepareDatabases(aliases, config, prompts)) return 0;
  TDataModule_Main module(aliases, config, prompts);
  if (!module.OpenDatabase(request.Alias)) return 0;
  return module.SaveSizingToDB(output, tree, request.Description, request.Levels);
}

}  // namespace orvalis
