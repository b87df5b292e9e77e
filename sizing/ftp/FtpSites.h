// The program's FTP side in one place: the configured sites (loaded from "FTPServers.dat" beside
// Orvalis.ini), the sizer of "FTP:" entries and the details connection, set up from the
// configuration's FTP settings.
#pragma once

#include <memory>

#include "sizing/ftp/FtpClient.h"
#include "sizing/ftp/FtpDirectoryDetails.h"
#include "sizing/ftp/FtpDirectorySizer.h"
#include "sizing/ftp/KzFTPSiteList.h"

namespace orvalis {

class TKzAppConfig;
class TUserPrompts;

TFtpClientSettings FtpClientSettings(const TKzAppConfig& config);

class TFtpSites {
 public:
  // A file that cannot be read or written is reported through prompts; the program goes on
  // with the sites read.
  TFtpSites(const TKzAppConfig& config, TUserPrompts& prompts);

  TKzFTPSiteList& List() { return Sites; }
  TFtpDirectorySizer& Sizer() { return SizerOfEntries; }
  TFtpDirectoryDetails& Details() { return DetailsOfNodes; }
  const TFtpClientSettings& ClientSettings() const { return Settings; }
  // After the sites changed: written to the file; false with the message shown when that failed.
  bool Save(TUserPrompts& prompts);

 private:
  TFtpClientSettings Settings;
  TKzFTPSiteList Sites;
  TFtpDirectorySizer SizerOfEntries;
  TFtpDirectoryDetails DetailsOfNodes;
};

}  // namespace orvalis
