// The database dialogs driven as a user would: save, list, load and delete Sizings through the
// main window's commands, on the offscreen platform with real SQLite files.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "database/DataModuleMain.h"
#include "database/KzADSConfig.h"
#include "database/SizingSchema.h"
#include "database/ui/ChooseSizing.h"
#include "database/ui/DatabaseCommands.h"
#include "database/ui/DatabaseNamePrompt.h"
#include "database/ui/DatabasePicker.h"
#include "database/ui/DatabaseProgressPanel.h"
#include "database/ui/SaveToDB.h"
#include "database/ui/SelectDBForCharting.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/ui/MainWindow.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"
#include "tests/gui/GuiSession.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Gives each test a window that has already sized a small tree, plus shortcuts to the database
// commands and the displayed tree. Dialogs are worked through WithDialog, which the save helper
// builds on, so a test drives the same commands the window runs.
struct TDatabaseSession : test::TSession {
  test::TTempDir Data;

  TDatabaseSession() {
    // One file in each of three nested directories: tree, tree/sub and tree/sub/deep. Later checks
    // on node counts and on the directory total of 3 rest on this layout.
    Data.MakeFile("tree/a.txt", 1000);
    Data.MakeFile("tree/sub/b.txt", 2000);
    Data.MakeFile("tree/sub/deep/c.txt", 3000);
    Size(Data / "tree");
  }

  // Taken from the window on each call, so the helpers act on the very commands object whose
  // BeforeDialog hook they set.
  TMainDatabaseCommands& Commands() { return Window->DatabaseCommands(); }
  TSizingTree& Tree() { return Window->Form_OutputTreeView()->Tree(); }

  // Runs the command; `act` works the dialog once it is shown.
  template <typename Dialog>
  void WithDialog(const std::function<void()>& command, const std::function<void(Dialog&)>& act) {
    // The command blocks in the dialog's modal loop, so the work is queued beforehand. A zero
    // timer fires only once that loop runs, when the dialog is open. Capturing by reference is
    // enough because the command returns before this function does.
    Commands().BeforeDialog = [&](QDialog& dialog) {
      QTimer::singleShot(0, &dialog, [&dialog, &act] {
        // Null when the command opened a dialog of another class. The QVERIFY then records the
        // failure and leaves only this lambda, not the test function.
        auto* typed = qobject_cast<Dialog*>(&dialog);
        QVERIFY(typed);
        act(*typed);
        // A dialog that act did not close has to be ended here, or the modal command would never
        // return. The deletion steps rely on this, as they leave the list open.
        if (dialog.isVisible()) dialog.reject();
      });
    };
    command();
    // The hook refers to act, which lives only as long as this call, so it must not stay set for a
    // later dialog.
    Commands().BeforeDialog = {};
  }

  // Picks no database, so the Sizing goes to whichever one the dialog has selected; StoredSizings
  // then looks for it in DB1. An empty text makes the dialog ask before it saves.
  void SaveWithDescription(const QString& text) {
    WithDialog<TForm_SaveToDB>([&] { Commands().SaveToDatabase(); },
                               [&](TForm_SaveToDB& d) {
                                 d.Edit_Description->setText(text);
                                 d.BitBtn_Save->click();
                               });
  }

  // Counts by opening DB1 through the module rather than by asking a dialog, so it shows what is
  // stored. A result of 0 can mean either an empty database or one that did not open.
  size_t StoredSizings() {
    TDataModule_Main& module = Commands().Module();
    return module.OpenDatabase("DB1") ? module.Selections().size() : 0;
  }
};

