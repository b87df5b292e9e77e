/*
 * Turns the result of a comparison into a printable report document, either for one branch of the
 * tree or for the statistic list. A dialog's PrepareReport reads its controls and the comparison
 * as they are at that moment and passes them to a Build function. That function loads the layout,
 * writes the size unit into its heads, fills header and footer, and attaches the detail rows. The
 * dialogs keep references to the comparison and the settings, which must outlive them. A standard
 * exception raised while building ends as a message and an empty result.
 */
#include "compare/ui/SizingDiffReportOptions.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QSpinBox>
#include <algorithm>

#include "compare/DiffReportRows.h"
#include "compare/SizingDifference.h"
#include "compare/ui/DiffReportSources.h"
#include "engine/Clock.h"
#include "engine/DisplayUnits.h"
#include "engine/HandledException.h"
#include "engine/OutputObject.h"
#include "reports/AnalysisRows.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportValues.h"
#include "shell/KzAppConfig.h"
#include "sizing/SizingTree.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The framework's context speaks of the current Sizing, which these reports never read; an
// empty one stands in.
struct TNoSizing {
  // Output is built from Input, and members are initialised in the order they are declared, so
  // Input has to stay first.
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
};

}  // namespace

TReportContext DiffReportContext(const TKzAppConfig& config) {
  // Static, so the output and the tree handed to the context stay alive after the call, even where
  // the context only refers to them. All reports share this one instance.
  static const TNoSizing none;
  return {none.Output, none.Tree, config.Product, config.DirectoryReports, config.Paths().ShareDirectory};
}

namespace {

// Every size column's head names the unit: the detail field's caption and the header label
// above it.
void NameSizeUnit(TReportTemplate& layout, TSizeUnit unit) {
  static const QStringList kSizeFields{QStringLiteral("DiffSize"), QStringLiteral("DiffCompSize"),
                                       QStringLiteral("DiffActSize"), QStringLiteral("OldSize"),
                                       QStringLiteral("NewSize")};
  // "B" rather than "Bytes": the head must fit its column.
  const QString name = unit == TSizeUnit::Bytes ? QStringLiteral("B") : Q(std::string(SizeUnitName(unit)));
  // For bytes the suffix is " (B)", so a caption "Old Size" becomes "Old Size (B)".
  const QString suffix = QStringLiteral(" (") + name + QStringLiteral(")");
  QStringList heads;
  for (TReportItem& item : layout.Detail.Items) {
    if (item.Kind != TReportItemKind::Field || !kSizeFields.contains(item.Text, Qt::CaseInsensitive)) continue;
    // The caption is noted before the suffix goes on, because the header label above the column
    // still carries the plain text and is found by it. An empty caption is left out, or it would
    // match empty labels.
    if (!item.Caption.isEmpty()) heads << item.Caption;
    item.Caption += suffix;
  }
  // This loop needs the complete list of heads, so it runs after the detail items. A label must
  // equal a noted caption exactly, case included. The size is only ever lowered: 9 becomes 7,
  // while 6 stays 6.
  for (TReportItem& item : layout.Header.Items)
    if (item.Kind == TReportItemKind::Label && heads.contains(item.Text)) {
      item.Text += suffix;
      item.FontSize = std::min(item.FontSize, 7.0);  // the longer head in the column's width
    }
}

// The layout, title, footer and the header fields both reports share.
TReportDocument NewDiffDocument(TReportKind kind, const TReportContext& context, const TDiffReportSides& sides,
                                const QString& directory, std::shared_ptr<TFieldListSource> header) {
  TReportDocument document;
  document.Layout = LoadTemplateFor(kind, context);
  // The unit is written into this document's own layout after loading, so each report is named for
  // the unit in sides.
  NameSizeUnit(document.Layout, sides.Unit);
  const auto suffix = InfoOf(kind).TitleSuffix;
  // The suffix is passed with its length, so the conversion does not depend on a terminating zero.
  document.Title =
      Q(context.Product.ProductName) + QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size()));
  document.Creator = QStringLiteral("Orvalis");
  document.Subject = QStringLiteral("Disk Space Management");
  document.Author = Q(context.Product.NameAndSite());
  // The caller may have put fields of its own into header already, as the list report does with
  // its analysis type; these are added to the same object, which the document then shares.
  header->Set(QStringLiteral("ReportTitle"), document.Title);
  header->Set(QStringLiteral("Directory"), directory);
  header->Set(QStringLiteral("ReportDate"), DateValue(TClock::Now()));
  header->Set(QStringLiteral("FromDate"), DateValue(sides.From));
  header->Set(QStringLiteral("ToDate"), DateValue(sides.To));
  document.Header = header;
  auto footer = std::make_shared<TFieldListSource>();
  footer->Set(QStringLiteral("WebLink"), Q(context.Product.WebLink()));
  document.Footer = footer;
  return document;
}

// Read anew for each report, so the dates and the unit are those of the pair selected at that
// time.
TDiffReportSides SidesOf(const TSizingDifference& difference) {
  return {difference.Older().Date, difference.Newer().Date, difference.Unit};
}

}  // namespace

