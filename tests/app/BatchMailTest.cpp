// E-mailed batch reports through the real program and a real SMTP server on 127.0.0.1: the
// attachments' names and formats, default and given subjects, recipients, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/DateTime.h"
#include "tests/reports/ReportFiles.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// The child program stamps its subjects and file names with the local day, so the expected texts
// are built from the same format: 5 March 2024 gives 20240305.
std::string Today() { return LocalNowText("%Y%m%d"); }

// googletest builds a new fixture for each test, so every test starts with a server that holds no
// mails and with empty folders. Several runs inside one test share them, and the mails add up.
class BatchMailTest : public testing::Test {
 protected:
  // The server is a member and so exists before this body runs, which lets its address go into the
  // settings. The unnamed stream is destroyed at the end of its statement, so the file is written
  // and closed before a test starts the program.
  BatchMailTest() {
    Data.MakeFile("tree/a.txt", 1000);
    Data.MakeFile("tree/sub/b.log", 2500);
    std::ofstream(Home / "Orvalis.ini") << "[EMAIL]\nEmailUseDefaultClient=0\nEmailYourName=Night Run\n"
                                        << "EmailYourEmailAddress=orvalis@example.org\nEmailYourSMTPServer="
                                        << Server.Address() << "\n";
  }
  // The arguments are taken by value because the batch switch and the directory are put in front
  // of them. TMPDIR points to a folder used for nothing else, so whatever is left in it after a
  // run came from the program. The offscreen platform lets Qt work without a display.
  test::TProcessResult Orvalis(std::vector<std::string> args) {
    args.insert(args.begin(), {"/B", "/D=" + (Data / "tree")});
    return test::RunProgram(ORVALIS_BINARY, args,
                            {{"ORVALIS_HOME", Home.Path()}, {"QT_QPA_PLATFORM", "offscreen"}, {"TMPDIR", Tmp.Path()}});
  }
  // The attachments are gone once sent.
  bool TemporaryFolderEmpty() const { return std::filesystem::is_empty(Tmp.Path()); }

  test::TSmtpTestServer Server;
  test::TTempDir Home;
  test::TTempDir Data;
  test::TTempDir Tmp;
};

}  // namespace

// One option value holds both addresses with a space between them. They must arrive as two
// recipients of a single mail, not as two mails.
TEST_F(BatchMailTest, AnalysisReportToTwoAddressesWithTheDefaultSubject) {
  ASSERT_TRUE(Server.Started());
  const auto run = Orvalis({"/EASIZE=first@example.org second@example.org"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output, "");
  const auto mails = Server.Mails();
  // This has to stop the test on a wrong count, because the lines below index the first mail
  // directly.
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].Recipients, (std::vector<std::string>{"first@example.org", "second@example.org"}));
  EXPECT_EQ(mails[0].Subject, "Orvalis Analysis Report by File Size - " + Today());
  EXPECT_EQ(mails[0].From, "Night Run <orvalis@example.org>");
  EXPECT_EQ(mails[0].Body, "The attached file is the Orvalis Analysis by Size Report in RTF format");
  ASSERT_EQ(mails[0].Attachments.size(), 1u);
  EXPECT_EQ(mails[0].Attachments[0].Name, "AnalysisFileSize_" + Today() + ".rtf");
  const std::string rtf = test::ReadWholeFile(mails[0].Attachments[0].File);
  // A search backwards from position 0 can match only at position 0, so this asks whether the file
  // starts with the RTF signature.
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf.substr(0, 40);
  EXPECT_NE(rtf.find("Size"), std::string::npos);
  EXPECT_TRUE(TemporaryFolderEmpty());
}

