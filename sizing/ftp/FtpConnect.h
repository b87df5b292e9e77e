// What the FTP sizing and the FTP directory details share: the parts of an "FTP:" name, and
// connecting a client to a configured site with the messages the user sees when that fails.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/ftp/FtpListingParser.h"

namespace orvalis {

class TExclusionMatcher;
class TFtpClient;
class TKzFTPSiteList;
class TUserPrompts;

struct TFtpEntryName {
  std::string Server;  // alias or address, as written after "FTP:"
  std::string Path;    // the directory on the server, without a leading or trailing "/"
};

// "FTP:" + server + "/" + path; a trailing "/" is left out of the path.
TFtpEntryName SplitFtpEntry(std::string_view entry);

// The site named server (FindSite), then the client logged in to it, off this thread while pump
// keeps the window alive. False, with the message shown, when the site could not be reached;
// false without a message when no site is named so.
bool ConnectFtpClient(TKzFTPSiteList& sites, std::string_view server, TFtpClient& client, TUserPrompts& prompts,
                      const std::function<void()>& pump);

// The files of a listing that the include masks select, mask by mask, each file once (at the
// first mask that matches); "*.*" selects every file.
std::vector<const TFtpItem*> FilesOfMasks(const std::vector<TFtpItem>& items, std::string_view masks,
                                          TExclusionMatcher& matcher, TUserPrompts& prompts);

// The message of a directory the server would not change to.
std::string ChangeDirProblem(std::string_view directory, std::string_view server, std::string_view error);

inline constexpr std::string_view kFtpSiteNotConfigured =
    "Could not find the FTP Server in the configured list.\n\r\n\rPlease enter this server into the available list "
    "of configured FTP Servers";

}  // namespace orvalis
