// The NTFS permissions and NetWare rights reports over a real Sizing of a tree with real access
// lists, written to PDF and read back with pdftotext, and their spreadsheet grid.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <sstream>

#include "engine/PathRoutines.h"
#include "platform/OwnerLookup.h"
#include "reports/ExcelGrid.h"
#include "reports/PermissionReportRows.h"
#include "reports/ReportExport.h"
#include "reports/ui/PermissionReportOptions.h"
#include "reports/ui/ReportCommands.h"
#include "tests/reports/ReportFiles.h"
#include "tests/support/AclFixture.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/RunHarness.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;

namespace {

// The words of the PDF line that begins (after blanks) with the given words.
std::vector<std::string> LineWords(const std::string& text, const std::string& start, int skip = 0) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Blank lines have no such position and are passed over.
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.compare(first, start.size(), start) != 0) continue;
    // skip counts matching lines to pass over: 0 takes the first match, 1 the second. If too few
    // lines match, the result is empty.
    if (skip-- > 0) continue;
    std::istringstream words(line);
    std::vector<std::string> result;
    for (std::string w; words >> w;) result.push_back(w);
    return result;
  }
  return {};
}

// The X/- columns of an entry line after trustee and type, as one word.
std::string Marks(const std::vector<std::string>& words) {
  std::string marks;
  // Word 0 is the trustee and word 1 the type, so a line of 21 words gives 19 marks. A type of two
  // words has to be shortened by the caller first.
  for (size_t i = 2; i < words.size(); ++i) marks += words[i];
  return marks;
}

std::vector<std::string> Names(const std::vector<const TSizingNode*>& nodes) {
  std::vector<std::string> names;
  // Node names end in a separator, which has to go first or the last component would be empty.
  for (const TSizingNode* n : nodes) names.push_back(LastPathComponent(RemoveTrailingSeparator(n->Name())));
  return names;
}

class PermissionReportTest : public testing::Test {
 protected:
  // Dir, Acl and Harness are built in the order they are declared, so the directory exists before
  // the tree with its access lists is made in it, and it outlives that tree.
  PermissionReportTest() : Acl(Dir) {
    Harness.Input.SetPrompts(&Harness.Prompts);
    Harness.Input.Directory = Acl.Top;
    Harness.Input.DoUpdateFileAccessStats = true;
    // The directory and settings must be in Input before the Sizing starts. EXPECT is used because
    // the ASSERT macros return from the function, which a constructor does not allow.
    EXPECT_TRUE(Harness.Run.StartSizing(false));
  }
  TReportContext Context() const { return {Harness.Output, Harness.Tree, TProductIdentity{}, "", ""}; }
  std::string Pdf(const TReportDocument& document, const std::string& name) {
    ExportReport(document, TReportFormat::Pdf, QString::fromStdString(Dir / name));
    return test::PdfText(Dir / name, true);
  }

  test::TTempDir Dir;
  test::TAclTree Acl;
  test::TRunHarness Harness{TSizingSettings{}};
};

}  // namespace

TEST_F(PermissionReportTest, DirectoryLinesAndEntryRowsToPdf) {
  TPermissionReportOptions options;
  // The start counts as depth 0, so this takes in its direct children and no deeper directory.
  options.Tree.MaxDepth = 1;
  const auto document = BuildNtfsPermissionsReport(Context(), options);
  ASSERT_TRUE(document);
  const std::string text = Pdf(*document, "perm.pdf");
  EXPECT_NE(text.find("Orvalis NTFS Permissions Report"), std::string::npos) << text;
  EXPECT_NE(text.find("Directory:"), std::string::npos);
  EXPECT_NE(text.find(Acl.Top), std::string::npos);
  const std::string owner = OwnerNameOfUid(geteuid());
  EXPECT_EQ(document->Details->Value(0, "Directory").toString().toStdString(),
            "t               Owner( " + owner + " )");
  // Splitting into words drops the run of blanks between name and owner that the row itself keeps.
  EXPECT_EQ(LineWords(text, "same"), (std::vector<std::string>{"same", "Owner(", owner, ")"}));
  EXPECT_EQ(text.find("inner"), std::string::npos) << "one level below the start only";
  // Heads, then the named user's read-and-execute entry: C O I P N | D A E | D A E Ap | O C | E F O | R C.
  EXPECT_NE(text.find("Inheritance"), std::string::npos);
  EXPECT_NE(text.find("Permissions"), std::string::npos);
  const std::string daemon = UserTrustee(TrusteeNameOfUid(1));
  const auto named = LineWords(text, daemon);
  // Trustee, type and 19 marks. A mark lost or run together with its neighbour would change the
  // count.
  ASSERT_EQ(named.size(), 21u) << text;
  EXPECT_EQ(named[1], "Allowed");
  // Read against the heads: five dashes for no inheritance flags, three X for the read columns,
  // six dashes for write and delete, X for execute, two dashes, then X for reading permissions and
  // a dash for changing them.
  EXPECT_EQ(Marks(named), "-----XXX------X--X-");
  // The second line of the same trustee grants the same rights, but its first three marks, C, O
  // and I, are set: it is passed on to children and does not act on the directory itself.
  const auto inherited = LineWords(text, daemon, 1);
  EXPECT_EQ(Marks(inherited), "XXX--XXX------X--X-");
  auto everyone = LineWords(text, "Everyone");
  ASSERT_GE(everyone.size(), 3u) << text;
  EXPECT_EQ(everyone[1] + " " + everyone[2], "No rights");  // grants nothing: not "Allowed"
  // "No rights" is two words where "Allowed" is one. Taking one out puts the marks back at the
  // place where Marks starts to read.
  everyone.erase(everyone.begin() + 1);
  EXPECT_EQ(Marks(everyone), "-------------------");
}

