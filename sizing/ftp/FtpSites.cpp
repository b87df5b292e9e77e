#include "sizing/ftp/FtpSites.h"

#include <algorithm>

#include "engine/PathRoutines.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"

namespace orvalis {

TFtpClientSettings FtpClientSettings(const TKzAppConfig& config) {
  TFtpClientSettings settings;
  settings.TimeoutSeconds = std::clamp(config.FTPTimeout, 1, 3600);
  settings.CaFile = config.FTPTrustedCertificates;
  return settings;
}

TFtpSites::TFtpSites(const TKzAppConfig& config, TUserPrompts& prompts)
    : Settings(FtpClientSettings(config)),
      Sites(config.FTPPassphrase),
      SizerOfEntries(Sites, Settings),
      DetailsOfNodes(Sites, Settings) {
  const std::string path = JoinPath(config.Paths().IniDirectory, kFtpSitesFileName);
  if (!Sites.LoadSites(path, prompts)) prompts.ShowMessage(TMessageKind::Warning, Sites.LastError());
}

bool TFtpSites::Save(TUserPrompts& prompts) {
  if (Sites.SaveSites()) return true;
  prompts.ShowMessage(TMessageKind::Warning, Sites.LastError());
  return false;
}

}  // namespace orvalis