// Gives an empty string when the file cannot be opened, so a missing settings file shows up as a
// failed contains check in the caller.
QString ReadText(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// Qt Test runs each private slot as a test of its own. They share no members: each slot builds its
// own session, and the layout test builds one per dialog.
class TDatabaseDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void SaveListLoadAndDeleteThroughTheDialogs() {
    TDatabaseSession s;
    // Kept to compare with the tree after the load: the stored Sizing must come back with as many
    // nodes as were saved.
    const size_t nodes = s.Tree().NodeCount();
    QCOMPARE(nodes, size_t{3});
    s.SaveWithDescription(QStringLiteral("First"));
    QVERIFY2(s.Window->windowTitle().contains(QStringLiteral(" - Saved: ")), qPrintable(s.Window->windowTitle()));
    s.SaveWithDescription(QStringLiteral("Second"));
    QCOMPARE(s.StoredSizings(), size_t{2});
    // A save with a description asks nothing. The list being empty here also lets the later count
    // of two questions cover the whole test.
    QVERIFY(s.Prompts.Messages().empty());

    // The list shows the newest first; the oldest is loaded into a cleared window.
    s.Window->Action_ClearSizing->trigger();
    // The window must be empty first, or the node count after the load could come from the Sizing
    // that was already there.
    QVERIFY(s.Tree().IsEmpty());
    s.WithDialog<TForm_LoadFromDB>([&] { s.Commands().LoadFromDatabase(); },
                                   [&](TForm_LoadFromDB& d) {
                                     QCOMPARE(d.Picker->SelectedDatabase(), QStringLiteral("DB1"));
                                     QCOMPARE(d.Picker->Sizings().size(), size_t{2});
                                     // Row 0 is current as soon as the dialog opens, and it holds
                                     // the newest Sizing, here the second one saved.
                                     QCOMPARE(d.Picker->CurrentSizing()->Description, std::string("Second"));
                                     // Row 1 is the older Sizing. The description field has to
                                     // follow the row, as it shows the user what Select will load.
                                     d.Picker->Grid_Sizings->selectRow(1);
                                     QCOMPARE(d.DBEdit_Description->text(), QStringLiteral("First"));
                                     d.BitBtn_Select->click();
                                   });
    QCOMPARE(s.Tree().NodeCount(), nodes);
    QVERIFY2(s.Window->windowTitle().contains(QStringLiteral(" - Restored: ")), qPrintable(s.Window->windowTitle()));
    // The stored Sizing is named: database, description and date, in the caption and status bar.
    const QRegularExpression stored(
        QStringLiteral("Stored Sizing: DB1, \"First\", \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"));
    // The pattern is anchored at its end, so the caption must finish with the minutes of the date;
    // the saved or restored note has to stand before it.
    QVERIFY2(stored.match(s.Window->windowTitle()).hasMatch(), qPrintable(s.Window->windowTitle()));
    QVERIFY2(stored.match(s.Window->SizingSource()).hasMatch(), qPrintable(s.Window->SizingSource()));
    QVERIFY(s.Window->Form_OutputTreeView()->DetailsNote().contains(QStringLiteral("on disk today")));

    // Deleting asks first: No keeps it, Yes deletes it.
    s.WithDialog<TForm_LoadFromDB>([&] { s.Commands().LoadFromDatabase(); },
                                   [&](TForm_LoadFromDB& d) {
                                     // The answer is queued before the click because the question
                                     // is asked and answered inside it.
                                     s.Prompts.QueueAnswer(false);
                                     d.BitBtn_Delete->click();
                                     QCOMPARE(d.Picker->Sizings().size(), size_t{2});
                                     s.Prompts.QueueAnswer(true);
                                     // The same row is still current after the refusal, so this
                                     // second click asks about the same Sizing and now removes it.
                                     d.BitBtn_Delete->click();
                                     QCOMPARE(d.Picker->Sizings().size(), size_t{1});
                                   });
    // Read again through the module, so the Sizing must be gone from the database and not just
    // from the dialog's list.
    QCOMPARE(s.StoredSizings(), size_t{1});
    const auto questions = s.Prompts.Messages();
    QCOMPARE(questions.size(), size_t{2});
    // The question names both key and description. Key 2 is the second Sizing saved, which was row
    // 0 when Delete was clicked.
    QVERIFY(questions[0].starts_with("Are you sure you want to delete the Sizing 2 (Second)"));
  }

  // While the load runs the dialog shows its progress and cannot be closed; the window's Sizing
  // changes only when the whole Sizing is read.
  void TheLoadShowsItsProgressAndReplacesTheSizingOnlyWhenRead() {
    TDatabaseSession s;
    s.SaveWithDescription(QStringLiteral("whole"));
    s.SaveWithDescription(QStringLiteral("damaged"));
    {
      // A separate connection to the file behind DB1, closed at the end of this block so that it
      // is gone before the dialog reads the database.
      auto db = OpenConnection(s.Commands().Module().Aliases().DictionaryPathOf("DB1"), false);
      // Directory 3 of the second Sizing now points to parent 99, but the Sizing has only three
      // directories. Its tree cannot be put together, while the first Sizing stays whole.
      db->Execute("UPDATE TreeInfo SET PARENTID = 99 WHERE SizingKey = 2 AND DirId = 3");
    }
    s.Window->Action_ClearSizing->trigger();
    s.Prompts.Clear();
    // PanelShown and OthersEnabled start at the opposite of what is expected, so they fail if no
    // load runs. ClosedWhileLoading and Packed start at the expected value and prove something
    // only together with the check that two loads took place.
    struct TSeen {
      bool PanelShown = false, ClosedWhileLoading = false, OthersEnabled = true, Packed = false;
      QString Task, Started, Total;
      int BarMaximum = 0, Steps = 0;
    } seen;
    int loads = 0;
    bool stillOpenAfterFailure = false;
    // Set by hand instead of through WithDialog, since the loader must be wrapped before the
    // dialog is shown. The cast holds because only LoadFromDatabase runs while this hook is set.
    s.Commands().BeforeDialog = [&](QDialog& dialog) {
      auto& d = static_cast<TForm_LoadFromDB&>(dialog);
      // The dialog's own loader is copied before it is replaced; calling d.LoadSizing from inside
      // the wrapper would call the wrapper again without end.
      auto load = d.LoadSizing;
      // The copy is captured by value because the wrapper runs after this hook has returned and
      // its local variable is gone.
      d.LoadSizing = [&, load](int32_t key, const std::function<void()>& step) {
        ++loads;
        // These values are overwritten by each load, so the checks at the end see the second,
        // successful one. Packed is gathered over both loads instead.
        seen.PanelShown = d.Panel_Progress->isVisible();
        seen.Task = d.Panel_Progress->Label_Task->text();
        seen.Started = d.Panel_Progress->Label_StartPoint->text();
        seen.Total = d.Panel_Progress->Label_TotalDirs->text();
        seen.BarMaximum = d.Panel_Progress->ProgressBar->maximum();
        seen.OthersEnabled = d.BitBtn_Select->isEnabled() || d.Picker->isEnabled();
        // Called from within the load, where the dialog must ignore it and stay visible.
        d.reject();  // Esc while loading
        seen.ClosedWhileLoading = !d.isVisible();
        // Packing would refill the list and move the cursor off the Sizing being loaded.
        QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
        seen.Packed = seen.Packed || !d.Picker->CurrentSizing() || d.Picker->CurrentSizing()->Key != key;
        // The real load runs with a step that counts and then passes the call on, so the dialog's
        // own progress still moves.
        return load(key, [&] {
          ++seen.Steps;
          step();
        });
      };
      QTimer::singleShot(0, &d, [&] {
        // No row is selected first: the newest Sizing, key 2, is already current.
        d.BitBtn_Select->click();  // the newest, damaged: reported, the dialog stays
        // After a failure the dialog must be usable again: still open, its progress panel hidden
        // and Select enabled.
        stillOpenAfterFailure = d.isVisible() && !d.Panel_Progress->isVisible() && d.BitBtn_Select->isEnabled();
        // The window was cleared before the dialog opened, so any node here would be left over
        // from the half-read Sizing.
        QVERIFY(s.Tree().IsEmpty());
        // Row 1 is the undamaged Sizing, key 1. Loading it closes the dialog, which lets the modal
        // command return.
        d.Picker->Grid_Sizings->selectRow(1);
        d.BitBtn_Select->click();
      });
    };
    s.Commands().LoadFromDatabase();
    s.Commands().BeforeDialog = {};
    QCOMPARE(loads, 2);
    QVERIFY(stillOpenAfterFailure);
    QCOMPARE(s.Prompts.Messages().size(), size_t{1});
    // The single message belongs to the damaged Sizing; the refused close, the packing key and the
    // good load add none.
    QVERIFY2(s.Prompts.Messages()[0].starts_with("Cannot load Sizing 2: "), s.Prompts.Messages()[0].c_str());
    QVERIFY(seen.PanelShown);
    QVERIFY(!seen.ClosedWhileLoading);
    QVERIFY(!seen.Packed);
    QVERIFY(!seen.OthersEnabled);
    QCOMPARE(seen.Task, QStringLiteral("Loading from Database..."));
    QVERIFY2(QRegularExpression(QStringLiteral("^Loading started at :  \\S.* \\d?\\d:\\d\\d:\\d\\d"))
                 .match(seen.Started)
                 .hasMatch(),
             qPrintable(seen.Started));
    QCOMPARE(seen.Total, QStringLiteral("Total Directories :  3"));
    // Three directories and nine statistics give a maximum of 12.
    QCOMPARE(seen.BarMaximum, 3 + 9);
    // Only a lower bound, because Steps is not reset between the loads: steps of the failed one
    // count on top of the 12 of the good one.
    QVERIFY2(seen.Steps >= 3 + 9, qPrintable(QString::number(seen.Steps)));  // a step per directory and statistic
    QCOMPARE(s.Tree().NodeCount(), size_t{3});
    QVERIFY(s.Window->windowTitle().contains(QStringLiteral(" - Restored: ")));
  }

  // Each dialog comes back where it was left, its Sizing grid with the widths and order it had.
  void DialogPlacesAndGridLayoutsAreKept() {
    // One row per dialog: the ini file and section that hold its grid layout, the section of its
    // place in FormState.ini, and a function to build it, as the constructors take different
    // arguments.
    struct TCase {
      const char* Form;
      const char* File;
      const char* Section;
      std::function<std::unique_ptr<QDialog>(TDatabaseSession&)> Make;
    };
    // Sections are shared: the save and charting dialogs use the same one in the same file, while
    // the load and choose dialogs use the same name in different files.
    const TCase cases[] = {
        {"TForm_SaveToDB", "FrameSettings.ini", "SaveDBGridSettings",
         [](TDatabaseSession& s) {
           return std::make_unique<TForm_SaveToDB>(s.Commands().Services(), s.Output, s.Tree(), s.Window.get());
         }},
        {"TForm_LoadFromDB", "FrameSettings.ini", "LoadDBGridSettings",
         [](TDatabaseSession& s) {
           return std::make_unique<TForm_LoadFromDB>(s.Commands().Services(), s.Window.get());
         }},
        {"TForm_ChooseSizing", "LoadDBGridSettings.ini", "LoadDBGridSettings",
         [](TDatabaseSession& s) {
           return std::make_unique<TForm_ChooseSizing>(s.Commands().Services(), s.Window.get());
         }},
        {"TForm_SelectDBForCharting", "FrameSettings.ini", "SaveDBGridSettings",
         [](TDatabaseSession& s) {
           return std::make_unique<TForm_SelectDBForCharting>(s.Commands().Services(), s.Window.get());
         }},
    };
    for (const TCase& c : cases) {
      // A new session for each case, since with a shared section the values left by one dialog
      // could let another pass without saving anything.
      TDatabaseSession s;
      const auto header = [](QDialog& d) {
        // The cases hand out plain QDialog pointers, so the grid is found by its object name,
        // which all four dialogs must keep.
        return d.findChild<QTableView*>(QStringLiteral("Grid_Sizings"))->horizontalHeader();
      };
      {
        auto d = c.Make(s);
        d->show();
        // resizeSection takes the column's own number, while moveSection takes positions on
        // screen; that is why the next line converts column 4 with visualIndex before moving it to
        // the front.
        header(*d)->resizeSection(2, 333);
        header(*d)->moveSection(header(*d)->visualIndex(4), 0);
        d->resize(810, 570);
        d->move(41, 32);
        // The dialog is hidden here and destroyed at the end of the block, so its settings must be
        // on disk when the files are read next.
        d->hide();
      }
      const QString settings = ReadText(s.Home / c.File);
      QVERIFY2(settings.contains(QStringLiteral("[%1]").arg(QLatin1String(c.Section))), qPrintable(settings));
      // The width is stored under the column's own number. Moving column 4 to the front shifts
      // column 2 on screen, yet its entry is still Column2.
      QVERIFY2(settings.contains(QStringLiteral("Column2.Width=333")), qPrintable(settings));
      const QString state = ReadText(s.Home / "FormState.ini");
      QVERIFY2(state.contains(QStringLiteral("[%1]").arg(QLatin1String(c.Form))), qPrintable(state));

      // This second dialog is never shown, so layout, size and position must already be restored
      // when its constructor returns.
      auto again = c.Make(s);
      QCOMPARE(header(*again)->sectionSize(2), 333);
      QCOMPARE(header(*again)->visualIndex(4), 0);
      QCOMPARE(again->size(), QSize(810, 570));
      QCOMPARE(again->pos(), QPoint(41, 32));
    }
  }

  void TheKeyboardPicksADatabase() {
    TDatabaseSession s;
    s.SaveWithDescription(QStringLiteral("in DB1"));
    // Built directly and filled by Prepare, without a modal loop, so each key press can be
    // followed at once by its check.
    TForm_LoadFromDB d(s.Commands().Services(), s.Window.get());
    d.Prepare();
    QCOMPARE(d.Picker->SelectedDatabase(), QStringLiteral("DB1"));
    QCOMPARE(d.Picker->Sizings().size(), size_t{1});
    // Typing in the list moves to the entry that starts with these letters. The move alone must
    // open the database and refill the Sizing list, without a click.
    QTest::keyClicks(d.Picker->ListBox_Databases, QStringLiteral("Sam"));
    QCOMPARE(d.Picker->SelectedDatabase(), QStringLiteral("SampleData"));
    QCOMPARE(d.Picker->Sizings().size(), size_t{0});
    // DB1 stands directly above SampleData, so one step up returns to it and its Sizing is listed
    // again.
    QTest::keyClick(d.Picker->ListBox_Databases, Qt::Key_Up);
    QCOMPARE(d.Picker->SelectedDatabase(), QStringLiteral("DB1"));
    QCOMPARE(d.Picker->Sizings().size(), size_t{1});
    QVERIFY(s.Prompts.Messages().empty());
  }

  // A database that cannot be opened lists nothing and is not the selected one: the previous
  // database's Sizings under its name would be loaded from the wrong place.
  void ADatabaseThatFailsToOpenListsNoSizings() {
    TDatabaseSession s;
    s.SaveWithDescription(QStringLiteral("in DB1"));
    TKzADSConfig& aliases = s.Commands().Module().Aliases();
    // The alias is accepted although its folder does not exist; the failure comes only when the
    // database is opened.
    QVERIFY(aliases.AddAndSave("Gone", s.Data / "no-such-folder/gone.sqlite"));
    TForm_LoadFromDB d(s.Commands().Services(), s.Window.get());
    d.Prepare();
    // The dialog starts on DB1 with one Sizing listed, so there is something that the failed pick
    // has to clear.
    QCOMPARE(d.Picker->Sizings().size(), size_t{1});
    s.Prompts.Clear();
    QVERIFY(!d.Picker->PickDatabase(QStringLiteral("Gone")));
    QCOMPARE(s.Prompts.Messages().size(), size_t{1});  // why it did not open
    QCOMPARE(d.Picker->Sizings().size(), size_t{0});
    QCOMPARE(d.Picker->SelectedDatabase(), QString());
    QVERIFY(d.Picker->CurrentSizing() == nullptr);
  }

  // The level a Sizing was saved down to is listed beside it.
  void TheListsShowTheLevelsSaved() {
    TDatabaseSession s;
    TDataModule_Main& module = s.Commands().Module();
    // The Sizings are saved through the module here, without a dialog to pick a database, so DB1
    // has to be opened first.
    QVERIFY(module.OpenDatabase("DB1"));
    const TSizingTree& tree = s.Tree();
    // The last argument is the deepest level to save: 1 stops at level 1, and -1 in the next call
    // saves all levels.
    QVERIFY(module.SaveSizingToDB(s.Output, tree, "shallow", 1) > 0);
    QVERIFY(module.SaveSizingToDB(s.Output, tree, "whole", -1) > 0);
    TForm_ChooseSizing d(s.Commands().Services(), s.Window.get());
    d.Prepare();
    QAbstractItemModel* model = d.Picker->Grid_Sizings->model();
    // The column is looked up by its heading, so the test does not depend on the order of columns;
    // -1 means the heading was not found.
    int levels = -1;
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Levels Saved")) levels = c;
    QVERIFY(levels >= 0);
    // Newest first: row 0 is the Sizing saved with -1 and row 1 the one saved down to level 1.
    QCOMPARE(model->index(0, levels).data().toString(), QStringLiteral("all levels"));
    QCOMPARE(model->index(1, levels).data().toString(), QStringLiteral("down to level 1"));
  }

  void AnEmptyDescriptionIsAskedAboutAndNoSavesNothing() {
    TDatabaseSession s;
    // No answer is queued for the question that follows, and the save must then not take place.
    s.SaveWithDescription(QString());
    QCOMPARE(
        s.Prompts.Messages(),
        std::vector<std::string>{"You have not entered a Description for this sizing.  Do you want to save anyway?"});
    QCOMPARE(s.StoredSizings(), size_t{0});
    QVERIFY(!s.Window->windowTitle().contains(QStringLiteral("Saved")));
  }

  void NewAndDeletedDatabasesFromTheSaveDialog() {
    TDatabaseSession s;
    // A file under Data that is not a database; deleting Weekly later must leave it alone.
    const std::string decoy = s.Home.MakeFile("Data/notes.txt", 5);
    s.WithDialog<TForm_SaveToDB>([&] { s.Commands().SaveToDatabase(); },
                                 [&](TForm_SaveToDB& d) {
                                   // The name prompt is a modal dialog of its own.
                                   QTimer::singleShot(0, [&] {
                                     // The prompt is created inside the click, so the test has no
                                     // pointer to it and takes the active modal widget. The timer
                                     // has to be set before that click, which blocks until the
                                     // prompt closes.
                                     auto* prompt =
                                         qobject_cast<TForm_DatabaseNamePrompt*>(QApplication::activeModalWidget());
                                     QVERIFY(prompt);
                                     prompt->Edit_DatabaseName->setText(QStringLiteral("DB1"));
                                     // A refused name leaves the prompt open, so the next name
                                     // goes into the same one.
                                     prompt->Accept();  // refused: the name exists
                                     prompt->Edit_DatabaseName->setText(QStringLiteral("Weekly"));
                                     prompt->Accept();
                                   });
                                   d.BitBtn_NewDatabase->click();
                                   // The new database is selected straight away, so the save below
                                   // goes into Weekly and not into DB1.
                                   QCOMPARE(d.Picker->SelectedDatabase(), QStringLiteral("Weekly"));
                                   d.Edit_Description->setText(QStringLiteral("into Weekly"));
                                   d.BitBtn_Save->click();
                                 });
    QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{"New Database Name already exists.  Cannot Add!"});
    TDataModule_Main& module = s.Commands().Module();
    QVERIFY(module.OpenDatabase("Weekly"));
    QCOMPARE(module.Selections().size(), size_t{1});
    // Fetched while the alias still exists; after the deletion the path could no longer be looked
    // up by name.
    const std::string weekly = module.Aliases().DictionaryPathOf("Weekly");

    s.Prompts.Clear();
    s.WithDialog<TForm_SaveToDB>([&] { s.Commands().SaveToDatabase(); },
                                 [&](TForm_SaveToDB& d) {
                                   // Picked by name so that the deletion hits Weekly, whichever
                                   // database the dialog opened on.
                                   d.Picker->PickDatabase(QStringLiteral("Weekly"));
                                   s.Prompts.QueueAnswer(true);
                                   d.BitBtn_DeleteDatabase->click();
                                 });
    QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{"Are you sure you want to delete Database: Weekly"});
    // Deleting a database takes away both its file and its alias, checked here and two lines
    // below.
    QVERIFY(!QFile::exists(QString::fromStdString(weekly)));
    QVERIFY(QFile::exists(QString::fromStdString(decoy)));
    QCOMPARE(module.Aliases().IndexOf("Weekly"), -1);
  }

  void AnOlderDatabaseIsUpgradedWhenPicked() {
    TDatabaseSession s;
    const std::string db1 = s.Commands().Module().Aliases().DictionaryPathOf("DB1");
    // DB1 already exists as a file, so it is removed first to make room for one with the older
    // tables.
    QVERIFY(QFile::remove(QString::fromStdString(db1)));
    {
      auto old = OpenConnection(db1, true);
      // Only the tables not marked AddedByUpgrade are created, which leaves the upgrade something
      // to add.
      for (const TTableDef& table : SizingTables())
        if (!table.AddedByUpgrade) old->Execute(CreateTableSql(old->Engine(), table, false));
      // One stored Sizing that has to survive the upgrade and be listed afterwards. The connection
      // closes with this block, before the dialog opens the file.
      old->Execute("INSERT INTO Sizing_Main (SIZINGKEY, DESCRIPTION, TOTALDIRS) VALUES (1, 'from 8004', 1)");
    }
    // Prepared by hand: a timer of the test would fire inside the upgrade's repaints.
    TForm_LoadFromDB d(s.Commands().Services(), s.Window.get());
    // Picks DB1 and upgrades it before returning, so the checks can follow directly.
    d.Prepare();
    QCOMPARE(d.Picker->Sizings().size(), size_t{1});
    QCOMPARE(d.DBEdit_Description->text(), QStringLiteral("from 8004"));
    QVERIFY(s.Commands().Module().IsDatabaseCurrent());
    QVERIFY(s.Window->isEnabled());  // the activity window is gone
    QVERIFY(s.Prompts.Messages().empty());
  }

  void ChartSelectionRefusesDoublesAndNeedsTwo() {
    TDatabaseSession s;
    s.SaveWithDescription(QStringLiteral("one"));
    s.SaveWithDescription(QStringLiteral("two"));
    s.Prompts.Clear();
    s.WithDialog<TForm_SelectDBForCharting>([&] { s.Commands().SelectForCharting(); },
                                            [&](TForm_SelectDBForCharting& d) {
                                              // Adds the current Sizing. The second call finds it
                                              // already chosen and refuses, which gives the first
                                              // message.
                                              d.AddOne();
                                              d.AddOne();
                                              // Only one Sizing is chosen at this point, so
                                              // Continue refuses with the second message.
                                              d.Continue();
                                              // Adds the Sizing still missing and passes over the
                                              // one already chosen without a message: one plus one
                                              // makes two, not three.
                                              d.AddAll();
                                              QCOMPARE(d.ToBeCharted().size(), size_t{2});
                                              bool shown = false;
                                              // Stands in for the chart, so the test sees what
                                              // Continue hands over without opening a chart
                                              // window.
                                              d.ShowChart = [&](const std::vector<TChartChoice>& c) {
                                                shown = c.size() == 2;
                                              };
                                              d.Continue();
                                              QVERIFY(shown);
                                              d.RemoveAll();
                                              QVERIFY(d.ToBeCharted().empty());
                                            });
    // The messages come in the order of the calls: the doubled Sizing first, then the Continue
    // with too few.
    QCOMPARE(s.Prompts.Messages(),
             (std::vector<std::string>{"Sizing already exists in the Selected List",
                                       "You need to select at least two sizings to be able to continue!"}));
  }
};

// Supplies main with a QApplication, which the widgets need, and runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TDatabaseDialogsTest)
#include "DatabaseDialogsTest.moc"
