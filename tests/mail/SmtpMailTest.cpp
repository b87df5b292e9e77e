// Mail through real SMTP servers on 127.0.0.1 (aiosmtpd): plain, STARTTLS with a throwaway
// certificate, AUTH; the mails are parsed as the server received them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/support/ReportMail.h"
#include "shell/support/SmtpMail.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
using test::TSmtpServerOptions;
using test::TSmtpTestServer;

namespace {

// The address goes through the parser under test, so only host and port are filled in; login, TLS
// and CA fields keep their defaults until a test sets them. A parse failure is recorded but does
// not stop the calling test.
TSmtpServer ServerAt(const TSmtpTestServer& test) {
  TSmtpServer server;
  std::string error;
  EXPECT_TRUE(ParseSmtpServer(test.Address(), server, error)) << error;
  return server;
}

// The fields are set by position: recipients, sender address, sender name, subject, body,
// attachment. All are strings, so a changed order in the struct would still compile and mix them
// up. The empty last field means no attachment.
TSmtpMessage Message(std::string recipients) {
  return {std::move(recipients), "orvalis@example.org", "Orvalis Night Run", "Sizes - 20270102", "Body line", ""};
}

}  // namespace

TEST(SmtpMail, ServerSettingIsHostOrHostAndPort) {
  struct Case {
    std::string text;
    bool ok;
    std::string host;
    int port;
  };
  // Without a port, 25 is used, and blanks around the text are dropped. An IPv6 address keeps its
  // brackets in the host, which is how its own colons are told from the one before the port. 0 and
  // 65536 lie just outside the range 1 to 65535.
  const Case cases[] = {{"mail.example.org", true, "mail.example.org", 25},
                        {" mail.example.org:587 ", true, "mail.example.org", 587},
                        {"[::1]:2525", true, "[::1]", 2525},
                        {"[::1]", true, "[::1]", 25},
                        {"", false, "", 0},
                        {"mail:0", false, "", 0},
                        {"mail:65536", false, "", 0},
                        {"mail:25x", false, "", 0},
                        {"mail/x:25", false, "", 0},
                        {"[::1", false, "", 0}};
  for (const Case& c : cases) {
    TSmtpServer server;
    std::string error;
    EXPECT_EQ(ParseSmtpServer(c.text, server, error), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(server.Host, c.host);
    EXPECT_EQ(server.Port, c.port);
  }
}

// A value that reaches a header must not add headers or recipients of its own.
TEST(SmtpMail, LineBreaksInHeadersAreRefusedBeforeConnecting) {
  TSmtpServer nowhere;
  nowhere.Host = "127.0.0.1";
  nowhere.Port = 1;  // nothing is reached: the refusal comes first
  const std::string refused = "A line break in a mail's subject or address is refused";
  TSmtpMessage subject = Message("a@example.org");
  // Written out unchecked, the CR LF would end the Subject line and make the rest a Bcc header.
  subject.Subject = "Sizes\r\nBcc: victim@example.org";
  EXPECT_EQ(SendMailSmtp(subject, nowhere), refused);
  // Blanks and semicolons separate recipients, but a line feed does not: it is refused rather than
  // taken as a separator.
  EXPECT_EQ(SendMailSmtp(Message("a@example.org\nb@example.org"), nowhere), refused);
  TSmtpMessage from = Message("a@example.org");
  from.FromName = "Me\nX-Evil: 1";
  EXPECT_EQ(SendMailSmtp(from, nowhere), refused);
  EXPECT_EQ(SendMailSmtp(Message("  "), nowhere), "No recipient for the mail");
}

TEST(SmtpMail, DeliversSubjectRecipientsBodyAndAttachment) {
  TSmtpTestServer server;
  ASSERT_TRUE(server.Started());
  test::TTempDir dir;
  // The bytes written next hold a NUL, so the length 17 is given: 8 for the PDF mark, 1 for NUL, 1
  // for 0xFF, 7 for the rest. Without it the string would end at the NUL. The stream is a
  // temporary, so the file is flushed and closed before the mail reads it.
  const std::string attachment = dir / "AnalysisFileSize_20270102.pdf";
  { std::ofstream(attachment, std::ios::binary) << std::string("%PDF-1.4\0\xff binary", 17); }
  // Mixes both separators, a blank and a semicolon; the server must see three separate recipients
  // in this order.
  TSmtpMessage message = Message("first@example.org second@example.org;third@example.org");
  message.Subject = "Größen – 20270102";
  message.Attachment = attachment;
  // An empty result means delivered; anything else is the failure text, which the assertion then
  // prints.
  ASSERT_EQ(SendMailSmtp(message, ServerAt(server)), "");

  const auto mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const test::TReceivedMail& mail = mails[0];
  EXPECT_EQ(mail.MailFrom, "orvalis@example.org");
  EXPECT_EQ(mail.Recipients,
            (std::vector<std::string>{"first@example.org", "second@example.org", "third@example.org"}));
  EXPECT_EQ(mail.Subject, "Größen – 20270102");
  EXPECT_EQ(mail.From, "Orvalis Night Run <orvalis@example.org>");
  EXPECT_EQ(mail.Body, "Body line");
  EXPECT_FALSE(mail.Tls);
  ASSERT_EQ(mail.Attachments.size(), 1u);
  // The mail carries the file's bare name, without the temporary directory.
  EXPECT_EQ(mail.Attachments[0].Name, "AnalysisFileSize_20270102.pdf");
  EXPECT_EQ(mail.Attachments[0].Type, "application/pdf");
  // Comparing the whole content shows that the NUL and the 0xFF byte survive the mail's encoding.
  EXPECT_EQ(test::ReadWholeFile(mail.Attachments[0].File), test::ReadWholeFile(attachment));
}

TEST(SmtpMail, StartTlsAndAuthAgainstTheServersThatAskForThem) {
  struct Case {
    const char* name;
    TSmtpServerOptions server;
    std::string user, password;
    // With trust set, the client gets the server's throwaway certificate as its CA file.
    bool requireTls, trust;
    std::string failure;  // empty: delivered
  };
  const std::vector<Case> cases = {
      {"STARTTLS offered, taken", {.Tls = true, .User = "", .Password = ""}, "", "", false, true, ""},
      {"STARTTLS and AUTH", {.Tls = true, .User = "night", .Password = "s3cret"}, "night", "s3cret", true, true, ""},
      {"AUTH without TLS", {.User = "night", .Password = "s3cret"}, "night", "s3cret", false, true, ""},
      {"wrong password", {.Tls = true, .User = "night", .Password = "s3cret"}, "night", "guess", false, true, "535"},
      {"TLS required, none offered", {}, "", "", true, true, "TLS"},
      {"certificate not trusted", {.Tls = true, .User = "", .Password = ""}, "", "", true, false, "certificate"},
  };
  for (const Case& c : cases) {
    TSmtpTestServer server(c.server);
    ASSERT_TRUE(server.Started()) << c.name;
    TSmtpServer client = ServerAt(server);
    client.UserName = c.user;
    client.Password = c.password;
    client.RequireTls = c.requireTls;
    // Left unset in the untrusted case: nothing then vouches for the certificate, and the send
    // must fail instead of going on unverified.
    if (c.trust && c.server.Tls) client.CaFile = server.TrustedCertificate();
    const std::string failure = SendMailSmtp(Message("to@example.org"), client);
    if (!c.failure.empty()) {
      EXPECT_NE(failure.find(c.failure), std::string::npos) << c.name << ": " << failure;
      // A failure text may be shown to a user, so neither the server's password nor the wrong one
      // that was sent may appear in it.
      EXPECT_EQ(failure.find("s3cret"), std::string::npos) << c.name;
      EXPECT_EQ(failure.find("guess"), std::string::npos) << c.name;
      EXPECT_TRUE(server.Mails().empty()) << c.name;
      continue;
    }
    EXPECT_EQ(failure, "") << c.name;
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u) << c.name;
    // TLS is used whenever it is offered, even where the client does not require it, as in the
    // first case.
    EXPECT_EQ(mails[0].Tls, c.server.Tls) << c.name;
    EXPECT_EQ(mails[0].Authenticated, !c.user.empty()) << c.name;
  }
}

