// The file-list and drive reports: walked and written for real, read back as a colleague would.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/OutputNotice.h"
#include "platform/OwnerLookup.h"
#include "reports/DefaultTemplates.h"
#include "reports/ExportWriters.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportExport.h"
#include "tests/reports/ReportFiles.h"
#include "tests/reports/ReportTestFixture.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/SmallVolume.h"

using namespace orvalis;

namespace {

// Builds file-list and drive reports and checks them at two levels: the rows of the document,
// mostly read through Text, and the files ExportReport makes from that document. Text turns an
// absent value into an empty string, so checks that must tell the two apart call Value and isValid
// instead. The file-list tests walk a real tree, while the drive tests hand in made-up entries.
// The rows-per-sheet limit and the notice sink are shared by the whole process, so the test that
// changes them puts them back after its export.
std::string Text(const TReportRowSource& rows, int row, const char* field) {
  return rows.Value(row, QString::fromLatin1(field)).toString().toStdString();
}

class FileListReportTest : public testing::Test {
 protected:
  // An empty optional means the walk was aborted. The start is the first node of the sized tree,
  // but its files are read from the disk during this call.
  std::optional<TReportDocument> Build(TFileListOptions options, TFileListWalkHooks hooks = {}) {
    return BuildFileListReport(Sized.Context(), *Sized.Tree.First(), Sized.Input, options, hooks);
  }
  std::string Out(const std::string& name) const { return Sized.Dir / name; }

  // The test framework makes a new fixture for each test, so files added to the tree by one test
  // do not reach the next.
  test::TSizedTree Sized;
};

}  // namespace

TEST_F(FileListReportTest, ListsTheDiskAsItIsNowWithADirRowBeforeEachDirectorysFiles) {
  // Changed after the Sizing: the report shows the disk as it is when it runs.
  Sized.Dir.MakeFile("t/sub/late.txt", 77);
  // A directory without files, to show that the walk passes it over without a Dir row.
  Sized.Dir.MakeDir("t/empty");
  const auto document = Build({true, false, false});
  ASSERT_TRUE(document);
  const TReportRowSource& rows = *document->Details;
  // A file row carries no path. Its directory is that of the last Dir row above it, so the loop
  // keeps that path in current and files each name under it; a row out of order would land under
  // the wrong directory.
  std::map<std::string, std::string> dirOfFile;
  std::vector<std::string> dirRows;
  std::string current;
  for (int r = 0; r < rows.RowCount(); ++r) {
    if (Text(rows, r, "FileName").empty()) {
      current = Text(rows, r, "FilePath");
      dirRows.push_back(current);
      EXPECT_FALSE(rows.Value(r, "FileSize").isValid()) << "a Dir row carries only its path";
    } else {
      EXPECT_TRUE(Text(rows, r, "FilePath").empty());
      dirOfFile[Text(rows, r, "FileName")] = current;
    }
  }
  const std::string t = Sized.Dir / "t";
  EXPECT_EQ(dirRows.front(), t) << "the directory itself comes first";
  // The four are t, t/sub, t/sub/deep and t/other; t/empty is absent.
  EXPECT_EQ(dirRows.size(), 4u) << "directories without files get no row";
  EXPECT_EQ(dirOfFile.at("alpha.txt"), t);
  EXPECT_EQ(dirOfFile.at("late.txt"), t + "/sub");
  EXPECT_EQ(dirOfFile.at("delta.bin"), t + "/sub/deep");
  EXPECT_EQ(dirOfFile.at("epsilon.dat"), t + "/other");
  // The tree's own five files and late.txt. The map is keyed by bare name, which works because the
  // names differ.
  EXPECT_EQ(dirOfFile.size(), 6u);
  // Without sub-directories: the directory's own files only.
  const auto own = Build({false, false, false});
  ASSERT_TRUE(own);
  EXPECT_EQ(own->Details->RowCount(), 3);
}

