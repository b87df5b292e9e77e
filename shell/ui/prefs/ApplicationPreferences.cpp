#include "shell/ui/prefs/ApplicationPreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/SettingsFolderChange.h"
#include "shell/support/KzExceptionHanlder.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

const char* const kPriorities[] = {"-2", "-1", "Normal", "+1", "+2"};

}  // namespace

TForm_ApplicationPreferences::TForm_ApplicationPreferences(TKzAppConfig& config, TLogToFile& log, TUserPrompts& prompts,
                                                           QWidget* parent)
    : QDialog(parent), Config(config), Log(log), Prompts(prompts) {
  setObjectName(QStringLiteral("Form_ApplicationPreferences"));
  setWindowTitle(QStringLiteral("Application Preferences"));
  setWindowModality(Qt::WindowModal);  // F1 opens the manual beside it
  setProperty("helpContext", kHelpContext);
  BrowseFolder = [this](const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(this, title, start);
  };
  BrowseInputSpecs = [this](const QString& start) {
    QFileDialog dialog(this, QString(), start, QStringLiteral("Input Specs (*.inp);;All File (*.*)"));
    dialog.setDefaultSuffix(QStringLiteral("inp"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->addTab(StartupPage(), QStringLiteral("Startup"));
  PageControl->addTab(GeneralPage(), QStringLiteral("General"));
  PageControl->addTab(PerformancePage(), QStringLiteral("Performance"));
  PageControl->addTab(EmailPage(), QStringLiteral("Email"));
  PageControl->addTab(DirectoriesPage(), QStringLiteral("Directories"));
  PageControl->addTab(SupportPage(), QStringLiteral("Support"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("BitBtn_OK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
  connect(ok, &QPushButton::clicked, this, [this] {
    AcceptPreferences();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
  ShowValues();
  PageControl->setCurrentIndex(0);
}

QCheckBox* TForm_ApplicationPreferences::Check(const char* field, const QString& caption, bool value) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(QLatin1String(field));
  box->setChecked(value);
  return box;
}

QWidget* TForm_ApplicationPreferences::StartupPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(ShowSplashScreen = Check("ShowSplashScreen", QStringLiteral("Show Splash Screen"), false));
  layout->addWidget(ShowTipsAtStart = Check("ShowTipsAtStart", QStringLiteral("Show Tips"), false));
  layout->addWidget(AllowTipEdit = Check("AllowTipEdit", QStringLiteral("Allow Tip Edit"), false));
  layout->addWidget(UseSavePositions = Check("UseSavePositions", QStringLiteral("Use Saved Positions"), false));
  layout->addWidget(new QLabel(QStringLiteral("Default Input Specs:")));
  auto* row = new QHBoxLayout;
  DefaultInputSpecs = new QLineEdit;
  DefaultInputSpecs->setObjectName(QStringLiteral("DefaultInputSpecs"));
  DefaultInputSpecs->setMinimumWidth(380);
  auto* select = new QPushButton(QStringLiteral("..."));
  select->setObjectName(QStringLiteral("Button_SelectDefaultInputSpecs"));
  connect(select, &QPushButton::clicked, this, [this] {
    const QString file = BrowseInputSpecs(Q(Config.DirectoryInputSpecs));
    if (!file.isEmpty()) DefaultInputSpecs->setText(file);
  });
  row->addWidget(DefaultInputSpecs);
  row->addWidget(select);
  layout->addLayout(row);
  layout->addStretch();
  return page;
}

QWidget* TForm_ApplicationPreferences::GeneralPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* limits = new QGroupBox(QStringLiteral("Dock Window Area Limits"));
  auto* form = new QFormLayout(limits);
  InputDockLimitSize = new QSpinBox;
  InputDockLimitSize->setObjectName(QStringLiteral("InputDockLimitSize"));
  OutputDockLimitSize = new QSpinBox;
  OutputDockLimitSize->setObjectName(QStringLiteral("OutputDockLimitSize"));
  for (QSpinBox* spin : {InputDockLimitSize, OutputDockLimitSize}) spin->setRange(0, 99);
  form->addRow(QStringLiteral("Input Dock Area"), InputDockLimitSize);
  form->addRow(QStringLiteral("Output Dock Area"), OutputDockLimitSize);
  layout->addWidget(limits);
  layout->addWidget(CacheReports =
                        Check("CacheReports", QStringLiteral("Cache Report Pages in Memory Until Printed"), false));
  layout->addWidget(UseRootNode = Check("UseRootNode", QStringLiteral("Add Root Node by Default"), false));
  layout->addStretch();
  return page;
}

QWidget* TForm_ApplicationPreferences::PerformancePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(MinimizeDuringSizing =
                        Check("MinimizeDuringSizing", QStringLiteral("Minimize during Sizing"), false));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Minimized Run Priority")));
  MinimizedPriority = new QComboBox;
  MinimizedPriority->setObjectName(QStringLiteral("MinimizedPriority"));
  for (const char* p : kPriorities) MinimizedPriority->addItem(QLatin1String(p));
  row->addWidget(MinimizedPriority);
  row->addStretch();
  layout->addLayout(row);
  connect(MinimizeDuringSizing, &QCheckBox::toggled, MinimizedPriority, &QWidget::setEnabled);
  layout->addWidget(AllowInterruptSizing =
                        Check("AllowInterruptSizing", QStringLiteral("Allow User to Interrupt Sizing"), false));
  layout->addWidget(UseSizeEstimate = Check("UseSizeEstimate", QStringLiteral("Use Progress Estimates"), false));
  layout->addWidget(DisableNetware = Check("DisableNetware", QStringLiteral("Disable Netware Support"), false));
  layout->addStretch();
  return page;
}

QWidget* TForm_ApplicationPreferences::EmailPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(
      EmailUseDefaultClient =
          Check("EmailUseDefaultClient", QStringLiteral("Use your Default Mail application (ie. MS Outlook)"), false));
  const auto edit = [&](const char* field, const QString& caption) {
    layout->addWidget(new QLabel(caption));
    auto* line = new QLineEdit;
    line->setObjectName(QLatin1String(field));
    layout->addWidget(line);
    return line;
  };
  EmailDefaultSendTo = edit("EmailDefaultSendTo", QStringLiteral("Default Send To Email Address(s) :"));
  EmailYourName = edit("EmailYourName", QStringLiteral("Your Name :"));
  EmailYourEmailAddress = edit("EmailYourEmailAddress", QStringLiteral("Your Email Address :"));
  EmailYourSMTPServer =
      edit("EmailYourSMTPServer", QStringLiteral("Your Outgoing SMTP Server : (ie. smtp.yourprovider.net)"));
  layout->addStretch();
  return page;
}

QLineEdit* TForm_ApplicationPreferences::FolderEdit(const char* field, const std::string&, const QString& title,
                                                    QWidget* page, QFormLayout* form, const QString& caption) {
  auto* row = new QHBoxLayout;
  auto* line = new QLineEdit(page);
  line->setObjectName(QLatin1String(field));
  line->setMinimumWidth(380);
  auto* browse = new QPushButton(QStringLiteral("..."), page);
  browse->setObjectName(QStringLiteral("Browse_") + QLatin1String(field));
  connect(browse, &QPushButton::clicked, this, [this, line, title] {
    const QString folder = BrowseFolder(title, line->text());
    if (!folder.isEmpty()) line->setText(folder);
  });
  row->addWidget(line);
  row->addWidget(browse);
  form->addRow(caption, row);
  return line;
}

QWidget* TForm_ApplicationPreferences::DirectoriesPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  DirectoryAppINI = FolderEdit("DirectoryAppINI", {}, QStringLiteral("Select Directory to hold the Orvalis INI files"),
                               page, form, QStringLiteral("INI Files"));
  DirectoryInputSpecs =
      FolderEdit("DirectoryInputSpecs", {}, QStringLiteral("Select Directory to hold the Input Specification files"),
                 page, form, QStringLiteral("DefaultInputSpecs"));
  DirectoryDatabase =
      FolderEdit("DirectoryDatabase", {}, QStringLiteral("Select Directory to hold the Orvalis Databases"), page, form,
                 QStringLiteral("DirectoryDatabase"));
  DirectoryOutputXML =
      FolderEdit("DirectoryOutputXML", {}, QStringLiteral("Select Directory to hold the XML Output Files"), page, form,
                 QStringLiteral("DirectoryOutputXML"));
  DirectoryReports =
      FolderEdit("DirectoryReports", {}, QStringLiteral("Select Directory to hold the Current Orvalis Report Files"),
                 page, form, QStringLiteral("DirectoryReports"));
  DirectoryTemplates =
      FolderEdit("DirectoryTemplates", {},
                 QStringLiteral("Select Directory to hold the Orvalis Template (Report & Database) Files"), page, form,
                 QStringLiteral("DirectoryTemplates"));
  return page;
}

QWidget* TForm_ApplicationPreferences::SupportPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* note =
      new QLabel(QStringLiteral("This tab is intended for support purposes only.  \n"
                                "Debug should only be activated upon the request of  \nSupport"));
  layout->addWidget(note);
  layout->addWidget(ExceptionActive = Check("ExceptionActive", QStringLiteral("Debug Active"), false));
  layout->addWidget(LoggingActive = Check("LoggingActive", QStringLiteral("Logging Active"), false));
  layout->addWidget(new QLabel(QStringLiteral("Logging Tags:")));
  LoggingTags = new QPlainTextEdit;
  LoggingTags->setObjectName(QStringLiteral("LoggingTags"));
  layout->addWidget(LoggingTags);
  return page;
}

void TForm_ApplicationPreferences::ShowValues() {
  const std::pair<QCheckBox*, bool> checks[] = {{ShowSplashScreen, Config.ShowSplashScreen},
                                                {ShowTipsAtStart, Config.ShowTipsAtStart},
                                                {AllowTipEdit, Config.AllowTipEdit},
                                                {UseSavePositions, Config.UseSavePositions},
                                                {CacheReports, Config.CacheReports},
                                                {UseRootNode, Config.UseRootNode},
                                                {MinimizeDuringSizing, Config.MinimizeDuringSizing},
                                                {AllowInterruptSizing, Config.AllowInterruptSizing},
                                                {UseSizeEstimate, Config.UseSizeEstimate},
                                                {DisableNetware, Config.DisableNetware},
                                                {EmailUseDefaultClient, Config.EmailUseDefaultClient},
                                                {ExceptionActive, Config.ExceptionActive},
                                                {LoggingActive, Config.LoggingActive}};
  for (const auto& [box, value] : checks) box->setChecked(value);
  const std::pair<QLineEdit*, const std::string&> edits[] = {{DefaultInputSpecs, Config.DefaultInputSpecs},
                                                             {EmailDefaultSendTo, Config.EmailDefaultSendTo},
                                                             {EmailYourName, Config.EmailYourName},
                                                             {EmailYourEmailAddress, Config.EmailYourEmailAddress},
                                                             {EmailYourSMTPServer, Config.EmailYourSMTPServer},
                                                             {DirectoryAppINI, Config.DirectoryADSINI},
                                                             {DirectoryInputSpecs, Config.DirectoryInputSpecs},
                                                             {DirectoryDatabase, Config.DirectoryDatabase},
                                                             {DirectoryOutputXML, Config.DirectoryOutputXML},
                                                             {DirectoryReports, Config.DirectoryReports},
                                                             {DirectoryTemplates, Config.DirectoryTemplates}};
  for (const auto& [line, value] : edits) line->setText(Q(value));
  InputDockLimitSize->setValue(Config.InputDockLimitSize);
  OutputDockLimitSize->setValue(Config.OutputDockLimitSize);
  const int priority = Config.MinimizedPriority;
  MinimizedPriority->setCurrentIndex(priority >= -2 && priority <= 2 ? priority + 2 : -1);
  MinimizedPriority->setEnabled(Config.MinimizeDuringSizing);
  QStringList tags;
  for (const std::string& tag : Config.LoggingTags) tags << Q(tag);
  LoggingTags->setPlainText(tags.join(QLatin1Char('\n')));
}

void TForm_ApplicationPreferences::AcceptPreferences() {
  const std::pair<QCheckBox*, bool*> checks[] = {{ShowSplashScreen, &Config.ShowSplashScreen},
                                                 {ShowTipsAtStart, &Config.ShowTipsAtStart},
                                                 {AllowTipEdit, &Config.AllowTipEdit},
                                                 {UseSavePositions, &Config.UseSavePositions},
                                                 {CacheReports, &Config.CacheReports},
                                                 {UseRootNode, &Config.UseRootNode},
                                                 {MinimizeDuringSizing, &Config.MinimizeDuringSizing},
                                                 {AllowInterruptSizing, &Config.AllowInterruptSizing},
                                                 {UseSizeEstimate, &Config.UseSizeEstimate},
                                                 {DisableNetware, &Config.DisableNetware},
                                                 {EmailUseDefaultClient, &Config.EmailUseDefaultClient},
                                                 {ExceptionActive, &Config.ExceptionActive},
                                                 {LoggingActive, &Config.LoggingActive}};
  for (const auto& [box, field] : checks) *field = box->isChecked();
  const std::pair<QLineEdit*, std::string*> edits[] = {{DefaultInputSpecs, &Config.DefaultInputSpecs},
                                                       {EmailDefaultSendTo, &Config.EmailDefaultSendTo},
                                                       {EmailYourName, &Config.EmailYourName},
                                                       {EmailYourEmailAddress, &Config.EmailYourEmailAddress},
                                                       {EmailYourSMTPServer, &Config.EmailYourSMTPServer},
                                                       {DirectoryInputSpecs, &Config.DirectoryInputSpecs},
                                                       {DirectoryDatabase, &Config.DirectoryDatabase},
                                                       {DirectoryOutputXML, &Config.DirectoryOutputXML},
                                                       {DirectoryReports, &Config.DirectoryReports},
                                                       {DirectoryTemplates, &Config.DirectoryTemplates}};
  for (const auto& [line, field] : edits) *field = S(line->text());
  Config.InputDockLimitSize = InputDockLimitSize->value();
  Config.OutputDockLimitSize = OutputDockLimitSize->value();
  if (MinimizedPriority->currentIndex() >= 0) Config.MinimizedPriority = MinimizedPriority->currentIndex() - 2;
  Config.LoggingTags.clear();
  for (const QString& line : LoggingTags->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) Config.LoggingTags.push_back(S(line.trimmed()));

  // At once, without a restart.
  if (TKzExceptionHanlder* handler = TKzExceptionHanlder::Current()) handler->SetReportHandled(Config.ExceptionActive);
  Log.LoggingActive = Config.LoggingActive;
  Log.LogTags = Config.LoggingTags;

  ChangeSettingsFolder(Config, S(DirectoryAppINI->text().trimmed()), Prompts);
  if (!Config.SaveSettings())
    Prompts.ShowMessage(TMessageKind::Warning, "The settings could not be saved: " + Config.LastError());
}

}  // namespace orvalis
