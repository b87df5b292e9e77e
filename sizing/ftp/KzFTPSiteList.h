// The configured FTP sites, kept by alias in "FTPServers.dat" beside Orvalis.ini: one line per
// site, alias, address, user name and enciphered password separated by ";", and a fifth field
// "TLS" for a site reached over explicit TLS (older readers take the first four fields only).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/ftp/KzFTPSiteObject.h"

namespace orvalis {

class TUserPrompts;

inline constexpr std::string_view kFtpSitesFileName = "FTPServers.dat";
inline constexpr std::string_view kFtpTlsField = "TLS";

// Why a site cannot be kept in the file (a field holding ";" or a line break), or nothing.
std::optional<std::string> FtpSiteFieldProblem(const TKzFTPSiteObject& site);

class TKzFTPSiteList {
 public:
  explicit TKzFTPSiteList(std::string passphrase) : Passphrase(std::move(passphrase)) {}

  // Reads the file (created empty when missing) and writes what it read back when that differs
  // from the file. False, with the reason in LastError, when it could not be read or written.
  bool LoadSites(const std::string& path, TUserPrompts& prompts);
  // Writes every site, 0600 and atomically, to the file LoadSites read.
  bool SaveSites();
  // False (with "FTP Site already in the list") when a site has the same address or alias.
  bool AddSite(TKzFTPSiteObject site, TUserPrompts& prompts);
  // The site whose alias or address equals name in any case (the last one wins); nullopt when
  // none does. The current values are cleared first and set from the site found.
  bool FindSite(std::string_view name);
  const TKzFTPSiteObject& Current() const { return CurrentSite; }

  const std::vector<TKzFTPSiteObject>& Sites() const { return SiteList; }
  void ReplaceSites(std::vector<TKzFTPSiteObject> sites) { SiteList = std::move(sites); }
  const std::string& FilePath() const { return Path; }
  const std::string& LastError() const { return Error; }

  // The file's text for the sites as they are.
  std::string FileText() const;

 private:
  std::string Passphrase;
  std::string Path;
  std::string Error;
  std::vector<TKzFTPSiteObject> SiteList;
  std::vector<std::string> UnreadLines;  // lines that name no site, written back as they were
  TKzFTPSiteObject CurrentSite;
};

}  // namespace orvalis
