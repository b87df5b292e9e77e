/*
 * Turns batch command line options into printed, exported and mailed reports of a finished Sizing,
 * a comparison or a history chart. Each of the three entry points makes its own TStepRunner, which
 * builds documents from the session's results and hands them to the printer, a file or a mail. The
 * functions between them read the command line, decide which documents are needed and reuse one
 * document for several outputs where its options are the same. A failed step is reported at once
 * and clears a flag in the runner, but the steps after it still run. The entry points return that
 * flag, so one failure among many outputs is enough for false.
 */
#include "app/BatchReportSteps.h"

#include <QApplication>
#include <QPrinter>
#include <array>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/ui/ChartMultiGraph.h"
#include "app/BatchMode.h"
#include "app/CommandLine.h"
#include "app/HistorySteps.h"
#include "compare/ui/SizingDiffReportOptions.h"
#include "engine/DateTime.h"
#include "engine/HandledException.h"
#include "engine/UserPrompts.h"
#include "platform/PrivateTempFolder.h"
#include "reports/ExcelGrid.h"
#include "reports/PermissionReportRows.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportExport.h"
#include "reports/ui/ReportPrinting.h"
#include "shell/AppPaths.h"
#include "shell/session/OrvalisSession.h"
#include "shell/support/ReportMail.h"

namespace orvalis {
namespace {

// The report of each batch analysis, in TBatchAnalysis order.
constexpr std::array<TReportKind, kBatchAnalysisCount> kAnalysisReports{
    TReportKind::Size,       TReportKind::Attribute,    TReportKind::CreateDate,  TReportKind::WriteDate,
    TReportKind::AccessDate, TReportKind::Time,         TReportKind::FileType,    TReportKind::Extension,
    TReportKind::Owner,      TReportKind::Top10Largest, TReportKind::Top10Oldest, TReportKind::NameSize};

// What an e-mailed report is called and says: attachment prefix, default subject (the date
// follows), body.
struct TMailText {
  // Start of the attachment's file name; Mail adds the date and the extension. The prefixes all
  // differ, so the mails of one run can share a folder without overwriting each other's files.
  const char* Prefix;
  // Ends in a dash and a space because the date is appended directly. Used only when the request
  // brings no subject of its own.
  const char* Subject;
  const char* Body;
};

// In TBatchAnalysis order.
constexpr std::array<TMailText, kBatchAnalysisCount> kAnalysisMails{{
    {"AnalysisFileSize_", "Orvalis Analysis Report by File Size - ",
     "The attached file is the Orvalis Analysis by Size Report in RTF format"},
    {"AnalysisFileAttr_", "Orvalis Analysis Report by File Attribute - ",
     "The attached file is the Orvalis Analysis by Attribute Report in RTF format"},
    {"AnalysisFileDateCrt_", "Orvalis Analysis Report by File Creation Date - ",
     "The attached file is the Orvalis Analysis by File Creation Date Report in RTF format"},
    {"AnalysisFileDateMod_", "Orvalis Analysis Report by File Modification Date - ",
     "The attached file is the Orvalis Analysis by File Modification Date Report in RTF format"},
    {"AnalysisFileDateAcc_", "Orvalis Analysis Report by File Access Date - ",
     "The attached file is the Orvalis Analysis by File Access Date Report in RTF format"},
    {"AnalysisFileTime_", "Orvalis Analysis Report by Time - ",
     "The attached file is the Orvalis Analysis by File Time Report in RTF format"},
    {"AnalysisFileType_", "Orvalis Analysis Report by File Type - ",
     "The attached file is the Orvalis Analysis by File Type Report in RTF format"},
    {"AnalysisFileExtent_", "Orvalis Analysis Report by File Extension - ",
     "The attached file is the Orvalis Analysis by File Extentsion Report in RTF format"},
    {"AnalysisFileOwner_", "Orvalis Analysis Report by File Owner - ",
     "The attached file is the Orvalis Analysis by File Owner Report in RTF format"},
    {"Top10Size_", "Orvalis Top 10 Report by Size - ",
     "The attached file is the Orvalis Top 10 Size Report in RTF format"},
    {"Top10Date_", "Orvalis Top 10 Report by Date - ",
     "The attached file is the Orvalis Top 10 Date Report in RTF format"},
    {"AnalysisFileNameSize_", "Orvalis Analysis Report by File Name Size - ",
     "The attached file is the Orvalis Analysis by Size of Name Report in RTF format"},
}};
constexpr TMailText kFileListMail{"FileList_", "Orvalis File List Report - ",
                                  "The attached file is the Orvalis File List Report in RTF format"};
constexpr TMailText kDriveMail{"DiskInfo_", "Orvalis Disk Info Report - ",
                               "The attached file is the Orvalis Disk Info Report in RTF format"};
constexpr TMailText kTreeMail{"TreeRep_", "Orvalis Report - ",
                              "The attached file is the Orvalis Tree Report in RTF format"};

// The local date as eight digits without separators, so the same text fits a file name and a
// subject line.
std::string TodayAsYyyymmdd() { return LocalNowText("%Y%m%d"); }

// Keeps a reference to the session and must not outlive it. Export and Build catch standard
// exceptions and report them, which lets callers go from one output to the next without handling
// errors themselves.
class TStepRunner {
 public:
  explicit TStepRunner(TOrvalisSession& session)
      : Session(session),
        Context{session.Output, session.Tree, session.Config().Product, session.Config().DirectoryReports,
                InstalledShareDirectory()} {
    const TKzAppConfig& config = session.Config();
    // Chosen once, before any step, because Print is given only a document and takes its printer
    // from DefaultPrinterName.
    ChooseReportPrinting(config.ReportPrinter, {config.ReportPaper, config.ReportOrientation, config.ReportMargins});
  }

