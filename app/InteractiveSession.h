// The interactive start, in the order the program comes up: the program log and the
// configuration, the data folders, the splash, the main window, the command line's requests
// (a /RN Sizing runs before the window shows, the splash reporting on it), and the window shown.
// The program wraps it in its application object and message loop; tests start it the same way.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "shell/AppPaths.h"
#include "shell/session/OrvalisSession.h"

namespace orvalis {

class TErrorReportContext;
class TForm_KzSplashScreen;
class TKzExceptionHanlder;
class TForm_Main;
class TKzAppConfig;
class TLogToFile;
class TUserPrompts;

class TInteractiveSession {
 public:
  TInteractiveSession(const TAppPaths& paths, TCommandLine commandLine, TUserPrompts& prompts);
  ~TInteractiveSession();
  TInteractiveSession(const TInteractiveSession&) = delete;
  TInteractiveSession& operator=(const TInteractiveSession&) = delete;

  // Up to the window on screen. False when the command line could not be read: the message has
  // been shown and the program ends with status 2. windowCreated runs as soon as the window
  // exists (the message boxes take it as their parent).
  bool Start(const std::function<void(TForm_Main&)>& windowCreated = {});

  // The session the window sizes through, as batch mode does.
  TOrvalisSession& Core() { return *Objects; }
  TLogToFile& Log() { return Objects->Log(); }
  TKzAppConfig& Config() { return Objects->Config(); }
  TForm_Main& Window() { return *MainWindow; }
  TForm_KzSplashScreen* Splash() const;
  TKzExceptionHanlder& ErrorReports() { return Objects->ErrorReports(); }
  // The error report a fatal error wrote since the last start, or empty.
  const std::string& NewErrorReport() const { return EarlierReport; }

 private:
  std::string EarlierReport;  // taken before the session's error handler starts
  std::unique_ptr<TOrvalisSession> Objects;

 public:
  TInputObject& Input;
  TOutputObject& Output;

 private:
  void LogLine(std::string_view text, int spaceBefore = 0);
  void ShowSplash();

  TCommandLine CommandLine;
  TUserPrompts& Prompts;
  QPointer<TErrorReportContext> ReportContext;
  QPointer<TForm_KzSplashScreen> SplashWindow;
  std::unique_ptr<TForm_Main> MainWindow;
};

}  // namespace orvalis
