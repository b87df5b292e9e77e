// orvalis_outputs <older.OUT> <newer.OUT> <folder>: writes every output the program makes of two
// results files into the folder (the results file again, in one go and in small pieces on four
// threads; both Sizings through a database and back; the column file; the tree and permission
// reports as HTML; the comparison of the two), so that a change can be checked to leave each
// byte as it was: hash the folder before and after.
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "compare/SizingComparison.h"
#include "compare/TopChanges.h"
#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "database/StoredSizing.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "reports/PermissionReportRows.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportExport.h"
#include "sizing/SizingTree.h"
#include "sizing/TreeExports.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;

namespace {

struct TLoaded {
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
};

void WriteReports(const TLoaded& sizing, const std::string& out) {
  const TReportContext context{sizing.Output, sizing.Tree, {}, "", ""};
  for (const bool full : {false, true}) {
    TTreeReportOptions options;
    options.FullNames = full;
    const std::string suffix = full ? "-full" : "";
    ExportReport(BuildTreeReport(context, options), TReportFormat::Html,
                 QString::fromStdString(out + "/tree" + suffix + ".html"));
    TPermissionReportOptions permissions;
    permissions.Tree = options;
    if (auto report = BuildNtfsPermissionsReport(context, permissions))
      ExportReport(*report, TReportFormat::Html, QString::fromStdString(out + "/permissions" + suffix + ".html"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <older.OUT> <newer.OUT> <folder>\n", argv[0]);
    return 2;
  }
  const std::string out = argv[3];
  try {
    std::filesystem::create_directories(out);
    TConsolePrompts prompts;
    TLoaded sizings[2];
    const std::string names[2] = {"older", "newer"};
    auto db = OpenConnection(out + "/sizings.sqlite", true);
    CreateSchema(*db);
    int32_t keys[2] = {};
    for (int i = 0; i < 2; ++i) {
      TLoaded& s = sizings[i];
      LoadOutputXML(s.Output, s.Tree, argv[1 + i], prompts);
      SaveOutputXML(s.Output, s.Tree, out + "/" + names[i] + "-one.OUT", {1, 0});
      SaveOutputXML(s.Output, s.Tree, out + "/" + names[i] + "-pieces.OUT", {4, 5});
      SaveColumnFile(s.Tree, TSizeUnit::Bytes, out + "/" + names[i] + "-columns.txt");
      keys[i] = SaveSizingToDB(*db, s.Output, s.Tree, names[i], -1);
      TLoaded back;
      ApplyStoredSizing(ReadStoredSizing(*db, keys[i]), back.Output, back.Tree);
      SaveOutputXML(back.Output, back.Tree, out + "/" + names[i] + "-from-database.OUT", {1, 0});
      std::filesystem::create_directories(out + "/" + names[i]);
      WriteReports(s, out + "/" + names[i]);
    }
    const TDiffTree diff = CompareStoredTrees(*db, keys[0], *db, keys[1]);
    const TTopChanges top = TopChanges(diff, 1000000, {});
    std::FILE* text = std::fopen((out + "/changes.txt").c_str(), "wb");
    std::fputs(TopChangesText(top, "older", "newer", TSizeUnit::Bytes).c_str(), text);
    std::fputs(TopChangesCsv(top).c_str(), text);
    std::fclose(text);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvalis_outputs: %s\n", error.what());
    return 1;
  }
  return 0;
}
