/*
 * Assembles report documents from the current Sizing. Each builder starts with NewReportDocument,
 * which supplies the layout, title, file properties and footer, then adds a header of named values
 * and a source of detail rows. The names given to Set are what a layout's items ask for, so
 * renaming one here leaves that item without its value in existing templates. Nothing is drawn
 * here; the finished document goes to the page renderer or an export writer.
 */
#include "reports/ReportBuilder.h"

#include <QDir>
#include <QFileInfo>

#include "engine/Clock.h"
#include "engine/DisplayUnits.h"
#include "engine/ListRoutines.h"
#include "engine/NumberFormat.h"
#include "reports/AnalysisRows.h"
#include "reports/DefaultTemplates.h"
#include "reports/DriveReportRows.h"
#include "reports/ReportValues.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Header and Details are still null on return, and the caller fills them. The template is loaded
// first, so a template that cannot be read throws before a builder does any further work.
TReportDocument NewReportDocument(TReportKind kind, const TReportContext& context) {
  TReportDocument document;
  document.Layout = LoadTemplateFor(kind, context);
  // The two parts are joined without a separator, so a blank between them has to come from one of
  // the texts.
  document.Title =
      Q(context.Product.ProductName) +
      QString::fromUtf8(InfoOf(kind).TitleSuffix.data(), static_cast<qsizetype>(InfoOf(kind).TitleSuffix.size()));
  document.Creator = QStringLiteral("Orvalis");
  document.Subject = QStringLiteral("Disk Space Management");
  document.Author = Q(context.Product.NameAndSite());
  auto footer = std::make_shared<TFieldListSource>();
  footer->Set(QStringLiteral("WebLink"), Q(context.Product.WebLink()));
  document.Footer = footer;
  return document;
}

namespace {

// The codes are those of the Windows GetDriveType call. Codes 0 and 1, like anything above 6, read
// as Unknown.
QString DriveTypeText(uint32_t code) {
  switch (code) {
    case 2: return QStringLiteral("Removable");
    case 3: return QStringLiteral("Fixed");
    case 4: return QStringLiteral("Remote");
    case 5: return QStringLiteral("CDRom");
    case 6: return QStringLiteral("Ram Disk");
    default: return QStringLiteral("Unknown");
  }
}

}  // namespace

QString ReportTemplateFile(TReportKind kind, const TReportContext& context) {
  const QString name =
      QString::fromUtf8(InfoOf(kind).TemplateFile.data(), static_cast<qsizetype>(InfoOf(kind).TemplateFile.size()));
  // The first folder that holds the file wins, so the order decides precedence. An empty share
  // folder stays empty instead of becoming "/Reports", which would look in the root of the file
  // system.
  for (const QString& folder :
       {Q(context.ReportsFolder), Q(context.ShareFolder).isEmpty() ? QString() : Q(context.ShareFolder) + "/Reports"}) {
    if (folder.isEmpty()) continue;
    const QString file = QDir(folder).filePath(name);
    // A directory that happens to bear the template's name is passed over.
    if (QFileInfo(file).isFile()) return file;
  }
  return {};
}

// The built-in layout stands in for a missing file, not for a broken one: an unreadable user copy
// raises its error and neither the shipped file nor the built-in layout is tried.
TReportTemplate LoadTemplateFor(TReportKind kind, const TReportContext& context) {
  const QString file = ReportTemplateFile(kind, context);
  return file.isEmpty() ? DefaultTemplate(kind) : LoadReportTemplate(file);
}

// The rows come from the Sizing's output; the tree is used just to name the sized directory, which
// is blank for an empty tree.
TReportDocument BuildAnalysisReport(TReportKind kind, const TReportContext& context) {
  TReportDocument document = NewReportDocument(kind, context);
  auto header = std::make_shared<TFieldListSource>();
  header->Set(QStringLiteral("ReportTitle"), document.Title);
  header->Set(QStringLiteral("SizingDate"), DateValue(context.Output.RunDateTime));
  header->Set(QStringLiteral("RunDate"), DateValue(TClock::Now()));
  header->Set(QStringLiteral("DirectorySized"), context.Tree.IsEmpty() ? QString() : Q(context.Tree.First()->Name()));
  document.Header = header;
  document.Details = MakeAnalysisRows(kind, context.Output);
  return document;
}