TEST(SmtpMail, ARefusedRecipientFailsWithTheServersAnswer) {
  TSmtpTestServer server;
  ASSERT_TRUE(server.Started());
  const std::string failure = SendMailSmtp(Message("rejected@example.org"), ServerAt(server));
  // The server's code and wording must come through, so that the user learns which address was
  // refused.
  EXPECT_NE(failure.find("550 5.1.1 <rejected@example.org>: Recipient address rejected"), std::string::npos) << failure;
  EXPECT_EQ(SmtpErrorText("x"),
            "Error Sending SMTP eMail\n\nMake sure this machine is connected to the Internet.\n\nOriginal Message: x");
}

class SmtpPasswordTest : public testing::Test {
 protected:
  // The variable is cleared before and after each test, because it takes precedence over the
  // password file and a value from the caller's environment would hide what the file does.
  SmtpPasswordTest() : Config(TAppPaths::UnderHome(Home.Path(), Home.Path()), Log, Prompts) {
    ::unsetenv("ORVALIS_SMTP_PASSWORD");
    Config.EmailSMTPUserName = "night";
  }
  ~SmtpPasswordTest() override { ::unsetenv("ORVALIS_SMTP_PASSWORD"); }
  // Rewrites the same file on each call and points the settings at it. The mode needs its own
  // chmod, as reopening an existing file leaves its mode alone.
  std::string PasswordFile(mode_t mode) {
    const std::string file = Home / "smtp-password";
    { std::ofstream(file) << "s3cret\nsecond line\n"; }
    ::chmod(file.c_str(), mode);
    Config.EmailSMTPPasswordFile = file;
    return file;
  }

