/*
 * Creates the actions of the Help and Options menus and carries out what they trigger. The
 * constructor sets up the sources of system information, hands the saved printer and page settings
 * to report printing and then makes the actions, which AddToHelpMenu and CreateOptionsMenu place
 * in menus. The other dialogs are modal and end with their command, while the manual is one window
 * that is kept and reused. Printer and page choices go both to the configuration and to report
 * printing, so they hold for this run and for the next.
 */
#include "shell/ui/SupportCommands.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "engine/UserPrompts.h"
#include "reports/ui/ReportPrinting.h"
#include "shell/KzAppConfig.h"
#include "shell/support/EmailSupport.h"
#include "shell/support/KzSystemController.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/ErrorReportContext.h"
#include "shell/ui/NetworkConnectionDialogs.h"
#include "shell/ui/help/HelpWindow.h"
#include "shell/ui/prefs/ApplicationPreferences.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The owner becomes the QObject parent and deletes the action. The object name is what findChild
// looks it up by.
QAction* NewAction(QObject* owner, const char* name, const QString& caption, const QString& tip) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QLatin1String(name));
  action->setStatusTip(tip);
  action->setToolTip(tip);
  return action;
}

}  // namespace

// The window is the QObject parent, so it deletes this object if nothing else has. The
// configuration, log and prompts are used by later commands and must outlive it.
TSupportCommands::TSupportCommands(QWidget& window, TKzAppConfig& config, TLogToFile& log, TUserPrompts& prompts)
    : QObject(&window), Window(window), Config(config), Log(log), Prompts(prompts) {
  TSystemInfoSources sources;
  // primaryScreen gives null when there is no screen; nullopt then says that the size is unknown,
  // instead of reporting 0 by 0.
  sources.Screen = []() -> std::optional<TScreenSize> {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return TScreenSize{screen->size().width(), screen->size().height()};
  };
  sources.WindowTitles = [] { return TErrorReportContext::VisibleWindowTitles(); };
  sources.RegisteredCompany = config.RegisteredCompany;
  sources.RegisteredUser = config.RegisteredUser;
  System = std::make_unique<TKzSystemController>(config.Product, std::move(sources));
  OpenAddress = [](const QString& address) { return QDesktopServices::openUrl(QUrl(address)); };
  // Report printing gets the saved choices here, before a command of this class can open a printer
  // dialog that starts from them.
  ChooseReportPrinting(config.ReportPrinter, {config.ReportPaper, config.ReportOrientation, config.ReportMargins});

  Action_Help = NewAction(this, "Action_Help", QStringLiteral("&Help"), QStringLiteral("The manual"));
  Action_Help->setShortcut(QKeySequence(Qt::Key_F1));
  // With the application context F1 also works while another window of the program is active, not
  // just in the main window.
  Action_Help->setShortcutContext(Qt::ApplicationShortcut);
  connect(Action_Help, &QAction::triggered, this, [this] {
    // No widget may have the focus; the active window then decides the topic, and failing that the
    // main window, so HelpTopicOf gets a real widget in each case.
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ShowHelp(HelpTopicOf(focused ? focused : &Window));
  });
  Action_EmailSupport =
      NewAction(this, "Action_EmailSupport", QStringLiteral("&Email Support"), QStringLiteral("Write to support"));
  connect(Action_EmailSupport, &QAction::triggered, this, [this] { EmailSupport(); });
  Action_FlashOverview = NewAction(this, "Action_FlashOverview", QStringLiteral("View our Flash Overview"),
                                   QStringLiteral("An introduction to Orvalis"));
  connect(Action_FlashOverview, &QAction::triggered, this, [this] { ShowHelp(QStringLiteral("Overview")); });
  Action_About = NewAction(this, "Action_About", QStringLiteral("&About"), QStringLiteral("About Orvalis"));
  connect(Action_About, &QAction::triggered, this, [this] { ShowAbout(); });
  Action_ApplicationPreferences = NewAction(this, "Action_ApplicationPreferences",
                                            QStringLiteral("&Application Preferences"), QStringLiteral("Settings"));
  connect(Action_ApplicationPreferences, &QAction::triggered, this, [this] { ShowPreferences(); });
  Action_AddNetWorkConnection =
      NewAction(this, "Action_AddNetWorkConnection", QStringLiteral("&Add Network Connection"),
                QStringLiteral("Mount a shared folder of another computer"));
  // Gio is read when the command runs, not when it is connected, so a value assigned after
  // construction is used.
  connect(Action_AddNetWorkConnection, &QAction::triggered, this, [this] {
    TForm_NetworkConnection dialog(Prompts, Gio, &Window);
    dialog.exec();
  });
  Action_RemoveNetWorkConnection =
      NewAction(this, "Action_RemoveNetWorkConnection", QStringLiteral("&Remove Network Connection"),
                QStringLiteral("Disconnect a mounted network folder"));
  connect(Action_RemoveNetWorkConnection, &QAction::triggered, this, [this] {
    // The mount table is read at each opening, so the list shows the mounts of that moment.
    TForm_NetworkDisconnect dialog(Prompts, Gio, ListNetworkMounts(NetworkMountTable), &Window);
    dialog.exec();
  });
  Action_SelectPrinter = NewAction(this, "Action_SelectPrinter", QStringLiteral("Select Printer"),
                                   QStringLiteral("The printer reports print on"));
  connect(Action_SelectPrinter, &QAction::triggered, this, [this] { SelectPrinter(); });
  Action_ConfigurePrinter = NewAction(this, "Action_ConfigurePrinter", QStringLiteral("Configure Printer"),
                                      QStringLiteral("Paper and margins of the printer"));
  connect(Action_ConfigurePrinter, &QAction::triggered, this, [this] { ConfigurePrinter(); });
}

