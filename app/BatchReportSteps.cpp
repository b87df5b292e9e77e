#include "app/BatchReportSteps.h"

#include <QPrinter>
#include <array>
#include <exception>
#include <optional>

#include "app/CommandLine.h"
#include "app/OrvalisSession.h"
#include "engine/UserPrompts.h"
#include "reports/ExcelGrid.h"
#include "reports/PermissionReportRows.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportExport.h"
#include "reports/ui/ReportPrinting.h"
#include "shell/AppPaths.h"

namespace orvalis {
namespace {

// The report of each batch analysis, in TBatchAnalysis order.
constexpr std::array<TReportKind, kBatchAnalysisCount> kAnalysisReports{
    TReportKind::Size,       TReportKind::Attribute,    TReportKind::CreateDate,  TReportKind::WriteDate,
    TReportKind::AccessDate, TReportKind::Time,         TReportKind::FileType,    TReportKind::Extension,
    TReportKind::Owner,      TReportKind::Top10Largest, TReportKind::Top10Oldest, TReportKind::NameSize};

class TStepRunner {
 public:
  explicit TStepRunner(TOrvalisSession& session)
      : Session(session),
        Context{session.Output, session.Tree, session.Config().Product, session.Config().DirectoryReports,
                InstalledShareDirectory()} {}

  void Print(const TReportDocument& document) {
    if (!HasPrinters()) {
      Problem("No Printers Installed.  You need to have a printer configured to use reports properly.");
      return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(DefaultPrinterName());
    QString error;
    if (!PrintReport(document, printer, error))
      Problem(error.toStdString());
    else
      Session.Log().LogLine(document.Title.toStdString() + " printed on " + DefaultPrinterName().toStdString());
  }

  void Export(const TReportDocument& document, TReportFormat format, const std::string& file) {
    QString target = QString::fromStdString(file);
    if (format == TReportFormat::Excel) target = SpreadsheetFileName(target);
    try {
      ExportReport(document, format, target);
      Session.Log().LogLine(document.Title.toStdString() + " written to " + target.toStdString());
    } catch (const std::exception& error) {
      Problem(error.what());
    }
  }

  // Builds a report; nothing when its template cannot be read (reported).
  template <typename TBuild>
  std::optional<TReportDocument> Build(TBuild build) {
    try {
      return build(Context);
    } catch (const std::exception& error) {
      Problem(error.what());
      return std::nullopt;
    }
  }

  void Problem(const std::string& text) {
    Session.Prompts().ShowMessage(TMessageKind::Warning, text);
    AllDone = false;
  }

  bool Done() const { return AllDone; }

 private:
  TOrvalisSession& Session;
  TReportContext Context;
  bool AllDone = true;
};

void RunAnalyses(const TCommandLine& cl, TStepRunner& steps) {
  for (size_t i = 0; i < kAnalysisReports.size(); ++i) {
    const TAnalysisRequest& request = cl.Analyses[i];
    if (!request.Print && request.ExcelFile.empty() && request.PdfFile.empty()) continue;
    const TReportKind kind = kAnalysisReports[i];
    const auto document = steps.Build([kind](const TReportContext& c) { return BuildAnalysisReport(kind, c); });
    if (!document) continue;
    // An empty list is said so rather than printed as an empty page.
    if (document->RecordCount() == 0) {
      steps.Problem(std::string(InfoOf(kind).EmptyMessage));
      continue;
    }
    if (request.Print) steps.Print(*document);
    if (!request.ExcelFile.empty()) steps.Export(*document, TReportFormat::Excel, request.ExcelFile);
    if (!request.PdfFile.empty()) steps.Export(*document, TReportFormat::Pdf, request.PdfFile);
  }
}

void RunTreeReports(const TCommandLine& cl, TOrvalisSession& session, TStepRunner& steps) {
  if (session.Tree.IsEmpty()) return;
  const auto tree = [&](int level) {
    TTreeReportOptions options;
    options.Start = session.Tree.First();
    options.MaxDepth = level;
    return steps.Build([&options](const TReportContext& c) { return BuildTreeReport(c, options); });
  };
  if (cl.PrintTreeLevel != -1) {
    if (const auto document = tree(cl.PrintTreeLevel == -2 ? cl.TreeLevel : cl.PrintTreeLevel)) steps.Print(*document);
  }
  if (cl.TreeExcelFile.empty() && cl.TreePdfFile.empty() && cl.TreeRtfFile.empty()) return;
  const auto document = tree(cl.TreeLevel);
  if (!document) return;
  if (!cl.TreeExcelFile.empty()) steps.Export(*document, TReportFormat::Excel, cl.TreeExcelFile);
  if (!cl.TreePdfFile.empty()) steps.Export(*document, TReportFormat::Pdf, cl.TreePdfFile);
  if (!cl.TreeRtfFile.empty()) steps.Export(*document, TReportFormat::Rtf, cl.TreeRtfFile);
}

// The NTFS permissions report of the whole tree (the NetWare rights report for a NetWare volume),
// on the permissions report's spreadsheet grid.
void RunPermissionReports(const TCommandLine& cl, TOrvalisSession& session, TStepRunner& steps) {
  if (session.Tree.IsEmpty()) return;
  const TKzAppConfig& config = session.Config();
  const TExcelGridOverride grid({config.Report_NTFSPerm_GridHeight, config.Report_NTFSPerm_GridWidth},
                                {config.Report_Default_GridHeight, config.Report_Default_GridWidth});
  const auto report = [&](int level) {
    TPermissionReportOptions options;
    options.Tree.Start = session.Tree.First();
    options.Tree.MaxDepth = level;
    return steps.Build([&](const TReportContext& c) {
      return session.Output.IsNovellShare ? BuildNovellRightsReport(c, options) : BuildNtfsPermissionsReport(c, options).value();
    });
  };
  if (cl.PrintNtfsLevel != -1) {
    if (const auto document = report(cl.PrintNtfsLevel == -2 ? cl.TreeLevel : cl.PrintNtfsLevel)) steps.Print(*document);
  }
  if (cl.NtfsExcelFile.empty() && cl.NtfsPdfFile.empty() && cl.NtfsRtfFile.empty()) return;
  const auto document = report(cl.TreeLevel);
  if (!document) return;
  if (!cl.NtfsExcelFile.empty()) steps.Export(*document, TReportFormat::Excel, cl.NtfsExcelFile);
  if (!cl.NtfsPdfFile.empty()) steps.Export(*document, TReportFormat::Pdf, cl.NtfsPdfFile);
  if (!cl.NtfsRtfFile.empty()) steps.Export(*document, TReportFormat::Rtf, cl.NtfsRtfFile);
}

}  // namespace

bool TBatchReportSteps::RunReportSteps(const TCommandLine& cl, TOrvalisSession& session) {
  TStepRunner steps(session);
  // As after any Sizing with the views open: types, extensions and the largest files by size.
  session.Output.FileTypeStats.SortBy(1);
  session.Output.FileExtentStats.SortBy(1);
  session.Output.Top10FileSizeStats.SortBy(1);
  if (!cl.PrintFileList.empty() || !cl.FileListPdf.empty() || !cl.FileListExcel.empty())
    steps.Problem("The file list report is not available in this version");
  RunAnalyses(cl, steps);
  if (cl.PrintDriveInfo || !cl.DriveInfoPdfFile.empty() || !cl.DriveInfoExcelFile.empty())
    steps.Problem("The drive information report is not available in this version");
  RunTreeReports(cl, session, steps);
  RunPermissionReports(cl, session, steps);
  return steps.Done();
}

}  // namespace orvalis
