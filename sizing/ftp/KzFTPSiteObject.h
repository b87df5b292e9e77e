// One configured FTP site: how it is named in a Sizing entry ("FTP:" + alias or address) and how
// to log in to it.
#pragma once

#include <string>

namespace orvalis {

struct TKzFTPSiteObject {
  std::string Alias;
  std::string Address;  // host name or IP address, optionally ":" and a port
  std::string UserName;
  std::string Password;  // clear text in memory
  // The control and data connections are protected with explicit TLS (AUTH TLS).
  bool UseTls = false;
  // The password field as read from the file when it could not be deciphered (written under
  // another passphrase, say): kept and written back as it was until the user enters a new one.
  std::string UndecipheredPassword;
  bool PasswordUndeciphered() const { return !UndecipheredPassword.empty(); }
};

}  // namespace orvalis
