// A long PDF drawn on several threads and joined must read exactly as the same report drawn
// on one: every page, in order, with its text where it was, fonts of any script included.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "reports/DefaultTemplates.h"
#include "reports/ExportWriters.h"
#include "reports/PdfParts.h"
#include "reports/ReportExport.h"
#include "reports/ReportLayout.h"
#include "tests/reports/ReportFiles.h"
#include "tests/support/ProcessRunner.h"

using namespace orvalis;

namespace {

// Names in several scripts, some too long for their column; row failAt throws.
class TMixedRows final : public TReportRowSource {
 public:
  // Rows count from 0, so the default of -1 matches none and the source never throws.
  TMixedRows(int rows, int failAt = -1) : Rows(rows), FailAt(failAt) {}
  int RowCount() const override { return Rows; }
  QVariant Value(int row, const QString& field) const override {
    // This test comes first, so the chosen row fails for whichever field is asked. Value changes
    // no member, so several drawing threads can call it at once.
    if (row == FailAt) throw std::runtime_error("lost the data");
    if (row >= Rows) return {};
    if (field.compare(QLatin1String("Catagory"), Qt::CaseInsensitive) == 0) {
      // Four kinds of text take turns: row 4 gives the short "row4", row 5 Latin, Greek and
      // Cyrillic letters together, row 6 a name too long for its column, row 7 brackets and a
      // reference.
      switch (row % 4) {
        case 0: return QStringLiteral("row%1").arg(row);
        case 1: return QStringLiteral("Größe %1 Ωμέγα Жук").arg(row);
        case 2:
          return QStringLiteral(
                     "a very long category name that cannot fit its column at all, nor in twice its width, nor thrice "
                     "%1")
              .arg(row);
        // The text looks like a PDF object reference. Joining parts means renumbering real
        // references, and this one has to come through as plain text.
        default: return QStringLiteral("(%1 0 R) <%1> [%1]").arg(row);
      }
    }
    if (field.compare(QLatin1String("Size"), Qt::CaseInsensitive) == 0) return row * 1000.5;
    return {};
  }

 private:
  int Rows, FailAt;
};

class PdfPartsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both settings are shared by the process. TearDown also runs after a failed assertion, so the
    // next test finds the old values.
    SavedPages = PdfPagesPerPart();
    SavedThreads = PdfThreads();
  }
  void TearDown() override {
    PdfPagesPerPart() = SavedPages;
    PdfThreads() = SavedThreads;
  }
  std::string Write(const TReportDocument& document, const std::string& name, int pagesPerPart, int threads) {
    // The settings stay in force after the call, until the next Write or TearDown.
    PdfPagesPerPart() = pagesPerPart;
    PdfThreads() = threads;
    const std::string file = Dir / name;
    ExportReport(document, TReportFormat::Pdf, QString::fromStdString(file));
    return file;
  }
  // Each page and each word with its box; not the file's own dates.
  static std::string WordBoxes(const std::string& file) {
    std::istringstream html(test::RunProgram("/usr/bin/pdftotext", {"-bbox", file, "-"}).Output);
    std::string boxes;
    for (std::string line; std::getline(html, line);)
      if (line.find("<word") != std::string::npos || line.find("<page") != std::string::npos) boxes += line + "\n";
    return boxes;
  }

  test::TTempDir Dir;
  int SavedPages = 0, SavedThreads = 0;
};

TEST_F(PdfPartsTest, ALongReportDrawnInPartsReadsLikeOneDrawnWhole) {
  TReportDocument document;
  document.Layout = DefaultTemplate(TReportKind::Size);
  document.Title = QStringLiteral("Parts (1 0 R) Größe");
  document.Details = std::make_shared<TMixedRows>(500);
  const int pages = TReportLayout(document).PageCount();
  // Nine pages make sure that three pages to a part really gives three parts or more below.
  ASSERT_GE(pages, 9);

  // With a million pages to a part and one thread the report is drawn in one piece, which serves
  // as the pattern for the joined files.
  const std::string whole = Write(document, "whole.pdf", 1000000, 1);
  const std::string text = test::PdfText(whole, true);
  // The last page's label shows that the pattern is complete. These checks stop the test, as
  // comparing with a broken pattern would prove nothing.
  ASSERT_NE(text.find("Page " + std::to_string(pages) + " of " + std::to_string(pages)), std::string::npos) << text;
  ASSERT_NE(text.find("Ωμέγα"), std::string::npos);
  ASSERT_NE(text.find("\u2026"), std::string::npos) << "no name was shortened";
  // Two parts, three, and more threads than the pages allow parts for.
  for (const auto& [perPart, threads] : {std::pair{pages / 2, 2}, std::pair{3, 3}, std::pair{2, 64}}) {
    const std::string joined = Write(document, "joined.pdf", perPart, threads);
    EXPECT_EQ(test::PdfText(joined, true), text) << perPart << " pages per part";
    const std::string boxes = WordBoxes(joined);
    // The boxes hold each word plus its coordinates, so they must be longer than the text. This
    // rules out two empty outputs being taken as equal.
    EXPECT_GT(boxes.size(), text.size());
    EXPECT_EQ(boxes, WordBoxes(whole)) << perPart << " pages per part";
    const std::string info = test::RunProgram("/usr/bin/pdfinfo", {joined}).Output;
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info;
    // The title is document data outside the pages, and its "1 0 R" must not be renumbered either.
    EXPECT_NE(info.find("Title:           Parts (1 0 R) Größe"), std::string::npos) << info;
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;
  }
}

TEST_F(PdfPartsTest, ARowThatFailsInALaterPartLeavesTheEarlierFile) {
  TReportDocument document;
  document.Layout = DefaultTemplate(TReportKind::Size);
  document.Details = std::make_shared<TMixedRows>(500, 480);
  const std::string file = Dir / "kept.pdf";
  { std::ofstream(file) << "earlier"; }
  // With two pages to a part, row 480 of 500 falls near the end, when earlier parts can already
  // have been drawn.
  PdfPagesPerPart() = 2;
  PdfThreads() = 4;
  // The error arises while a part is being drawn and must still reach the caller as a
  // std::runtime_error.
  EXPECT_THROW(ExportReport(document, TReportFormat::Pdf, QString::fromStdString(file)), std::runtime_error);
  EXPECT_EQ(test::ReadWholeFile(file), "earlier");
}

TEST_F(PdfPartsTest, PartsThatAreNoWholePdfAreRefused) {
  TReportDocument document;
  document.Layout = DefaultTemplate(TReportKind::Size);
  document.Details = std::make_shared<TMixedRows>(40);
  const std::string file = Write(document, "one.pdf", 1000000, 1);
  const QByteArray good = QByteArray::fromStdString(test::ReadWholeFile(file));
  // Besides plain text these are a file cut in half, one without its last 30 bytes, and one with
  // the page tree's key renamed. The new key has the same length, so byte offsets in that file
  // stay right and the key alone is wrong. The inner copy keeps good unchanged, since replace
  // works in place.
  for (const QByteArray& bad : {QByteArray("not a pdf"), good.left(good.size() / 2), good.left(good.size() - 30),
                                QByteArray(good).replace("/Kids", "/Kid_")}) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // The whole part comes first, so the join has to check the later part as well.
    EXPECT_THROW(JoinPdfParts({good, bad}, buffer), std::runtime_error) << bad.right(40).toStdString();
  }
}

}  // namespace
