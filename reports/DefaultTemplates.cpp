/*
 * Builds the default layout of each report kind as a header, a detail and a footer band.
 * DefaultTemplate picks the header pairs and columns for a kind and hands them to Build, which
 * places them from top to bottom and left to right. The permission and chart layouts start from
 * Build's result and rework it, so they depend on the order and the offsets in which Build adds
 * its items. Positions count from the top left of the band that holds the item.
 */
#include "reports/DefaultTemplates.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvalis {
namespace {

// Field is the name asked of the record and Head the text printed above it. Number aligns both to
// the right and gives the field the number format.
struct TColumnSpec {
  const char* Field;
  const char* Head;
  double Width;  // share of the printable width
  bool Number;
};

struct THeaderPair {
  const char* Label;
  const char* Field;
};

// The step between header lines and the height of a detail row. Text items are 4.5 high, which
// leaves 0.5 free in each line.
constexpr double kLine = 5.0;

// For a Label, text is what gets printed; for a Field, it is the name of the field to read.
TReportItem Text(TReportItemKind kind, const QString& text, double left, double top, double width,
                 TReportAlign align = TReportAlign::Left, double size = 9, bool bold = false) {
  TReportItem item;
  item.Kind = kind;
  item.Text = text;
  item.Rect = QRectF(left, top, width, 4.5);
  item.Align = align;
  item.FontSize = size;
  item.Bold = bold;
  return item;
}

// A rule has no height of its own. Its kind, Line, is what WithChartPicture looks for to find the
// end of the header pairs.
TReportItem Rule(double top, double width, bool doubleLine) {
  TReportItem item;
  item.Kind = TReportItemKind::Line;
  item.Rect = QRectF(0, top, width, 0);
  item.DoubleLine = doubleLine;
  return item;
}

// Header pairs two to a line, column heads under them, rules around the heads.
TReportTemplate Build(bool landscape, const std::vector<THeaderPair>& header, const std::vector<TColumnSpec>& columns,
                      const char* numberFormat) {
  TReportTemplate t;
  t.Landscape = landscape;
  const double width = t.PageWidth();
  TReportBand& h = t.Header;
  h.Items.push_back(
      Text(TReportItemKind::Field, QStringLiteral("ReportTitle"), 0, 0, width, TReportAlign::Left, 14, true));
  // The 14 point title needs more than the usual 4.5, and the first pair starts at 9, below it.
  h.Items.back().Rect.setHeight(7);
  double top = 9;
  const double half = width / 2;
  // Room for the longest label, about 2 mm a bold character.
  double labelWidth = 32;
  // One width serves all the labels, so the values line up. The minimum of 32 covers 16
  // characters; "Include Sub Directories:" has 24 and widens it to 48. The length is counted in
  // bytes, so a label outside ASCII would get more room than it needs.
  for (const THeaderPair& pair : header) labelWidth = std::max(labelWidth, 2.0 * std::strlen(pair.Label));
  for (size_t i = 0; i < header.size(); ++i) {
    // Even pairs go to the left half and odd ones to the right half.
    const double left = (i % 2) * half;
    h.Items.push_back(Text(TReportItemKind::Label, QString::fromUtf8(header[i].Label), left, top, labelWidth,
                           TReportAlign::Left, 9, true));
    h.Items.push_back(Text(TReportItemKind::Field, QString::fromUtf8(header[i].Field), left + labelWidth + 1, top,
                           half - labelWidth - 3));
    // The line advances after a right-hand pair or after the last pair, so an odd count still
    // closes its line. Three pairs take two lines and move top from 9 to 19.
    if (i % 2 == 1 || i + 1 == header.size()) top += kLine;
  }
  top += 2;
  // This must stay the uppermost rule of the header, because WithChartPicture puts the picture
  // just below its place.
  h.Items.push_back(Rule(top, width, false));
  double total = 0;
  // Without columns the total stays 0, but the division below is then never reached.
  // BuildPermissionLayout relies on this.
  for (const TColumnSpec& c : columns) total += c.Width;
  double left = 0;
  TReportBand& d = t.Detail;
  d.Height = kLine;
  for (const TColumnSpec& c : columns) {
    // Widths are shares of their sum, not of 1. In the tree report they add up to 9.2, so the
    // directory name with 3.2 gets about 35% of the page and each figure about 11%.
    const double w = width * c.Width / total;
    const TReportAlign align = c.Number ? TReportAlign::Right : TReportAlign::Left;
    // An inset of 0.5 on both sides keeps a right-aligned number 1 away from the left-aligned text
    // of the next column. The field below uses the same inset, so head and value line up.
    TReportItem head =
        Text(TReportItemKind::Label, QString::fromUtf8(c.Head), left + 0.5, top + 0.5, w - 1, align, 9, true);
    head.ColumnHead = true;
    h.Items.push_back(head);
    TReportItem field = Text(TReportItemKind::Field, QString::fromUtf8(c.Field), left + 0.5, 0.25, w - 1, align, 8);
    field.Caption = QString::fromUtf8(c.Head);
    if (c.Number) field.Format = QString::fromUtf8(numberFormat);
    d.Items.push_back(field);
    left += w;
  }
  // The heads end at top + 5, this rule follows at 5.5 and the band ends at 6.5.
  // BuildPermissionLayout counts back from that 6.5 and expects this rule to be the header's last
  // item, so change them together.
  h.Items.push_back(Rule(top + 5.5, width, false));
  h.Height = top + 6.5;
  // Drawn 0.1 above the row's lower edge, so it stays inside the band. It comes after the fields,
  // which leaves the first column at the front of the band, where the file list layout looks for
  // it.
  TReportItem rowRule = Rule(kLine - 0.1, width, false);
  d.Items.push_back(rowRule);

  TReportBand& f = t.Footer;
  f.Height = 9;
  // The double rule sits at 1 and the texts run from 3 to 7.5, within the band's height of 9.
  f.Items.push_back(Rule(1, width, true));
  f.Items.push_back(Text(TReportItemKind::Field, QStringLiteral("PageNofM"), 0, 3, 50, TReportAlign::Left, 8));
  f.Items.push_back(
      Text(TReportItemKind::Field, QStringLiteral("WebLink"), width - 150, 3, 150, TReportAlign::Right, 8));
  return t;
}

// One head over one or more narrow columns. An empty sub-head leaves the second line blank, for a
// group that is a single right.
struct TCheckGroup {
  const char* Head;
  std::vector<std::pair<const char*, const char*>> Columns;  // sub-head, field
};

// The permission reports: the directory line across the page, the entries under it with the
// trustee and one narrow "X"/"-" column per right, grouped under two lines of heads.
TReportTemplate BuildPermissionLayout(bool withType, const std::vector<TCheckGroup>& groups, double columnWidth) {
  // Called without columns, Build gives the title, the header pairs, the rules and the footer. The
  // empty number format is not used, as no column asks for it.
  TReportTemplate t = Build(
      true, {{"Sizing Date: ", "SizingDate"}, {"Report Date: ", "Report Date"}, {"Directory:", "Directory"}}, {}, "");
  const double width = t.PageWidth();
  TReportBand& h = t.Header;
  TReportBand& d = t.Detail;
  // Build put the rule under the heads' place; two lines of heads go there.
  const double top = h.Height - 6.5 + 0.5;
  // Removes the lower rule of Build, which would cut through the second line of heads. With three
  // header pairs the band was 27.5 high, so the upper rule is at 21 and the first heads start at
  // 21.5.
  h.Items.pop_back();
  const auto head = [&](const char* text, double left, double headTop, double w, TReportAlign align) {
    TReportItem item = Text(TReportItemKind::Label, QString::fromUtf8(text), left, headTop, w, align, 8, true);
    item.ColumnHead = true;
    h.Items.push_back(item);
  };
  // Inserts before the last item so that the row's rule stays at the end. The detail band must
  // therefore hold the rule before the first call; on an empty band the position would lie before
  // its beginning.
  const auto field = [&](const QString& name, const QString& caption, double left, double w, TReportAlign align) {
    TReportItem item = Text(TReportItemKind::Field, name, left, 0.25, w, align, 8);
    item.Caption = caption;
    d.Items.insert(d.Items.end() - 1, item);
  };
  // Leaves the rule as the band's only item, which is the state the field helper needs.
  d.Items.clear();
  d.Items.push_back(Rule(kLine - 0.1, width, false));
  head("Directory / File Name", 0.5, top, 100, TReportAlign::Left);
  head("User / Group", 6, top + 5, 80, TReportAlign::Left);
  // The directory spans the whole row at the same height as the fields that follow, so a record
  // that filled both would print one over the other.
  field(QStringLiteral("Directory"), QStringLiteral("Directory / File Name"), 0.5, width - 1, TReportAlign::Left);
  // With a type column the name ends at 90 and the type runs from 91 to 109; without it the name
  // ends at 106. Both stay clear of the rights, which start at 110.
  field(QStringLiteral("User"), QStringLiteral("User / Group"), 6, withType ? 84 : 100, TReportAlign::Left);
  double left = 110;
  if (withType) {
    head("Type", 91, top + 5, 18, TReportAlign::Left);
    field(QStringLiteral("Type"), QStringLiteral("Type"), 91, 18, TReportAlign::Left);
  }
  for (const TCheckGroup& group : groups) {
    const double groupWidth = columnWidth * static_cast<double>(group.Columns.size());
    // The last group's head may run on to the page's edge.
    const bool last = &group == &groups.back();
    head(group.Head, left, top, last ? width - left : groupWidth, last ? TReportAlign::Left : TReportAlign::Center);
    for (const auto& [sub, name] : group.Columns) {
      if (*sub) head(sub, left, top + 5, columnWidth, TReportAlign::Center);
      // The caption is the full field name, since a sub-head such as "D" stands under both Read
      // and Write and would not tell the two apart.
      field(QString::fromUtf8(name), QString::fromUtf8(name), left, columnWidth, TReportAlign::Center);
      left += columnWidth;
    }
  }
  // The second line of heads ends at top + 9.5, so the closing rule and the band's height are 5
  // further down than in Build.
  h.Items.push_back(Rule(top + 10.5, width, false));
  h.Height = top + 11.5;
  return t;
}

// The chart's picture goes between the header's lines and the column heads.
TReportTemplate WithChartPicture(TReportTemplate t) {
  // Everything below the picture moves down by its height plus 2, which leaves a gap of 1 above it
  // and 1 below.
  constexpr double kPictureHeight = 105;
  // Finds the uppermost rule. Starting from the band's height means that a header without a rule
  // would keep its items in place and get the picture at its end.
  double below = t.Header.Height;
  for (const TReportItem& item : t.Header.Items)
    if (item.Kind == TReportItemKind::Line) below = std::min(below, item.Rect.top());
  // Moves the rules and column heads while the title and header pairs stay. The picture is added
  // only afterwards, or it would be moved as well.
  for (TReportItem& item : t.Header.Items)
    if (item.Rect.top() >= below) item.Rect.translate(0, kPictureHeight + 2);
  TReportItem picture;
  picture.Kind = TReportItemKind::Picture;
  picture.Text = QStringLiteral("ChartImage");
  picture.Rect = QRectF(0, below + 1, t.PageWidth(), kPictureHeight);
  t.Header.Items.push_back(picture);
  // The band must grow by the same amount as its items moved, or the column heads would fall
  // outside it.
  t.Header.Height += kPictureHeight + 2;
  return t;
}

// Built during start-up, so DefaultTemplate must not be called from the initializer of a static
// object in another source file, which may run earlier.
const std::vector<THeaderPair> kAnalysisHeader{
    {"Sizing Date: ", "SizingDate"}, {"Report Date: ", "RunDate"}, {"Directory:", "DirectorySized"}};

}  // namespace

