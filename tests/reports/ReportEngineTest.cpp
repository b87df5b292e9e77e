// The engine's own rules: which tree nodes a tree report lists, pagination, left-out bands,
// templates read back and used, locale-dependent printing beside locale-free files, failures.
#include <gtest/gtest.h>

#include <QLocale>
#include <filesystem>
#include <fstream>

#include "engine/PathRoutines.h"
#include "reports/DefaultTemplates.h"
#include "reports/ReportExport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportValues.h"
#include "tests/reports/ReportFiles.h"
#include "tests/reports/ReportTestFixture.h"

using namespace orvalis;

namespace {

// Builds report documents straight from a small sized tree or from hand-made row sources, exports
// them, and checks the files by reading them back. Node selection is compared as lists of short
// directory names, so one comparison covers both contents and order. Templates reach a report
// through files in the Reports folder, which are looked up when the document is built, so a test
// has to save its template before it builds. The later tests turn to failure: bad templates,
// targets that cannot be written, and row sources that throw in the middle of an export.
std::string ShortName(const TSizingNode* node) { return LastPathComponent(RemoveTrailingSeparator(node->Name())); }

// Gives the first node with this short name in visiting order, or null if there is none. The walk
// goes on over the remaining nodes, so the check on found keeps a later namesake from replacing
// the first.
const TSizingNode* NodeNamed(const TSizingTree& tree, const std::string& name) {
  const TSizingNode* found = nullptr;
  tree.ForEachNode([&](TSizingNode& node) {
    if (!found && ShortName(&node) == name) found = &node;
  });
  return found;
}

class ReportEngineTest : public testing::Test {
 protected:
  // Returns the report's nodes in the order they would be printed. Leaving expanded empty while
  // visibleOnly is set treats every node as collapsed, so only the start node remains.
  std::vector<std::string> Collect(const std::string& start, int depth, bool visibleOnly,
                                   std::function<bool(const TSizingNode&)> expanded = {}) const {
    TTreeReportOptions options;
    options.Start = NodeNamed(Sized.Tree, start);
    options.MaxDepth = depth;
    options.VisibleOnly = visibleOnly;
    options.IsExpanded = std::move(expanded);
    std::vector<std::string> names;
    for (const TSizingNode* node : CollectTreeReportNodes(Sized.Tree, options)) names.push_back(ShortName(node));
    return names;
  }
  std::string Out(const std::string& name) const { return Sized.Dir / name; }

  test::TSizedTree Sized;
};

// Rows 0..n-1 with a name and a number.
class TCountingRows final : public TReportRowSource {
 public:
  explicit TCountingRows(int rows) : Rows(rows) {}
  int RowCount() const override { return Rows; }
  QVariant Value(int row, const QString& field) const override {
    // Rows past the end give an invalid value, not a number or an empty string, in line with what
    // the tree report's own rows do.
    if (row >= Rows) return {};
    if (field.compare(QLatin1String("Catagory"), Qt::CaseInsensitive) == 0) return QStringLiteral("row%1").arg(row);
    // Returned as a double, so it counts as a number: row 119 gives 119000. Fields other than
    // these two stay invalid, and the default template has to cope with that.
    if (field.compare(QLatin1String("Size"), Qt::CaseInsensitive) == 0) return row * 1000.0;
    return {};
  }

 private:
  int Rows;
};

}  // namespace

TEST_F(ReportEngineTest, TreeReportNodeSelection) {
  // The tree, sorted by size: t > sub > deep, other (40 bytes) after sub.
  const auto all = std::vector<std::string>{"t", "sub", "deep", "other"};
  EXPECT_EQ(Collect("t", -1, false), all);
  // Depth counts levels below the start node: 0 keeps the node itself, 1 adds its children, and -1
  // sets no limit.
  EXPECT_EQ(Collect("t", 0, false), std::vector<std::string>{"t"});
  EXPECT_EQ(Collect("t", 1, false), (std::vector<std::string>{"t", "sub", "other"}));
  // Visible only, everything collapsed: the start node alone.
  EXPECT_EQ(Collect("t", 1, true), std::vector<std::string>{"t"});
  // Visible only with t expanded and sub collapsed.
  const auto onlyTop = [&](const TSizingNode& n) { return ShortName(&n) == "t"; };
  EXPECT_EQ(Collect("t", -1, true, onlyTop), (std::vector<std::string>{"t", "sub", "other"}));
  // A child's report stops at the end of its own subtree.
  EXPECT_EQ(Collect("sub", -1, false), (std::vector<std::string>{"sub", "deep"}));
  EXPECT_EQ(Collect("other", -1, false), std::vector<std::string>{"other"});
}