TEST_F(FileListReportTest, FieldsOfAFileRow) {
  const auto document = Build({false, true, true});
  ASSERT_TRUE(document);
  const TReportRowSource& rows = *document->Details;
  // The row is searched for by name, as the order in which a directory yields its files is not
  // given. -1 marks "not found" and stops the test before it is used as a row number.
  int beta = -1;
  for (int r = 0; r < rows.RowCount(); ++r)
    if (Text(rows, r, "FileName") == "beta.log") beta = r;
  ASSERT_GE(beta, 0);
  EXPECT_EQ(rows.Value(beta, "FileSize").toDouble(), 2500);
  // The bytes it holds on the disk, as du counts them.
  struct stat held {};
  ASSERT_EQ(::lstat((Sized.Dir / "t/beta.log").c_str(), &held), 0);
  // st_blocks counts units of 512 bytes whatever the file system's block size. On blocks of 4096
  // bytes the 2500-byte file would hold 8 units, so the column would give 4096 while FileSize
  // stays 2500.
  EXPECT_EQ(rows.Value(beta, "Compressed_Size").toDouble(), static_cast<double>(held.st_blocks) * 512);
  EXPECT_EQ(Text(rows, beta, "Attributes"), "-----A");
  // This process made the file, so the owner is its effective user. The field is asked for in
  // lower case here and as "Owner" further down.
  EXPECT_EQ(Text(rows, beta, "owner"), OwnerNameOfUid(::geteuid())) << "fields match without regard to case";
  EXPECT_TRUE(rows.Value(beta, "Date Modified").toDateTime().isValid());
  // Not every file system keeps a creation time, so the text "Unknown" is accepted in place of a
  // date.
  const QVariant created = rows.Value(beta, "Date Created");
  EXPECT_TRUE(created.toDateTime().isValid() || created.toString() == "Unknown");
  // The options left off leave their fields empty.
  const auto plain = Build({false, false, false});
  // The row number comes from the first walk. Both walks cover the same unchanged directory
  // without its sub-directories.
  EXPECT_FALSE(plain->Details->Value(beta, "Owner").isValid());
  EXPECT_FALSE(plain->Details->Value(beta, "Compressed_Size").isValid());
}

TEST_F(FileListReportTest, PdfStatesBothDatesAndSpreadsheetHoldsNumbers) {
  const auto document = Build({true, false, false});
  ASSERT_TRUE(document);
  ExportReport(*document, TReportFormat::Pdf, QString::fromStdString(Out("list.pdf")));
  const std::string text = test::PdfText(Out("list.pdf"), true);
  EXPECT_NE(text.find("Orvalis File List Report"), std::string::npos) << text;
  EXPECT_NE(text.find("Sizing Date:"), std::string::npos) << text;
  EXPECT_NE(text.find("Files Listed:"), std::string::npos) << text;
  EXPECT_NE(text.find("Directory / File Name"), std::string::npos) << text;
  // The directory's line has to stand above its file. A path that is not found gives npos, the
  // largest value, so the comparison fails in that case too.
  EXPECT_LT(text.find(Sized.Dir / "t/sub/deep"), text.find("delta.bin")) << text;
  // Sizes are printed with a thousands separator in the PDF, while the spreadsheet below must hold
  // real numbers.
  EXPECT_NE(text.find("7,000"), std::string::npos) << text;

  ExportReport(*document, TReportFormat::Excel, QString::fromStdString(Out("list.xlsx")));
  const test::TSheet sheet = test::ReadXlsx(Out("list.xlsx"));
  // Sheet rows count from 1, so a result above 0 means the head line was found. The data starts on
  // the next row with the Dir row of t.
  const int heads = test::FindRow(sheet, "Directory");
  ASSERT_GT(heads, 0);
  EXPECT_EQ(sheet.at(heads).at("B").Text, "File Name");
  EXPECT_EQ(sheet.at(heads + 1).at("A").Text, Sized.Dir / "t");
  bool sawNumber = false;
  // Stops at the first row number the sheet does not hold.
  for (int r = heads + 1; sheet.count(r); ++r) {
    // A Dir row has no size and so no cell in column C.
    if (!sheet.at(r).count("C")) continue;
    EXPECT_TRUE(sheet.at(r).at("C").Number) << "row " << r;
    sawNumber = true;
  }
  // Without this the test would pass on a sheet in which no row had a size at all.
  EXPECT_TRUE(sawNumber);
}

