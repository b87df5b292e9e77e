// Every report, written to every file format from a real Sizing and read back.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QXmlStreamReader>
#include <filesystem>

#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "reports/AnalysisRows.h"
#include "reports/ReportExport.h"
#include "reports/ReportValues.h"
#include "tests/reports/ReportFiles.h"
#include "tests/reports/ReportTestFixture.h"
#include "tests/support/QtTestMain.h"

using namespace orvalis;

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// What the first column of a report must list, in order, read straight from the Sizing.
std::vector<std::string> ExpectedFirstColumn(TReportKind kind, const test::TSizedTree& sized) {
  std::vector<std::string> rows;
  const TOutputObject& o = sized.Output;
  // Takes the keys in the order the statistics hold them, so a report that sorts differently
  // fails.
  const auto keys = [&](const TKeyedStats& stats) {
    for (const auto& entry : stats.Items()) rows.push_back(entry.Key);
  };
  switch (kind) {
    case TReportKind::Tree:
      // The trailing separator is removed first so that the last path component is the directory's
      // own name.
      sized.Tree.ForEachNode(
          [&](TSizingNode& node) { rows.push_back(LastPathComponent(RemoveTrailingSeparator(node.Name()))); });
      break;
    case TReportKind::Attribute:
      // A fixed list: the report must show these nine rows whatever attributes the sized files
      // have.
      rows = {"Normal", "Read Only", "Hidden", "System", "Archive", "Volume Id", "Temporary", "Compressed", "Off-Line"};
      break;
    case TReportKind::Time:
      // Gives 25 rows: "1:00" to "24:00", then "Unknown".
      for (int h = 1; h <= 24; ++h) rows.push_back(std::to_string(h) + ":00");
      rows.push_back("Unknown");
      break;
    case TReportKind::Top10Largest:
      for (const auto& entry : o.Top10FileSizeStats.Items()) rows.push_back(entry.Key);
      break;
    case TReportKind::Top10Oldest:
      for (const auto& entry : o.Top10FileOldDateStats.Items()) rows.push_back(entry.Key);
      break;
    case TReportKind::Size: keys(o.FileCustSizeStats); break;
    case TReportKind::CreateDate: keys(o.FileCustCreateDateStats); break;
    case TReportKind::WriteDate: keys(o.FileCustWriteDateStats); break;
    case TReportKind::AccessDate: keys(o.FileCustAccessDateStats); break;
    case TReportKind::FileType: keys(o.FileTypeStats); break;
    case TReportKind::Extension: keys(o.FileExtentStats); break;
    case TReportKind::Owner: keys(o.FileOwnerStats); break;
    case TReportKind::NameSize: keys(o.FileCustNameSizeStats); break;
    // A kind without a case above gives an empty list, which the PDF test rejects before it
    // exports anything.
    default: break;
  }
  return rows;
}

// Each expected text on its own printed line, the lines in the expected order.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& rows, size_t from) {
  size_t at = from;
  for (const std::string& row : rows) {
    // The search resumes where the last match ended, so two equal names need two occurrences. It
    // is a plain substring search that checks order, not line breaks. If from is npos because the
    // caller's anchor was missing, the first row fails here. The ASSERT leaves this function but
    // not the calling test.
    const size_t found = text.find(row, at);
    ASSERT_NE(found, std::string::npos) << "row \"" << row << "\" missing or out of order in:\n" << text;
    at = found + row.size();
  }
}

// One line of the table at the end of the file, shared by the four parameterized tests. FirstHead
// is both a text to find and the anchor from which the PDF and spreadsheet rows are counted or
// searched.
struct TReportCase {
  TReportKind Kind;
  TReportFormat ImageFormat;
  const char* ImageExtension;
  const char* FirstHead;  // the first column's head in table outputs
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TReportCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const TReportCase& c, std::ostream* out) { *out << InfoOf(c.Kind).FormName; }

class ReportOutputTest : public testing::TestWithParam<TReportCase> {
 protected:
  // The identity starts without an address, so one is set here for the PDF test to find in the
  // footer.
  ReportOutputTest() { Sized.Product.WebSite = "https://orvalis.test/home"; }
  TReportDocument Build() const {
    const TReportKind kind = GetParam().Kind;
    if (kind == TReportKind::Tree) return BuildTreeReport(Sized.Context(), {});
    return BuildAnalysisReport(kind, Sized.Context());
  }
  std::string Out(const std::string& name) const { return Sized.Dir / name; }

  // GoogleTest makes a new fixture object per test, so each test has its own sizing and folder,
  // and fixed names such as "r.pdf" can't collide.
  test::TSizedTree Sized;
};