TEST_F(ReportEngineTest, TreeReportHeaderAndIndentedNames) {
  TTreeReportOptions options;
  const TReportDocument document = BuildTreeReport(Sized.Context(), options);
  // The indent is one space per level below the start, so "deep" at level 2 gets two. The
  // lower-case field name checks that lookup ignores case.
  EXPECT_EQ(document.Details->Value(2, QStringLiteral("dirname")).toString(), QStringLiteral("  deep"));
  EXPECT_EQ(document.Details->Value(0, QStringLiteral("DirSize")).toDouble(), 10840.0);
  EXPECT_EQ(document.Details->Value(0, QStringLiteral("DirLevel")).toInt(), 0);
  // The tree has four nodes in rows 0 to 3, so row 4 is the first one past the end.
  EXPECT_FALSE(document.Details->Value(4, QStringLiteral("DirName")).isValid());
  EXPECT_EQ(document.Header->Value(0, QStringLiteral("UOM")).toString(), QStringLiteral("Bytes"));
  EXPECT_EQ(document.Header->Value(0, QStringLiteral("TopLevelDirectory")).toString(),
            QString::fromStdString(Sized.Tree.First()->Name()));
  // Options are read when the report is built, so it is built again. Full names replace the short
  // ones but keep the indent, here one space for level 1.
  options.FullNames = true;
  const TReportDocument full = BuildTreeReport(Sized.Context(), options);
  EXPECT_EQ(full.Details->Value(1, QStringLiteral("DirName")).toString(),
            " " + QString::fromStdString(Sized.Tree.First()->Child(0).Name()));
}

// A figure somewhat wider than its column is printed whole, narrowed, not cut to another
// number (a column made far too narrow still cuts it: the report designer's test).
TEST_F(ReportEngineTest, AFigureWiderThanItsColumnIsPrintedWhole) {
  // 15 * 2^40 is 16492674416640, and the second figure is 4096 more. They differ in their last
  // digits, so each can be found on its own, and a number that lost digits would match neither.
  Sized.Tree.First()->Data().DirSize = 16492674416640.0;  // a 15 TiB sparse file
  Sized.Tree.First()->Data().ActDirSize = 16492674420736.0;
  const TReportDocument document = BuildTreeReport(Sized.Context(), {});
  ExportReport(document, TReportFormat::Pdf, QString::fromStdString(Out("wide.pdf")));
  const std::string text = test::PdfText(Out("wide.pdf"));
  EXPECT_NE(text.find("16,492,674,416,640"), std::string::npos) << text;
  EXPECT_NE(text.find("16,492,674,420,736"), std::string::npos) << text;
}

TEST_F(ReportEngineTest, LeftOutHeaderAndFooterAreMissingFromTheOutput) {
  struct TCase {
    bool NoHeader, NoFooter;
  };
  Sized.Product.WebSite = "https://orvalis.test/";  // the footer line this test looks for
  // Covers all four combinations. The last one, with nothing left out, shows that the searched
  // texts are there to be missed. Each pass writes over the same x.pdf.
  for (const TCase c : {TCase{true, false}, TCase{false, true}, TCase{true, true}, TCase{false, false}}) {
    TReportDocument document = BuildAnalysisReport(TReportKind::Extension, Sized.Context());
    document.ExcludeHeader = c.NoHeader;
    document.ExcludeFooter = c.NoFooter;
    ExportReport(document, TReportFormat::Pdf, QString::fromStdString(Out("x.pdf")));
    const std::string text = test::PdfText(Out("x.pdf"));
    // Compares two truth values, so the text must be missing exactly when its band was left out,
    // and the check works in both directions.
    EXPECT_EQ(text.find("File Extensions") == std::string::npos, c.NoHeader);
    EXPECT_EQ(text.find("on the web at") == std::string::npos, c.NoFooter);
    EXPECT_NE(text.find("bin"), std::string::npos);
  }
}

