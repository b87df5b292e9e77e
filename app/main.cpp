// The window program: the main window, and batch runs that print or export reports (which
// need Qt's painting). The Orvalis launcher starts it for those.
#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/BatchMode.h"
#include "app/BatchReportSink.h"
#include "app/BatchReportSteps.h"
#include "app/CommandLine.h"
#include "app/InteractiveMode.h"
#include "app/Usage.h"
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
    std::optional<QGuiApplication> reportApp;
    if (orvalis::RequestsReports(commandLine) && commandLine.NotCarriedOut.empty()) {
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      reportApp.emplace(argc, argv);
      std::setlocale(LC_NUMERIC, "C");
    }
    orvalis::TBatchReportSteps reports;
    return orvalis::RunBatch(commandLine, &reports, orvalis::TBatchEnd::ProcessExits);
  }
  return orvalis::RunInteractive(argc, argv, commandLine);
}
