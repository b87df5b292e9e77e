// Every database operation the windows and batch mode use, on the database picked by name from
// the alias list: open (with the schema created or upgraded), save, load, delete, pack, create
// and delete databases. Messages go through TUserPrompts with the program's texts; the core
// calls of SizingStore and StoredSizing do the work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/DbConnection.h"
#include "database/KzADSConfig.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "database/StoredSizing.h"

namespace orvalis {

class TKzAppConfig;
class TOutputObject;
class TSizingTree;
class TUserPrompts;

class TDataModule_Main {
 public:
  TDataModule_Main(TKzADSConfig& aliases, TKzAppConfig& config, TUserPrompts& prompts);
  ~TDataModule_Main();

  TKzADSConfig& Aliases() { return AliasList; }
  // The open database, or nullptr.
  TDbConnection* Connection() { return Db.get(); }
  const std::string& OpenName() const { return OpenedName; }

  // Opens the database of the name, creating the schema of an empty one and upgrading an
  // older one. A missing SQLite file or an unknown name is reported and gives false.
  bool OpenDatabase(const std::string& name);
  void Disconnect();
  bool IsDatabaseCurrent();

  // The Sizings of the open database, newest first; empty (reported) on failure.
  std::vector<TSizingSummary> Selections();

  // Stores the Sizing in the open database; the new key, or 0 after a reported failure.
  int32_t SaveSizingToDB(const TOutputObject& output, const TSizingTree& tree, const std::string& description,
                         int levels, const TProgressStep& step = {});
  // Reads the Sizing completely, then replaces output and tree; false (reported, nothing
  // changed) on failure.
  bool LoadSizingFromDB(int32_t key, TOutputObject& output, TSizingTree& tree);
  bool DeleteSizing(int32_t key);
  bool PackTables();

  // A new SQLite database "name" in the data folder, added to the alias list.
  bool CreateDatabase(const std::string& name);
  // A SQLite database loses its own file; a server database only its alias (said so).
  bool DeleteDatabase(const std::string& name);

  TActivityTitle ActivityTitle;  // where the upgrade shows its steps

 private:
  void Report(const std::string& text);

  TKzADSConfig& AliasList;
  TKzAppConfig& Config;
  TUserPrompts& Prompts;
  std::unique_ptr<TDbConnection> Db;
  std::string OpenedName;
};

// The texts shown to the user.
std::string DatabaseMissingMessage(const std::string& location, const std::string& supportEmail);
// The real cause first; the upgrade hint only when the database lacks tables or columns.
std::string SaveFailureMessage(const std::string& name, const std::string& cause, bool schemaLacksColumns);
// The server time limits the settings give.
TServerTimeouts ServerTimeouts(const TKzAppConfig& config);
inline constexpr std::string_view kSaveErrorMessage =
    "Error Writing to Database.  Table: Sizing_Main.\n\nHave you upgraded this Database?\n\n"
    "Contact Support for help updating your Database to the New Version.";

}  // namespace orvalis