TEST_F(ReportEngineTest, ManyRecordsMakeSeveralPagesAndImageFilesPerPage) {
  TReportDocument document;
  // The document is put together by hand from the default layout, so the row count can be chosen
  // freely and no sized tree is involved.
  document.Layout = DefaultTemplate(TReportKind::Size);
  document.Details = std::make_shared<TCountingRows>(120);
  const TReportLayout layout(document);
  ASSERT_GT(layout.PageCount(), 1);
  // Division rounded up. With 50 records per page it is (120 + 49) / 50 = 3 pages, and with 40 it
  // is (120 + 39) / 40 = 3, so an exact fit adds no empty page.
  EXPECT_EQ(layout.PageCount(), (120 + layout.RecordsPerPage() - 1) / layout.RecordsPerPage());
  ExportReport(document, TReportFormat::Pdf, QString::fromStdString(Out("many.pdf")));
  const std::string text = test::PdfText(Out("many.pdf"));
  EXPECT_NE(text.find("Page 2 of " + std::to_string(layout.PageCount())), std::string::npos);
  // Rows count from 0, so row119 is the last of the 120, and finding it shows that the last page
  // is filled to the end.
  EXPECT_NE(text.find("row119"), std::string::npos);

  // An image holds one page, so the export writes a file per page and returns their names. The
  // name asked for is only a pattern, and no file is written under it.
  const QStringList files = ExportReport(document, TReportFormat::Png, QString::fromStdString(Out("many.png")));
  ASSERT_EQ(files.size(), layout.PageCount());
  EXPECT_EQ(files[0].toStdString(), Out("many1.png"));
  EXPECT_TRUE(std::filesystem::exists(Out("many2.png")));
  EXPECT_FALSE(std::filesystem::exists(Out("many.png")));
  // The page index starts at 0 and the number in the name at 1, so index 1 gives 2. A name without
  // an extension gets the number at its end, and a single page keeps its name unchanged.
  EXPECT_EQ(PageFileName(QStringLiteral("/a/b"), 1, 3), QStringLiteral("/a/b2"));
  EXPECT_EQ(PageFileName(QStringLiteral("/a/b.gif"), 0, 1), QStringLiteral("/a/b.gif"));
}

TEST_F(ReportEngineTest, PrintedNumbersFollowTheLocaleWhileFilesDoNot) {
  // This default applies to the whole process, so it is set back once the exports and the tree
  // report are done. Later tests would otherwise print with German separators.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TReportDocument document = BuildAnalysisReport(TReportKind::Extension, Sized.Context());
  ExportReport(document, TReportFormat::Pdf, QString::fromStdString(Out("de.pdf")));
  ExportReport(document, TReportFormat::Excel, QString::fromStdString(Out("de.xlsx")));
  ExportReport(document, TReportFormat::Html, QString::fromStdString(Out("de.htm")));
  // The tree report's drive figures are grouped as its table is.
  Sized.Output.DriveSize = 270553174016.0;
  const TReportDocument tree = BuildTreeReport(Sized.Context(), {});
  // The header figure is already grouped text when the document is built, unlike the detail rows,
  // which hold numbers. So the German locale has to be in force while building.
  EXPECT_EQ(tree.Header->Value(0, QStringLiteral("DriveSize")).toString(), QStringLiteral("270.553.174.016"));
  QLocale::setDefault(QLocale::c());
  EXPECT_NE(test::PdfText(Out("de.pdf")).find("7.000"), std::string::npos);
  const test::TSheet sheet = test::ReadXlsx(Out("de.xlsx"));
  const int bin = test::FindRow(sheet, "bin");
  ASSERT_GT(bin, 0);
  EXPECT_TRUE(sheet.at(bin).at("B").Number);
  // The cell must hold the plain number. If the printed "7.000" had been stored, it could be read
  // back as seven.
  EXPECT_EQ(sheet.at(bin).at("B").Value, 7000);
  // The page carries both forms: the attribute holds the number without grouping, and the visible
  // text follows the locale.
  EXPECT_NE(test::ReadWholeFile(Out("de.htm")).find("data-value=\"7000\">7.000<"), std::string::npos);
  EXPECT_EQ(PrintedText(1234567.0, QStringLiteral("#,0")),
            QStringLiteral("1,234,567").replace(u',', QLocale().groupSeparator()));
}

