// The main window's Help, Options and Network commands: the manual (F1 at the page of the
// focused window), the support mail, the About box, Application Preferences, the network
// connections and the printer for reports; and the notice of an error report written by the
// last run. All but the manual are unavailable while a Sizing runs.
#pragma once

#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <functional>
#include <memory>

#include "shell/NetworkConnections.h"
#include "shell/ui/help/HelpWindow.h"

class QAction;
class QMenu;
class QWidget;

namespace orvalis {

class TKzAppConfig;
class TKzSystemController;
class TLogToFile;
class TUserPrompts;

class TSupportCommands final : public QObject {
  Q_OBJECT

 public:
  TSupportCommands(QWidget& window, TKzAppConfig& config, TLogToFile& log, TUserPrompts& prompts);
  ~TSupportCommands() override;

  QAction* Action_Help;
  QAction* Action_EmailSupport;
  QAction* Action_FlashOverview;
  QAction* Action_About;
  QAction* Action_ApplicationPreferences;
  QAction* Action_AddNetWorkConnection;
  QAction* Action_RemoveNetWorkConnection;
  QAction* Action_SelectPrinter;
  QAction* Action_ConfigurePrinter;

  void SetSizingInProgress(bool running);
  void AddToHelpMenu(QMenu& menu);
  QMenu* CreateOptionsMenu(QWidget* parent);

  // The manual at a topic; created on first use.
  TForm_Help& ShowHelp(const QString& topic);
  TForm_Help* HelpWindow() const { return Help.data(); }
  void ShowAbout();
  void ShowPreferences();
  void EmailSupport();
  void VisitWebSite();
  void SelectPrinter();
  void ConfigurePrinter();
  // The page Configure Printer's dialog was left with: kept in the settings and used by reports.
  void KeepPageSetup(const QPageLayout& chosen);
  // Tells of an error report the last run wrote, offering to mail it or open its folder.
  void OfferErrorReport(const QString& reportFile);

  // Replaceable in tests.
  TGioProgram Gio;
  std::function<bool(const QString& address)> OpenAddress;
  std::string NetworkMountTable = "/proc/self/mountinfo";

 private:
  void OpenUrl(const std::string& address, const char* missingWhat);

  QWidget& Window;
  TKzAppConfig& Config;
  TLogToFile& Log;
  TUserPrompts& Prompts;
  std::unique_ptr<TKzSystemController> System;
  QPointer<TForm_Help> Help;
};

}  // namespace orvalis