// Help is a QPointer: if the window has already been destroyed it reads as null, and deleting null
// does nothing.
TSupportCommands::~TSupportCommands() { delete Help.data(); }

// The state is kept in the actions, so the menus that show them follow at once. A new action that
// must not run during a Sizing has to be added to this list.
void TSupportCommands::SetSizingInProgress(bool running) {
  for (QAction* a :
       {Action_EmailSupport, Action_FlashOverview, Action_About, Action_ApplicationPreferences,
        Action_AddNetWorkConnection, Action_RemoveNetWorkConnection, Action_SelectPrinter, Action_ConfigurePrinter})
    a->setEnabled(!running);
}

// Puts Help and a separator ahead of what the menu already holds. With one entry "Tips", the first
// insert gives Help, Tips; value(1) is then Tips, and the separator lands between them, so the two
// inserts must keep their order. In an empty menu value gives null, and inserting before null
// appends.
void TSupportCommands::AddToHelpMenu(QMenu& menu) {
  menu.insertAction(menu.actions().value(0), Action_Help);
  menu.insertSeparator(menu.actions().value(1));
  menu.addAction(Action_FlashOverview);
  menu.addSeparator();
  menu.addAction(Action_EmailSupport);
  menu.addAction(Action_About);
}

// The parent owns the menu, but the actions still belong to this object, so deleting the menu
// leaves them usable elsewhere.
QMenu* TSupportCommands::CreateOptionsMenu(QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("Opt&ions"), parent);
  menu->addAction(Action_ApplicationPreferences);
  menu->addSeparator();
  menu->addAction(Action_AddNetWorkConnection);
  menu->addAction(Action_RemoveNetWorkConnection);
  menu->addSeparator();
  menu->addAction(Action_SelectPrinter);
  menu->addAction(Action_ConfigurePrinter);
  return menu;
}

TForm_Help& TSupportCommands::ShowHelp(const QString& topic) {
  if (!Help) {
    // Links are resolved first, so that "../docs" is counted from the real directory and not from
    // the place of a link to it.
    const QString share = QFileInfo(Q(Config.Paths().ShareDirectory)).canonicalFilePath();
    // The pictures are installed with the manual; the build tree finds them in docs/.
    Help = new TForm_Help(
        QDir(share).filePath(QStringLiteral("help")),
        {QDir(share).filePath(QStringLiteral("help/images")), QDir(share).filePath(QStringLiteral("../docs"))});
  }
  // The topic is set before the window is shown. raise and activateWindow matter when the manual
  // is already open behind other windows, where show alone changes nothing.
  Help->ShowTopic(topic);
  Help->show();
  Help->raise();
  Help->activateWindow();
  return *Help;
}

// The callbacks lead back into this class, so mail and web site requests from the box get the same
// checks and messages as the commands here.
void TSupportCommands::ShowAbout() {
  TForm_AboutBox about(
      Q(Config.Product.ProductName), Q(System->GetProgramVersionString()), Q(Config.Product.SupportEmail),
      Q(Config.Product.WebSite), {},
      {[this] { EmailSupport(); }, [this] { VisitWebSite(); }, [this] { ShowHelp(QStringLiteral("Contact")); }},
      &Window);
  about.exec();
}

void TSupportCommands::ShowPreferences() {
  TForm_ApplicationPreferences dialog(Config, Log, Prompts, &Window);
  dialog.exec();
}

// missingWhat must fit into the sentence "No ... is set". With "web site (WebSite)" the message
// begins "No web site (WebSite) is set", which also names the key to enter in the settings file.
void TSupportCommands::OpenUrl(const std::string& address, const char* missingWhat) {
  if (address.empty()) {
    Prompts.ShowMessage(
        TMessageKind::Information,
        std::string("No ") + missingWhat + " is set: enter it in the [SUPPORT] section of " + Config.Path() + ".");
    return;
  }
  if (!OpenAddress(Q(address))) Prompts.ShowMessage(TMessageKind::Warning, "No program could open " + address + ".");
}