// A word after ";" is the subject; /EMAILRPTFMT= chooses PDF or a spreadsheet, except for the
// drive report, which always goes as RTF.
TEST_F(BatchMailTest, SubjectsAndFormatsOfEveryReport) {
  ASSERT_TRUE(Server.Started());
  // The options stand in the order analysis, tree, drive, while the mails are expected as
  // analysis, drive, tree. That shows the order on the command line does not decide. The
  // lower-case option name and value must be understood too.
  auto run =
      Orvalis({"/EASIZE=a@example.org;Weekly", "/EMAIL=tree@example.org", "/EDI=disk@example.org", "/emailrptfmt=pdf"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  auto mails = Server.Mails();
  ASSERT_EQ(mails.size(), 3u);
  // In the batch order: analyses, drive information, tree.
  EXPECT_EQ(mails[0].Subject, "Weekly");
  EXPECT_EQ(mails[0].Attachments.at(0).Name, "AnalysisFileSize_" + Today() + ".pdf");
  EXPECT_NE(test::PdfText(mails[0].Attachments[0].File).find("Analysis Report - Size"), std::string::npos);
  EXPECT_EQ(mails[1].Subject, "Orvalis Disk Info Report - " + Today());
  EXPECT_EQ(mails[1].Attachments.at(0).Name, "DiskInfo_" + Today() + ".rtf");
  EXPECT_EQ(mails[2].Recipients, std::vector<std::string>{"tree@example.org"});
  EXPECT_EQ(mails[2].Subject, "Orvalis Report - " + Today());
  EXPECT_EQ(mails[2].Body, "The attached file is the Orvalis Tree Report in RTF format");
  EXPECT_EQ(mails[2].Attachments.at(0).Name, "TreeRep_" + Today() + ".pdf");
  EXPECT_NE(test::PdfText(mails[2].Attachments[0].File).find("sub"), std::string::npos);

  // The file list with recipients, subject and list flags; a spreadsheet opened back.
  run = Orvalis({"/EFLIST=files@example.org;All the files;1", "/EMAILRPTFMT=EXCEL"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  mails = Server.Mails();
  // The server keeps the three mails of the first run, so this run's only mail is the fourth, at
  // index 3.
  ASSERT_EQ(mails.size(), 4u);
  EXPECT_EQ(mails[3].Subject, "All the files");
  EXPECT_EQ(mails[3].Attachments.at(0).Name, "FileList_" + Today() + ".xlsx");
  const test::TSheet sheet = test::ReadXlsx(mails[3].Attachments[0].File);
  // The cells are searched one by one because the test does not depend on the row or column in
  // which the file's name lands.
  bool deeper = false;
  for (const auto& [row, cells] : sheet)
    for (const auto& [column, cell] : cells) deeper = deeper || cell.Text == "b.log";
  EXPECT_TRUE(deeper) << "the sub-directory's file is listed with flag 1";
  EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(BatchMailTest, AFailedMailSaysSoAndFailsTheRun) {
  ASSERT_TRUE(Server.Started());
  // The results file is asked for in the same run to show that a refused mail does not hold back
  // the other outputs.
  const auto run = Orvalis({"/EASIZE=rejected@example.org", "/SAVE=" + (Data / "r.OUT")});
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("Error Sending SMTP eMail\n\nMake sure this machine is connected to the Internet.\n\n"
                            "Original Message: "),
            std::string::npos)
      << run.Output;
  // The server's own reply has to come through in the message, since it tells the user which
  // address was refused and why.
  EXPECT_NE(run.Output.find("550 5.1.1 <rejected@example.org>: Recipient address rejected"), std::string::npos)
      << run.Output;
  EXPECT_TRUE(std::filesystem::exists(Data / "r.OUT")) << "the other outputs are still written";
  EXPECT_TRUE(TemporaryFolderEmpty());

  // A line break in the subject never reaches the server.
  const auto injected = Orvalis({"/EASIZE=a@example.org;Hi\r\nBcc: victim@example.org"});
  EXPECT_EQ(injected.ExitCode, 1);
  EXPECT_NE(injected.Output.find("A line break in a mail's subject or address is refused"), std::string::npos)
      << injected.Output;
  // This covers both runs of the test: neither the refused recipient nor the refused subject may
  // have left a mail on the server.
  EXPECT_TRUE(Server.Mails().empty());
}
