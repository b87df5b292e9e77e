// The support mail: the program's version and the machine description, opened in the default
// mail program for the user to edit; where that fails, the mailto: address is opened instead.
#pragma once

#include <functional>
#include <string>

#include "engine/DateTime.h"
#include "shell/support/MailDefaultClient.h"

namespace orvalis {

class TKzSystemController;

std::string SupportText(const TKzSystemController& system, TDateTime now);
std::string SupportMailtoAddress(const std::string& supportAddress);

struct TSupportMailer {
  std::function<int(const TMailRequest&)> Send = [](const TMailRequest& r) { return SendMailDefaultClient(r); };
  std::function<void(const std::string& address)> OpenAddress;  // the fall-back
};

// Returns the mail program's result code.
int EmailSupport(const std::string& supportAddress, const TKzSystemController& system, const TSupportMailer& mailer);

}  // namespace orvalis
