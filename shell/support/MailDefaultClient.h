// Mail through the user's default mail program (xdg-email), which opens its composer with the
// message filled in. The program is started with an argument list, never through a shell.
#pragma once

#include <string>

namespace orvalis {

// Result codes: 0 handed to the mail program, 1 cancelled by the user (a composer's own cancel
// is never seen here), -1 the mail program could not be started, 2 + its exit status when it
// failed.
inline constexpr int kMailSent = 0;
inline constexpr int kMailCancelled = 1;
inline constexpr int kMailNotStarted = -1;

struct TMailRequest {
  std::string Recipients;  // separated by ";" or blanks
  std::string Subject;     // empty: "NO SUBJECT"
  std::string Body;
  bool Silent = false;     // the composer always opens: a mail is never sent unseen
  std::string Attachment;  // a file, or empty
  std::string ExtraText;   // put below the body
};

// The body as sent: body, a line break, the extra text and a line break (empty parts a blank).
std::string MailBodyText(const TMailRequest& request);

// mailProgram: "xdg-email", looked up on PATH.
int SendMailDefaultClient(const TMailRequest& request, const std::string& mailProgram = "xdg-email");

}  // namespace orvalis