// The start falls back to the tree's first node for the heading, while the rows get the options as
// they were given.
TReportDocument BuildTreeReport(const TReportContext& context, const TTreeReportOptions& options) {
  TReportDocument document = NewReportDocument(TReportKind::Tree, context);
  const TOutputObject& output = context.Output;
  const TInputObject& input = output.Input();
  const TSizingNode* start = options.Start ? options.Start : context.Tree.First();
  // Gives finished text rather than a number, in the display unit chosen for the input. Size, used
  // and free space all pass through it, so the three figures can be compared directly.
  const auto driveFigure = [&](double bytes) {
    // In the locale's grouping, as the table below prints its sizes.
    return PrintedText(ToDisplayUnit(bytes, input.ShowSizeIn), QStringLiteral("#,0"));
  };
  auto header = std::make_shared<TFieldListSource>();
  header->Set(QStringLiteral("ReportTitle"), document.Title);
  header->Set(QStringLiteral("SizingDate"), DateValue(output.RunDateTime));
  header->Set(QStringLiteral("ReportDate"), DateValue(TClock::Now()));
  header->Set(QStringLiteral("ActivityStartDate"), DateValue(output.ActivityStartDate));
  header->Set(QStringLiteral("ActivityEndDate"), DateValue(output.ActivityEndDate));
  header->Set(QStringLiteral("DriveType"), DriveTypeText(output.DriveType));
  header->Set(QStringLiteral("DriveSize"), driveFigure(output.DriveSize));
  header->Set(QStringLiteral("DriveUsed"), driveFigure(output.DriveUsed));
  header->Set(QStringLiteral("DriveFree"), driveFigure(output.DriveFree));
  header->Set(QStringLiteral("UOM"), Q(input.UnitSuffix(false)));
  header->Set(QStringLiteral("TopLevelDirectory"), start ? Q(start->Name()) : QString());
  document.Header = header;
  document.Details =
      std::make_shared<TTreeReportRows>(CollectTreeReportNodes(context.Tree, options), input, options.FullNames);
  return document;
}

// The template is loaded before the walk, so a bad one fails at once and not after a long listing.
// The listing date is also taken before the walk and thus marks its start. An aborted walk yields
// no document at all, not a partial list.
std::optional<TReportDocument> BuildFileListReport(const TReportContext& context, const TSizingNode& directory,
                                                   TInputObject& input, const TFileListOptions& options,
                                                   const TFileListWalkHooks& hooks) {
  TReportDocument document = NewReportDocument(TReportKind::FileList, context);
  // The files are read now; the Sizing may be older, and the header says both dates.
  const QVariant listed = DateValue(TClock::Now());
  auto rows = TFileListRows::Walk(directory.Name(), input, options, hooks);
  if (!rows) return std::nullopt;
  auto header = std::make_shared<TFieldListSource>();
  header->Set(QStringLiteral("ReportTitle"), document.Title);
  header->Set(QStringLiteral("Report_Date"), listed);
  header->Set(QStringLiteral("SizingDate"), DateValue(context.Output.RunDateTime));
  header->Set(QStringLiteral("Directory"), Q(directory.Name()));
  header->Set(QStringLiteral("Include Sub-Directories"), options.IncludeSubDirs);
  // Has to be read before rows is moved into the document below, after which the pointer is null.
  header->Set(QStringLiteral("UnreadableDirectories"), static_cast<double>(rows->UnreadableCount()));
  document.Header = header;
  document.Details = std::move(rows);
  return document;
}

// The records are shared with the caller and not copied, so they should not change while the
// document is in use.
TReportDocument BuildMultiChartReport(TReportKind kind, const TReportContext& context,
                                      const TMultiChartReportHeader& header,
                                      std::shared_ptr<const TReportRowSource> rows) {
  TReportDocument document = NewReportDocument(kind, context);
  auto fields = std::make_shared<TFieldListSource>();
  fields->Set(QStringLiteral("ReportTitle"), document.Title);
  fields->Set(QStringLiteral("Directory"), header.Directory);
  // For the tree chart the field is left unset, even if the caller filled in a category.
  if (kind == TReportKind::MultiChartAnalysis) fields->Set(QStringLiteral("Category"), header.Category);
  // The report date as text, in the user's short date and time.
  fields->Set(QStringLiteral("ReportDate"), Q(ShortDateTimeText(TClock::Now())));
  // A choice of "Size" is printed as "By Size".
  fields->Set(QStringLiteral("Chart Value"), QStringLiteral("By ") + header.ChartValue);
  // Passed on untouched: the page renderer tells SVG bytes from a QImage by the variant's type and
  // draws nothing for other types.
  fields->Set(QStringLiteral("ChartImage"), header.Picture);
  document.Header = fields;
  document.Details = std::move(rows);
  return document;
}

// The list is taken by value and moved into the rows. The unit in the header and the unit of the
// sizes come from the same input, so they must be changed together.
TReportDocument BuildDriveReport(const TReportContext& context, std::vector<TDriveEntry> drives) {
  TReportDocument document = NewReportDocument(TReportKind::Drive, context);
  const TInputObject& input = context.Output.Input();
  auto header = std::make_shared<TFieldListSource>();
  header->Set(QStringLiteral("ReportTitle"), document.Title);
  header->Set(QStringLiteral("SizingDate"), DateValue(context.Output.RunDateTime));
  header->Set(QStringLiteral("RunDate"), DateValue(TClock::Now()));
  header->Set(QStringLiteral("UOM"), Q(input.UnitSuffix(false)));
  document.Header = header;
  document.Details = std::make_shared<TDriveReportRows>(std::move(drives), input.ShowSizeIn);
  return document;
}

}  // namespace orvalis
