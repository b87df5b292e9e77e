/*
 * Carries out database operations on a database picked by its alias name and turns engine errors
 * into messages for the user. OpenDatabase resolves the name to a location, checks the schema or
 * brings it up to date, and only then keeps the connection. Listing, saving, loading, deleting and
 * packing work on that connection and give an empty result, 0 or false while there is none.
 * Creating and deleting databases close it first and leave none open.
 */
#include "database/DataModuleMain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "database/PostgresConnection.h"
#include "engine/HandledException.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "sizing/SizingTree.h"

namespace orvalis {
namespace {

// lstat does not follow links, so a symbolic link is refused even when it points at a regular
// file.
bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Only a file that is a SQLite database of Sizings (or an empty one) is ever deleted as one.
bool LooksLikeSqliteFile(const std::string& path) {
  if (!IsRegularFile(path)) return false;
  // The path may have changed since the check above; O_NOFOLLOW makes the open fail if it is now a
  // link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  char header[16] = {};
  const ssize_t n = ::read(fd, header, sizeof header);
  ::close(fd);
  // SQLite treats a zero-byte file as an empty database, so there is no header to compare.
  if (n == 0) return true;
  // The 15 characters of the literal and its terminating zero make up the 16 bytes; a shorter file
  // already fails on n.
  if (n != 16 || std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  try {
    auto connection = OpenConnection(path, false);
    // The header only shows that the file is SQLite; the classification keeps another program's
    // database from being deleted. One without any tables passes.
    return ClassifyDatabase(*connection) != TDatabaseKind::Foreign;
  } catch (const TDatabaseError&) {
    return false;
  }
}

// The missing tables or columns explain a failed save only when there are some.
bool SchemaLacksColumns(TDbConnection& db) {
  // Runs while a failed save is being reported; a second error here must not replace the first
  // cause, so it counts as "nothing lacking".
  try {
    return LacksReadColumns(db);
  } catch (const TDatabaseError&) {
    return false;
  }
}

}  // namespace

std::string SaveFailureMessage(const std::string& name, const std::string& cause, bool schemaLacksColumns) {
  std::string text = "Cannot save the Sizing to the database " + name + ": " + cause;
  if (schemaLacksColumns) text += "\n\n" + std::string(kSaveErrorMessage);
  return text;
}

// The values are matched by position: connect first, then statement.
TServerTimeouts ServerTimeouts(const TKzAppConfig& config) {
  return {config.DatabaseConnectTimeout, config.DatabaseStatementTimeout};
}

std::string DatabaseMissingMessage(const std::string& location, const std::string& supportEmail) {
  return "Database Dictionary " + RedactedLocation(location) + ":  Does not exist.\n\nPlease contact Orvalis Support" +
         (supportEmail.empty() ? "" : " (" + supportEmail + ")");
}

TDataModule_Main::TDataModule_Main(TKzADSConfig& aliases, TKzAppConfig& config, TUserPrompts& prompts)
    : AliasList(aliases), Config(config), Prompts(prompts) {}

TDataModule_Main::~TDataModule_Main() = default;

void TDataModule_Main::Report(const std::string& text) { Prompts.ShowMessage(TMessageKind::Warning, text); }

void TDataModule_Main::Disconnect() {
  Db.reset();
  OpenedName.clear();
}

// The previous database is closed first, so after a false result none is open.
bool TDataModule_Main::OpenDatabase(const std::string& name) {
  Disconnect();
  const std::string location = AliasList.DictionaryPathOf(name);
  const bool server = IsPostgresLocation(location);
  if (location.empty() || (!server && !IsRegularFile(location))) {
    Report(DatabaseMissingMessage(location.empty() ? name : location, Config.Product.SupportEmail));
    return false;
  }
  // The connection stays local until the checks have passed; an early return or an error closes it
  // and leaves Db empty.
  try {
    auto connection = OpenConnection(location, false, AliasList.UserName, ServerTimeouts(Config));
    switch (ClassifyDatabase(*connection)) {
      case TDatabaseKind::Foreign: Report(ForeignDatabaseMessage(RedactedLocation(location))); return false;
      case TDatabaseKind::Empty: CreateSchema(*connection); break;
      case TDatabaseKind::Orvalis:
        // Only a strictly higher version skips the upgrade; an equal or lower one goes through
        // UpgradeDatabase, and a false from it ends the opening.
        if (ReadDBVersion(*connection) > kCurrentDBVersion) {
          // Read from, never written: only when it has every table and column the program reads.
          if (LacksReadColumns(*connection)) {
            Report(NewerVersionMessage(name, ReadDBVersion(*connection)) +
                   " It lacks tables or columns this program reads, so it is not opened.");
            return false;
          }
        } else if (!UpgradeDatabase(*connection, name, Prompts, ActivityTitle, Config.Product.SupportContact())) {
          return false;
        }
        break;
    }
    Db = std::move(connection);
    OpenedName = name;
    return true;
  } catch (const TDatabaseError& error) {
    NoteHandledException("Opening a database", error);
    Report("Cannot open the database " + name + ": " + error.what());
    return false;
  }
}

// Also false for a database of a newer version, which OpenDatabase may have let through.
bool TDataModule_Main::IsDatabaseCurrent() { return Db && ReadDBVersion(*Db) == kCurrentDBVersion; }

std::vector<TSizingSummary> TDataModule_Main::Selections() {
  if (!Db) return {};
  try {
    return ListSizings(*Db);
  } catch (const TDatabaseError& error) {
    NoteHandledException("Listing the Sizings of a database", error);
    Report("Cannot list the Sizings of " + OpenedName + ": " + error.what());
    return {};
  }
}

int32_t TDataModule_Main::SaveSizingToDB(const TOutputObject& output, const TSizingTree& tree,
                                         const std::string& description, int levels, const TProgressStep& step) {
  if (!Db) return 0;
  try {
    // The namespace is needed because the member of the same name hides the free function.
    return orvalis::SaveSizingToDB(*Db, output, tree, description, levels, step);
  } catch (const TDatabaseError& error) {
    NoteHandledException("Saving a Sizing to a database", error);
    // The schema is examined only now, after a failure, to decide whether the upgrade hint is
    // added.
    Report(SaveFailureMessage(OpenedName, error.what(), SchemaLacksColumns(*Db)));
    return 0;
  }
}

bool TDataModule_Main::LoadSizingFromDB(int32_t key, TOutputObject& output, TSizingTree& tree) {
  if (!Db) return false;
  try {
    // ReadStoredSizing runs to its end before ApplyStoredSizing starts, so an error while reading
    // leaves output and tree untouched.
    ApplyStoredSizing(ReadStoredSizing(*Db, key), output, tree);
    return true;
  } catch (const TDatabaseError& error) {
    NoteHandledException("Loading a Sizing from a database", error);
    Report("Cannot load Sizing " + std::to_string(key) + " from " + OpenedName + ": " + error.what());
    return false;
  }
}

bool TDataModule_Main::DeleteSizing(int32_t key) {
  if (!Db) return false;
  try {
    orvalis::DeleteSizing(*Db, key);
  } catch (const TDatabaseError& error) {
    NoteHandledException("Deleting a Sizing from a database", error);
    Report("Cannot delete Sizing " + std::to_string(key) + ": " + error.what());
    return false;
  }
  // The result is that of packing: false here can mean that the Sizing is gone but its space was
  // not given back.
  return PackTables();
}

bool TDataModule_Main::PackTables() {
  if (!Db) return false;
  try {
    orvalis::PackTables(*Db);
    return true;
  } catch (const TDatabaseError& error) {
    NoteHandledException("Packing a database", error);
    Report("Cannot pack " + OpenedName + ": " + error.what());
    return false;
  }
}

bool TDataModule_Main::CreateDatabase(const std::string& name) {
  Disconnect();
  if (!TKzADSConfig::IsValidName(name)) {
    Report("A database name cannot be empty or hold \"/\", \"..\", \"=\", \";\", \"[\" or \"]\": " + name);
    return false;
  }
  // Another program (or an editor) may have added the name since the list was read.
  AliasList.Load();
  if (AliasList.IndexOf(name) >= 0) {
    Report("New Database Name already exists.  Cannot Add!");
    return false;
  }
  const std::string location = TKzADSConfig::DefaultLocation(Config.DirectoryDatabase, name);
  // create_directories throws filesystem_error, not TDatabaseError, hence the wider catch. The
  // connection closes at the end of this block, before the alias is saved.
  try {
    std::filesystem::create_directories(Config.DirectoryDatabase);
    // An existing database file of that name is kept, never overwritten.
    auto connection = OpenConnection(location, true, AliasList.UserName, ServerTimeouts(Config));
    const TDatabaseKind kind = ClassifyDatabase(*connection);
    // Thrown rather than reported, so that the catch below handles it like the other creation
    // failures.
    if (kind == TDatabaseKind::Foreign) throw TDatabaseError(ForeignDatabaseMessage(location));
    // A database that already holds Orvalis tables is adopted as it stands; upgrading it is left
    // to OpenDatabase.
    if (kind == TDatabaseKind::Empty) CreateSchema(*connection);
  } catch (const std::exception& error) {
    NoteHandledException("Creating a new database", error);
    Report("Error Creating New Database " + name + ": " + error.what());
    return false;
  }
  // When the name cannot be saved, the database file made above stays on disk.
  if (!AliasList.AddAndSave(name, location)) {
    Report("Failure during Creation of New of Database: " + AliasList.LastError());
    return false;
  }
  return true;
}

bool TDataModule_Main::DeleteDatabase(const std::string& name) {
  Disconnect();
  const std::string location = AliasList.DictionaryPathOf(name);
  if (AliasList.IndexOf(name) < 0) return false;
  if (IsPostgresLocation(location)) {
    Prompts.ShowMessage(
        TMessageKind::Information,
        "The database " + name + " is on a server: its Sizings stay there. Only its name was removed from this list.");
  } else if (IsRegularFile(location) || std::filesystem::exists(location)) {
    // Existing directories and links get here too and are refused. A location where nothing exists
    // skips this branch, so only the alias goes.
    if (!LooksLikeSqliteFile(location)) {
      Report("Cannot Delete Directory\n\n" + location + " is not a database file; nothing was deleted.");
      return false;
    }
    std::error_code error;
    std::filesystem::remove(location, error);
    // SQLite keeps these beside the main file; a leftover journal could be applied to a later
    // database of the same name. A missing one is no error.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(location + suffix, error);
    // Success is judged by whether the main file is still there, since the loop overwrites the
    // error code.
    if (IsRegularFile(location)) {
      Report("Cannot Delete Directory\n\n" + location);
      return false;
    }
  }
  // The file is already dealt with at this point, so a list that cannot be saved is reported
  // without turning the result to false.
  if (!AliasList.RemoveAndSave(name)) Report("Failure during Deletion of Database: " + AliasList.LastError());
  if (AliasList.Names.empty()) {
    Config.DefaultDBAliasName.clear();
    Config.SaveSettings();
  }
  return true;
}

}  // namespace orvalis