TEST_F(FileListReportTest, AbortedWalkGivesNoReport) {
  int directories = 0;
  TFileListWalkHooks hooks;
  // The hook counts the directories reported so far. Build takes the hooks by value, but both
  // lambdas hold the same counter by reference, so the copies still work together.
  hooks.Progress = [&](size_t, const std::string&) { ++directories; };
  hooks.Aborted = [&] { return directories >= 1; };
  EXPECT_FALSE(Build({true, false, false}, hooks));
  // The walk has to ask Aborted before it goes on to a second directory; a later check would leave
  // the count at 2 or more.
  EXPECT_EQ(directories, 1);
}

// Root reads everything: the walk takes place in a child that drops to nobody.
TEST_F(FileListReportTest, UnreadableDirectoryIsNamedInline) {
  // The child walks as another user and must be able to enter the temporary directory above the
  // tree.
  ASSERT_EQ(::chmod(Sized.Dir.Path().c_str(), 0755), 0);
  const std::string locked = Sized.Dir.MakeFile("t/locked/secret.txt", 10);
  // Mode 0700 shuts out nobody when root owns the directory. An ordinary user owns it himself and
  // stays the same user in the child, so even the owner's rights have to go.
  ASSERT_EQ(::chmod((Sized.Dir / "t/locked").c_str(), ::geteuid() == 0 ? 0700 : 0000), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The supplementary groups go first, then the group, then the user: each step needs root's
    // rights, which the last one gives up. A kept group could still open files that nobody may
    // not.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    // Walk is called directly because the counts of unreadable directories and of files are read
    // from its rows object. Failures leave as exit codes, since assertions made in the child would
    // not reach the parent.
    const auto rows = TFileListRows::Walk(Sized.Dir / "t", Sized.Input, {true, false, false});
    if (!rows || rows->UnreadableCount() != 1) ::_exit(11);
    bool named = false, secret = false;
    for (int r = 0; r < rows->RowCount(); ++r) {
      // The path is joined first, then the message is appended, and the whole is compared. The |=
      // keeps a match from an earlier row.
      named |= Text(*rows, r, "FilePath") == Sized.Dir / "t/locked" + " [unreadable]: Permission denied";
      secret |= Text(*rows, r, "FileName") == "secret.txt";
    }
    if (!named) ::_exit(12);
    // The file behind the locked directory must not be listed, while the tree's other five still
    // are: one unreadable directory does not end the walk.
    if (secret || rows->FileCount() != 5) ::_exit(13);
    ::_exit(0);
  }
  int status = 0;
  // Once the child is done the directory is opened again, so that an ordinary user can clear the
  // tree away.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod((Sized.Dir / "t/locked").c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop to nobody, 11: unreadable count, 12: not named, 13: files";
}

TEST(FileListOptions, EstimateAndListFlags) {
  TDirInfo dir;
  dir.CurrDirFiles = 70;
  dir.CurrDirCount = 0;
  dir.DirFiles = 105;
  dir.DirCount = 52;  // 157 lines: 4.49 pages
  // The expected figures fit 35 lines to a page, rounded to the nearest whole page: 70 files
  // without sub-directories make 70 / 35 = 2 pages.
  EXPECT_EQ(EstimateFileList(dir, false).Pages, 2);
  EXPECT_EQ(EstimateFileList(dir, false).Files, 70);
  EXPECT_EQ(EstimateFileList(dir, true).Files, 105);
  // With sub-directories the directory lines count too: 105 + 52 = 157 lines, 157 / 35 = 4.49,
  // which rounds down to 4.
  EXPECT_EQ(EstimateFileList(dir, true).Pages, 4);
  // 52 / 35 rounds down and 53 / 35 rounds up, so the two values stand on either side of the half
  // page.
  dir.CurrDirFiles = 52;  // 1.49 pages
  EXPECT_EQ(EstimateFileList(dir, false).Pages, 1);
  dir.CurrDirFiles = 53;  // 1.51 pages
  EXPECT_EQ(EstimateFileList(dir, false).Pages, 2);

  struct TCase {
    const char* Flags;
    bool SubDirs, Owner;
  };
  // The first character decides on sub-directories and the third on the owner, whatever stands
  // between them: "001" turns the owner on, "11" is too short to do so. An empty text leaves both
  // off.
  for (const TCase& c : {TCase{"", false, false}, TCase{"1", true, false}, TCase{"1,1", true, true},
                         TCase{"0,1", false, true}, TCase{"001", false, true}, TCase{"11", true, false}}) {
    const TFileListOptions options = ParseFileListFlags(c.Flags);
    EXPECT_EQ(options.IncludeSubDirs, c.SubDirs) << c.Flags;
    EXPECT_EQ(options.IncludeOwner, c.Owner) << c.Flags;
    EXPECT_FALSE(options.IncludeCompressed);
  }
}