TReportDocument BuildDiffTreeReport(const TReportContext& context, const TDiffReportSides& sides,
                                    const TDiffNode& focused, int level,
                                    const std::function<bool(const TDiffNode&)>& visible, bool onlyDifferences,
                                    TTreeCompareField field) {
  // The Directory field of the header names the branch being printed, not the root of the Sizing.
  TReportDocument document = NewDiffDocument(TReportKind::SizingDiff, context, sides, Q(focused.Data().DirName),
                                             std::make_shared<TFieldListSource>());
  // The rows are collected here, before the document is returned; field and unit are handed over
  // beside them.
  document.Details = std::make_shared<TDiffTreeReportRows>(
      CollectDiffTreeReportRows(focused, level, visible, onlyDifferences), field, sides.Unit);
  return document;
}

TReportDocument BuildDiffListReport(const TReportContext& context, const TDiffReportSides& sides,
                                    const std::vector<TDirAnalysisDiffInfo>& list, int kind, const QString& category,
                                    bool onlyDifferences, TListCompareField field) {
  auto header = std::make_shared<TFieldListSource>();
  // This field belongs to the list report alone, so it is set before the shared fields are added.
  header->Set(QStringLiteral("AnalysisType"), Q(AnalysisTypeText(kind)));
  TReportDocument document = NewDiffDocument(TReportKind::SizingDiffAnalysis, context, sides, category, header);
  document.Details =
      std::make_shared<TDiffListReportRows>(CollectDiffListReportRows(list, onlyDifferences), field, sides.Unit);
  return document;
}

// The two callbacks are kept and called in PrepareReport, so the dialog follows the tree's focus
// and expanded branches at that time. What they capture must live as long as the dialog.
TForm_RO_SizingDiffReport::TForm_RO_SizingDiffReport(TDiffReportServices services,
                                                     std::function<const TDiffNode*()> focused,
                                                     std::function<bool(const TDiffNode&)> isExpanded, QWidget* parent)
    : TForm_BaseReportOptions(TReportKind::SizingDiff, DiffReportContext(services.Config), services.Prompts, parent),
      S(services),
      Focused(std::move(focused)),
      IsExpanded(std::move(isExpanded)) {
  auto* form = new QFormLayout(Panel_Body);
  SpinEdit_Level = new QSpinBox(Panel_Body);
  // -1 is the lowest value and the start value, and means every level below the branch; 0 is a
  // real level.
  SpinEdit_Level->setRange(-1, 999);
  SpinEdit_Level->setValue(-1);
  CheckBox_ShowVisibleBranches = new QCheckBox(Panel_Body);
  CheckBox_OnlyDifferences = new QCheckBox(QStringLiteral("Show Only Differences"), Panel_Body);
  form->addRow(QStringLiteral("Level to Print Below Selected Branch :"), SpinEdit_Level);
  form->addRow(QStringLiteral("Show Only Visible Branches:"), CheckBox_ShowVisibleBranches);
  form->addRow(CheckBox_OnlyDifferences);
}

std::optional<TReportDocument> TForm_RO_SizingDiffReport::PrepareReport() {
  const TDiffNode* focused = Focused ? Focused() : nullptr;
  // With no focused row, or no callback, the first top-level directory is printed. Only an empty
  // tree leaves focused null and ends in the message below.
  if (!focused && !S.Difference.Tree().Empty()) focused = &S.Difference.Tree().TopLevel(0);
  if (!focused) {
    Problem(QStringLiteral("No Report/Lines to Print - Perfrom sizing comparison first!"));
    return std::nullopt;
  }
  try {
    // An empty function takes the place of the expansion test when the box is off, so the test is
    // passed on only when asked for.
    const auto shown = CheckBox_ShowVisibleBranches->isChecked() ? IsExpanded : std::function<bool(const TDiffNode&)>();
    return BuildDiffTreeReport(Context, SidesOf(S.Difference), *focused, SpinEdit_Level->value(), shown,
                               CheckBox_OnlyDifferences->isChecked(), S.Difference.TreeField);
  } catch (const std::exception& error) {
    // The exception is noted and shown here, and the caller gets an empty result instead of a
    // document.
    NoteHandledException("Comparison tree report", error);
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

TForm_RO_SizingDiffAnalysisReport::TForm_RO_SizingDiffAnalysisReport(TDiffReportServices services,
                                                                     std::function<int()> focusedRow, QWidget* parent)
    : TForm_BaseReportOptions(TReportKind::SizingDiffAnalysis, DiffReportContext(services.Config), services.Prompts,
                              parent),
      S(services),
      FocusedRow(std::move(focusedRow)) {
  auto* form = new QFormLayout(Panel_Body);
  CheckBox_OnlyDifferences = new QCheckBox(QStringLiteral("Show Only Differences"), Panel_Body);
  form->addRow(CheckBox_OnlyDifferences);
}

std::optional<TReportDocument> TForm_RO_SizingDiffAnalysisReport::PrepareReport() {
  const auto& list = S.Difference.List();
  // A view without a current row gives -1, which leaves the category empty; without a callback row
  // 0 is used. The row is taken as a position in List(), so the bounds are checked before it is
  // used as an index.
  const int focused = FocusedRow ? FocusedRow() : 0;
  const QString category = focused >= 0 && focused < static_cast<int>(list.size())
                               ? Q(list[static_cast<size_t>(focused)].Catagory)
                               : QString();
  try {
    // The whole list is printed whatever the focused row is; that row only supplies the category
    // for the header.
    return BuildDiffListReport(Context, SidesOf(S.Difference), list, S.Difference.AnalysisKind(), category,
                               CheckBox_OnlyDifferences->isChecked(), S.Difference.ListField);
  } catch (const std::exception& error) {
    NoteHandledException("Comparison list report", error);
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

}  // namespace orvalis