  // Config is built from Home, Log and Prompts, so it must stay declared after them; members are
  // constructed in this order and destroyed in reverse.
  test::TTempDir Home;
  TLogToFile Log{Home.Path()};
  TRecordingPrompts Prompts;
  TKzAppConfig Config;
};

TEST_F(SmtpPasswordTest, ComesFromAPrivateFileOrTheEnvironment) {
  std::string password, error;
  PasswordFile(0600);
  ASSERT_TRUE(ReadSmtpPassword(Config, password, error)) << error;
  EXPECT_EQ(password, "s3cret");  // the first line

  // Readable by others: refused, and the password is not read.
  const std::string file = PasswordFile(0640);
  EXPECT_FALSE(ReadSmtpPassword(Config, password, error));
  EXPECT_EQ(error, "The SMTP password file " + file + " must belong to you and be readable by you only (chmod 600)");
  // The earlier successful read left a password in this variable, so a refusal has to clear it.
  EXPECT_EQ(password, "");
  // A link planted in its place is not followed.
  ::unlink(file.c_str());
  // The target is private and belongs to the same user, so the link itself is the only ground for
  // refusal.
  const std::string other = Home / "other";
  { std::ofstream(other) << "elsewhere"; }
  ::chmod(other.c_str(), 0600);
  ASSERT_EQ(::symlink(other.c_str(), file.c_str()), 0);
  EXPECT_FALSE(ReadSmtpPassword(Config, password, error));
  EXPECT_NE(error.find("Cannot read the SMTP password file"), std::string::npos) << error;

  ::setenv("ORVALIS_SMTP_PASSWORD", "from-env", 1);
  // The settings still name the link that was just refused, so this success shows that the
  // variable wins over the file.
  ASSERT_TRUE(ReadSmtpPassword(Config, password, error));
  EXPECT_EQ(password, "from-env");
  // No user name: no password is wanted at all.
  ::unsetenv("ORVALIS_SMTP_PASSWORD");
  Config.EmailSMTPUserName.clear();
  EXPECT_TRUE(ReadSmtpPassword(Config, password, error));
}

// The settings' server with a login over STARTTLS, as a nightly job would send.
TEST_F(SmtpPasswordTest, ReportMailUsesTheSettings) {
  TSmtpTestServer server(TSmtpServerOptions{.Tls = true, .User = "night", .Password = "s3cret"});
  ASSERT_TRUE(server.Started());
  PasswordFile(0600);
  Config.EmailUseDefaultClient = false;
  Config.EmailYourSMTPServer = server.Address();
  Config.EmailYourEmailAddress = "orvalis@example.org";
  Config.EmailSMTPRequireTLS = true;
  Config.EmailSMTPCAFile = server.TrustedCertificate();
  // The empty subject is replaced by a fixed text, and the password comes from the file set above.
  EXPECT_EQ(SendReportMail(Config, {"a@example.org b@example.org", "", "Body", ""}), "");
  const auto mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].Recipients, (std::vector<std::string>{"a@example.org", "b@example.org"}));
  EXPECT_EQ(mails[0].Subject, "NO SUBJECT");
  EXPECT_TRUE(mails[0].Tls && mails[0].Authenticated);

  // With no server set, the reason arrives wrapped in the general error text, unlike the bare
  // reasons SendMailSmtp returns.
  Config.EmailYourSMTPServer = "";
  EXPECT_EQ(SendReportMail(Config, {"a@example.org", "", "Body", ""}),
            SmtpErrorText("No SMTP server is set (EmailYourSMTPServer in Orvalis.ini)"));
}
