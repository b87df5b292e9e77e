#include "sizing/ftp/KzFTPSiteList.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "engine/HandledException.h"
#include "engine/ListRoutines.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "platform/SafeTarget.h"
#include "shell/TextFile.h"
#include "sizing/ftp/FtpPasswordCipher.h"

namespace orvalis {
namespace {

constexpr mode_t kPrivateFileMode = 0600;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Replaced as any file the program writes, readable by the user alone from the start.
std::string WritePrivateFile(const std::string& path, std::string_view text) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  try {
    TSafeTargetFile file(path);
    if (::fchmod(file.Fd(), kPrivateFileMode) != 0) file.Fail("Cannot set the permissions of file", errno);
    file.Write(text);
    file.Commit();
  } catch (const ESafeTargetError& failure) {
    NoteHandledException("Writing the FTP sites file", failure);
    return failure.what();
  }
  return {};
}

}  // namespace

std::optional<std::string> FtpSiteFieldProblem(const TKzFTPSiteObject& site) {
  const std::pair<const char*, const std::string*> fields[] = {{"Site Alias", &site.Alias},
                                                               {"Site Address", &site.Address},
                                                               {"User Name", &site.UserName},
                                                               {"Password", &site.Password}};
  for (const auto& [name, value] : fields)
    if (value->find_first_of(";\r\n") != std::string::npos)
      return std::string("The ") + name +
             " cannot hold \";\" or a line break: the list of FTP sites separates its fields with them.";
  if (Trim(site.Alias).empty() || Trim(site.Address).empty())
    return std::string("An FTP site needs a Site Alias and a Site Address.");
  return std::nullopt;
}

bool TKzFTPSiteList::LoadSites(const std::string& path, TUserPrompts& prompts) {
  Path = path;
  Error.clear();
  SiteList.clear();
  UnreadLines.clear();
  const TTextFileRead read = ReadTextFile(path);
  if (!read.Error.empty()) {
    Error = "Cannot read " + path + ": " + read.Error;
    return false;
  }
  for (const std::string& line : Lines(read.Text)) {
    const std::vector<std::string> fields = SplitList(line, ';');
    if (fields.size() < 2 || Trim(fields[0]).empty()) {
      if (!Trim(line).empty()) UnreadLines.push_back(line);
      continue;
    }
    TKzFTPSiteObject site;
    site.Alias = fields[0];
    site.Address = fields[1];
    if (fields.size() > 2) site.UserName = fields[2];
    if (fields.size() > 3) {
      if (std::optional<std::string> clear = DecipherFtpPassword(fields[3], Passphrase))
        site.Password = std::move(*clear);
      else
        site.UndecipheredPassword = fields[3];
    }
    site.UseTls = fields.size() > 4 && SameTextIgnoringCase(Trim(fields[4]), kFtpTlsField);
    if (!AddSite(std::move(site), prompts)) UnreadLines.push_back(line);  // a duplicate stays in the file
  }
  const std::string text = FileText();
  if (read.Exists && text == read.Text) return true;
  if (std::string why = WritePrivateFile(Path, text); !why.empty()) {
    Error = "Cannot write " + Path + ": " + why;
    return false;
  }
  return true;
}

std::string TKzFTPSiteList::FileText() const {
  std::string text;
  for (const TKzFTPSiteObject& site : SiteList) {
    const std::string password =
        site.PasswordUndeciphered() ? site.UndecipheredPassword : EncipherFtpPassword(site.Password, Passphrase);
    text += site.Alias + ';' + site.Address + ';' + site.UserName + ';' + password;
    if (site.UseTls) text += ';' + std::string(kFtpTlsField);
    text += '\n';
  }
  for (const std::string& line : UnreadLines) text += line + '\n';
  return text;
}

bool TKzFTPSiteList::SaveSites() {
  Error.clear();
  if (Path.empty()) return true;
  if (std::string why = WritePrivateFile(Path, FileText()); !why.empty()) {
    Error = "Cannot write " + Path + ": " + why;
    return false;
  }
  return true;
}

bool TKzFTPSiteList::AddSite(TKzFTPSiteObject site, TUserPrompts& prompts) {
  for (const TKzFTPSiteObject& listed : SiteList) {
    if (SameTextIgnoringCase(listed.Address, site.Address) || SameTextIgnoringCase(listed.Alias, site.Alias)) {
      prompts.ShowMessage(TMessageKind::Information, "FTP Site already in the list");
      return false;
    }
  }
  SiteList.push_back(std::move(site));
  return true;
}

bool TKzFTPSiteList::FindSite(std::string_view name) {
  CurrentSite = {};
  bool found = false;
  for (const TKzFTPSiteObject& site : SiteList) {
    if (SameTextIgnoringCase(site.Alias, name) || SameTextIgnoringCase(site.Address, name)) {
      CurrentSite = site;
      found = true;
    }
  }
  return found;
}

}  // namespace orvalis
