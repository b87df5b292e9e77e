#include "app/InteractiveSession.h"

#include <QApplication>
#include <QTimer>
#include <string>

#include "app/InteractiveStart.h"
#include "engine/Clock.h"
#include "engine/HandledException.h"
#include "engine/UserPrompts.h"
#include "platform/OutputNotice.h"
#include "shell/DataFolders.h"
#include "shell/DateTimeFormat.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/support/KzExceptionHanlder.h"
#include "shell/ui/ErrorReportContext.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SplashScreen.h"
#include "shell/ui/SupportCommands.h"

namespace orvalis {
namespace {
// The window session's log, for the statements of outputs written unusually.
TLogToFile* NoticeLog = nullptr;
}  // namespace

TInteractiveSession::TInteractiveSession(const TAppPaths& paths, TCommandLine commandLine, TUserPrompts& prompts)
    : EarlierReport(TakeNewErrorReport(paths.StateDirectory)),
      Objects(std::make_unique<TOrvalisSession>(paths, prompts, /*batchMode=*/false)),
      Input(Objects->Input),
      Output(Objects->Output),
      CommandLine(std::move(commandLine)),
      Prompts(prompts) {
  // Outputs written in place or continued on further sheets are said in the log, as in batch mode.
  NoticeLog = &Objects->Log();
  SetOutputNoticeSink([](const std::string& line) {
    try {
      if (NoticeLog) NoticeLog->LogLine(line);
    } catch (const ELogFileError&) {
      NoteHandledException("Program log");
    }
  });
}

TInteractiveSession::~TInteractiveSession() {
  SetOutputNoticeSink(nullptr);
  NoticeLog = nullptr;
  MainWindow.reset();
  if (SplashWindow) delete SplashWindow.data();
  delete ReportContext.data();
}

// Null when the configuration turns the splash off, before Start, and once the splash is gone.
TForm_KzSplashScreen* TInteractiveSession::Splash() const { return SplashWindow.data(); }

void TInteractiveSession::LogLine(std::string_view text, int spaceBefore) {
  try {
    Objects->Log().WriteToLog(text, spaceBefore);
  } catch (const ELogFileError&) {
    NoteHandledException("Program log");
    // The program runs without its log rather than not at all.
  }
}

void TInteractiveSession::ShowSplash() {
  const TKzAppConfig& config = Objects->Config();
  if (!config.ShowSplashScreen) return;
  SplashWindow =
      new TForm_KzSplashScreen(QString::fromStdString(config.Product.ProductName), QApplication::applicationVersion(),
                               QString::fromStdString(config.Paths().ShareDirectory));
  // A /RN Sizing runs before the window shows: the splash stays up and reports on it until the
  // window replaces it.
  if (!CommandLine.RunNow) SplashWindow->CloseTimer.start();
  SplashWindow->show();
  SplashWindow->repaint();
  QApplication::processEvents();
}

bool TInteractiveSession::Start(const std::function<void(TForm_Main&)>& windowCreated) {
  // The session has logged the program's start.
  for (const std::string& folder : CreateDataFolders(Objects->Config())) LogLine("Cannot create the folder " + folder);

  if (!CommandLine.Error.empty()) {
    // Started from a launcher nobody reads standard error.
    LogLine("Orvalis: " + CommandLine.Error);
    Prompts.ShowMessage(TMessageKind::Warning, "Orvalis cannot start: " + CommandLine.Error);
    return false;
  }

  ReportContext = new TErrorReportContext(Objects->ErrorReports());
  ShowSplash();
  const std::string dashes52(52, '-');
  LogLine(dashes52, 3);
  LogLine("Start of New Log :  " + FormatDateTime("c", TClock::Now()));
  LogLine(dashes52);
  LogLine("After Splash Screen");

  MainWindow = std::make_unique<TForm_Main>(TMainServices{*Objects});
  if (windowCreated) windowCreated(*MainWindow);
  MainWindow->SetSplashWindow(SplashWindow.data());

  PrepareInteractiveSession(*MainWindow, CommandLine, Objects->Config(), Input, Prompts, &Objects->Log());
  LogLine("Before App Run");
  MainWindow->show();
  if (!EarlierReport.empty())
    QTimer::singleShot(0, MainWindow.get(), [this] {
      MainWindow->SupportCommands().OfferErrorReport(QString::fromStdString(EarlierReport));
    });
  return true;
}

}  // namespace orvalis
