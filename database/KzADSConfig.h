// The list of databases the program knows, kept in "ADS.ini": section SETTINGS with
// COMMCALLTRACE, section Databases with one line per database, name "=" location ";D". The
// location is the path of a SQLite file or a PostgreSQL connection URI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

inline constexpr std::string_view kADSIniFileName = "ADS.ini";

class TKzADSConfig {
 public:
  // folder: where "ADS.ini" lives (the DirectoryADSINI setting).
  explicit TKzADSConfig(std::string folder);

  std::vector<std::string> Names;
  std::vector<std::string> Lines;  // "name=location;D"
  int CommCallTrace = 1;
  // [SETTINGS] USERNAME: the role a server database is reached as when its URI names none;
  // empty leaves it to libpq (PGUSER, then the login name). Passwords are never kept here.
  std::string UserName;

  // Reads the file, or writes a new one when there is none. False (with LastError) when the
  // file exists but cannot be read; the file is then never overwritten. A value it does not
  // understand gives its default and is named in LastError, and Load still succeeds.
  bool Load();
  bool Save();
  // With an empty list: "DB1" and "SampleData" as files in the data folder; saved.
  void SetDefaults(const std::string& databaseFolder);
  // "SampleData" in the data folder when it is missing; saved.
  void AddSampleData(const std::string& databaseFolder);

  // The location of a database (letter case ignored), or empty text when the name is unknown.
  std::string DictionaryPathOf(std::string_view name) const;
  std::string DatabaseFolderOf(std::string_view name) const;
  int IndexOf(std::string_view name) const;
  void Add(const std::string& name, const std::string& location);
  // Locations below from move below to (a copied or moved ORVALIS_HOME); saved when any did.
  void Rebase(const std::string& from, const std::string& to);
  void Remove(std::string_view name);
  // Read the file again, change only the line of that database (comments, unknown lines and
  // lines added by hand meanwhile stay as they are), write it and reload the lists. False with
  // LastError when the file cannot be read or written.
  bool AddAndSave(const std::string& name, const std::string& location);
  bool RemoveAndSave(std::string_view name);

  // The file of a database named name in the data folder.
  static std::string DefaultLocation(const std::string& databaseFolder, std::string_view name);
  // A typed database name: not empty, no "/", "..", "=", ";" or control characters.
  static bool IsValidName(std::string_view name);

  const std::string& FilePath() const { return Path; }
  const std::string& LastError() const { return Error; }

 private:
  std::string Path;
  std::string Error;
  bool Unreadable = false;
  std::string OtherSections;  // sections of the file this class does not own, kept as written
  // Replaces (or, with no location, removes) the line of name in the file as it is now.
  bool RewriteDatabaseLine(std::string_view name, const std::string* location);
};

}  // namespace orvalis