// Field names have to match what the records and header values of each kind answer to, odd
// spellings included: "Catagory" is the field while "Category" is the printed head, and the report
// date is read from "RunDate", "ReportDate", "Report_Date" or "Report Date" depending on the kind.
// Correcting a name here alone would lose its value. The orientation comes from InfoOf, except for
// the permission layouts, which are landscape in any case.
TReportTemplate DefaultTemplate(TReportKind kind) {
  const bool landscape = InfoOf(kind).Landscape;
  switch (kind) {
    case TReportKind::Tree:
      return Build(landscape,
                   {{"Sizing Date: ", "SizingDate"},
                    {"Report Date: ", "ReportDate"},
                    {"Drive Type:", "DriveType"},
                    {"Drive Size:", "DriveSize"},
                    {"Drive Free:", "DriveFree"},
                    {"Drive Used:", "DriveUsed"},
                    {"UOM:", "UOM"},
                    {"Directory:", "TopLevelDirectory"}},
                   {{"DirName", "Directory Name", 3.2, false},
                    {"DirSize", "Size", 1, true},
                    {"DirFiles", "Files", 1, true},
                    {"DirActSize", "Actual Size", 1, true},
                    {"CurrFiles", "Dir. Files", 1, true},
                    {"CurrDirSize", "Dir Size", 1, true},
                    {"DirWastedSpace", "Wasted Space", 1, true}},
                   "#,0");
    case TReportKind::FileList: {
      // The files are listed when the report runs: both dates are shown.
      TReportTemplate t = Build(landscape,
                                {{"Sizing Date: ", "SizingDate"},
                                 {"Files Listed: ", "Report_Date"},
                                 {"Directory:", "Directory"},
                                 {"Include Sub Directories:", "Include Sub-Directories"},
                                 {"Unreadable Directories:", "UnreadableDirectories"}},
                                {{"FileName", "Directory / File Name", 3, false},
                                 {"FileSize", "Size", 1, true},
                                 {"Compressed_Size", "Comp. Size", 1, true},
                                 {"Attributes", "Attributes", 0.8, false},
                                 {"Owner", "Owner", 1.2, false},
                                 {"Date Modified", "Date (Modified)", 1.4, false}},
                                "#,0");
      // A directory row prints its path across the line; the files below it are indented.
      TReportItem& name = t.Detail.Items.front();
      // Copied before name is changed, so the path keeps the full left edge at 0.5 while the file
      // name starts at 4.5. The adjustment moves only the left edge, so the name column gets
      // narrower and the next column stays where it is.
      TReportItem path = name;
      name.Rect.adjust(4, 0, 0, 0);
      name.Caption = QStringLiteral("File Name");
      path.Text = QStringLiteral("FilePath");
      path.Caption = QStringLiteral("Directory");
      // The path overlaps the other columns of the row. That works because TFileListRows gives a
      // directory row no value but FilePath, and a file row none for FilePath.
      path.Rect.setWidth(t.PageWidth() - 1);
      // Inserting can move the items in memory, so the reference name must not be used after this.
      t.Detail.Items.insert(t.Detail.Items.begin(), path);
      return t;
    }
    case TReportKind::Drive:
      return Build(landscape, {{"Sizing Date: ", "SizingDate"}, {"Report Date: ", "RunDate"}, {"UOM:", "UOM"}},
                   {{"DriveLetter", "Drive", 1.5, false},
                    {"DriveType", "Type", 1, false},
                    {"UNCPath", "UNC Path", 2, false},
                    {"BlockSize", "Block Size", 1, true},
                    {"TotalSize", "Total Size", 1, true},
                    {"UsedSpace", "Used Space", 1, true},
                    {"FreeSpace", "Free Space", 1, true}},
                   "#,0");
    case TReportKind::Time:
      return Build(landscape, kAnalysisHeader,
                   {{"Catagory", "Category", 1, false},
                    {"CreateFiles", "Create Files", 1, true},
                    {"CreateSize", "Create Size", 1.3, true},
                    {"WriteFiles", "Last Modified Files", 1, true},
                    {"WriteSize", "Last Modified Size", 1.3, true},
                    {"AccessFiles", "Last Access Files", 1, true},
                    {"AccessSize", "Last Access Size", 1.3, true}},
                   "#,0");
    // Both top lists have the same fields. The date is not marked as a number, so it is aligned
    // left and gets no number format.
    case TReportKind::Top10Largest:
    case TReportKind::Top10Oldest:
      return Build(landscape, kAnalysisHeader,
                   {{"FileName", "File Name", 2, false},
                    {"Size", "Size", 1, true},
                    {"Date", "Date", 1.3, false},
                    {"Path", "Directory Path", 4, false}},
                   "#,0");
    case TReportKind::NtfsPermissions:
      // The 19 columns of 7.6 take 144.4 and end at 254.4, counted from the start at 110. Another
      // right needs a check against the page width.
      return BuildPermissionLayout(
          true,
          {{"Inheritance",
            {{"C", "Inheritance Container"},
             {"O", "Inheritance Object"},
             {"I", "Inheritance Inherit Only"},
             {"P", "Inheritance No Propagation"},
             {"N", "Inheritance Inherited"}}},
           {"Read", {{"D", "Read Data"}, {"A", "Read Attributes"}, {"E", "Read Extended Attributes"}}},
           {"Write",
            {{"D", "Write Data"},
             {"A", "Write Attributes"},
             {"E", "Write Extended Attributes"},
             {"Ap", "Write Append Data"}}},
           {"Delete", {{"O", "Delete Object"}, {"C", "Delete Child Objects"}}},
           {"Misc", {{"E", "Misc. Execute"}, {"F", "Misc. Full Control"}, {"O", "Misc. Ownership"}}},
           {"Permissions", {{"R", "Permissions Read"}, {"C", "Permissions Change"}}}},
          7.6);
    case TReportKind::NovellRights:
      // Each right is a group of its own without a sub-head, so its name stands in the upper line
      // of heads. Eight columns of 19 end at 262.
      return BuildPermissionLayout(false,
                                   {{"Supervisor", {{"", "Supervisor"}}},
                                    {"Read", {{"", "Read"}}},
                                    {"Write", {{"", "Write"}}},
                                    {"Erase", {{"", "Erase"}}},
                                    {"Modify", {{"", "Modify"}}},
                                    {"Create", {{"", "Create"}}},
                                    {"File Scan", {{"", "FileScan"}}},
                                    {"Access Control", {{"", "AccessControl"}}}},
                                   19);
    case TReportKind::MultiChartTree:
      // Three pairs put the upper rule at 21, so the picture runs from 22 to 127, the rule moves
      // to 128 and the header grows from 27.5 to 134.5.
      return WithChartPicture(Build(
          landscape, {{"Directory:", "Directory"}, {"Report Date: ", "ReportDate"}, {"Chart Value:", "Chart Value"}},
          {{"Date", "Scan Date", 1.6, false},
           {"Size", "Size", 1, true},
           {"Files", "Files", 1, true},
           {"Dirs", "Dir Count", 1, true},
           {"ActModSize", "Modify Activity Size", 1.3, true},
           {"ActModFiles", "Modify Activity Files", 1.3, true},
           {"Note", "Note", 1.6, false}},
          "#,0"));
    case TReportKind::MultiChartAnalysis:
      return WithChartPicture(Build(landscape,
                                    {{"Directory:", "Directory"},
                                     {"Category:", "Category"},
                                     {"Report Date: ", "ReportDate"},
                                     {"Chart Value:", "Chart Value"}},
                                    {{"Date", "Scan Date", 1.6, false},
                                     {"Size", "Size", 1, true},
                                     {"Files", "Files", 1, true},
                                     {"Note", "Note", 1.6, false}},
                                    "#,0"));
    case TReportKind::SizingDiff:
      // The shares add up to 12.1, so the directory gets about 21% of the width. The percentage
      // takes the same number format as the sizes, because Build applies one format to all number
      // columns.
      return Build(
          landscape,
          {{"From: ", "FromDate"}, {"To: ", "ToDate"}, {"Report Date: ", "ReportDate"}, {"Directory:", "Directory"}},
          {{"Status", "Status", 0.8, false},
           {"DirName", "Directory", 2.6, false},
           {"Percentage Difference", "% Diff", 0.6, true},
           {"DiffSize", "Diff Size", 1, true},
           {"DiffFiles", "Diff Files", 0.8, true},
           {"DiffSubDir", "Diff Dirs", 0.7, true},
           {"DiffCompSize", "Diff Comp.", 1, true},
           {"DiffActSize", "Diff Actual", 1, true},
           {"OldSize", "Old Size", 1, true},
           {"OldFiles", "Old Files", 0.8, true},
           {"NewSize", "New Size", 1, true},
           {"NewFiles", "New Files", 0.8, true}},
          "#,0");
    case TReportKind::SizingDiffAnalysis:
      return Build(
          landscape,
          {{"From: ", "FromDate"}, {"To: ", "ToDate"}, {"Report Date: ", "ReportDate"}, {"Analysis:", "AnalysisType"}},
          {{"Status", "Status", 0.8, false},
           {"Catagory", "Category", 2.2, false},
           {"Percentage Difference", "% Diff", 0.6, true},
           {"DiffSize", "Diff Size", 1, true},
           {"DiffFiles", "Diff Files", 0.8, true},
           {"OldSize", "Orig Size", 1, true},
           {"OldFiles", "Orig Files", 0.8, true},
           {"NewSize", "New Size", 1, true},
           {"NewFiles", "New Files", 0.8, true}},
          "#,0");
    // Serves the plain analysis reports, such as Size, Owner or Extension. A new kind without a
    // case of its own also lands here and prints these three fields.
    default:
      return Build(landscape, kAnalysisHeader,
                   {{"Catagory", "Category", 2.2, false}, {"Size", "Size", 1, true}, {"Files", "Files", 1, true}},
                   "#,0");
  }
}

}  // namespace orvalis
