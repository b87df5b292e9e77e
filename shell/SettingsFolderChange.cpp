/*
 * Moves the database list and the settings file to a folder the user chose. ChangeSettingsFolder
 * first lets ChangeAdsIniFolder settle which folder DirectoryADSINI names, then opens the settings
 * file in the new folder. The two parts succeed or fail separately, so one can move while the
 * other stays. Failures reach the user as messages, not as exceptions from the file system calls,
 * which use error codes.
 */
#include "shell/SettingsFolderChange.h"

#include <filesystem>
#include <system_error>

#include "engine/PathRoutines.h"
#include "engine/UserPrompts.h"
#include "platform/FileSystem.h"
#include "shell/KzAppConfig.h"

namespace orvalis {
namespace {

constexpr std::string_view kAdsIni = "ADS.ini";

}  // namespace

std::string ChangeAdsIniFolder(const std::string& oldFolder, const std::string& newFolder, TUserPrompts& prompts) {
  const std::string oldFile = JoinPath(oldFolder, kAdsIni);
  const std::string newFile = JoinPath(newFolder, kAdsIni);
  if (prompts.AskYesNo("Advantage Database INI file location has changed.  Do you want to copy the current one to "
                       "this new location?")) {
    // Nothing to copy is no obstacle: the final test then finds no old file and returns newFolder.
    // An ADS.ini already in newFolder is left untouched and becomes the one in use.
    if (!FileExists(oldFile)) {
      prompts.ShowMessage(TMessageKind::Information,
                          "File ADS.ini does not exist in directory: " + oldFolder + ".  No Copy Needed");
    } else if (FileExists(newFile)) {
      prompts.ShowMessage(TMessageKind::Information,
                          "File ADS.ini already exists in directory: " + newFolder + ".  Copy aborted");
    } else {
      // One error code covers both steps, so a folder that cannot be created also skips the copy
      // and ends in the same warning.
      std::error_code error;
      std::filesystem::create_directories(newFolder, error);
      if (!error)
        std::filesystem::copy_file(oldFile, newFile, std::filesystem::copy_options::overwrite_existing, error);
      if (error) {
        prompts.ShowMessage(TMessageKind::Warning, "ADS.ini could not be copied to " + newFolder + ": " +
                                                       error.message() + ". The database list stays in " + oldFolder +
                                                       ".");
        return oldFolder;
      }
    }
  }
  // The database list must not be lost: the setting moves only to a folder that holds one.
  if (FileExists(newFile) || !FileExists(oldFile)) return newFolder;
  // Reached when the user declined the copy while only the old folder holds an ADS.ini.
  prompts.ShowMessage(TMessageKind::Warning,
                      "The database list stays in " + oldFolder + ": " + newFolder + " holds no ADS.ini.");
  return oldFolder;
}

void ChangeSettingsFolder(TKzAppConfig& config, const std::string& newFolder, TUserPrompts& prompts) {
  // The folders are compared as plain strings, so a trailing separator would make the same folder
  // look like a new one.
  const std::string folder = RemoveTrailingSeparator(newFolder);
  if (folder.empty()) return;
  if (folder != config.DirectoryADSINI)
    config.DirectoryADSINI = ChangeAdsIniFolder(config.DirectoryADSINI, folder, prompts);
  const std::string current =
      config.Path().empty() ? std::string() : std::filesystem::path(config.Path()).parent_path().string();
  // Checked only after the ADS.ini part, because the database list may need to move even when the
  // settings file is already in this folder.
  if (folder == RemoveTrailingSeparator(current)) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The file opened next is the one the settings are saved into; the old one stays as it was.
  const std::string previous = config.Path();
  // A folder that could not be created short-circuits the test, so OpenFile is not tried there.
  if (error || !config.OpenFile(JoinPath(folder, kAppIniFileName))) {
    prompts.ShowMessage(TMessageKind::Warning, "The settings cannot be kept in " + folder +
                                                   (error ? ": " + error.message() : std::string()) +
                                                   ". They stay in " + current + ".");
    // Goes back to the file that was open before. DirectoryADSINI keeps whatever value the first
    // part gave it.
    if (!previous.empty()) config.OpenFile(previous);
  }
}

}  // namespace orvalis