TEST_F(PermissionReportTest, OnlyDifferencesComparesWholeListsWithRepeats) {
  TPermissionReportOptions options;
  options.OnlyDifferences = true;
  // "same" and both "inner" directories carry the start's entries; "dup" holds one entry twice
  // in place of another; "other" has one more. A hidden directory's children are still looked at.
  auto names = Names(CollectPermissionReportNodes(Harness.Tree, options));
  // The start is always first and stays there. The children are sorted because the order in which
  // the disk yields them is not given.
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"t", "dup", "other"}));
  const std::string text = Pdf(*BuildNtfsPermissionsReport(Context(), options), "diff.pdf");
  EXPECT_EQ(text.find("same"), std::string::npos) << text;
  EXPECT_FALSE(LineWords(text, "dup").empty()) << text;
  EXPECT_FALSE(LineWords(text, "other").empty()) << text;
  // Started at "other", whose child carries "t"'s entries and so differs from "other"'s.
  for (const auto& child : Harness.Tree.First()->Children())
    if (child->Name().find("other") != std::string::npos) options.Tree.Start = child.get();
  // The start is listed though there is nothing above it to compare with. Tree.Start is a bare
  // pointer into Harness.Tree and does not own the node.
  EXPECT_EQ(Names(CollectPermissionReportNodes(Harness.Tree, options)), (std::vector<std::string>{"other", "inner"}));
  options.OnlyDifferences = false;
  options.Tree.Start = nullptr;
  // Without a start the report begins at the top again and takes in all six directories: t, same,
  // dup, other and the two named inner.
  EXPECT_EQ(CollectPermissionReportNodes(Harness.Tree, options).size(), 6u);
}