  // Having no printer counts as a failed step, not as a print to be skipped silently.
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

  // Writes one file and catches its failure here, so that a bad path for one format does not stop
  // the other formats of the same document.
  void Export(const TReportDocument& document, TReportFormat format, const std::string& file) {
    QString target = QString::fromStdString(file);
    // Excel output may go to another name than the one asked for. The log line below uses the
    // adjusted name, so it tells where the file really is.
    if (format == TReportFormat::Excel) target = SpreadsheetFileName(target);
    try {
      ExportReport(document, format, target);
      Session.Log().LogLine(document.Title.toStdString() + " written to " + target.toStdString());
    } catch (const std::exception& error) {
      NoteHandledException("Batch report export", error);
      Problem(error.what());
    }
  }

  // Builds a report; nothing when its template cannot be read (reported).
  template <typename TBuild>
  std::optional<TReportDocument> Build(TBuild build) {
    // The callback runs before Build returns, so callers may capture their locals by reference. An
    // empty result has already been reported; callers just skip the outputs that needed the
    // document.
    try {
      return build(Context);
    } catch (const std::exception& error) {
      NoteHandledException("Batch report", error);
      Problem(error.what());
      return std::nullopt;
    }
  }

  // Mails the report to "recipients[;subject]" as prefix + date + the format's extension; the
  // drive report always goes as RTF.
  void Mail(const TReportDocument& document, const TMailText& text, const std::string& recipientsAndSubject,
            const std::string& format) {
    // Only the first ";" separates: "ops;Weekly;all" gives the recipients "ops" and the subject
    // "Weekly;all". Without a ";" substr takes the whole text as recipients and the subject is the
    // default one with today's date.
    const size_t separator = recipientsAndSubject.find(';');
    TReportMail mail;
    mail.Recipients = recipientsAndSubject.substr(0, separator);
    mail.Subject =
        separator == std::string::npos ? text.Subject + TodayAsYyyymmdd() : recipientsAndSubject.substr(separator + 1);
    mail.Body = text.Body;
    // The comparison is exact, so an empty or unknown format, or "pdf" in small letters, falls
    // through to RTF.
    const TReportFormat reportFormat = format == "PDF"     ? TReportFormat::Pdf
                                       : format == "EXCEL" ? TReportFormat::Excel
                                                           : TReportFormat::Rtf;
    const char* extension = reportFormat == TReportFormat::Pdf     ? ".pdf"
                            : reportFormat == TReportFormat::Excel ? ".xls"
                                                                   : ".rtf";
    // The attachment's name is predictable: it goes in a folder of the run's own.
    if (!Folder) Folder = std::make_unique<TPrivateTempFolder>("orvalis-mail");
    // An empty path means that the folder could not be made. The object stays in Folder, so a
    // later mail of this runner does not try again but reports the same problem.
    if (Folder->Path().empty()) {
      Problem("Cannot make a temporary folder for the mail's attachment");
      return;
    }
    QString file = QString::fromStdString(Folder->Path() + "/" + text.Prefix + TodayAsYyyymmdd() + extension);
    if (reportFormat == TReportFormat::Excel) file = SpreadsheetFileName(file);
    try {
      ExportReport(document, reportFormat, file);
    } catch (const std::exception& error) {
      NoteHandledException("Batch report mail attachment", error);
      Problem(error.what());
      return;
    }
    // Taken after the Excel adjustment above, so that the mail names the file which was actually
    // written.
    mail.Attachment = file.toStdString();
    const TKzAppConfig& config = Session.Config();
    // An empty text means success. The result is looked at only after the attachment has been
    // dealt with, so a failed mail does not leave its file behind when it was to be removed.
    const std::string failure = SendReportMail(config, mail);
    // The default mail program may read the attachment after it returned.
    if (config.EmailUseDefaultClient)
      Folder->Keep();
    else
      std::filesystem::remove(mail.Attachment);
    if (!failure.empty()) {
      Problem(failure);
      return;
    }
    Session.Log().LogLine(document.Title.toStdString() + " mailed to " + mail.Recipients);
  }

