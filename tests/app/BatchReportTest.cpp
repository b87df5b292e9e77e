// Batch mode's prints and exports, through the real program without a window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/OwnerLookup.h"
#include "tests/reports/ReportFiles.h"
#include "tests/support/AclFixture.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Each test gets a fresh Home and a fresh Data folder. Home is passed to the program as
// ORVALIS_HOME, Data holds both the sized tree and the written outputs. Runs within one test share
// both folders, so a later run can build on what an earlier one stored or on a file a test placed
// in Home.
class BatchReportTest : public testing::Test {
 protected:
  // The expected numbers of the tests come from these sizes: the whole tree is 1000 + 2500 + 300 =
  // 3800 bytes, "sub" with "deep" is 2800, and by extension .log has 2800 against 1000 for .txt.
  // Changing a size or adding a file here changes totals, ranks and row positions below.
  BatchReportTest() {
    Data.MakeFile("tree/a.txt", 1000);
    Data.MakeFile("tree/sub/b.log", 2500);
    Data.MakeFile("tree/sub/deep/c.log", 300);
  }
  // Puts /B and the tree to size in front, so a test passes just the options it is about. The list
  // is taken by value because it is extended here. The offscreen platform lets Qt draw the reports
  // on a machine without a display.
  test::TProcessResult Orvalis(std::vector<std::string> args) {
    args.insert(args.begin(), {"/B", "/D=" + (Data / "tree")});
    return test::RunProgram(ORVALIS_BINARY, args, {{"ORVALIS_HOME", Home.Path()}, {"QT_QPA_PLATFORM", "offscreen"}});
  }

  test::TTempDir Home;
  test::TTempDir Data;
};

}  // namespace

