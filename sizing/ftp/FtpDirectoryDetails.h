// The files of a sized FTP directory for the details pane, over a connection of their own that
// stays with the last server asked (a second one beside the Sizing's).
#pragma once

#include <atomic>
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
      : Sites(sites), Details(std::move(settings)) {
    Details.SetCancelFlag(&Stop);
  }

  // The files of the FTP node named nodeName ("FTP:srv/pub/docs/") that the Sizing would count;
  // failures are shown and leave the list empty. pump keeps the window alive meanwhile.
  TDirectoryFiles List(const std::string& nodeName, TInputObject& input, TUserPrompts& prompts,
                       const std::function<void()>& pump);
  // From pump (the Esc key): List ends within about a second, with an empty list and nothing
  // said; the next List connects again.
  void Interrupt() { Stop = true; }
  bool Interrupted() const { return Stop.load(); }

  TFtpClient& Client() { return Details; }

 private:
  TKzFTPSiteList& Sites;
  TFtpClient Details;
  std::string LastServer;
  TExclusionMatcher MaskMatcher;
  std::atomic<bool> Stop{false};
};

}  // namespace orvalis