  // Reports a failed step and marks the whole runner as failed. It neither throws nor stops
  // anything: the caller decides whether to return or to go on with the next output.
  void Problem(const std::string& text) {
    Session.Prompts().ShowMessage(TMessageKind::Warning, text);
    AllDone = false;
  }

  // True as long as no step called Problem, which includes a run in which nothing was requested.
  bool Done() const { return AllDone; }

 private:
  TOrvalisSession& Session;
  TReportContext Context;
  // Made by the first mail and shared by the later ones; a run without mails makes no folder.
  std::unique_ptr<TPrivateTempFolder> Folder;
  // Goes from true to false once and is never set back, so a later success cannot hide an earlier
  // failure.
  bool AllDone = true;
};

// The index ties three tables together: entry 6 of the requests is built as the FileType report
// and mailed with the "AnalysisFileType_" texts. A new analysis needs its entry at the same place
// in each of them. One document serves all outputs of a request.
void RunAnalyses(const TCommandLine& cl, TStepRunner& steps) {
  for (size_t i = 0; i < kAnalysisReports.size(); ++i) {
    const TAnalysisRequest& request = cl.Analyses[i];
    if (!request.Requested()) continue;
    const TReportKind kind = kAnalysisReports[i];
    const auto document = steps.Build([kind](const TReportContext& c) { return BuildAnalysisReport(kind, c); });
    if (!document) continue;
    // An empty list is said so rather than printed as an empty page.
    if (document->RecordCount() == 0) {
      // Counts as a failure: RunReportSteps then returns false and the batch run ends with status
      // 1, though its other outputs are still written.
      steps.Problem(std::string(InfoOf(kind).EmptyMessage));
      continue;
    }
    if (request.Print) steps.Print(*document);
    if (!request.EmailTo.empty()) steps.Mail(*document, kAnalysisMails[i], request.EmailTo, cl.EmailReportFormat);
    if (!request.ExcelFile.empty()) steps.Export(*document, TReportFormat::Excel, request.ExcelFile);
    if (!request.PdfFile.empty()) steps.Export(*document, TReportFormat::Pdf, request.PdfFile);
  }
}

void RunTreeReports(const TCommandLine& cl, TOrvalisSession& session, TStepRunner& steps) {
  // The reports start at the tree's first node, so there must be one. Returning here also leaves
  // out the column tree file.
  if (session.Tree.IsEmpty()) return;
  // Builds the report from the first node down to the given depth. Called separately for printing
  // and for the files, since the two may ask for different depths.
  const auto tree = [&](int level) {
    TTreeReportOptions options;
    options.Start = session.Tree.First();
    options.MaxDepth = level;
    return steps.Build([&options](const TReportContext& c) { return BuildTreeReport(c, options); });
  };
  // -1 means that no print was asked for and -2 means a print at the general level. With TreeLevel
  // 5, a PrintTreeLevel of -2 prints to depth 5 and one of 3 to depth 3, while the exports and the
  // mail use 5 in both cases.
  if (cl.PrintTreeLevel != -1) {
    if (const auto document = tree(cl.PrintTreeLevel == -2 ? cl.TreeLevel : cl.PrintTreeLevel)) steps.Print(*document);
  }
  // Declared out here because the exports and the mail share it, with the column file written in
  // between. It stays empty when none of them is requested or the build failed; the column file is
  // written all the same.
  std::optional<TReportDocument> document;
  if (!cl.TreeExcelFile.empty() || !cl.TreePdfFile.empty() || !cl.TreeRtfFile.empty() || !cl.TreeEmail.empty())
    document = tree(cl.TreeLevel);
  if (document) {
    if (!cl.TreeExcelFile.empty()) steps.Export(*document, TReportFormat::Excel, cl.TreeExcelFile);
    if (!cl.TreePdfFile.empty()) steps.Export(*document, TReportFormat::Pdf, cl.TreePdfFile);
    if (!cl.TreeRtfFile.empty()) steps.Export(*document, TReportFormat::Rtf, cl.TreeRtfFile);
  }
  // The column tree file comes between the tree report's exports and its mail.
  if (const std::string failure = SaveTreeColumnFile(cl, session); !failure.empty()) steps.Problem(failure);
  if (document && !cl.TreeEmail.empty()) steps.Mail(*document, kTreeMail, cl.TreeEmail, cl.EmailReportFormat);
}

// The NTFS permissions report of the whole tree (the NetWare rights report for a NetWare volume),
// on the permissions report's spreadsheet grid.
void RunPermissionReports(const TCommandLine& cl, TOrvalisSession& session, TStepRunner& steps) {
  if (session.Tree.IsEmpty()) return;
  const TKzAppConfig& config = session.Config();
  // A named local, so that it lasts until the function returns and covers the exports below; a
  // temporary would be gone at the end of this statement.
  const TExcelGridOverride grid({config.Report_NTFSPerm_GridHeight, config.Report_NTFSPerm_GridWidth},
                                {config.Report_Default_GridHeight, config.Report_Default_GridWidth});
  const auto report = [&](int level) {
    TPermissionReportOptions options;
    options.Tree.Start = session.Tree.First();
    options.Tree.MaxDepth = level;
    // The NTFS builder may come back without a report. value() then throws, and Build reports that
    // like any other failed build.
    return steps.Build([&](const TReportContext& c) {
      return session.Output.IsNovellShare ? BuildNovellRightsReport(c, options)
                                          : BuildNtfsPermissionsReport(c, options).value();
    });
  };
  // The levels work as for the tree report: -1 is no print, -2 takes TreeLevel, and other values
  // are the depth itself.
  if (cl.PrintNtfsLevel != -1) {
    if (const auto document = report(cl.PrintNtfsLevel == -2 ? cl.TreeLevel : cl.PrintNtfsLevel))
      steps.Print(*document);
  }
  // Keeps a run that only prints from building the report a second time.
  if (cl.NtfsExcelFile.empty() && cl.NtfsPdfFile.empty() && cl.NtfsRtfFile.empty()) return;
  const auto document = report(cl.TreeLevel);
  if (!document) return;
  if (!cl.NtfsExcelFile.empty()) steps.Export(*document, TReportFormat::Excel, cl.NtfsExcelFile);
  if (!cl.NtfsPdfFile.empty()) steps.Export(*document, TReportFormat::Pdf, cl.NtfsPdfFile);
  if (!cl.NtfsRtfFile.empty()) steps.Export(*document, TReportFormat::Rtf, cl.NtfsRtfFile);
}

// The file list of the tree's selected directory (the first node after a batch Sizing), walked
// once per request since each request carries its own list flags.
void RunFileListReports(const TCommandLine& cl, TOrvalisSession& session, TStepRunner& steps) {
  // The callback below dereferences the first node, which an empty tree does not have.
  if (session.Tree.IsEmpty()) return;
  // Builds the list with the flags of one request and passes it to that request's output. The
  // output is not called when the build failed.
  const auto run = [&](const std::string& flags, const std::function<void(const TReportDocument&)>& output) {
    const TFileListOptions options = ParseFileListFlags(flags);
    const auto document = steps.Build(
        [&](const TReportContext& c) { return BuildFileListReport(c, *session.Tree.First(), session.Input, options); });
    if (document) output(*document);
  };
  // "file;flags": the file before the first ";", the flags after it.
  const auto fileOf = [](const std::string& value) { return value.substr(0, value.find(';')); };
  // "list.pdf;x" gives the file "list.pdf" and the flags "x"; "list.pdf" alone gives empty flags.
  const auto flagsOf = [](const std::string& value) {
    const size_t separator = value.find(';');
    return separator == std::string::npos ? std::string() : value.substr(separator + 1);
  };
  // A print has no file part: the whole value is the flags, and a non-empty value is itself the
  // request.
  if (!cl.PrintFileList.empty()) run(cl.PrintFileList, [&](const TReportDocument& d) { steps.Print(d); });
  // "recipients;subject;flags": the three parts separated by the first two ";".
  if (!cl.FileListEmail.empty()) {
    // In "ops;Sizes;x" the separators are at 3 and 9, which gives "ops;Sizes" and the flags "x".
    // With fewer than two separators the whole value goes to Mail and the flags are empty. Mail
    // then splits the recipients from the subject.
    const std::string& value = cl.FileListEmail;
    const size_t first = value.find(';');
    const size_t second = first == std::string::npos ? std::string::npos : value.find(';', first + 1);
    const std::string recipients =
        second == std::string::npos ? value : value.substr(0, second);  // recipients[;subject]
    const std::string flags = second == std::string::npos ? std::string() : value.substr(second + 1);
    run(flags, [&](const TReportDocument& d) { steps.Mail(d, kFileListMail, recipients, cl.EmailReportFormat); });
  }
  if (!cl.FileListExcel.empty())
    run(flagsOf(cl.FileListExcel),
        [&](const TReportDocument& d) { steps.Export(d, TReportFormat::Excel, fileOf(cl.FileListExcel)); });
  if (!cl.FileListPdf.empty())
    run(flagsOf(cl.FileListPdf),
        [&](const TReportDocument& d) { steps.Export(d, TReportFormat::Pdf, fileOf(cl.FileListPdf)); });
}

// The drives as a refreshed drives view lists them; nothing is printed of an empty list.
void RunDriveReports(const TCommandLine& cl, TStepRunner& steps) {
  // Checked before the mount table is read, so that runs without a drive report do not query the
  // drives.
  if (!cl.PrintDriveInfo && cl.DriveInfoPdfFile.empty() && cl.DriveInfoExcelFile.empty() && cl.DriveInfoEmail.empty())
    return;
  std::vector<TDriveEntry> drives = ReadMountTableFile();
  QueryDriveFigures(drives, std::chrono::milliseconds(2000));
  // Unlike an empty analysis, an empty drive list is not reported as a problem and leaves the
  // run's result as it was.
  if (drives.empty()) return;
  const auto document = steps.Build([&](const TReportContext& c) { return BuildDriveReport(c, drives); });
  if (!document) return;
  if (cl.PrintDriveInfo) steps.Print(*document);
  if (!cl.DriveInfoEmail.empty()) steps.Mail(*document, kDriveMail, cl.DriveInfoEmail, "RTF");
  if (!cl.DriveInfoExcelFile.empty()) steps.Export(*document, TReportFormat::Excel, cl.DriveInfoExcelFile);
  if (!cl.DriveInfoPdfFile.empty()) steps.Export(*document, TReportFormat::Pdf, cl.DriveInfoPdfFile);
}

}  // namespace

// Runs the groups in a fixed order with one runner, so they share the mail folder and one result.
// The statistics are sorted in place in the session's output first, because the analysis reports
// are built from it. The tree step also writes the column tree file, which the batch run leaves to
// it whenever reports are requested.
bool TBatchReportSteps::RunReportSteps(const TCommandLine& cl, TOrvalisSession& session) {
  TStepRunner steps(session);
  // As after any Sizing with the views open: types, extensions and the largest files by size.
  session.Output.FileTypeStats.SortBy(1);
  session.Output.FileExtentStats.SortBy(1);
  session.Output.Top10FileSizeStats.SortBy(1);
  RunFileListReports(cl, session, steps);
  RunAnalyses(cl, steps);
  RunDriveReports(cl, steps);
  RunTreeReports(cl, session, steps);
  RunPermissionReports(cl, session, steps);
  return steps.Done();
}

}  // namespace orvalis