TEST_P(ReportOutputTest, PdfHoldsTitleHeaderAndEveryRowAsText) {
  const TReportDocument document = Build();
  const std::vector<std::string> rows = ExpectedFirstColumn(GetParam().Kind, Sized);
  ASSERT_FALSE(rows.empty());
  // The ordered search below can't notice surplus rows, so the count is compared first.
  ASSERT_EQ(document.RecordCount(), static_cast<int>(rows.size()));
  ExportReport(document, TReportFormat::Pdf, QString::fromStdString(Out("r.pdf")));
  const std::string text = test::PdfText(Out("r.pdf"), true);
  const std::string title = "Orvalis" + std::string(InfoOf(GetParam().Kind).TitleSuffix);
  const size_t titleAt = text.find(title);
  ASSERT_NE(titleAt, std::string::npos) << text;
  EXPECT_NE(text.find("Sizing Date:"), std::string::npos);
  EXPECT_NE(text.find(GetParam().FirstHead), std::string::npos);
  // This also requires the report to fit on one page.
  EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
  EXPECT_NE(text.find("Orvalis on the web at: https://orvalis.test/home"), std::string::npos);
  // Starting at the column head keeps a name that also occurs in the title block from counting as
  // a row.
  ExpectLinesInOrder(text, rows, text.find(GetParam().FirstHead));
}

TEST_P(ReportOutputTest, SpreadsheetHoldsOneRowPerRecordWithNumberCells) {
  const TReportDocument document = Build();
  const std::vector<std::string> rows = ExpectedFirstColumn(GetParam().Kind, Sized);
  ExportReport(document, TReportFormat::Excel, QString::fromStdString(Out("r.xlsx")));
  const test::TSheet sheet = test::ReadXlsx(Out("r.xlsx"));
  ASSERT_EQ(sheet.at(1).at("A").Text, "Orvalis" + std::string(InfoOf(GetParam().Kind).TitleSuffix));
  const int heads = test::FindRow(sheet, GetParam().FirstHead);
  // The title is in row 1, so the heads must come lower. FindRow's 0 for "not found" fails here
  // too.
  ASSERT_GT(heads, 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    // Records follow the head row directly: with heads at 5, record 0 is in row 6. A missing row
    // makes at() throw, which fails the test.
    const auto& cells = sheet.at(heads + 1 + static_cast<int>(i));
    // Tree names are indented by their level; the rest is the name itself.
    EXPECT_EQ(Trim(cells.at("A").Text), rows[i]) << "row " << i;
    // A name must be a string cell even when it looks like a number.
    EXPECT_FALSE(cells.at("A").Number);
    // Column B shows a different field depending on the kind. The expected number comes from the
    // document that was exported, so this checks the writing of the file, not the sizing behind
    // it.
    const QVariant size = document.Details->Value(
        static_cast<int>(i), QString::fromUtf8(GetParam().Kind == TReportKind::Tree   ? "DirSize"
                                               : GetParam().Kind == TReportKind::Time ? "CreateFiles"
                                                                                      : "Size"));
    // Checked before at("B") so that a missing cell is reported with its row instead of as an
    // exception.
    ASSERT_TRUE(cells.count("B")) << "row " << i;
    EXPECT_TRUE(cells.at("B").Number) << "row " << i;
    EXPECT_DOUBLE_EQ(cells.at("B").Value, size.toDouble()) << "row " << i;
  }
}

TEST_P(ReportOutputTest, XhtmlIsValidAndHtmlHoldsTheRows) {
  const TReportDocument document = Build();
  const std::vector<std::string> rows = ExpectedFirstColumn(GetParam().Kind, Sized);
  // XHTML without an extension is written under the name as given.
  ExportReport(document, TReportFormat::Xhtml, QString::fromStdString(Out("page")));
  QXmlStreamReader xml(QByteArray::fromStdString(test::ReadWholeFile(Out("page"))));
  std::vector<std::string> firstCells;
  // Set by a tr and cleared by the first td after it, so one cell per row is collected. A row
  // holding just th cells adds nothing.
  bool rowStart = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("tr")) rowStart = true;
    if (xml.isStartElement() && xml.name() == QLatin1String("td") && rowStart) {
      // readElementText raises a reader error if the cell contains child elements, and the
      // hasError check after the loop then reports it.
      firstCells.push_back(Trim(xml.readElementText().toStdString()));
      rowStart = false;
    }
  }
  // atEnd is also true after a parse error, so leaving the loop does not prove the page well
  // formed.
  ASSERT_FALSE(xml.hasError()) << S(xml.errorString());
  // Comparing whole vectors catches missing, surplus and reordered rows at once.
  EXPECT_EQ(firstCells, rows);

  ExportReport(document, TReportFormat::Html, QString::fromStdString(Out("page.htm")));
  const std::string html = test::ReadWholeFile(Out("page.htm"));
  // rfind with position 0 can match nowhere but at the start, so this is a "starts with" test.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  ExpectLinesInOrder(html, rows, html.find("<tbody>"));
}

