// Who made the program and where to reach them; shown by the About box, the support mail
// and report footers. No address ships with the program: both come from the [SUPPORT]
// section of Orvalis.ini, and what shows them leaves the address out while it is empty.
#pragma once

#include <string>

namespace orvalis {

struct TProductIdentity {
  std::string ProductName = "Orvalis";
  std::string ProductFileName = "Orvalis";  // the help file is this name plus ".hlp"
  std::string SupportEmail;
  std::string WebSite;

  // A report footer's line: the name, " on the web at: " and the address; the name alone
  // while no address is set.
  std::string WebLink() const { return WebSite.empty() ? ProductName : ProductName + " on the web at: " + WebSite; }
  // A document's author: the name and the address, when one is set.
  std::string NameAndSite() const { return WebSite.empty() ? ProductName : ProductName + " " + WebSite; }
  // Whom a failure message tells the user to contact.
  std::string SupportContact() const { return SupportEmail.empty() ? ProductName + " Support" : SupportEmail; }
};

}  // namespace orvalis
