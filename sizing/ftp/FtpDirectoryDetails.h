// The files of a sized FTP directory for the details pane, over a connection of their own that
// stays with the last server asked (a second one beside the Sizing's).
#pragma once

#include <functional>
#include <string>

#include "engine/ExclusionMatcher.h"
#include "sizing/DirectoryFiles.h"
#include "sizing/ftp/FtpClient.h"

namespace orvalis {

class TInputObject;
class TKzFTPSiteList;
class TUserPrompts;

class TFtpDirectoryDetails {
 public:
  TFtpDirectoryDetails(TKzFTPSiteList& sites, TFtpClientSettings settings)
      : Sites(sites), Details(std::move(settings)) {}

  // The files of the FTP node named nodeName ("FTP:srv/pub/docs/") that the Sizing would count;
  // failures are shown and leave the list empty. pump keeps the window alive meanwhile.
  TDirectoryFiles List(const std::string& nodeName, TInputObject& input, TUserPrompts& prompts,
                       const std::function<void()>& pump);

  TFtpClient& Client() { return Details; }

 private:
  TKzFTPSiteList& Sites;
  TFtpClient Details;
  std::string LastServer;
  TExclusionMatcher MaskMatcher;
};

}  // namespace orvalis