TEST_P(ReportOutputTest, RtfAndOnePageImage) {
  const TReportDocument document = Build();
  ExportReport(document, TReportFormat::Rtf, QString::fromStdString(Out("r.rtf")));
  const std::string rtf = test::ReadWholeFile(Out("r.rtf"));
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // The closing brace ends the RTF group, so a file cut short fails here.
  EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n");
  // In RTF, \row ends a table row, so the search begins after the first row and skips the title
  // above it.
  ExpectLinesInOrder(rtf, ExpectedFirstColumn(GetParam().Kind, Sized), rtf.find("\\row"));

  const std::string image = Out(std::string("page.") + GetParam().ImageExtension);
  const QStringList files = ExportReport(document, GetParam().ImageFormat, QString::fromStdString(image));
  // A one-page report must give exactly one file, under the name asked for.
  ASSERT_EQ(files, QStringList{QString::fromStdString(image)});
  // The checks below need pixels, so the SVG cases stop after finding the root tag.
  if (GetParam().ImageFormat == TReportFormat::Svg) {
    EXPECT_NE(test::ReadWholeFile(image).find("<svg"), std::string::npos);
    return;
  }
  QImage page(QString::fromStdString(image));
  ASSERT_FALSE(page.isNull());
  // Landscape swaps the expected sides: 1056 by 816 pixels instead of 816 by 1056.
  const bool landscape = InfoOf(GetParam().Kind).Landscape;
  EXPECT_EQ(page.width(), landscape ? 1056 : 816);
  EXPECT_EQ(page.height(), landscape ? 816 : 1056);
  // Looks at every second pixel in both directions, 408 by 528 samples, and wants more than 200 of
  // them darker than mid-grey, so a blank page fails.
  int dark = 0;
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 200);
}

// No address ships with the program: until one is set, the footer names the product alone
// rather than pointing readers at a made-up site.
TEST(ReportFooterTest, WithoutAWebSiteTheFooterNamesOnlyTheProduct) {
  // Uses the sized tree directly, because the ReportOutputTest fixture would set a web address.
  test::TSizedTree sized;
  const std::string pdf = sized.Dir / "footer.pdf";
  ExportReport(BuildTreeReport(sized.Context(), {}), TReportFormat::Pdf, QString::fromStdString(pdf));
  const std::string text = test::PdfText(pdf, true);
  EXPECT_EQ(text.find("on the web at"), std::string::npos) << text;
  const size_t page = text.find("Page 1 of 1");
  ASSERT_NE(page, std::string::npos) << text;
  // Cuts the footer from the page count to the end of its line. The product name must then be the
  // last thing on it, after a space.
  const std::string line = text.substr(page, text.find('\n', page) - page);
  EXPECT_TRUE(line.ends_with(" Orvalis")) << line;
}

// Thirteen kinds times four tests make 52 runs, with the five image formats spread over the kinds.
// A kind added here also needs a case in ExpectedFirstColumn.
INSTANTIATE_TEST_SUITE_P(Reports, ReportOutputTest,
                         testing::Values(TReportCase{TReportKind::Tree, TReportFormat::Png, "png", "Directory Name"},
                                         TReportCase{TReportKind::Size, TReportFormat::Jpeg, "jpg", "Category"},
                                         TReportCase{TReportKind::Attribute, TReportFormat::Bmp, "bmp", "Category"},
                                         TReportCase{TReportKind::CreateDate, TReportFormat::Gif, "gif", "Category"},
                                         TReportCase{TReportKind::WriteDate, TReportFormat::Svg, "svg", "Category"},
                                         TReportCase{TReportKind::AccessDate, TReportFormat::Png, "png", "Category"},
                                         TReportCase{TReportKind::FileType, TReportFormat::Jpeg, "jpg", "Category"},
                                         TReportCase{TReportKind::Extension, TReportFormat::Gif, "gif", "Category"},
                                         TReportCase{TReportKind::Owner, TReportFormat::Bmp, "bmp", "Category"},
                                         TReportCase{TReportKind::NameSize, TReportFormat::Svg, "svg", "Category"},
                                         TReportCase{TReportKind::Time, TReportFormat::Png, "png", "Category"},
                                         TReportCase{TReportKind::Top10Largest, TReportFormat::Gif, "gif", "File Name"},
                                         TReportCase{TReportKind::Top10Oldest, TReportFormat::Jpeg, "jpg",
                                                     "File Name"}),
                         [](const testing::TestParamInfo<TReportCase>& param) {
                           // The form name without its first eight characters becomes the test
                           // name, so the rest must be unique and made of letters, digits or
                           // underscores.
                           return std::string(InfoOf(param.param.Kind).FormName.substr(8));
                         });

}  // namespace

// Drawing text with Qt needs a QGuiApplication, as a plain QCoreApplication has no font support.
int main(int argc, char** argv) { return orvalis::test::RunTestsWithQt<QGuiApplication>(argc, argv); }