TEST_F(PermissionReportTest, ShowFilesListsEachFileWithItsOwnEntries) {
  TPermissionReportOptions options;
  options.Tree.MaxDepth = 0;
  options.ShowFiles = true;
  std::vector<std::string> asked;
  // Called with a file's path before that file is taken in; returning true lets the report go on.
  options.BeforeFile = [&](const std::string& path) {
    asked.push_back(path);
    return true;
  };
  const auto document = BuildNtfsPermissionsReport(Context(), options);
  ASSERT_TRUE(document);
  EXPECT_EQ(asked.size(), 3u);
  const TReportRowSource& rows = *document->Details;
  // Taken from the Sizing, since the directory's count also includes default entries.
  const size_t dirEntries = Harness.Tree.First()->Data().Permissions.Count();
  // The directory line, its entries, then per file its name and the file's own four entries
  // (files have no default entries).
  ASSERT_EQ(rows.RowCount(), static_cast<int>(1 + dirEntries + 3 * 5));
  std::vector<std::string> files;
  for (int f = 0; f < 3; ++f) {
    // Each file takes five rows, its name and four entries. If the directory had 8 entries, the
    // files would begin at rows 9, 14 and 19.
    const int row = static_cast<int>(1 + dirEntries) + f * 5;
    files.push_back(rows.Value(row, "FileName").toString().toStdString());
    // A name row has no trustee and an entry row has no file name, so the two kinds of row can be
    // told apart.
    EXPECT_FALSE(rows.Value(row, "User").isValid());
    EXPECT_EQ(rows.Value(row + 1, "User").toString().toStdString(), UserTrustee(OwnerNameOfUid(geteuid())));
    EXPECT_EQ(rows.Value(row + 2, "user").toString().toStdString(), UserTrustee(TrusteeNameOfUid(1)));
    EXPECT_EQ(rows.Value(row + 2, "Inheritance Object").toString(), "-");
    EXPECT_FALSE(rows.Value(row + 1, "FileName").isValid());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  const std::string text = Pdf(*document, "files.pdf");
  for (const char* file : {"a.txt", "b.txt", "c.txt"}) EXPECT_NE(text.find(file), std::string::npos) << text;

  // Stopped at the second file: no report.
  int calls = 0;
  // The first call gives 1 < 2 and goes on, the second 2 < 2 and stops.
  options.BeforeFile = [&](const std::string&) { return ++calls < 2; };
  EXPECT_FALSE(BuildNtfsPermissionsReport(Context(), options));
}

TEST(PermissionReportFields, MasksTypesAndTheRootName) {
  TInputObject input;
  TOutputObject output(input);
  TSizingTree tree;
  auto info = std::make_unique<TDirInfo>();
  info->Owner = "root";
  info->Permissions.Add("Administrators", {"Administrators", 0x1F01FF, kAceObjectInherit | kAceContainerInherit, 0});
  info->Permissions.Add("Users", {"Users", 0x1000A0 | 0x20000 | 0x08 | 0x01, 0, 0});
  // The same mask as the first entry; the last value, 1 instead of 0, is what makes the row read
  // "Denied".
  info->Permissions.Add("Guests", {"Guests", 0x1F01FF, 0, 1});
  TSizingNode& root = tree.AddNamed(nullptr, "/", std::move(*info));
  auto broken = std::make_unique<TDirInfo>();
  // The path does not exist, so the lookup fails. The report must show this as a row of its own
  // and still be built.
  broken->Permissions.Gather("/definitely/not/here");
  tree.AddNamed(&root, "/locked/", std::move(*broken));
  // With false the line shows the last part of the name, with true the whole of it. The root has
  // no last part and keeps its "/". A child is set in by one blank for its level.
  EXPECT_EQ(PermissionDirectoryLine(root, false), "/               Owner( root )");
  EXPECT_EQ(PermissionDirectoryLine(root.Child(0), false), " locked               Owner(  )");
  EXPECT_EQ(PermissionDirectoryLine(root.Child(0), true), " /locked/               Owner(  )");

  const auto document = BuildNtfsPermissionsReport({output, tree, TProductIdentity{}, "", ""}, {});
  ASSERT_TRUE(document);
  const TReportRowSource& rows = *document->Details;
  // Row 0 is the root's line, rows 1 to 3 its entries, row 4 the line of the locked directory and
  // row 5 its error.
  ASSERT_EQ(rows.RowCount(), 6);
  // Joins the 19 mark fields in the order they are printed, so one comparison covers a whole row.
  const auto marks = [&](int row) {
    std::string m;
    for (const char* field :
         {"Inheritance Container", "Inheritance Object", "Inheritance Inherit Only", "Inheritance No Propagation",
          "Inheritance Inherited", "Read Data", "Read Attributes", "Read Extended Attributes", "Write Data",
          "Write Attributes", "Write Extended Attributes", "Write Append Data", "Delete Object", "Delete Child Objects",
          "Misc. Execute", "Misc. Full Control", "Misc. Ownership", "Permissions Read", "Permissions Change"})
      m += rows.Value(row, field).toString().toStdString();
    return m;
  };
  // Full control is shown by its own column alone; the read, write and delete columns stay at "-"
  // although the right includes them.
  EXPECT_EQ(marks(1), "XX-------------X---");  // full control: only F and the flags
  EXPECT_EQ(marks(2), "-----XXX------X--X-");  // read and execute
  EXPECT_EQ(rows.Value(2, "Type").toString(), "Allowed");
  EXPECT_EQ(rows.Value(3, "Type").toString(), "Denied");  // a denied entry says so
  EXPECT_EQ(rows.Value(5, "User").toString(), "Error Adding Permission Information");
  // The error row still has a "-" in each column, so its line keeps the same shape as the others.
  EXPECT_EQ(marks(5), "-------------------");
  // A row number past the end gives an invalid value, not a failure.
  EXPECT_FALSE(rows.Value(99, "User").isValid());
}

TEST(PermissionReportFields, NetWareRightsFromAResultsFile) {
  test::TTempDir dir;
  const std::string file = dir / "netware.OUT";
  {
    // These objects live only until the file is saved. The report below is then built from fresh
    // ones and can know nothing but what the file holds.
    TInputObject input;
    TOutputObject output(input);
    TSizingTree tree;
    output.IsNovellShare = true;
    auto info = std::make_unique<TDirInfo>();
    info->Owner = "ADMIN";
    // The stored letters have C before M, while the report prints Modify before Create, so each
    // letter has to find its column by what it is and not by its place.
    info->Rights.Add("ADMIN [SRWECMFA]");
    info->Rights.Add("USER1 [ R   F ]");
    TSizingNode& top = tree.AddNamed(nullptr, "SYS:/DATA/", std::move(*info));
    auto empty = std::make_unique<TDirInfo>();
    tree.AddNamed(&top, "SYS:/DATA/EMPTY/", std::move(*empty));
    tree.Renumber();
    SaveOutputXML(output, tree, file);
  }
  TInputObject input;
  TOutputObject output(input);
  TSizingTree tree;
  TRecordingPrompts prompts;
  LoadOutputXML(output, tree, file, prompts);
  ASSERT_TRUE(output.IsNovellShare);
  const TReportDocument document = BuildNovellRightsReport({output, tree, TProductIdentity{}, "", ""}, {});
  // Two directory lines and the two trustees of the first.
  EXPECT_EQ(document.RecordCount(), 4);  // the empty directory prints no rights lines
  ExportReport(document, TReportFormat::Pdf, QString::fromStdString(dir / "rights.pdf"));
  const std::string text = test::PdfText(dir / "rights.pdf", true);
  EXPECT_NE(text.find("Orvalis Netware Rights Report"), std::string::npos) << text;
  EXPECT_NE(text.find("File Scan"), std::string::npos);
  // Supervisor Read Write Erase Modify Create File Scan Access Control
  const auto admin = LineWords(text, "ADMIN [");
  EXPECT_TRUE(admin.empty()) << "the trustee is printed without its letters";
  const auto adminLine = LineWords(text, "ADMIN");
  // The trustee and eight rights. There is no type column here, so the marks begin at word 1,
  // unlike in Marks.
  ASSERT_EQ(adminLine.size(), 9u) << text;
  EXPECT_EQ(std::count(adminLine.begin(), adminLine.end(), "X"), 8);
  const auto user = LineWords(text, "USER1");
  ASSERT_EQ(user.size(), 9u) << text;
  std::string marks;
  for (size_t i = 1; i < user.size(); ++i) marks += user[i];
  // R sets the second column and F the seventh.
  EXPECT_EQ(marks, "-X----X-");
  EXPECT_EQ(LineWords(text, "DATA"), (std::vector<std::string>{"DATA", "Owner(", "ADMIN", ")"})) << text;
}

TEST(PermissionReportGrid, TheFormSetsTheSpreadsheetGridAndPutsTheUsualOneBack) {
  test::TTempDir dir;
  TInputObject input;
  TOutputObject output(input);
  TSizingTree tree;
  auto info = std::make_unique<TDirInfo>();
  info->Permissions.Add("Users", {"Users", 0x1200A9, 0, 0});
  tree.AddNamed(nullptr, "/srv/", std::move(*info));
  const TReportContext context{output, tree, TProductIdentity{}, "", ""};
  // Exports under the grid in force at the time of the call and returns the raw sheet XML, in
  // which the column widths can be read.
  const auto columnWidths = [&](const std::string& name) {
    const auto document = BuildNtfsPermissionsReport(context, {});
    ExportReport(*document, TReportFormat::Excel, QString::fromStdString(dir / name));
    return test::RunProgram("/usr/bin/unzip", {"-p", dir / name, "xl/worksheets/sheet1.xml"}).Output;
  };
  // Height comes first, then width, in thousandths of a millimetre: 16934 is the 16.9 mm cell.
  ExcelExportGrid() = {4800, 16934};
  const std::string usual = columnWidths("usual.xlsx");
  TRecordingPrompts prompts;
  {
    // The first pair is the grid while the form lives, the second the one it puts back at the end
    // of its life.
    TForm_RO_NTFSPermissionsReport form(context, {}, prompts, nullptr, {1000, 5000}, {4800, 16934});
    EXPECT_EQ(ExcelExportGrid().Height, 1000);
    EXPECT_EQ(ExcelExportGrid().Width, 5000);
    EXPECT_EQ(form.windowTitle(), "NTFS Permissions Report Options");
    EXPECT_EQ(form.SpinEdit_Level->value(), -1);
    for (QCheckBox* box : {form.CheckBox_ShowFullDirNames, form.CheckBox_ShowVisibleBranches,
                           form.CheckBox_ShowOnlyDifferences, form.CheckBox_ShowFiles})
      EXPECT_FALSE(box->isChecked());
    // This export has to run while the form exists, or it would get the usual grid.
    const std::string fine = columnWidths("fine.xlsx");
    // The one-letter columns are two 5 mm cells wide on the fine grid, one 16.9 mm cell otherwise.
    const auto width = [](const std::string& xml) {
      // Matches an entry for the fourth column alone. If there is none the width counts as 0,
      // which lies outside both ranges below.
      const std::string key = R"(<col min="4" max="4" width=")";
      const size_t at = xml.find(key);
      return at == std::string::npos ? 0.0 : std::stod(xml.substr(at + key.size()));
    };
    // 10 / 1.85 is about 5.4 and 16.934 / 1.85 about 9.2. With a tolerance of 1 the ranges do not
    // meet, so the two grids cannot be mistaken for each other.
    EXPECT_NEAR(width(fine), 10 / 1.85, 1.0) << fine.substr(0, 900);
    EXPECT_NEAR(width(usual), 16.934 / 1.85, 1.0) << usual.substr(0, 900);
  }
  EXPECT_EQ(ExcelExportGrid().Height, 4800);
  EXPECT_EQ(ExcelExportGrid().Width, 16934);
  // Also when the form's life ends by an error.
  try {
    // The throw unwinds the block and destroys the form, so the grid has to be put back by its
    // destructor and not by a button's handler.
    TForm_RO_NTFSPermissionsReport form(context, {}, prompts, nullptr, {1000, 5000}, {4800, 16934});
    throw std::runtime_error("while the form was open");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ExcelExportGrid().Width, 16934);
  TForm_RO_NovellRightsReport rights(context, {}, prompts, nullptr);
  EXPECT_EQ(rights.windowTitle(), "Novell Netware Rights Report Options");
  EXPECT_EQ(ExcelExportGrid().Width, 16934);  // the NetWare form leaves the grid alone
}

