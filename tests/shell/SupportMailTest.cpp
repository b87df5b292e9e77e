// The support mail through the default mail program: a fake xdg-email records the arguments it
// was given; its exit status decides whether the mailto: address is opened instead.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "shell/support/EmailSupport.h"
#include "shell/support/KzSystemController.h"
#include "tests/shell/ShellTestFiles.h"
#include "tests/support/TestSupport.h"

namespace orvalis {
namespace {

// The scripts and the file they write lie in a temporary folder of each test, so no real mail
// program is started.
class SupportMailTest : public ::testing::Test {
 protected:
  // A mail program that writes each argument on a line of its own and ends with status.
  std::string FakeMailProgram(int status) const {
    // The status is part of the name, so programs with different endings can exist side by side in
    // one test. They share one arguments file, which each run overwrites.
    const std::string path = Dir / ("xdg-email-" + std::to_string(status));
    // The "--" line after each argument shows where it ends, which is needed because the mail body
    // has line breaks of its own. The quotes around the file name keep a path with blanks whole.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > '" << Arguments()
                        << "'\nexit " << status << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::string Arguments() const { return Dir / "arguments"; }

  test::TTempDir Dir;
};

TEST_F(SupportMailTest, TheRequestBecomesTheMailProgramsArguments) {
  TMailRequest request;
  // One string with two addresses, which have to arrive as two arguments.
  request.Recipients = "ann@example.org bob@example.org";
  request.Body = "body text";
  request.ExtraText = "extra";
  request.Attachment = "/tmp/report.txt";
  EXPECT_EQ(SendMailDefaultClient(request, FakeMailProgram(0)), kMailSent);
  // The subject was left empty and becomes "NO SUBJECT". The body is "body text", a line break,
  // "extra" and a line break; the script adds one more, hence the empty line before the "--".
  EXPECT_EQ(test::ReadAll(Arguments()),
            "--utf8\n--\n--subject\n--\nNO SUBJECT\n--\n--body\n--\nbody text\nextra\n\n--\n--attach\n--\n"
            "/tmp/report.txt\n--\nann@example.org\n--\nbob@example.org\n--\n");
}

// Each empty part becomes one blank and is still ended by its line break.
TEST_F(SupportMailTest, EmptyBodyAndExtraTextBecomeBlanks) { EXPECT_EQ(MailBodyText(TMailRequest{}), " \n \n"); }

TEST_F(SupportMailTest, TheSupportMailFallsBackToTheMailtoAddressUnlessTheMailProgramTookIt) {
  const TKzSystemController system(TProductIdentity{});
  struct TCase {
    const char* Name;
    std::string Program;
    int Result;
    bool FallBack;
  };
  // The exit status 3 of the mail program comes back as the result 5, not as 3. Any row whose mail
  // was not taken has to open the address.
  const TCase cases[] = {
      {"taken", FakeMailProgram(0), kMailSent, false},
      {"mail program failed", FakeMailProgram(3), 5, true},
      {"no mail program", Dir / "no-such-program", kMailNotStarted, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string opened;
    // The mailer is a pair of functions, one that sends and one that opens an address. The second
    // only notes the address here, so nothing is opened on the machine that runs the test.
    TSupportMailer mailer{[&](const TMailRequest& r) { return SendMailDefaultClient(r, c.Program); },
                          [&](const std::string& address) { opened = address; }};
    EXPECT_EQ(EmailSupport("help@orvalis.test", system, mailer), c.Result);
    EXPECT_EQ(opened, c.FallBack ? "mailto:help@orvalis.test?Subject=Orvalis Question" : "");
  }
  // What the mail program was given.
  const std::string arguments = test::ReadAll(Arguments());
  // The comparison ends at "Date/Time", as the time differs from run to run.
  EXPECT_NE(arguments.find("--subject\n--\nSupport Request\n--\n--body\n--\n"
                           "Here is where you put the description of your issue or question\n\n\n\n" +
                           std::string(36, '-') + " Support Information " + std::string(36, '-') +
                           "\nApplication : Orvalis\n\nVersion #   : " + system.GetProgramVersionString() +
                           "\nDate/Time   : "),
            std::string::npos)
      << arguments;
  EXPECT_NE(arguments.find("\n\nEdit this section to remove any information you do not want to send to our support "
                           "staff.\n" +
                           std::string(60, '-') + "\n                  ADDITIONAL INFORMATION"),
            std::string::npos);
  EXPECT_NE(arguments.find("help@orvalis.test\n--\n"), std::string::npos);
}

// Cancelling is the user's own decision and not a failure, so the mail must not come up again
// through the other way.
TEST_F(SupportMailTest, AMailCancelledInTheMailProgramOpensNoMailtoAddress) {
  std::string opened;
  TSupportMailer mailer{[](const TMailRequest&) { return kMailCancelled; },
                        [&](const std::string& address) { opened = address; }};
  EXPECT_EQ(EmailSupport("help@orvalis.test", TKzSystemController(TProductIdentity{}), mailer), kMailCancelled);
  EXPECT_EQ(opened, "");
}

}  // namespace
}  // namespace orvalis
