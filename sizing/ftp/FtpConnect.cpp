/*
 * Splits "FTP:" names, logs a client in on a worker thread and picks the files of a listing by
 * mask. Callers split the entry first, pass its server name to ConnectFtpClient, fetch and parse
 * the listing themselves, and then give the items to FilesOfMasks.
 */
#include "sizing/ftp/FtpConnect.h"

#include "engine/ExclusionMatcher.h"
#include "engine/ListRoutines.h"
#include "engine/UserPrompts.h"
#include "sizing/ftp/FtpClient.h"
#include "sizing/ftp/KzFTPSiteList.h"

namespace orvalis {

// "FTP:srv/pub/docs/" gives Server "srv" and Path "pub/docs"; "FTP:srv" gives an empty Path. The
// first four characters are dropped without being compared to "FTP:".
TFtpEntryName SplitFtpEntry(std::string_view entry) {
  std::string_view rest = entry.substr(std::min<size_t>(4, entry.size()));  // after "FTP:"
  TFtpEntryName name;
  const size_t slash = rest.find('/');
  name.Server = std::string(rest.substr(0, slash));
  if (slash != std::string_view::npos) {
    std::string_view path = rest.substr(slash + 1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    name.Path = std::string(path);
  }
  return name;
}

bool ConnectFtpClient(TKzFTPSiteList& sites, std::string_view server, TFtpClient& client, TUserPrompts& prompts,
                      const std::function<void()>& pump) {
  if (client.Connected()) client.Disconnect();
  if (!sites.FindSite(server)) return false;
  // A copy, so the worker thread does not read from the site list while pump handles events on
  // this one.
  const TKzFTPSiteObject site = sites.Current();
  const std::string error = RunOffThread([&client, &site] { return client.Connect(site); }, pump);
  if (error.empty()) return true;
  prompts.ShowMessage(TMessageKind::Warning,
                      "Problem connecting to the FTP Server: " + site.Address + "\n\r" + "\n\r" + "Error: " + error);
  return false;
}

std::vector<const TFtpItem*> FilesOfMasks(const std::vector<TFtpItem>& items, std::string_view masks,
                                          TExclusionMatcher& matcher, TUserPrompts& prompts) {
  std::vector<const TFtpItem*> files;
  // Marks positions, not names: two entries of the same name are both kept, while one entry
  // matching two masks is taken once.
  std::vector<bool> taken(items.size(), false);
  for (const std::string& mask : SplitList(masks, ';')) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (taken[i] || items[i].Kind == TFtpItemKind::Directory) continue;
      if (mask != "*.*" && !matcher.Matches(items[i].Name, mask, prompts)) continue;
      taken[i] = true;
      // The pointers lead into items, which must outlive the result and stay unchanged.
      files.push_back(&items[i]);
    }
  }
  return files;
}

std::string ChangeDirProblem(std::string_view directory, std::string_view server, std::string_view error) {
  return "Problem Changing to Directory: " + std::string(directory) + "\n\r" +
         " on FTP Server: " + std::string(server) + "\n\r" + "\n\r" + "Error: " + std::string(error);
}

}  // namespace orvalis