TEST(DriveReport, RowsInTheViewsOrderWithNumbersInTheDisplayUnit) {
  test::TSizedTree sized;
  sized.Input.ShowSizeIn = TSizeUnit::KB;
  // The last three figures are 10, 4 and 6 MiB in bytes. With KB as the display unit the first is
  // shown as 10 * 1024 = 10,240.
  TDriveEntry root{"/",
                   "ext4",
                   "/dev/sda1",
                   TDriveType::Fixed,
                   true,
                   4096,
                   1024.0 * 1024 * 10,
                   1024.0 * 1024 * 4,
                   1024.0 * 1024 * 6};
  // A drive that gave no figures: the zeros here must come out as empty values, not as sizes of 0.
  TDriveEntry dead{"/mnt/nfs", "nfs", "server:/share", TDriveType::Remote, false, 0, 0, 0};
  const TReportDocument document = BuildDriveReport(sized.Context(), {root, dead});
  ASSERT_EQ(document.RecordCount(), 2);
  EXPECT_EQ(Text(*document.Details, 1, "UNCPath"), "server:/share");
  EXPECT_EQ(Text(*document.Details, 1, "DriveType"), "Remote");
  EXPECT_FALSE(document.Details->Value(1, "TotalSize").isValid()) << "no figures where the drive gave none";
  const std::string pdf = sized.Dir / "drives.pdf";
  ExportReport(document, TReportFormat::Pdf, QString::fromStdString(pdf));
  const std::string text = test::PdfText(pdf, true);
  EXPECT_NE(text.find("Orvalis Drive Report"), std::string::npos) << text;
  EXPECT_NE(text.find("UOM:"), std::string::npos) << text;
  EXPECT_LT(text.find("/dev/sda1"), text.find("server:/share")) << text;
  EXPECT_NE(text.find("10,240"), std::string::npos) << text;
  const std::string xlsx = sized.Dir / "drives.xlsx";
  ExportReport(document, TReportFormat::Excel, QString::fromStdString(xlsx));
  const test::TSheet sheet = test::ReadXlsx(xlsx);
  const int heads = test::FindRow(sheet, "Drive");
  ASSERT_GT(heads, 0);
  EXPECT_EQ(sheet.at(heads + 1).at("A").Text, "/");
  EXPECT_TRUE(sheet.at(heads + 1).at("D").Number);
  // This column is not converted to the display unit: 4096 stays as it was given, while the 6 MiB
  // in column F become 6144.
  EXPECT_EQ(sheet.at(heads + 1).at("D").Value, 4096);
  EXPECT_EQ(sheet.at(heads + 1).at("F").Value, 6144);  // used, KB
  // The second drive's size cell is left out altogether, not written as 0.
  EXPECT_EQ(sheet.at(heads + 2).count("E"), 0u);
}

// The shipped templates are the built-in layouts (remade with orvalis_write_templates).
TEST(ShippedTemplates, AreTheBuiltInLayouts) {
  test::TTempDir dir;
  for (const TReportKindInfo& info : AllReportKinds()) {
    const std::string name(info.TemplateFile);
    const std::string shipped = std::string(ORVALIS_SOURCE_DIR) + "/share/Reports/" + name;
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    // The built-in layout is saved under the same name in the temporary directory and compared
    // byte for byte. Saving must therefore give the same bytes each time, and a changed built-in
    // layout needs its shipped file remade.
    SaveReportTemplate(DefaultTemplate(info.Kind), QString::fromStdString(dir / name));
    EXPECT_EQ(test::ReadWholeFile(shipped), test::ReadWholeFile(dir / name)) << name;
    EXPECT_NO_THROW(LoadReportTemplate(QString::fromStdString(shipped))) << name;
  }
}