namespace orvalis {
namespace {

// The second report of a comparison goes beside the first: "grew.pdf" and "grew-by-size.pdf".
std::string BesideFile(const std::string& file, const std::string& tag) {
  const size_t slash = file.rfind('/');
  const size_t dot = file.rfind('.');
  // A dot counts as the start of an extension only after the last slash. "out/grew.pdf" becomes
  // "out/grew-by-size.pdf", but in "v1.2/grew" the dot at 2 lies before the slash at 4, so the tag
  // goes to the end: "v1.2/grew-by-size". Without this check the directory's name would be split.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + tag;
  return file.substr(0, dot) + tag + file.substr(dot);
}

}  // namespace

// Builds the two reports of a comparison once and writes both in each requested format. An empty
// comparison is reported as a problem and gives false before anything is built.
bool TBatchReportSteps::ExportDifference(const THistoryDifference& diff, const TCommandLine& cl,
                                         TOrvalisSession& session) {
  TStepRunner steps(session);
  if (diff.Tree.Empty()) {
    steps.Problem("No Report/Lines to Print - Perfrom sizing comparison first!");
    return false;
  }
  // The comparison reports use this context in place of the runner's own. The callbacks below
  // therefore ignore the argument that Build passes and go through Build for its error handling.
  const TReportContext context = DiffReportContext(session.Config());
  const TDiffReportSides sides{diff.Older.SizingDateTime, diff.Newer.SizingDateTime, session.Input.ShowSizeIn};
  const auto tree = steps.Build([&](const TReportContext&) {
    return BuildDiffTreeReport(context, sides, diff.Tree.TopLevel(0), -1, {}, false, TTreeCompareField::Size);
  });
  const auto sizes = steps.Build([&](const TReportContext&) {
    return BuildDiffListReport(context, sides, diff.Sizes, 0, {}, false, TListCompareField::Size);
  });
  // The pointers refer to the command line's own strings, which outlive this table; an empty
  // string means that the format was not requested.
  const std::pair<const std::string*, TReportFormat> outputs[] = {{&cl.DiffPdfFile, TReportFormat::Pdf},
                                                                  {&cl.DiffExcelFile, TReportFormat::Excel},
                                                                  {&cl.DiffRtfFile, TReportFormat::Rtf},
                                                                  {&cl.DiffHtmlFile, TReportFormat::Html}};
  for (const auto& [file, format] : outputs) {
    if (file->empty()) continue;
    // The two reports are independent: if one could not be built, the other is still written and
    // the result is false.
    if (tree) steps.Export(*tree, format, *file);
    // The tag is put into the name as given on the command line; Export adjusts the name of an
    // Excel file afterwards.
    if (sizes) steps.Export(*sizes, format, BesideFile(*file, "-by-size"));
  }
  return steps.Done();
}

bool TBatchReportSteps::ExportChart(const THistoryChart& chart, const TCommandLine& cl, TOrvalisSession& session) {
  TStepRunner steps(session);
  // The graph below is a widget, and Qt ends the process when a widget is made without a
  // QApplication. A plain QCoreApplication, or no application object at all, fails the cast and
  // becomes a reported problem instead.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    steps.Problem("The chart report needs the widget library, which this run did not start");
    return false;
  }
  TMultiChartServices services{{},
                               [](const std::string&) { return nullptr; },
                               {session.Output, session.Tree, session.Config().Product,
                                session.Config().DirectoryReports, InstalledShareDirectory()},
                               session.Prompts()};
  // Never shown here: it serves to turn the figures into the report's header and rows. It has to
  // live until the report is built, since the callback below refers to it.
  TForm_ChartMultiGraph graph(services);
  // Must come before ReportHeader and ReportRows are asked for, because this call hands the graph
  // the chart's figures.
  graph.ShowGathered(chart.Mode, chart.Kind, chart.Directory, chart.Category, chart.Figures);
  // Any mode other than Tree gets the analysis report.
  const TReportKind kind =
      chart.Mode == TMultiChartMode::Tree ? TReportKind::MultiChartTree : TReportKind::MultiChartAnalysis;
  const auto document = steps.Build([&](const TReportContext& context) {
    return BuildMultiChartReport(kind, context, graph.ReportHeader(), graph.ReportRows());
  });
  if (document) steps.Export(*document, TReportFormat::Pdf, cl.ChartPdfFile);
  return steps.Done();
}

}  // namespace orvalis
