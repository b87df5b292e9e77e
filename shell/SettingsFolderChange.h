// The Preferences dialog's "INI Files" folder: the database list ("ADS.ini") and the settings
// file follow it. A copy that fails is said, the database folder setting moves only when the new
// folder then holds an ADS.ini (or the old one had none to lose), and the settings are written
// into the new folder rather than left behind for defaults to replace them at the next start.
#pragma once

#include <string>

namespace orvalis {

class TKzAppConfig;
class TUserPrompts;

// The ADS.ini part: asks, copies, and returns the folder DirectoryADSINI is to hold.
std::string ChangeAdsIniFolder(const std::string& oldFolder, const std::string& newFolder, TUserPrompts& prompts);

// Both parts for the folder the user entered; the settings are saved afterwards by the caller.
void ChangeSettingsFolder(TKzAppConfig& config, const std::string& newFolder, TUserPrompts& prompts);

}  // namespace orvalis