TEST_F(ReportEngineTest, ASavedTemplateWithAMovedFieldIsUsedByTheNextRun) {
  TReportDocument before = BuildAnalysisReport(TReportKind::Extension, Sized.Context());
  ExportReport(before, TReportFormat::Pdf, QString::fromStdString(Out("before.pdf")));
  const double leftBefore = test::PdfWordLeft(Out("before.pdf"), "bin");
  ASSERT_GE(leftBefore, 0);

  TReportTemplate moved = LoadTemplateFor(TReportKind::Extension, Sized.Context());
  // moveLeft shifts the whole rectangle and keeps its width. setLeft would hold the right edge in
  // place and make the column 40 mm narrower.
  for (TReportItem& item : moved.Detail.Items)
    if (item.Text == QLatin1String("Catagory")) item.Rect.moveLeft(item.Rect.left() + 40);
  SaveReportTemplate(moved, QString::fromStdString(Sized.Reports + "/AnalysisByExtent.rtm"));
  // The saved file is found only by its name, which belongs to the report kind. Here the lookup
  // must return the very file just written.
  EXPECT_EQ(ReportTemplateFile(TReportKind::Extension, Sized.Context()).toStdString(),
            Sized.Reports + "/AnalysisByExtent.rtm");

  // A new document is needed because each one carries the layout it was built with, so exporting
  // the earlier one again would show the old position.
  TReportDocument after = BuildAnalysisReport(TReportKind::Extension, Sized.Context());
  ExportReport(after, TReportFormat::Pdf, QString::fromStdString(Out("after.pdf")));
  // 40 mm is about 113 points.
  // On paper smaller than the Letter page it was laid out on, the page shrinks to fit.
  EXPECT_NEAR(test::PdfWordLeft(Out("after.pdf"), "bin") - leftBefore, 113.4 * PaperFit(moved), 2.0);
}

TEST_F(ReportEngineTest, BadTemplatesAndUnwritableFilesGiveClearErrors) {
  // The stream sits in its own block, so the file is flushed and closed before the report reads
  // it. The same holds for the other templates and files written this way.
  const std::string broken = Sized.Reports + "/AnalysisBySize.rtm";
  { std::ofstream(broken) << "<ReportTemplate><Band kind=\"Detail\" height=\"abc\"/>"; }
  try {
    BuildAnalysisReport(TReportKind::Size, Sized.Context());
    ADD_FAILURE() << "a broken template was accepted";
  } catch (const EReportTemplateError& error) {
    EXPECT_NE(std::string(error.what()).find("AnalysisBySize.rtm"), std::string::npos) << error.what();
  }
  // The broken template belongs to the Size report. The Owner report has its own, so it still
  // builds, and the checks below concern writing alone.
  const TReportDocument document = BuildAnalysisReport(TReportKind::Owner, Sized.Context());
  for (const TReportFormat format :
       {TReportFormat::Pdf, TReportFormat::Excel, TReportFormat::Rtf, TReportFormat::Png}) {
    // Neither parent folder exists. The export is expected to fail and not to create them.
    const std::string target = Out("missing/folder/r.out");
    EXPECT_THROW(ExportReport(document, format, QString::fromStdString(target)), EReportExportError);
    // A folder in the way of the file.
    const std::string folder = Sized.Dir.MakeDir("taken.out");
    try {
      ExportReport(document, format, QString::fromStdString(folder));
      ADD_FAILURE() << "wrote over a folder";
    } catch (const EReportExportError& error) {
      EXPECT_NE(std::string(error.what()).find("Cannot write the report to " + folder), std::string::npos);
    }
  }
}

// A label typed with a control character saves as a template that reads back.
TEST_F(ReportEngineTest, ATemplateWithAControlCharacterInALabelReadsBack) {
  TReportTemplate layout = LoadTemplateFor(TReportKind::Extension, Sized.Context());
  TReportItem label;
  label.Kind = TReportItemKind::Label;
  // XML 1.0 allows neither the bell character nor U+FFFF, so both are expected back as the
  // replacement character U+FFFD. The space after \x07 also ends the escape, which would otherwise
  // take in a following letter from a to f.
  label.Text = QString::fromUtf8("bell\x07 and \xEF\xBF\xBF");
  layout.Header.Items.push_back(label);
  const QString file = QString::fromStdString(Out("bell.rtm"));
  SaveReportTemplate(layout, file);
  const TReportTemplate again = LoadReportTemplate(file);
  ASSERT_FALSE(again.Header.Items.empty());
  EXPECT_EQ(again.Header.Items.back().Text, QString::fromUtf8("bell\xEF\xBF\xBD and \xEF\xBF\xBD"));
}