void TSupportCommands::EmailSupport() {
  // OpenUrl is called with an empty address just for its message about the missing setting. This
  // happens before the wait cursor is set, so the user reads it with the normal one.
  if (Config.Product.SupportEmail.empty()) {
    OpenUrl({}, "support address (SupportEmail)");
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The namespace is needed: inside this class a plain EmailSupport finds the member, which takes
  // no arguments. The two callbacks supply the mail client and the opening of an address.
  orvalis::EmailSupport(Config.Product.SupportEmail, *System,
                        {[](const TMailRequest& r) { return SendMailDefaultClient(r); },
                         [this](const std::string& address) { OpenUrl(address, "support address"); }});
  QApplication::restoreOverrideCursor();
}

void TSupportCommands::VisitWebSite() { OpenUrl(Config.Product.WebSite, "web site (WebSite)"); }

void TSupportCommands::SelectPrinter() {
  QPrinter printer(QPrinter::HighResolution);
  if (HasPrinters()) printer.setPrinterName(DefaultPrinterName());
  QPrintDialog dialog(&printer, &Window);
  dialog.setWindowTitle(QStringLiteral("Select Printer"));
  // Empty options switch off extras such as printing to a file or a page range, as the dialog
  // serves to choose a printer and prints nothing.
  dialog.setOptions({});
  if (dialog.exec() != QDialog::Accepted) return;
  // Reached only on acceptance, so a cancel leaves the settings alone. The configuration keeps the
  // name for the next start, and report printing takes it over for this run.
  Config.ReportPrinter = printer.printerName().toStdString();
  SetChosenReportPrinter(printer.printerName());
  Config.SaveSettings();
}

void TSupportCommands::ConfigurePrinter() {
  QPrinter printer(QPrinter::HighResolution);
  if (HasPrinters()) printer.setPrinterName(DefaultPrinterName());
  // The dialog opens on the page reports print on now.
  printer.setPageLayout(PrintedPageLayout(TReportTemplate{}));
  QPageSetupDialog dialog(&printer, &Window);
  dialog.setWindowTitle(QStringLiteral("Configure Printer"));
  if (dialog.exec() != QDialog::Accepted) return;
  // The dialog writes the accepted page into the printer object, so the layout is read from there
  // after exec.
  KeepPageSetup(printer.pageLayout());
}

// The layout is turned into texts and back. Report printing thus gets a page built from exactly
// what is stored, not one with details that the settings do not hold.
void TSupportCommands::KeepPageSetup(const QPageLayout& chosen) {
  const TPageSetupTexts texts = PageSetupSettings(chosen);
  Config.ReportPaper = texts.Paper;
  Config.ReportOrientation = texts.Orientation;
  Config.ReportMargins = texts.Margins;
  SetChosenPageSetup(PageSetupFromSettings(texts));
  Config.SaveSettings();
}

void TSupportCommands::OfferErrorReport(const QString& reportFile) {
  QMessageBox box(QMessageBox::Warning, Q(Config.Product.ProductName),
                  QStringLiteral("Orvalis ended with an error last time. A report of it was written to\n%1\n\n"
                                 "Sending it to support helps to mend the fault.")
                      .arg(reportFile),
                  QMessageBox::NoButton, &Window);
  QPushButton* mail = box.addButton(QStringLiteral("Mail the Report"), QMessageBox::AcceptRole);
  QPushButton* folder = box.addButton(QStringLiteral("Open its Folder"), QMessageBox::ActionRole);
  box.addButton(QMessageBox::Close);
  box.exec();
  // With custom buttons the return value of exec does not tell which was pressed, so the pointers
  // are compared. Close matches neither and does nothing.
  if (box.clickedButton() == folder) {
    OpenAddress(QUrl::fromLocalFile(QFileInfo(reportFile).absolutePath()).toString());
  } else if (box.clickedButton() == mail) {
    TMailRequest request;
    request.Recipients = Config.Product.SupportEmail;
    request.Subject = "Orvalis Error Report";
    request.Body = "The error report of Orvalis " + System->GetProgramVersionString() + " is attached.";
    request.Attachment = reportFile.toStdString();
    // Any result other than kMailSent counts as a failure, and the message repeats the path so
    // that the report can still be found and sent by hand.
    if (SendMailDefaultClient(request) != kMailSent)
      Prompts.ShowMessage(TMessageKind::Warning,
                          "No mail program could be started; the report is in " + reportFile.toStdString() + ".");
  }
}

}  // namespace orvalis
