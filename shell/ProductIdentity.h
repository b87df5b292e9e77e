// Who made the program and where to reach them; shown by the About box, the support mail
// and report footers.
#pragma once

#include <string>

namespace orvalis {

struct TProductIdentity {
  std::string ProductName = "Orvalis";
  std::string ProductFileName = "Orvalis";  // the help file is this name plus ".hlp"
  std::string MakerName = "Kestrune";
  std::string SupportEmail = "support@kestrune.example";
  std::string SalesEmail = "sales@kestrune.example";
  std::string WebSite = "https://www.kestrune.example/orvalis";
  std::string TutorialAddress = "https://www.kestrune.example/orvalis/tutorial";
  std::string DownloadAddress = "https://www.kestrune.example/orvalis/download";
};

}  // namespace orvalis
