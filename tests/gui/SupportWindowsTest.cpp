// The Preferences dialog, the About box, the manual and the network dialogs in the main window,
// on the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/AnalysisMembers.h"
#include "analysis/ui/AnalysisGraphForm.h"
#include "analysis/ui/AnalysisViews.h"
#include "analysis/ui/GraphView.h"
#include "analysis/ui/TreemapView.h"
#include "reports/ReportBuilder.h"
#include "reports/ui/ReportPrinting.h"
#include "shell/support/KzExceptionHanlder.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/NetworkConnectionDialogs.h"
#include "shell/ui/SupportCommands.h"
#include "shell/ui/help/HelpWindow.h"
#include "shell/ui/prefs/ApplicationPreferences.h"
#include "tests/gui/GuiSession.h"
#include "tests/reports/ReportFiles.h"
#include "tests/shell/ShellTestFiles.h"
#include "tests/support/CupsServer.h"
#include "tests/support/ProcessRunner.h"

using namespace orvalis;

namespace {

// One checkbox of the Preferences dialog: the object name that findChild looks for, the config
// member behind it, and the title of the tab it must lie on. The pointer to member lets one loop
// read and write every such field through the same code.
struct TBoolField {
  const char* Control;
  bool TKzAppConfig::*Field;
  const char* Page;
};
// A row added here is set, shown, looked up on its page, flipped and accepted by
// EveryControlShowsAndKeepsItsField without further code there. The control name must be the
// widget's object name exactly, or the lookup gives null and the test stops with that name.
const TBoolField kBoolFields[] = {
    {"ShowSplashScreen", &TKzAppConfig::ShowSplashScreen, "Startup"},
    {"ShowTipsAtStart", &TKzAppConfig::ShowTipsAtStart, "Startup"},
    {"AllowTipEdit", &TKzAppConfig::AllowTipEdit, "Startup"},
    {"UseSavePositions", &TKzAppConfig::UseSavePositions, "Startup"},
    {"CacheReports", &TKzAppConfig::CacheReports, "General"},
    {"UseRootNode", &TKzAppConfig::UseRootNode, "General"},
    {"MinimizeDuringSizing", &TKzAppConfig::MinimizeDuringSizing, "Performance"},
    {"AllowInterruptSizing", &TKzAppConfig::AllowInterruptSizing, "Performance"},
    {"UseSizeEstimate", &TKzAppConfig::UseSizeEstimate, "Performance"},
    {"DisableNetware", &TKzAppConfig::DisableNetware, "Performance"},
    {"EmailUseDefaultClient", &TKzAppConfig::EmailUseDefaultClient, "Email"},
    {"ExceptionActive", &TKzAppConfig::ExceptionActive, "Support"},
    {"LoggingActive", &TKzAppConfig::LoggingActive, "Support"},
};

// The same for a line edit over a string member. The control's name also serves as the root of the
// test text, so no two fields hold the same value and a mix-up between two of them shows.
struct TTextField {
  const char* Control;
  std::string TKzAppConfig::*Field;
  const char* Page;
};
const TTextField kTextFields[] = {
    {"DefaultInputSpecs", &TKzAppConfig::DefaultInputSpecs, "Startup"},
    {"EmailDefaultSendTo", &TKzAppConfig::EmailDefaultSendTo, "Email"},
    {"EmailYourName", &TKzAppConfig::EmailYourName, "Email"},
    {"EmailYourEmailAddress", &TKzAppConfig::EmailYourEmailAddress, "Email"},
    {"EmailYourSMTPServer", &TKzAppConfig::EmailYourSMTPServer, "Email"},
    {"DirectoryInputSpecs", &TKzAppConfig::DirectoryInputSpecs, "Directories"},
    {"DirectoryDatabase", &TKzAppConfig::DirectoryDatabase, "Directories"},
    {"DirectoryOutputXML", &TKzAppConfig::DirectoryOutputXML, "Directories"},
    {"DirectoryReports", &TKzAppConfig::DirectoryReports, "Directories"},
    {"DirectoryTemplates", &TKzAppConfig::DirectoryTemplates, "Directories"},
};

// The page a control lies on.
QString PageOf(TForm_ApplicationPreferences& dialog, QWidget* control) {
  // Controls may sit deep in group boxes and layouts, so the page is found by ancestry and not by
  // direct parent.
  for (int i = 0; i < dialog.Pages()->count(); ++i)
    if (dialog.Pages()->widget(i)->isAncestorOf(control)) return dialog.Pages()->tabText(i);
  // A control on no page gives an empty title, which matches no row of the tables, so the
  // comparison fails instead of passing unnoticed.
  return {};
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The tests that need a window build a fresh
// test::TSession, which brings its own config, log, recorded prompts and home folder. Dialogs that
// would wait for a user are answered through replaced choosers or a zero timer queued beforehand.
// A failing QCOMPARE or QVERIFY only returns from the function it stands in, so inside a lambda it
// ends the lambda and not the test.
class TSupportWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Goes through the dialog twice with opposite values, so a control stuck at one state or left at
  // its default fails in one of the rounds. Each round sets the config, opens a new dialog, checks
  // what it shows, edits everything, accepts, then checks the config, the live log and error
  // reports, and the saved file.
  void EveryControlShowsAndKeepsItsField() {
    test::TSession s;
    const TKzExceptionHanlder& handler = s.Core.ErrorReports();  // the session's, as the program has it
    for (const bool value : {true, false}) {
      // The fields are set before the dialog is built, as the checks below expect it to show the
      // values the config holds at that moment.
      for (const TBoolField& f : kBoolFields) (*s.Config).*f.Field = value;
      for (const TTextField& f : kTextFields) (*s.Config).*f.Field = std::string(f.Control) + (value ? "-a" : "-b");
      TForm_ApplicationPreferences dialog(*s.Config, s.Log, s.Prompts);
      QCOMPARE(dialog.Pages()->count(), 6);
      QCOMPARE(dialog.Pages()->currentIndex(), 0);
      for (const TBoolField& f : kBoolFields) {
        auto* box = dialog.findChild<QCheckBox*>(QLatin1String(f.Control));
        QVERIFY2(box, f.Control);
        QCOMPARE(box->isChecked(), value);
        QCOMPARE(PageOf(dialog, box), QLatin1String(f.Page));
        // Flipped only after the shown state was compared. In the first round a box shows true, is
        // cleared here, and the config must hold false after accepting.
        box->setChecked(!value);
      }
      for (const TTextField& f : kTextFields) {
        auto* line = dialog.findChild<QLineEdit*>(QLatin1String(f.Control));
        QVERIFY2(line, f.Control);
        QCOMPARE(line->text().toStdString(), (*s.Config).*f.Field);
        QCOMPARE(PageOf(dialog, line), QLatin1String(f.Page));
        // For EmailYourName the first round goes from "EmailYourName-a" to
        // "EmailYourName-a-changed", so both the shown text and the edit must survive to match
        // below.
        line->setText(line->text() + QStringLiteral("-changed"));
      }
      // The two limits differ within each round, 3 and 2, then 0 and 4, so swapping them would be
      // noticed, and zero is checked as a value that must be kept.
      dialog.findChild<QSpinBox*>(QStringLiteral("InputDockLimitSize"))->setValue(value ? 3 : 0);
      dialog.findChild<QSpinBox*>(QStringLiteral("OutputDockLimitSize"))->setValue(value ? 2 : 4);
      // The text ends in a line break, yet exactly two tags are expected: the empty rest after the
      // last break must not become a third.
      dialog.findChild<QPlainTextEdit*>(QStringLiteral("LoggingTags"))->setPlainText(QStringLiteral("DUMP\nSQL\n"));
      dialog.AcceptPreferences();
      for (const TBoolField& f : kBoolFields) QCOMPARE((*s.Config).*f.Field, !value);
      for (const TTextField& f : kTextFields)
        QCOMPARE((*s.Config).*f.Field, std::string(f.Control) + (value ? "-a" : "-b") + "-changed");
      QCOMPARE(s.Config->InputDockLimitSize, value ? 3 : 0);
      QCOMPARE(s.Config->OutputDockLimitSize, value ? 2 : 4);
      QCOMPARE(s.Config->LoggingTags, (std::vector<std::string>{"DUMP", "SQL"}));
      // At once: the log and the error reports, without a restart.
      QCOMPARE(s.Log.LogTags, (std::vector<std::string>{"DUMP", "SQL"}));
      // LoggingActive is a row of kBoolFields, so its box was flipped above and the log must now
      // follow the new value.
      QCOMPARE(s.Log.LoggingActive, !value);
      // ExceptionActive was flipped the same way. The handler is the one fetched before the
      // dialogs were built, so the change has to reach an existing object.
      QCOMPARE(handler.ReportsHandled(), !value);
      // And saved.
      const std::string ini = test::ReadAll(s.Config->Path());
      QVERIFY(ini.find(std::string("EmailYourName=EmailYourName") + (value ? "-a" : "-b") + "-changed") !=
              std::string::npos);
      // Booleans are stored as 0 and 1: the first round starts from true, clears the box and
      // expects "ExceptionActive=0".
      QVERIFY(ini.find(std::string("ExceptionActive=") + (value ? "0" : "1")) != std::string::npos);
    }
  }

  // The list position is the stored priority plus two: -2 is entry 0, 0 is entry 2 ("Normal"), 2
  // is entry 4. Back again, picking entry 1 stores -1 and entry 3 stores 1. A stored 3 has no
  // entry, so nothing is selected, and it must stay 3 unless the user picks something.
  void ThePriorityListFollowsTheStoredValue() {
    test::TSession s;
    struct TCase {
      int Stored;
      int Selected;  // -1: none
      int Pick;      // -1: leave it
      int Kept;
    };
    for (const TCase c :
         {TCase{-2, 0, -1, -2}, TCase{0, 2, -1, 0}, TCase{2, 4, 1, -1}, TCase{3, -1, -1, 3}, TCase{3, -1, 3, 1}}) {
      s.Config->MinimizedPriority = c.Stored;
      // Set anew for each case: the previous round ticked the box and accepted, which left the
      // config at true, and the list would then not start out disabled.
      s.Config->MinimizeDuringSizing = false;
      TForm_ApplicationPreferences dialog(*s.Config, s.Log, s.Prompts);
      auto* list = dialog.findChild<QComboBox*>(QStringLiteral("MinimizedPriority"));
      QCOMPARE(list->currentIndex(), c.Selected);
      QCOMPARE(list->itemText(2), QStringLiteral("Normal"));
      QVERIFY(!list->isEnabled());
      dialog.findChild<QCheckBox*>(QStringLiteral("MinimizeDuringSizing"))->setChecked(true);
      // The list follows the checkbox while the dialog is open, before anything is accepted.
      QVERIFY(list->isEnabled());
      if (c.Pick >= 0) list->setCurrentIndex(c.Pick);
      dialog.AcceptPreferences();
      QCOMPARE(s.Config->MinimizedPriority, c.Kept);
    }
  }

  void CancelWritesNothing() {
    test::TSession s;
    // Saved first so that there is a settings file with known content to compare with after the
    // cancel.
    s.Config->SaveSettings();
    const std::string before = test::ReadAll(s.Config->Path());
    TForm_ApplicationPreferences dialog(*s.Config, s.Log, s.Prompts);
    dialog.findChild<QCheckBox*>(QStringLiteral("ShowSplashScreen"))->setChecked(!s.Config->ShowSplashScreen);
    dialog.findChild<QLineEdit*>(QStringLiteral("EmailYourName"))->setText(QStringLiteral("Someone"));
    const bool splash = s.Config->ShowSplashScreen;
    // exec() blocks in its own event loop, so the click has to be queued before it. The zero timer
    // fires once that loop runs, and the edits made above are then pending in the dialog.
    QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>(QStringLiteral("BitBtn_Cancel"))->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(s.Config->ShowSplashScreen, splash);
    QCOMPARE(s.Config->EmailYourName, std::string());
    // The whole file is compared, so a rewrite with any other setting changed would be caught as
    // well as the two edited ones.
    QCOMPARE(test::ReadAll(s.Config->Path()), before);
  }

  void TheFolderButtonsAskWithTheirTitles() {
    test::TSession s;
    TForm_ApplicationPreferences dialog(*s.Config, s.Log, s.Prompts);
    QStringList titles;
    // Stands in for the folder chooser: it notes the title it was given and answers at once, so no
    // real dialog opens and waits.
    dialog.BrowseFolder = [&](const QString& title, const QString&) {
      titles << title;
      return QStringLiteral("/chosen");
    };
    for (const char* field : {"DirectoryAppINI", "DirectoryInputSpecs", "DirectoryDatabase", "DirectoryOutputXML",
                              "DirectoryReports", "DirectoryTemplates"})
      dialog.findChild<QPushButton*>(QStringLiteral("Browse_") + QLatin1String(field))->click();
    // The list is compared as a whole, so each button must ask exactly once, in the order of the
    // clicks, with its own title.
    QCOMPARE(titles,
             (QStringList{QStringLiteral("Select Directory to hold the Orvalis INI files"),
                          QStringLiteral("Select Directory to hold the Input Specification files"),
                          QStringLiteral("Select Directory to hold the Orvalis Databases"),
                          QStringLiteral("Select Directory to hold the XML Output Files"),
                          QStringLiteral("Select Directory to hold the Current Orvalis Report Files"),
                          QStringLiteral("Select Directory to hold the Orvalis Template (Report & Database) Files")}));
    // The folder the chooser returned has to land in the line edit next to the button.
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("DirectoryReports"))->text(), QStringLiteral("/chosen"));
  }

  void TheAboutBoxShowsTheVersionAndOffersOnlyWhatIsSet() {
    int mails = 0;
    // No e-mail address is given here, though the mail callback is. The label must be disabled for
    // want of an address, not for want of something to call.
    TForm_AboutBox without(QStringLiteral("Orvalis"), QStringLiteral("1.2.3.4"), {}, {}, {},
                           {[&] { ++mails; }, {}, {}});
    QCOMPARE(without.windowTitle(), QStringLiteral("About Orvalis"));
    QCOMPARE(without.findChild<QLabel*>(QStringLiteral("Label_Version"))->text(), QStringLiteral("Version: 1.2.3.4"));
    QVERIFY(!without.Label_EmailSupport->isEnabled());
    TForm_AboutBox with(QStringLiteral("Orvalis"), QStringLiteral("1.2.3.4"), QStringLiteral("help@orvalis.test"),
                        QStringLiteral("https://orvalis.test"), {}, {[&] { ++mails; }, {}, {}});
    QVERIFY(with.Label_EmailSupport->isEnabled());
    QCOMPARE(with.Label_EmailSupport->cursor().shape(), Qt::PointingHandCursor);
    // The signal is sent directly, in place of a mouse click on the link. The counter is shared by
    // both boxes, so the 1 below also means that building them ran no callback.
    emit with.Label_EmailSupport->linkActivated(QStringLiteral("#"));
    QCOMPARE(mails, 1);
  }

  void F1OpensThePageOfTheFocusedWindowAndSearchFindsPages() {
    test::TSession s;
    // The session's share folder is its home: the shipped manual is linked in.
    std::filesystem::create_directory_symlink(InstalledShareDirectory() + "/help", s.Home / "help");
    s.Window->show();
    TSupportCommands& commands = s.Window->SupportCommands();
    // The topic is taken from the widget and passed to ShowHelp, so this covers both the lookup
    // for the main window and the page that opens for it.
    TForm_Help& help = commands.ShowHelp(HelpTopicOf(s.Window.get()));
    QCOMPARE(help.CurrentPage(), QStringLiteral("main-window.html"));
    QVERIFY(help.Browser()->toPlainText().contains(QStringLiteral("The main window")));
    TForm_ApplicationPreferences prefs(*s.Config, s.Log, s.Prompts);
    // Asked of a checkbox inside the dialog, not of the dialog: a focused child must lead to the
    // page of the window around it.
    QCOMPARE(HelpTopicOf(prefs.findChild<QCheckBox*>(QStringLiteral("LoggingActive"))),
             QStringLiteral("preferences.html"));
    QCOMPARE(HelpTopicOf(s.View().findChild<QWidget*>()), QStringLiteral("tree-view.html"));
    for (const auto& [topic, page] : {std::pair{"Welcometopic", "welcome.html"},
                                      {"Contact", "contact.html"},
                                      {"510", "preferences.html"},
                                      {"Overview", "overview.html"}}) {
      // A topic may be a name or a number, as "510" shows. ShowTopic tells by its result whether
      // it knew the topic.
      QVERIFY(help.ShowTopic(QLatin1String(topic)));
      QCOMPARE(help.CurrentPage(), QLatin1String(page));
    }
    QVERIFY(!help.ShowTopic(QStringLiteral("NoSuchTopic")));
    // Every page of the contents is there and has text.
    QVERIFY(help.Contents()->topLevelItemCount() >= 20);
    // Each top-level entry carries its page's file name under Qt::UserRole, and ShowTopic takes
    // that file name as well as a topic.
    for (int i = 0; i < help.Contents()->topLevelItemCount(); ++i) {
      const QString file = help.Contents()->topLevelItem(i)->data(0, Qt::UserRole).toString();
      QVERIFY2(help.ShowTopic(file), qPrintable(file));
      // The length guards against a page that opens but is blank or next to it.
      QVERIFY2(help.Browser()->toPlainText().size() > 60, qPrintable(file));
    }
    // Two words together narrow the search to one page, and the result is the page's title, not
    // its file name.
    QCOMPARE(help.Search(QStringLiteral("password GIO")), QStringList{QStringLiteral("Network connections")});
    // Setting the text alone must fill the result list; no key press or button follows.
    help.SearchEdit()->setText(QStringLiteral("ADS.ini"));
    QVERIFY(help.SearchResults()->count() >= 1);
    QVERIFY(help.Search(QStringLiteral("nosuchwordanywhere")).isEmpty());
    // The Help key itself.
    QCOMPARE(commands.Action_Help->shortcut(), QKeySequence(Qt::Key_F1));
  }

  // A results file that has gone is a handled exception of the window's own: Debug Active
  // ticked in Preferences reports it at once, with its banner; unticked, nothing more is written.
  void DebugActiveReportsTheExceptionsTheWindowHandlesAtOnce() {
    test::TSession s;
    // Off from the start, so the first failed load can show that nothing is written without the
    // setting.
    s.Config->ExceptionActive = false;
    // Built on the session's own config object, so what the dialog writes there decides whether
    // this handler reports. Its report goes under the session's home.
    TKzExceptionHanlder handler(*s.Config, s.Home / "State");
    const std::string broken = s.Home / "moved away.OUT";
    TMainFileCommands& files = s.Window->FileCommands();
    // The chooser always names a file that was never created, so each load fails the same way.
    files.SetFileChooser(
        [&](bool, const QString&, const QString&, const QString&) { return QString::fromStdString(broken); });
    // Switches the setting through the dialog instead of writing the config, since the effect of
    // accepting is what is under test.
    const auto setDebug = [&](bool on) {
      TForm_ApplicationPreferences dialog(*s.Config, s.Log, s.Prompts);
      dialog.findChild<QCheckBox*>(QStringLiteral("ExceptionActive"))->setChecked(on);
      dialog.AcceptPreferences();
    };
    // A report file that does not exist counts as size 0. The overload with an error code is used
    // because the other one would throw for a missing file.
    const auto reportSize = [&] {
      std::error_code none;
      const auto size = std::filesystem::file_size(handler.ReportFile(), none);
      return none ? std::uintmax_t{0} : size;
    };

    files.Action_LoadOutputXML->trigger();
    QCOMPARE(s.Prompts.Entries().size(), size_t{1});  // the user is told in every case
    QCOMPARE(reportSize(), std::uintmax_t{0});

    setDebug(true);
    files.Action_LoadOutputXML->trigger();
    // Kept as it stands after the one reported failure, to be compared in full at the end.
    const std::string report = test::ReadAll(handler.ReportFile());
    QVERIFY2(report.find("****************************** Handled   Exception ******************************") !=
                 std::string::npos,
             report.c_str());
    QVERIFY2(report.find("Exception    : Load Output from XML: orvalis::TXmlFileError: ") != std::string::npos,
             report.c_str());
    // The report has to name the file that could not be read, not only the kind of error.
    QVERIFY(report.find(broken) != std::string::npos);
    QVERIFY(report.find("\nStack trace:\n") != std::string::npos);
    QVERIFY(report.find("--- Memory Information") != std::string::npos);

    setDebug(false);
    files.Action_LoadOutputXML->trigger();
    // Three loads, three prompts: switching the reports on or off does not change what the user is
    // told.
    QCOMPARE(s.Prompts.Entries().size(), size_t{3});
    QCOMPARE(test::ReadAll(handler.ReportFile()), report);
  }

  // Settings edited by hand: what names nothing known keeps the report's own page.
  void ThePrinterPageSettingsAreReadStrictly() {
    // The three texts as they stand in the settings, and what must come of them. An empty member
    // of Expected means that nothing was chosen, so the report's own value stays.
    struct TCase {
      TPageSetupTexts Texts;
      TPrinterPageSetup Expected;
    };
    const QMarginsF margins(1, 2, 3.5, 4);
    // Paper and orientation names match whatever their case, and blanks around the numbers are
    // allowed. Margins need four numbers: three, a word among them, a -1 or a 101 leave the
    // margins unset. A paper given by its size is taken at 100x150mm and turned down at 5x5mm.
    const TCase cases[] = {
        {{"", "", ""}, {}},
        {{"a5", "landscape", "1,2,3.5,4"}, {QPageSize(QPageSize::A5), QPageLayout::Landscape, margins}},
        {{"Letter", "Portrait", " 1, 2 ,3.5,4 "}, {QPageSize(QPageSize::Letter), QPageLayout::Portrait, margins}},
        {{"Folio-ish", "sideways", "1,2,3"}, {}},
        {{"Custom", "", "-1,0,0,0"}, {}},
        {{"", "", "1,2,x,4"}, {}},
        {{"", "", "0,0,0,101"}, {}},
        {{"5x5mm", "", ""}, {}},
        {{"100x150mm", "", ""},
         {QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), {}, {}}},
    };
    for (const TCase& c : cases) {
      const TPrinterPageSetup read = PageSetupFromSettings(c.Texts);
      // Checked before the values: from here on either both papers are there or neither, so one
      // test of read.Paper is enough before both are dereferenced.
      QVERIFY2(read.Paper.has_value() == c.Expected.Paper.has_value(), c.Texts.Paper.c_str());
      // Compares the paper's dimensions and leaves its name out.
      if (read.Paper) QVERIFY2(read.Paper->isEquivalentTo(*c.Expected.Paper), c.Texts.Paper.c_str());
      QCOMPARE(read.Orientation, c.Expected.Orientation);
      QCOMPARE(read.Margins, c.Expected.Margins);
    }
    // A paper of the user's own size goes to the settings and comes back the same.
    const QPageLayout custom(QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(5, 6, 7, 8.5), QPageLayout::Millimeter);
    // Whole margins are written without decimals, and 8.5 keeps its half. The text must then read
    // back as the same paper.
    const TPageSetupTexts texts = PageSetupSettings(custom);
    QCOMPARE(texts.Paper, std::string("100x150mm"));
    QCOMPARE(texts.Margins, std::string("5,6,7,8.5"));
    QVERIFY(PageSetupFromSettings(texts).Paper->isEquivalentTo(custom.pageSize()));
  }

  // Configure Printer's page: kept in Orvalis.ini, read again by the next start, and the page
  // reports print on, in the window (print and preview draw through PrintReport) and in a batch
  // run of a new process on a print queue.
  void ThePrinterPageIsKeptAcrossARestartAndPrintedOn() {
    test::TSession s;
    test::TTempDir tree;
    tree.MakeFile("docs/a.txt", 5000);
    tree.MakeFile("docs/b.txt", 7000);
    // Sized so that the window has a tree to print; its "docs" folder is the word looked for in
    // the printed pages.
    s.Size(tree.Path());
    s.Window->SupportCommands().KeepPageSetup(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                                          QMarginsF(25, 15, 10, 10), QPageLayout::Millimeter));
    const std::string ini = test::ReadAll(s.Config->Path());
    for (const char* line : {"ReportPaper=A5\n", "ReportOrientation=Landscape\n", "ReportMargins=25,15,10,10\n"})
      QVERIFY2(ini.find(line) != std::string::npos, ini.c_str());

    // The chosen page is shared by the whole process, and a new process starts without one. Left
    // in place, it would satisfy the check below even if nothing had been read from the file.
    SetChosenPageSetup({});
    // A second config over the same home reads the file just written, as the next start of the
    // program would.
    TKzAppConfig restarted(TAppPaths::UnderHome(s.Home.Path(), s.Home.Path()), s.Log, s.Prompts);
    QWidget owner;
    // Building the commands is the only step between the cleared page and the check below, so it
    // must be what puts the stored page back in force.
    TSupportCommands again(owner, restarted, s.Log, s.Prompts);
    const TPrinterPageSetup expected{QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(25, 15, 10, 10)};
    QVERIFY(ChosenPageSetup() == expected);

    const std::string pdf = s.Home / "printed.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const TReportDocument report = BuildTreeReport({s.Output, s.View().Tree(), TProductIdentity{}, "", ""}, {});
    QString error;
    QVERIFY2(PrintReport(report, printer, error), qPrintable(error));
    // A5 is 148 by 210 mm. Turned to landscape, 210 mm gives 595 points across and 148 mm gives
    // 420 down.
    QVERIFY2(test::PdfPageSize(pdf).find("595 x 420 pts (A5)") != std::string::npos, test::PdfPageSize(pdf).c_str());
    // 25 mm is 70.9 points, 15 mm 42.5: the words begin just inside the margins.
    const test::TPdfWordBox words = test::PdfWordBox(pdf);
    // The lower bound proves that the margin is kept. The upper one leaves a few points of slack
    // for where the first letter begins.
    QVERIFY2(words.Left > 70.8 && words.Left < 80, qPrintable(QString::number(words.Left)));
    QVERIFY2(words.Top > 42.4 && words.Top < 55, qPrintable(QString::number(words.Top)));
    QVERIFY(test::PdfText(pdf).find("docs") != std::string::npos);

    // A chart's print opens its dialog on the chosen page too, turned as chosen.
    const std::string graphPdf = s.Home / "graph.pdf";
    TForm_OutputGraphView& graph = s.Window->AnalysisViews().GraphView();
    // Takes the place of the print dialog: it sends the printer it is handed to a PDF file and
    // returns true, as if the user had agreed. Paper and orientation are left alone, so the file
    // shows what the chart had set.
    graph.ConfirmPrinter = [&](QPrinter& chartPrinter) {
      chartPrinter.setOutputFormat(QPrinter::PdfFormat);
      chartPrinter.setOutputFileName(QString::fromStdString(graphPdf));
      return true;
    };
    graph.Action_PrintGraph->trigger();
    QVERIFY2(test::PdfPageSize(graphPdf).find("595 x 420 pts (A5)") != std::string::npos,
             test::PdfPageSize(graphPdf).c_str());

    test::TCupsServer cups;
    // Without a print server only the batch run is left out; the window's own printing has been
    // checked by this point.
    if (!cups.Failure().empty()) QSKIP(cups.Failure().c_str());
    auto environment = cups.Environment();
    // The new process gets the same home folder, so the page can only reach it through the saved
    // settings.
    environment.insert(environment.end(), {{"ORVALIS_HOME", s.Home.Path()}, {"LC_ALL", "C.UTF-8"}});
    const test::TProcessResult run =
        test::RunProgram(ORVALIS_BINARY, {"/B", "/D=" + tree.Path(), "/PR", "/TREELEVEL=1"}, environment);
    QVERIFY2(run.ExitCode == 0, run.Output.c_str());
    // Printing goes through a queue, so the page may arrive after the program has ended.
    const std::vector<std::string> prints = cups.WaitForPrints(1);
    QCOMPARE(prints.size(), size_t{1});
    // The queue keeps A5 upright and turns the landscape page onto it: its left margin is at
    // the bottom, its top margin at the left.
    QVERIFY2(test::PdfPageSize(prints[0]).find("421 x 595 pts (A5)") != std::string::npos,
             test::PdfPageSize(prints[0]).c_str());
    const test::TPdfWordBox queued = test::PdfWordBox(prints[0]);
    // The distance of the lowest word from the bottom edge. It is held to the bounds the left
    // margin had above, as 25 mm now lies at the bottom.
    QVERIFY2(queued.PageHeight - queued.Bottom > 70.8 && queued.PageHeight - queued.Bottom < 80,
             qPrintable(QString::number(queued.PageHeight - queued.Bottom)));
    QVERIFY2(queued.Left > 42.4 && queued.Left < 55, qPrintable(QString::number(queued.Left)));
    QVERIFY(test::PdfText(prints[0]).find("docs") != std::string::npos);
    // Cleared again, because tests that run later in this process would otherwise print on A5.
    SetChosenPageSetup({});
  }

  void TheCommandsRestWhileASizingRuns() {
    test::TSession s;
    TSupportCommands& c = s.Window->SupportCommands();
    const QList<QAction*> resting{
        c.Action_ApplicationPreferences, c.Action_AddNetWorkConnection, c.Action_RemoveNetWorkConnection,
        c.Action_SelectPrinter,          c.Action_ConfigurePrinter,     c.Action_About,
        c.Action_EmailSupport,           c.Action_FlashOverview};
    // Only the state is switched; no Sizing really runs, so the test does not depend on catching
    // one in progress.
    s.Window->SetSizingInProgress(true);
    for (QAction* a : resting) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // Help is the exception: it stays available during a Sizing.
    QVERIFY(c.Action_Help->isEnabled());
    s.Window->SetSizingInProgress(false);
    for (QAction* a : resting) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
  }

  void TheReportsMenuExportsEveryGraphAndTheTreemap() {
    test::TSession s;
    test::TTempDir tree;
    tree.MakeFile("a.txt", 5000);
    tree.MakeFile("sub/b.log", 300);
    s.Size(tree.Path());
    auto* menu = s.Window->findChild<QMenu*>(QStringLiteral("MenuItem_ExportGraphs"));
    QVERIFY(menu);
    int charts = 0;
    for (const TAnalysisMember& member : AnalysisMembers()) {
      // Members of the List kind have no chart, so the menu is not asked for an export of them.
      if (member.Kind == TAnalysisKind::List) continue;
      ++charts;
      // Action names are built as the prefix, the member's ClassName and the format, so each chart
      // needs two entries with exactly these names.
      for (const char* format : {"_Bitmap", "_Metafile"})
        QVERIFY2(menu->findChild<QAction*>(QStringLiteral("Action_ExportAnalysisGraph_") +
                                           QString::fromUtf8(member.ClassName.data(), member.ClassName.size()) +
                                           QLatin1String(format)),
                 member.ClassName.data());
    }
    // Keeps the loop above from passing with few or no charts to look at.
    QVERIFY(charts >= 20);
    const TAnalysisMember& bySize = *FindAnalysisMember("Size", "By Size");
    // The cast to a reference throws if the view is not a chart, which ends the test before a
    // wrong object is used.
    auto& chart = dynamic_cast<TForm_BaseOutputAnalysisGraph&>(s.Window->AnalysisViews().AnalysisView(bySize));
    const std::string svg = s.Home / "size.svg";
    chart.ChooseSaveFile = [&](const QString&, const QString&, const QString&) { return QString::fromStdString(svg); };
    menu->findChild<QAction*>(QStringLiteral("Action_ExportAnalysisGraph_") +
                              QString::fromUtf8(bySize.ClassName.data(), bySize.ClassName.size()) +
                              QStringLiteral("_Metafile"))
        ->trigger();
    QVERIFY(test::ReadAll(svg).find("<svg") != std::string::npos);

    // The treemap, never shown: its picture is made for the export, tiles and all.
    TForm_OutputTreemapView& treemap = s.Window->AnalysisViews().TreemapView();
    QVERIFY(treemap.isHidden());
    QString asked;
    const std::string png = s.Home / "treemap.png", treemapSvg = s.Home / "treemap.svg";
    // Notes the filter so the test can see which formats were offered, and picks the file by it: a
    // filter that starts with PNG gets the bitmap, any other the SVG.
    treemap.ChooseSaveFile = [&](const QString&, const QString& filter, const QString&) {
      asked = filter;
      return QString::fromStdString(filter.startsWith(QLatin1String("PNG")) ? png : treemapSvg);
    };
    menu->findChild<QAction*>(QStringLiteral("Action_ExportTreemap_Bitmap"))->trigger();
    QVERIFY2(asked.contains(QLatin1String("*.BMP")), qPrintable(asked));
    const QImage picture(QString::fromStdString(png));
    QVERIFY(picture.width() >= 900 && picture.height() >= 600);
    // The tiles fill the canvas to its far corner, not a corner of it only.
    for (const QPoint at :
         {QPoint(picture.width() / 2, picture.height() / 2), QPoint(picture.width() - 10, picture.height() * 3 / 4)})
      QVERIFY2(picture.pixel(at) != qRgb(255, 255, 255), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    // Samples every fourth pixel both ways, which is at least 225 by 150 points at the smallest
    // size accepted above.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 4)
      for (int x = 0; x < picture.width(); x += 4) colours.insert(picture.pixel(x, y));
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));  // shaded tiles, not a blank canvas
    menu->findChild<QAction*>(QStringLiteral("Action_ExportTreemap_Metafile"))->trigger();
    QVERIFY2(asked.contains(QLatin1String("*.SVG")), qPrintable(asked));
    const std::string vector = test::ReadAll(treemapSvg);
    QVERIFY(vector.find("<svg") != std::string::npos);
    // The SVG holds the treemap as an embedded picture, so an image element is expected in it.
    QVERIFY(vector.find("<image") != std::string::npos);
    QVERIFY(s.Prompts.Entries().empty());
    // With nothing sized there is nothing to draw, and the user is told.
    s.Window->Action_ClearSizing->trigger();
    // The file from the earlier export has to go first, or its presence would say nothing about
    // the one tried next.
    std::filesystem::remove(png);
    menu->findChild<QAction*>(QStringLiteral("Action_ExportTreemap_Bitmap"))->trigger();
    QVERIFY(!std::filesystem::exists(png));
    QCOMPARE(QString::fromStdString(s.Prompts.Entries().back().Text),
             QStringLiteral("No Treemap to export - perform a Sizing first!"));

    // At rest while a Sizing runs.
    s.Window->SetSizingInProgress(true);
    // The menu is not opened. Its signal is sent by hand, so that whatever it does just before
    // showing has been done when the states are read.
    emit menu->aboutToShow();
    for (QAction* action : menu->findChildren<QAction*>())
      if (action->objectName().startsWith(QLatin1String("Action_ExportAnalysisGraph_")) ||
          action->objectName().startsWith(QLatin1String("Action_ExportTreemap_")))
        QVERIFY(!action->isEnabled());
    s.Window->SetSizingInProgress(false);
  }

  void TheConnectDialogSaysWhatGioSaidAndForgetsThePassword() {
    test::TSession s;
    const std::string fake = s.Home / "gio";
    // A script in place of gio. It first reads its input to the end, so whatever is written to it
    // is taken up, then complains on the error output and exits with 2.
    std::ofstream(fake)
        << "#!/bin/sh\ncat >/dev/null\necho 'gio: smb://server/share/: Permission denied' >&2\nexit 2\n";
    // The stream creates a plain file; without the execute permission it could not be started as a
    // program.
    std::filesystem::permissions(fake, std::filesystem::perms(0755));
    TForm_NetworkConnection dialog(s.Prompts, {fake, 10});
    dialog.Edit_Url->setText(QStringLiteral("smb://server/share"));
    dialog.Edit_Password->setText(QStringLiteral("wrong"));
    QVERIFY(!dialog.Connect());
    // The user gets a message of the dialog's own, chosen from gio's "Permission denied", and not
    // gio's raw text.
    QCOMPARE(QString::fromStdString(s.Prompts.Entries().back().Text),
             QStringLiteral("Connection Failed - Invalid Password!"));
    QVERIFY(dialog.Edit_Password->text().isEmpty());
    QCOMPARE(dialog.Edit_Password->echoMode(), QLineEdit::Password);
    // Cancelled: nothing is said.
    const size_t said = s.Prompts.Entries().size();
    TForm_NetworkConnection cancelled(s.Prompts, {fake, 10});
    QTimer::singleShot(0, &cancelled, [&] { cancelled.reject(); });
    cancelled.exec();
    QCOMPARE(s.Prompts.Entries().size(), said);
  }

  // Remove Network Connection, from the Options menu: the mounts of the mount table, the chosen
  // one handed to gio to unmount; gio's failure said; cancelling says and runs nothing.
  void TheRemoveDialogUnmountsTheChosenMountThroughGio() {
    test::TSession s;
    const std::string fake = s.Home / "gio";
    const std::string record = s.Home / "arguments";
    // Writes its arguments one to a line and replaces the record each time, so the record shows
    // the last run only. The fourth argument is the mount point, after "mount", "-u" and "--". It
    // fails for /mnt/nas and succeeds for the others.
    std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record
                        << "'\n[ \"$4\" = /mnt/nas ] && { echo 'gio: Network is unreachable' >&2; exit 2; }\nexit 0\n";
    std::filesystem::permissions(fake, std::filesystem::perms(0755));
    const std::string table = s.Home / "mountinfo";
    // Three mounts, of which the ext4 root is local. Only the cifs and nfs4 ones belong in the
    // dialog, hence the count of 2 below.
    std::ofstream(table) << "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "40 22 0:50 / /mnt/projects rw - cifs //fileserver/projects rw\n"
                            "41 22 0:51 / /mnt/nas rw - nfs4 nas:/export rw\n";
    TSupportCommands& commands = s.Window->SupportCommands();
    commands.Gio = {fake, 10};
    commands.NetworkMountTable = table;
    // Triggers the command with a step queued to act on its dialog. The timer has to be set first,
    // because trigger() does not return until the dialog closes. The dialog is made inside the
    // command, so it is found among the visible top-level windows. The step is copied into the
    // timer's lambda and does not depend on the caller's object.
    const auto removeWith = [&](std::function<void(TForm_NetworkDisconnect&)> act) {
      QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* dialog = qobject_cast<TForm_NetworkDisconnect*>(w); dialog && dialog->isVisible()) act(*dialog);
      });
      commands.Action_RemoveNetWorkConnection->trigger();
    };

    removeWith([](TForm_NetworkDisconnect& dialog) {
      QCOMPARE(dialog.List_Mounts->count(), 2);
      QVERIFY(dialog.List_Mounts->item(0)->text().startsWith(QLatin1String("/mnt/projects   (//fileserver/projects")));
      dialog.reject();
    });
    // The script writes its record on each run, so no file means that gio was not started at all.
    QVERIFY(!std::filesystem::exists(record));
    QVERIFY(s.Prompts.Entries().empty());

    // One dialog, two tries: row 1 is /mnt/nas and fails, row 0 is /mnt/projects and succeeds. The
    // dialog has to close by itself after the second, since nothing here dismisses it.
    removeWith([](TForm_NetworkDisconnect& dialog) {
      dialog.List_Mounts->setCurrentRow(1);
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      QVERIFY(dialog.isVisible());  // a failure keeps the dialog open
      dialog.List_Mounts->setCurrentRow(0);
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // Exactly one message: the failure is reported in the dialog's own words, and the success that
    // follows says nothing.
    QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{"Disconnect Failed - No Network Present!"});
    // The second run replaced the first one's record. The "--" ends the options, so a mount point
    // could not be taken for one.
    QCOMPARE(test::ReadAll(record), std::string("mount\n-u\n--\n/mnt/projects\n"));
  }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included here, after it.
QTEST_MAIN(TSupportWindowsTest)
#include "SupportWindowsTest.moc"