TEST_F(BatchReportTest, ExtensionReportToPdfWithoutAWindow) {
  const auto run = Orvalis({"/PDFAFILEEXT=" + (Data / "ext.pdf")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string text = test::PdfText(Data / "ext.pdf", true);
  EXPECT_NE(text.find("Orvalis - Analysis Report - File Extensions"), std::string::npos) << text;
  // The extension statistic was switched on for the report: largest total first.
  const size_t log = text.find("log");
  const size_t txt = text.find("txt");
  ASSERT_NE(log, std::string::npos) << text;
  ASSERT_NE(txt, std::string::npos) << text;
  // Both names were found, so the positions can be compared: .log with 2,800 bytes must be printed
  // ahead of .txt with 1,000.
  EXPECT_LT(log, txt);
  // The sum of b.log and c.log, 2500 + 300, printed with a thousands separator; neither file alone
  // has this size.
  EXPECT_NE(text.find("2,800"), std::string::npos) << text;
}

TEST_F(BatchReportTest, TopLargestToASpreadsheetWithNumberCells) {
  // The old spreadsheet extension becomes .xlsx, the format written.
  const auto run = Orvalis({"/EXT10S=" + (Data / "top.xls"), "/PDFASIZE=" + (Data / "size.pdf")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const test::TSheet sheet = test::ReadXlsx(Data / "top.xlsx");
  const int heads = test::FindRow(sheet, "File Name");
  // The rows below are addressed relative to the heading row, so the test stops here if the
  // heading was not found.
  ASSERT_GT(heads, 0);
  // Rows follow the size, largest first: b.log (2500) at heads + 1, a.txt (1000) at heads + 2,
  // c.log (300) at heads + 3.
  EXPECT_EQ(sheet.at(heads + 1).at("A").Text, "b.log");
  // A size written as text would look the same on screen but could not be summed or sorted as a
  // number in the spreadsheet.
  EXPECT_TRUE(sheet.at(heads + 1).at("B").Number);
  EXPECT_EQ(sheet.at(heads + 1).at("B").Value, 2500);
  EXPECT_EQ(sheet.at(heads + 3).at("A").Text, "c.log");
  // The folder column ends with a slash here, unlike the directory rows of the file list report.
  EXPECT_EQ(sheet.at(heads + 3).at("D").Text, Data / "tree/sub/deep/");
  struct stat info {};
  ASSERT_EQ(::stat((Data / "top.xlsx").c_str(), &info), 0);
  // The mask picks the read bits of group and others, and both must be set: a mode of 0600 would
  // give 0 and 0640 only 0040.
  EXPECT_EQ(info.st_mode & 0044, 0044u) << "readable like any other output";
  EXPECT_NE(test::PdfText(Data / "size.pdf").find("Analysis Report - Size"), std::string::npos);
}

// With /TREELEVEL=1 the exports show the root and its direct children, so "sub" appears and
// "deep", one level further down, does not.
TEST_F(BatchReportTest, TreeReportExportsGoDownToTheTreeLevel) {
  const auto run = Orvalis({"/TREELEVEL=1", "/PDF=" + (Data / "tree.pdf"), "/SAVETREERTF=" + (Data / "tree.rtf"),
                            "/E=" + (Data / "tree.xlsx")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string text = test::PdfText(Data / "tree.pdf", true);
  EXPECT_NE(text.find("Orvalis Tree Report"), std::string::npos) << text;
  // The line break before the name and the blank after it make this match "sub" as the start of a
  // printed line, not as a part of a path.
  EXPECT_NE(text.find("\nsub "), std::string::npos) << text;
  EXPECT_EQ(text.find("deep"), std::string::npos) << text;
  EXPECT_NE(test::ReadWholeFile(Data / "tree.rtf").find("sub"), std::string::npos);
  const test::TSheet sheet = test::ReadXlsx(Data / "tree.xlsx");
  const int heads = test::FindRow(sheet, "Directory Name");
  ASSERT_GT(heads, 0);
  // The first row below the headings is the root with the whole tree, 1000 + 2500 + 300. Files
  // below the tree level still count in the totals.
  EXPECT_EQ(sheet.at(heads + 1).at("B").Value, 3800);
  // The leading blank is the indentation of a child below the root and belongs to the cell's text.
  EXPECT_EQ(sheet.at(heads + 2).at("A").Text, " sub");
  // The row after "sub" may be absent or may hold something without a size. Asking count first
  // keeps at from throwing on an absent row, and both cases give 0.
  EXPECT_EQ(sheet.count(heads + 3) ? sheet.at(heads + 3).count("B") : 0u, 0u);
}

TEST_F(BatchReportTest, FailuresAreReportedAndTheOtherOutputsStillWritten) {
  // The folder "missing" does not exist, so the first output fails while the two after it have
  // valid targets. One failed output is enough for exit code 1.
  const auto run = Orvalis({"/PDFAFILEOWNER=" + (Data / "missing/owner.pdf"), "/PDFAFILETYPE=" + (Data / "type.pdf"),
                            "/SAVE=" + (Data / "r.OUT")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Output.find("Cannot write the report to " + (Data / "missing/owner.pdf")), std::string::npos)
      << run.Output;
  // The program must not create the folder of a target to make the write succeed.
  EXPECT_FALSE(std::filesystem::exists(Data / "missing"));
  EXPECT_TRUE(std::filesystem::exists(Data / "type.pdf"));
  EXPECT_TRUE(std::filesystem::exists(Data / "r.OUT"));
}

// The column tree file is step 7: after the tree report's exports, before the permissions
// report; its failure, told in its place, keeps none of the later outputs from being written.
TEST_F(BatchReportTest, TheColumnFileComesBetweenTheTreeAndThePermissionsReports) {
  // All three targets lie in a folder that does not exist, so each step leaves a failure message
  // naming its path. The order of the messages then shows the order of the steps.
  const std::string tree = Data / "gone/tree.pdf", columns = Data / "gone/tree.txt", rights = Data / "gone/rights.rtf";
  const auto run =
      Orvalis({"/PDF=" + tree, "/SAVETREECOLFILE=" + columns, "/ENTFSRTF=" + rights, "/SAVE=" + (Data / "r.OUT")});
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  const size_t treeFailure = run.Output.find(tree),
               columnFailure = run.Output.find("Cannot save the column tree file " + columns),
               rightsFailure = run.Output.find(rights);
  // A missing message would give npos, the largest size_t, and could pass as "later" in the
  // comparisons below, so each position is checked first.
  ASSERT_NE(treeFailure, std::string::npos) << run.Output;
  ASSERT_NE(columnFailure, std::string::npos) << run.Output;
  ASSERT_NE(rightsFailure, std::string::npos) << run.Output;
  EXPECT_LT(treeFailure, columnFailure) << run.Output;
  EXPECT_LT(columnFailure, rightsFailure) << run.Output;
  EXPECT_TRUE(std::filesystem::exists(Data / "r.OUT"));
}

// Every tree report format and the results file go through one safe-target routine: a FIFO is
// refused and stays one; another user's link in a shared sticky folder is not followed.
TEST_F(BatchReportTest, ReportTargetsThatAreNoRegularFileOrAPlantedLinkAreRefused) {
  namespace fs = std::filesystem;
  // The folder gets the mode of a shared temporary folder, writable for everyone with the sticky
  // bit, before links are planted in it.
  const std::string shared = Data.MakeDir("shared");
  ::chmod(shared.c_str(), 01777);
  const bool root = ::geteuid() == 0;
  for (const char* option : {"/PDF=", "/SAVETREERTF=", "/E=", "/SAVE="}) {
    SCOPED_TRACE(option);
    const std::string fifo = Data / "fifo";
    // The refused FIFO of the previous option is still there and mkfifo fails on an existing name.
    // On the first pass there is nothing to remove, which is no error.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto run = Orvalis({option + fifo});
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_NE(run.Output.find("is not a regular file; it is not replaced"), std::string::npos) << run.Output;
    // symlink_status looks at the entry itself without opening it or following a link, so this
    // holds only if the FIFO was neither replaced nor removed.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    if (!root) continue;  // only root can plant another user's link
    const std::string victim = Data / "victim";
    { std::ofstream(victim) << "precious"; }
    const std::string link = shared + "/out.xlsx";
    fs::remove(link);
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    // lchown changes the owner of the link itself; chown would follow it and give away the victim
    // file instead.
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    const auto planted = Orvalis({option + link});
    EXPECT_NE(planted.ExitCode, 0);
    EXPECT_NE(planted.Output.find("symbolic link of another user"), std::string::npos) << planted.Output;
    // The refusal must come before the target is opened for writing: the file behind the link
    // keeps its content and the link stays in place.
    EXPECT_EQ(test::ReadWholeFile(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  }
}

TEST_F(BatchReportTest, PermissionsReportWithoutAWindowSwitchesGatheringOn) {
  // The entry for user 1 gives the report a trustee that the plain owner, group and other bits
  // could not supply. An ACL with a named user also needs the mask entry "m::".
  test::SetAcl(Data / "tree/sub", ACL_TYPE_ACCESS, "u::rwx,u:1:r-x,g::r-x,m::r-x,o::---");
  const auto run = Orvalis({"/TREELEVEL=1", "/ENTFSPDF=" + (Data / "perm.pdf"), "/ENTFSRTF=" + (Data / "perm.rtf"),
                            "/ENTFSEXCEL=" + (Data / "perm.xls")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string text = test::PdfText(Data / "perm.pdf", true);
  EXPECT_NE(text.find("Orvalis NTFS Permissions Report"), std::string::npos) << text;
  EXPECT_NE(text.find("Owner("), std::string::npos) << text;
  // The named user of "sub"; "deep" lies below the tree level.
  EXPECT_NE(text.find(TrusteeNameOfUid(1)), std::string::npos) << text;
  EXPECT_EQ(text.find("deep"), std::string::npos) << text;
  EXPECT_NE(test::ReadWholeFile(Data / "perm.rtf").find("Everyone"), std::string::npos);
  const test::TSheet sheet = test::ReadXlsx(Data / "perm.xlsx");
  EXPECT_GT(test::FindRow(sheet, "Directory / File Name"), 0);
}

TEST_F(BatchReportTest, FileListReportsWithTheirListFlags) {
  // The flags follow the path after a semicolon and are not part of the file name. With "1,1" the
  // PDF also lists files of the subdirectories, as c.log from "deep" shows.
  const auto run = Orvalis({"/PDFFLIST=" + (Data / "all.pdf") + ";1,1", "/EXFLIST=" + (Data / "own.xls")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string text = test::PdfText(Data / "all.pdf", true);
  EXPECT_NE(text.find("Orvalis File List Report"), std::string::npos) << text;
  EXPECT_NE(text.find("Files Listed:"), std::string::npos) << text;
  EXPECT_LT(text.find(Data / "tree/sub/deep"), text.find("c.log")) << text;
  EXPECT_NE(text.find("2,500"), std::string::npos) << text;
  // Without flags: the directory's own files only.
  const test::TSheet sheet = test::ReadXlsx(Data / "own.xlsx");
  const int heads = test::FindRow(sheet, "Directory");
  ASSERT_GT(heads, 0);
  // A directory has its own row with the path in column A; its files follow with the name in B and
  // the size in C.
  EXPECT_EQ(sheet.at(heads + 1).at("A").Text, Data / "tree");
  EXPECT_EQ(sheet.at(heads + 2).at("B").Text, "a.txt");
  EXPECT_TRUE(sheet.at(heads + 2).at("C").Number);
  EXPECT_EQ(sheet.at(heads + 2).at("C").Value, 1000);
  // The whole sheet is searched because b.log lies in "sub" and must not show up in any row or
  // column.
  for (const auto& [row, cells] : sheet)
    for (const auto& [column, cell] : cells) EXPECT_NE(cell.Text, "b.log") << "row " << row;
}

TEST_F(BatchReportTest, DriveReportListsTheRootFileSystem) {
  const auto run = Orvalis({"/PDFDI=" + (Data / "drives.pdf"), "/EXDI=" + (Data / "drives.xlsx")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(test::PdfText(Data / "drives.pdf").find("Orvalis Drive Report"), std::string::npos);
  const test::TSheet sheet = test::ReadXlsx(Data / "drives.xlsx");
  const int heads = test::FindRow(sheet, "Drive");
  ASSERT_GT(heads, 0);
  int root = 0;
  // Walks the rows below the headings until the first one that is absent. The variable stays 0 if
  // no drive is "/", which cannot be mistaken for a row since heads is above 0.
  for (int r = heads + 1; sheet.count(r); ++r)
    if (sheet.at(r).at("A").Text == "/") root = r;
  ASSERT_GT(root, 0);
  EXPECT_TRUE(sheet.at(root).at("E").Number) << "total size as a number";
  EXPECT_GT(sheet.at(root).at("E").Value, 0);
}

// Cron mails its owner whatever a job writes to standard error: Qt's notes (here the missing
// runtime folder) go to the log, not there.
TEST_F(BatchReportTest, ReportRunsWriteNothingButTheirOwnMessages) {
  // Started directly and not through the fixture's helper, because this run needs a third
  // variable: an empty XDG_RUNTIME_DIR, which makes Qt complain.
  const auto run =
      test::RunProgram(ORVALIS_BINARY, {"/B", "/D=" + (Data / "tree"), "/PDF=" + (Data / "tree.pdf")},
                       {{"ORVALIS_HOME", Home.Path()}, {"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", ""}});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output, "");
  EXPECT_TRUE(std::filesystem::exists(Data / "tree.pdf"));
}

// The comparison's two reports and the chart's report from two stored Sizings, without a window.
TEST_F(BatchReportTest, HistoryReportsOfStoredSizingsWithoutAWindow) {
  ASSERT_EQ(Orvalis({"/DBSAVE=DB1,before"}).ExitCode, 0);
  // The file has to appear between the two saves: "before" then holds 3,800 bytes and "after"
  // 12,800, a growth of 9,000.
  Data.MakeFile("tree/sub/grown.log", 9000);
  ASSERT_EQ(Orvalis({"/DBSAVE=DB1,after"}).ExitCode, 0);
  auto run = Orvalis({"/DIFF=DB1,-1", "/DIFFPDF=" + (Data / "grew.pdf"), "/DIFFHTML=" + (Data / "grew.html")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string tree = test::PdfText(Data / "grew.pdf", true);
  EXPECT_NE(tree.find("Orvalis Tree Comparison Report"), std::string::npos) << tree;
  EXPECT_NE(tree.find("Increase"), std::string::npos) << tree;
  EXPECT_NE(tree.find("9,000"), std::string::npos) << tree;
  // One /DIFFPDF= writes two files: the tree comparison under the given name and the analysis by
  // size beside it, with "-by-size" put before the extension. /DIFFHTML= does the same.
  const std::string sizes = test::PdfText(Data / "grew-by-size.pdf", true);
  EXPECT_NE(sizes.find("Orvalis Analysis Comparison Report"), std::string::npos) << sizes;
  EXPECT_NE(sizes.find("by Size"), std::string::npos) << sizes;
  std::ifstream html(Data / "grew.html");
  const std::string page{std::istreambuf_iterator<char>(html), {}};
  EXPECT_NE(page.find("Tree Comparison Report"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Data / "grew-by-size.html"));

  run = Orvalis({"/CHART=DB1," + (Data / "tree/sub"), "/CHARTPDF=" + (Data / "chart.pdf")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string chart = test::PdfText(Data / "chart.pdf", true);
  EXPECT_NE(chart.find("Orvalis Mutli Scan Chart Report"), std::string::npos) << chart;
  EXPECT_NE(chart.find(Data / "tree/sub/"), std::string::npos) << chart;
  EXPECT_NE(chart.find("2,800"), std::string::npos) << chart;   // before: 2,500 + 300
  EXPECT_NE(chart.find("11,800"), std::string::npos) << chart;  // after: and 9,000
}

// The paper follows the user's locale (C and de_DE: A4), never a fixed Letter; a template that
// names its paper keeps it.
TEST_F(BatchReportTest, ThePaperFollowsTheLocaleOrTheTemplate) {
  const auto pageSize = [](const std::string& pdf) { return test::PdfPageSize(pdf); };
  auto run = Orvalis({"/PDF=" + (Data / "tree.pdf")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(pageSize(Data / "tree.pdf").find("(A4)"), std::string::npos) << pageSize(Data / "tree.pdf");
  EXPECT_NE(test::PdfText(Data / "tree.pdf").find("sub"), std::string::npos);

  // A user's template that names Letter.
  std::string shipped = test::ReadWholeFile(std::string(ORVALIS_SHARE_DIR) + "/Reports/TreeReport.rtm");
  // Without this check a failed find would return npos, and adding 16 to it would wrap around to a
  // position near the start of the text.
  ASSERT_NE(shipped.find("<ReportTemplate "), std::string::npos);
  // 16 is the length of "<ReportTemplate " with its blank, and replacing 0 characters there
  // inserts the attribute as the first one of the element.
  shipped.replace(shipped.find("<ReportTemplate ") + 16, 0, "pageSize=\"Letter\" ");
  // A template in the Reports folder of the home is used instead of the shipped one, so it is
  // written only after the A4 run. The temporary stream closes at the end of the statement, so the
  // file is complete before the next run.
  std::ofstream(Home.MakeDir("Reports") + "/TreeReport.rtm") << shipped;
  run = Orvalis({"/PDF=" + (Data / "letter.pdf")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(pageSize(Data / "letter.pdf").find("(letter)"), std::string::npos) << pageSize(Data / "letter.pdf");
}
