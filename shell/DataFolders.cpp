/*
 * Creates the configured data folders, parents included, and collects those that failed.
 */
#include "shell/DataFolders.h"

#include <filesystem>
#include <system_error>

#include "shell/KzAppConfig.h"

namespace orvalis {

std::vector<std::string> CreateDataFolders(const TKzAppConfig& config) {
  std::vector<std::string> failed;
  for (const std::string* folder :
       {&config.DirectoryDatabase, &config.DirectoryInputSpecs, &config.DirectoryOutputXML, &config.DirectoryReports}) {
    // An empty setting is skipped, not reported.
    if (folder->empty()) continue;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    // The outcome is checked, not the error code: an existing folder passes, a plain file in its
    // place fails.
    if (!std::filesystem::is_directory(*folder, error)) failed.push_back(*folder);
  }
  return failed;
}

}  // namespace orvalis