namespace {

// Every XML part of an .xlsx archive.
std::vector<std::string> ArchiveXmlParts(const std::string& archive) {
  std::vector<std::string> parts;
  // With -Z1 unzip prints the bare member names, one to a line.
  std::istringstream names(test::RunProgram("/usr/bin/unzip", {"-Z1", archive}).Output);
  // unzip reads square brackets in a member name as a set of characters, so the name
  // [Content_Types].xml has to be escaped to match itself. The .rels parts are XML as well.
  for (std::string name; std::getline(names, name);)
    if (name.ends_with(".xml") || name.ends_with(".rels"))
      parts.push_back(
          test::RunProgram("/usr/bin/unzip",
                           {"-p", archive, name == "[Content_Types].xml" ? "\\[Content_Types\\].xml" : name})
              .Output);
  return parts;
}

std::string XmlError(const std::string& xml) {
  // The reader reports its end after an error too, so the loop stops on broken input. A document
  // that breaks off early also counts as an error.
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  while (!reader.atEnd()) reader.readNext();
  return reader.hasError() ? reader.errorString().toStdString() : std::string();
}

}  // namespace

// Names holding characters XML cannot carry (BEL, ESC, U+FFFF, a byte that is not UTF-8) leave
// every XML-based output well-formed, each such character replaced the same way.
TEST(XmlBasedOutputs, CharactersXmlCannotCarryAreReplacedInEveryWriter) {
  test::TSizedTree sized;
  // The blank after each \x escape matters: a hex escape takes in all hex digits that follow, so
  // \xff directly before "end" would swallow the e. The bytes EF BF BF are U+FFFF, and FF occurs
  // nowhere in valid UTF-8.
  const std::string hostile = "bell\x07 esc\x1b ffff\xEF\xBF\xBF raw\xff end";
  TDriveEntry drive{"/", "ext4", hostile, TDriveType::Fixed, true, 4096, 1024.0 * 1024, 1024.0 * 512};
  TReportDocument document = BuildDriveReport(sized.Context(), {drive});
  document.Title = QString::fromUtf8("Title \x07 \xEF\xBF\xBF");
  // EF BF BD is U+FFFD, the replacement character. Each of the four bad characters becomes exactly
  // one of them, and the text between stays as it was.
  const std::string replaced = "bell\xEF\xBF\xBD esc\xEF\xBF\xBD ffff\xEF\xBF\xBD raw\xEF\xBF\xBD end";
  for (const TReportFormat format : {TReportFormat::Xhtml, TReportFormat::Html, TReportFormat::Svg}) {
    const std::string file = sized.Dir / "drives.out";
    const QStringList written = ExportReport(document, format, QString::fromStdString(file));
    ASSERT_FALSE(written.isEmpty());
    // The name of the file to read is taken from the list ExportReport returns, not from the name
    // that was asked for.
    const std::string xml = test::ReadWholeFile(written.front().toStdString());
    SCOPED_TRACE(xml.substr(0, 400));
    // HTML need not be well-formed XML, so that format is checked only for the characters
    // themselves.
    if (format != TReportFormat::Html) EXPECT_EQ(XmlError(xml), "");
    if (format != TReportFormat::Svg) EXPECT_NE(xml.find(replaced), std::string::npos);
    EXPECT_EQ(xml.find('\x07'), std::string::npos);
    EXPECT_EQ(xml.find('\x1b'), std::string::npos);
    EXPECT_EQ(xml.find("\xEF\xBF\xBF"), std::string::npos);
  }
  const std::string xlsx = sized.Dir / "drives.xlsx";
  ExportReport(document, TReportFormat::Excel, QString::fromStdString(xlsx));
  const std::vector<std::string> parts = ArchiveXmlParts(xlsx);
  // If unzip gave no output the list would be empty and the loop below would pass without checking
  // anything.
  ASSERT_GE(parts.size(), 5u);
  for (const std::string& part : parts) EXPECT_EQ(XmlError(part), "") << part.substr(0, 400);
  const test::TSheet sheet = test::ReadXlsx(xlsx);
  EXPECT_EQ(sheet.at(test::FindRow(sheet, "Drive") + 1).at("C").Text, replaced);
}

