/*
 * Composes a support request and hands it to a mailer, with a mailto: address as the second way.
 * TSupportMailer holds both ways as functions, so a caller can replace either of them.
 */
#include "shell/support/EmailSupport.h"

#include "engine/Clock.h"
#include "shell/DateTimeFormat.h"
#include "shell/support/KzSystemController.h"

namespace orvalis {

// The time comes in as a parameter, so the text depends only on system and now.
std::string SupportText(const TKzSystemController& system, TDateTime now) {
  const std::string dashes(36, '-');
  std::string text = "\n\n\n" + dashes + " Support Information " + dashes + "\n";
  text += "Application : " + system.Product().ProductName + "\n\n";
  text += "Version #   : " + system.GetProgramVersionString() + "\n";
  text += "Date/Time   : " + FormatDateTime("yyyy-mm-dd hh:nn:ss", now) + "\n\n";
  text += "Edit this section to remove any information you do not want to send to our support staff.\n";
  text += system.GenerateSystemInfoText() + "\n";
  return text;
}

std::string SupportMailtoAddress(const std::string& supportAddress) {
  return "mailto:" + supportAddress + "?Subject=Orvalis Question";
}

int EmailSupport(const std::string& supportAddress, const TKzSystemController& system, const TSupportMailer& mailer) {
  TMailRequest request;
  request.Recipients = supportAddress;
  request.Subject = "Support Request";
  request.Body = "Here is where you put the description of your issue or question";
  request.ExtraText = SupportText(system, TClock::Now());
  const int result = mailer.Send(request);
  // A mail the user cancelled is not a failure and opens nothing. OpenAddress has no default, and
  // calling an empty std::function would throw, hence the last test.
  if (result != kMailSent && result != kMailCancelled && mailer.OpenAddress)
    mailer.OpenAddress(SupportMailtoAddress(supportAddress));
  return result;
}

}  // namespace orvalis