// Values that read as numbers but are none pass no range check.
TEST_F(ReportEngineTest, NonFiniteTemplateValuesAreRefused) {
  const std::string file = Sized.Reports + "/AnalysisBySize.rtm";
  // Each template is well formed, so only the value can be refused. NaN compares false with every
  // bound, so a test for too small or too large would let it through. Height, margin, position and
  // font size are each covered.
  const char* const templates[] = {
      "<ReportTemplate><Band kind=\"Detail\" height=\"nan\"/></ReportTemplate>",
      "<ReportTemplate><Band kind=\"Detail\" height=\"-inf\"/></ReportTemplate>",
      "<ReportTemplate margin=\"NaN\"><Band kind=\"Detail\" height=\"5\"/></ReportTemplate>",
      "<ReportTemplate><Band kind=\"Detail\" height=\"5\"><Field name=\"Catagory\" left=\"inf\"/></Band>"
      "</ReportTemplate>",
      "<ReportTemplate><Band kind=\"Detail\" height=\"5\"><Label text=\"x\" size=\"nan\"/></Band></ReportTemplate>",
  };
  for (const char* text : templates) {
    SCOPED_TRACE(text);
    { std::ofstream(file) << text; }
    try {
      BuildAnalysisReport(TReportKind::Size, Sized.Context());
      ADD_FAILURE() << "accepted";
    } catch (const EReportTemplateError& error) {
      EXPECT_NE(std::string(error.what()).find("is not a number"), std::string::npos) << error.what();
    }
  }
}

TEST_F(ReportEngineTest, AnExportThatFailsHalfwayLeavesTheEarlierFile) {
  // Rows that fail while the report is being written.
  class TFailingRows final : public TReportRowSource {
   public:
    int RowCount() const override { return 100; }
    QVariant Value(int row, const QString&) const override {
      // Failing at row 60 of 100 means that output has already begun, which is the case where a
      // half-written file could replace a good one.
      if (row == 60) throw std::runtime_error("lost the data");
      return row;
    }
  };
  TReportDocument document;
  document.Layout = DefaultTemplate(TReportKind::Size);
  document.Details = std::make_shared<TFailingRows>();
  for (const auto& [format, name] :
       {std::pair{TReportFormat::Pdf, "kept.pdf"}, std::pair{TReportFormat::Excel, "kept.xlsx"},
        std::pair{TReportFormat::Html, "kept.htm"}, std::pair{TReportFormat::Rtf, "kept.rtf"}}) {
    const std::string kept = Out(name);
    { std::ofstream(kept) << "earlier"; }
    EXPECT_THROW(ExportReport(document, format, QString::fromStdString(kept)), std::runtime_error);
    // The old content must survive untouched, so an export may not open the target for writing
    // until the report is complete.
    EXPECT_EQ(test::ReadWholeFile(kept), "earlier") << name;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(Sized.Dir.Path()))
    if (entry.path().filename().string().find("kept") == std::string::npos &&
        entry.path().filename().string()[0] == '.')
      left.push_back(entry.path().filename().string());
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(left.empty()) << left.front();
}

TEST_F(ReportEngineTest, AnEmptyStatisticGivesNoRows) {
  Sized.Output.Reset();
  // The size bands stay as zeroed entries, so the attribute rows remain.
  EXPECT_EQ(BuildAnalysisReport(TReportKind::Attribute, Sized.Context()).RecordCount(), 9);
  // These reports list only what was collected, so nothing collected means no rows. The time
  // report below has fixed bands and keeps its 25.
  for (const TReportKind kind : {TReportKind::Extension, TReportKind::Owner, TReportKind::Top10Largest})
    EXPECT_EQ(BuildAnalysisReport(kind, Sized.Context()).RecordCount(), 0);
  EXPECT_EQ(BuildAnalysisReport(TReportKind::Time, Sized.Context()).RecordCount(), 25);
}
