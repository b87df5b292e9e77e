/*
 * Hands a mail to an external mail program and turns its fate into a result code.
 * SendMailDefaultClient builds the argument list from the request, spawns the program and polls it
 * until it exits or the wait runs out. A program still running by then counts as success, and a
 * background thread collects its exit later.
 */
#include "shell/support/MailDefaultClient.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/ListRoutines.h"

extern char** environ;

namespace orvalis {
namespace {

// Most mail programs hand the message to a running composer and return at once; one that
// stays in the foreground is left to run and counted as sent.
constexpr auto kMailProgramWait = std::chrono::seconds(15);

// The added ";" flushes the last name, so no extra step follows the loop. Empty pieces are
// dropped: "a; b,,c" gives a, b and c.
std::vector<std::string> RecipientList(const std::string& text) {
  std::vector<std::string> list;
  std::string current;
  for (const char c : text + ";") {
    if (c == ';' || c == ',' || c == ' ') {
      if (!Trim(current).empty()) list.push_back(Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  return list;
}

}  // namespace

std::string MailBodyText(const TMailRequest& request) {
  return (request.Body.empty() ? " " : request.Body) + "\n" + (request.ExtraText.empty() ? " " : request.ExtraText) +
         "\n";
}

int SendMailDefaultClient(const TMailRequest& request, const std::string& mailProgram) {
  std::vector<std::string> args{mailProgram, "--utf8",
                                "--subject", request.Subject.empty() ? std::string("NO SUBJECT") : request.Subject,
                                "--body",    MailBodyText(request)};
  if (!request.Attachment.empty()) {
    args.emplace_back("--attach");
    args.push_back(request.Attachment);
  }
  for (std::string& recipient : RecipientList(request.Recipients)) args.push_back(std::move(recipient));
  // argv points into the strings of args, so args must not change from here until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  if (::posix_spawnp(&child, mailProgram.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return kMailNotStarted;
  const auto deadline = std::chrono::steady_clock::now() + kMailProgramWait;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // Someone must still wait for the child, or it would stay a zombie after its exit. The pid
      // is captured by value because this function returns first.
      std::thread([child] {
        int ignored = 0;
        ::waitpid(child, &ignored, 0);
      }).detach();
      return kMailSent;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A shell-style status 127 means the command was not found; a spawn can also report a failed
  // exec this way.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return kMailNotStarted;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return kMailSent;
  // The offset keeps failures clear of the fixed codes: exit status 3 gives 5, and death by a
  // signal gives 130.
  return 2 + (WIFEXITED(status) ? WEXITSTATUS(status) : 128);
}

}  // namespace orvalis