TEST_F(PermissionReportTest, TheCommandOpensTheFormAndItsRunWritesThePdf) {
  TRecordingPrompts prompts;
  bool running = true;
  // The command asks the lambda whether a Sizing runs. It holds running by reference, so the
  // change made further down is seen without building a new object.
  TReportCommands commands({nullptr, Context(), prompts, [&] { return running; }, {}});
  int shown = 0;
  commands.BeforeShow = [&](QDialog& dialog) {
    ++shown;
    auto* form = qobject_cast<TForm_RO_NTFSPermissionsReport*>(&dialog);
    // A failed ASSERT leaves only this lambda; the test itself goes on.
    ASSERT_TRUE(form);
    // Stands in for the file dialog, which would otherwise wait for a user.
    form->ChooseFile = [this](const QString&, const QString&) { return QString::fromStdString(Dir / "run.pdf"); };
    form->CheckBox_ShowOnlyDifferences->setChecked(true);
    form->CheckBox_ShowFiles->setChecked(true);
    // The clicks are put off until the dialog's own event loop runs, since the form is not shown
    // yet at this point. reject then ends the loop, so that RunPermissionsReport can return.
    QTimer::singleShot(0, form, [form] {
      for (QAbstractButton* button : form->RzRadioGroup_RepOutputSelection->buttons())
        if (button->text() == QLatin1String("PDF")) button->setChecked(true);
      form->BitBtn_Accept->click();
      form->reject();
    });
  };
  // Refused before the form is made: shown is still 1 after the second run.
  EXPECT_EQ(commands.RunPermissionsReport(false), -1);
  EXPECT_EQ(prompts.Entries().back().Text, "Cannot Run a report while Sizing is in Progress!");
  running = false;
  commands.RunPermissionsReport(false);
  EXPECT_EQ(shown, 1);
  const std::string text = test::PdfText(Dir / "run.pdf", true);
  EXPECT_NE(text.find("a.txt"), std::string::npos) << text;
  EXPECT_EQ(text.find("x.bin"), std::string::npos) << "a directory left out leaves its files out too";
  EXPECT_EQ(text.find("same"), std::string::npos) << text;

  TSizingTree empty;
  TReportCommands none(
      {nullptr, {Harness.Output, empty, TProductIdentity{}, "", ""}, prompts, [] { return false; }, {}});
  EXPECT_EQ(none.RunPermissionsReport(false), -1);
  // The text is compared letter for letter, so its spelling here has to follow the one in the
  // command.
  EXPECT_EQ(prompts.Entries().back().Text, "No Report/Lines to Print - Perfrom sizing first!");
}

// Widgets need a QApplication before the first form is made, so this program brings its own main.
int main(int argc, char** argv) { return orvalis::test::RunTestsWithQt<QApplication>(argc, argv); }
