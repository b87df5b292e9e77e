// The Application Preferences dialog: the settings of Orvalis.ini on six pages. OK copies every
// control into its field, hands the debug and logging switches on at once and saves; Cancel
// writes nothing.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

namespace orvalis {

class TKzAppConfig;
class TLogToFile;
class TUserPrompts;

class TForm_ApplicationPreferences final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 510;

  TForm_ApplicationPreferences(TKzAppConfig& config, TLogToFile& log, TUserPrompts& prompts, QWidget* parent = nullptr);

  QTabWidget* Pages() const { return PageControl; }
  // The folder pickers, replaceable in tests: (title, start folder) -> chosen folder or empty.
  std::function<QString(const QString& title, const QString& start)> BrowseFolder;
  std::function<QString(const QString& start)> BrowseInputSpecs;

  void AcceptPreferences();

 private:
  QWidget* StartupPage();
  QWidget* GeneralPage();
  QWidget* PerformancePage();
  QWidget* EmailPage();
  QWidget* DirectoriesPage();
  QWidget* SupportPage();
  QCheckBox* Check(const char* field, const QString& caption, bool value);
  QLineEdit* FolderEdit(const char* field, const std::string& value, const QString& title, QWidget* page,
                        QFormLayout* form, const QString& caption);
  void ShowValues();

  TKzAppConfig& Config;
  TLogToFile& Log;
  TUserPrompts& Prompts;
  QTabWidget* PageControl = nullptr;
  QCheckBox *ShowSplashScreen, *ShowTipsAtStart, *AllowTipEdit, *UseSavePositions, *CacheReports, *UseRootNode,
      *MinimizeDuringSizing, *AllowInterruptSizing, *UseSizeEstimate, *DisableNetware, *EmailUseDefaultClient,
      *ExceptionActive, *LoggingActive;
  QLineEdit *DefaultInputSpecs, *EmailDefaultSendTo, *EmailYourName, *EmailYourEmailAddress, *EmailYourSMTPServer,
      *DirectoryAppINI, *DirectoryInputSpecs, *DirectoryDatabase, *DirectoryOutputXML, *DirectoryReports,
      *DirectoryTemplates;
  QSpinBox *InputDockLimitSize, *OutputDockLimitSize;
  QComboBox* MinimizedPriority;
  QPlainTextEdit* LoggingTags;
};

}  // namespace orvalis
