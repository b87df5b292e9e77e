// Where the program keeps its files. ORVALIS_HOME, when set, holds everything the program
// writes (tests, portable use); otherwise settings go to the XDG configuration folder and
// data to the XDG data folder. Read-only files that ship with the program come from the
// installed share folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvalis {

// Looks up one environment variable; nullopt when unset.
using TEnvironmentLookup = std::function<std::optional<std::string>(std::string_view)>;

struct TAppPaths {
  std::string IniDirectory;    // Orvalis.ini and the other INI files; "Updated.txt"
  std::string DataDirectory;   // Data, InputSpecs, OutputResults, Reports, the log
  std::string ShareDirectory;  // Templates and the other files installed with the program
  std::string RegistryFile;    // the key-value file that stands in for the registry key
  std::string StateDirectory;  // error reports: $XDG_STATE_HOME/Orvalis, or State below ORVALIS_HOME
  // ORVALIS_HOME when everything lives under one folder, else empty: a copied or moved folder
  // keeps to its own files.
  std::string Home;

  // None of the folders ends with a separator.
  static TAppPaths FromEnvironment(const TEnvironmentLookup& lookup);
  static TAppPaths FromProcessEnvironment();
  // Everything writable under one folder.
  static TAppPaths UnderHome(std::string_view home, std::string_view shareDirectory);
};

// The folder of the files shipped with the program: share/orvalis of the prefix the program
// lies in, else the first of the XDG data folders that holds them.
std::string InstalledShareDirectory();
// The same search from a given program folder and XDG_DATA_DIRS value (null when unset).
std::string FindShareDirectory(const std::string& executableDirectory, const char* xdgDataDirs);

}  // namespace orvalis
