// The window program: the main window, and batch runs that print or export reports (which
// need Qt's painting). The Orvalis launcher starts it for those.
#include <stdlib.h>

#include <QApplication>
#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/BatchMode.h"
#include "app/BatchReportSink.h"
#include "app/BatchReportSteps.h"
#include "app/CommandLine.h"
#include "app/HistorySteps.h"
#include "app/InteractiveMode.h"
#include "app/Usage.h"
#include "platform/PrivateTempFolder.h"
#include "shell/support/KzExceptionHanlder.h"

namespace {

// Batch runs often run from cron, which mails whatever reaches standard error: Qt's own notes
// (a missing runtime folder, font fallbacks) go to the log; only the program's messages and
// Qt's fatal errors reach the terminal.
void LogQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  const QByteArray text = message.toLocal8Bit();
  orvalis::WriteToBatchLog("Qt: " + text.toStdString());
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "Orvalis: %s\n", text.constData());
}

// Qt wants a runtime folder; cron gives none. One of the run's own, removed at the end.
std::unique_ptr<orvalis::TPrivateTempFolder> RuntimeFolderIfNone() {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (set && *set) return nullptr;
  auto folder = std::make_unique<orvalis::TPrivateTempFolder>("orvalis-runtime");
  if (!folder->Path().empty()) ::setenv("XDG_RUNTIME_DIR", folder->Path().c_str(), 1);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  if (orvalis::IsCrashInfoHelperCall(argc, argv)) return orvalis::RunCrashInfoHelper(argc, argv);
  orvalis::TCommandLine commandLine;
  if (!orvalis::StartFromCommandLine(argc, argv, commandLine)) return 0;
  if (!commandLine.Error.empty()) {
    std::fprintf(stderr, "Orvalis: %s\n", commandLine.Error.c_str());
    // The window's mode shows it too (and ends with the same status).
    if (commandLine.Batch) return 2;
  }
  if (commandLine.Batch) {
    // Reports need fonts and paint devices, never a window: batch mode draws off screen.
    qInstallMessageHandler(LogQtMessage);
    const auto runtime = RuntimeFolderIfNone();
    std::unique_ptr<QGuiApplication> reportApp;
    if (orvalis::RequestsReports(commandLine) || orvalis::RequestsHistoryReports(commandLine)) {
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      // The chart's picture is drawn by the chart widget, which needs the widget library.
      if (!commandLine.Chart.empty() && !commandLine.ChartPdfFile.empty())
        reportApp = std::make_unique<QApplication>(argc, argv);
      else
        reportApp = std::make_unique<QGuiApplication>(argc, argv);
      std::setlocale(LC_NUMERIC, "C");
    }
    orvalis::TBatchReportSteps reports;
    const int status = orvalis::RunBatch(commandLine, &reports, orvalis::TBatchEnd::ProcessExits);
    reportApp.reset();
    return status;
  }
  return orvalis::RunInteractive(argc, argv, commandLine);
}