// Past the format's row limit (lowered here to 10) the rows go on to further sheets, each with
// the column heads, and the log says so.
TEST(SpreadsheetRowLimit, RowsContinueOnFurtherSheetsWithTheirHeads) {
  test::TSizedTree sized;
  std::vector<TDriveEntry> drives;
  for (int i = 0; i < 25; ++i)
    drives.push_back({"/mnt/d" + std::to_string(i), "ext4", "dev" + std::to_string(i), TDriveType::Fixed, true, 4096,
                      1024.0 * 1024, 1024.0});
  const TReportDocument document = BuildDriveReport(sized.Context(), drives);
  // XlsxRowsPerSheet gives a reference to a setting shared by the process. The export has to run
  // between setting it to 10 and putting it back, or later tests would split their sheets too.
  const int saved = XlsxRowsPerSheet();
  XlsxRowsPerSheet() = 10;
  static std::string notice;
  SetOutputNoticeSink([](const std::string& line) { notice = line; });
  const std::string xlsx = sized.Dir / "drives.xlsx";
  ExportReport(document, TReportFormat::Excel, QString::fromStdString(xlsx));
  // Takes the test's sink away again once the export has run.
  SetOutputNoticeSink(nullptr);
  XlsxRowsPerSheet() = saved;

  std::vector<std::string> devices;
  int sheets = 0;
  // The number of sheets is not known beforehand; the first number for which nothing is read ends
  // the loop.
  for (int number = 1;; ++number) {
    const test::TSheet sheet = test::ReadXlsx(xlsx, number);
    if (sheet.empty()) break;
    ++sheets;
    // The rows are in ascending order, so the last key is the highest row number used.
    EXPECT_LE(sheet.rbegin()->first, 10) << "sheet " << number;
    if (number > 1) EXPECT_EQ(sheet.at(1).at("A").Text, "Drive") << "sheet " << number << " starts with the heads";
    for (const auto& [row, cells] : sheet)
      if (cells.count("C") && cells.at("C").Text.starts_with("dev")) devices.push_back(cells.at("C").Text);
  }
  // A further sheet spends one of its ten rows on the heads and has room for nine records. Even at
  // nine on the first sheet, 25 records need three: 9 + 9 + 7.
  EXPECT_GE(sheets, 3);
  ASSERT_EQ(devices.size(), 25u) << "every record once";
  // The order must run on across the sheets, with no record lost or repeated where one ends.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(devices[static_cast<size_t>(i)], "dev" + std::to_string(i));
  EXPECT_NE(notice.find("continue on " + std::to_string(sheets) + " sheets"), std::string::npos) << notice;
}

// On a full disk every format says the system's reason and leaves the old file as it was.
// A disk that is full before the write, or fills up part-way through it.
TEST(ReportExportFailure, AFullDiskGivesTheSystemsReasonInEveryFormat) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  test::TSizedTree sized;
  const std::string small = sized.Dir / "small";
  std::filesystem::create_directories(small);
  std::vector<TDriveEntry> drives;
  // 2000 rows make the output outgrow the 16 KB left in the second round, so that the disk fills
  // up during the write.
  for (int i = 0; i < 2000; ++i)
    drives.push_back({"/mnt/d" + std::to_string(i), "ext4", "device " + std::to_string(i), TDriveType::Fixed, true,
                      4096, 1024.0 * 1024, 1024.0});
  const TReportDocument document = BuildDriveReport(sized.Context(), drives);
  for (const off_t room : {off_t(0), off_t(16 << 10)}) {
    const test::TSmallVolume volume(small, 1 << 20);
    if (!volume.Mounted()) GTEST_SKIP() << "cannot mount";
    { std::ofstream(small + "/report.out") << "old"; }
    // The old file is written before the disk is filled, and the inner braces close its stream
    // first. Otherwise its text could still be in the buffer when there is no room left.
    volume.FillUpLeaving(room);
    for (const TReportFormat format :
         {TReportFormat::Rtf, TReportFormat::Pdf, TReportFormat::Xhtml, TReportFormat::Excel, TReportFormat::Svg}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " with room " + std::to_string(room));
      try {
        ExportReport(document, format, QString::fromStdString(small + "/report.out"));
        // Reached only if the export reported success.
        ADD_FAILURE() << "written on a full disk";
      } catch (const EReportExportError& error) {
        EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
      }
      // Checked after each format, because the next one writes to the same name and needs the old
      // file still in place.
      EXPECT_EQ(test::ReadWholeFile(small + "/report.out"), "old");
    }
  }
}
