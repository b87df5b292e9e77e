// "Configure FTP Sites" command by command, and an FTP Sizing in the main window with the
// details of an FTP directory, against a real FTP server on 127.0.0.1.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "sizing/ftp/FtpPasswordCipher.h"
#include "sizing/ftp/FtpSites.h"
#include "sizing/ui/ConfigFTPSitesForm.h"
#include "sizing/ui/DirDetailsModel.h"
#include "sizing/ui/EscapeWhileWaiting.h"
#include "tests/gui/GuiSession.h"
#include "tests/support/FtpTestServer.h"

using namespace orvalis;
using orvalis::test::TFtpServerOptions;
using orvalis::test::TFtpTestServer;
using orvalis::test::TSession;
using orvalis::test::TTempDir;

namespace {

void Fill(TForm_ConfigFTPSites& dialog, const QString& alias, const QString& address, const QString& user,
          const QString& password, bool tls = false) {
  dialog.RzEdit_Alias->setText(alias);
  dialog.RzEdit_Address->setText(address);
  dialog.RzEdit_UserName->setText(user);
  dialog.RzMaskEdit_Password->setText(password);
  dialog.CheckBox_UseTls->setChecked(tls);
}

QStringList RowTexts(const TForm_ConfigFTPSites& dialog) {
  QStringList rows;
  const QTreeWidget& grid = *dialog.dxTreeList_FTPSites;
  for (int r = 0; r < grid.topLevelItemCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c) cells << grid.topLevelItem(r)->text(c);
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

std::string Last(const TRecordingPrompts& prompts) {
  return prompts.Entries().empty() ? std::string() : prompts.Entries().back().Text;
}

void MakeTree(const TTempDir& dir) {
  dir.MakeFile("pub/a.txt", 100);
  dir.MakeFile("pub/docs/x.doc", 1);
  dir.MakeFile("pub/docs/y.txt", 2048);
  dir.MakeFile("pub/docs/deep/z.txt", 3);
}

}  // namespace

class TFtpGuiTest : public QObject {
  Q_OBJECT

 private slots:
  void GridCommandsEditTheListOnlyOnAccept();
  void TestConnectSaysWhetherTheSiteAnswers();
  void TheBasicEditorOpensTheDialogAndAcceptSavesTheFile();
  void AnFtpSizingFillsTheTreeAndTheDetailsPane();
  void EscStopsTheFetchOfADirectorysDetails();
  void TheWaitTakesEscDropsOtherInputAndLeavesItsMessagesAnswerable();
};

void TFtpGuiTest::GridCommandsEditTheListOnlyOnAccept() {
  TRecordingPrompts prompts;
  TKzFTPSiteList sites{"p"};
  TKzFTPSiteObject old{"Old", "old.example.org", "bob", "", false, "c2VhbGVkIGJ5IGFub3RoZXI="};
  sites.AddSite(old, prompts);
  TForm_ConfigFTPSites dialog(sites, {}, prompts);
  QCOMPARE(RowTexts(dialog), QStringList{QStringLiteral("Old|old.example.org|bob|(unreadable)|")});
  QVERIFY(!dialog.BitBtn_Update->isEnabled());

  // Add: the password column is masked, the TLS flag shown.
  Fill(dialog, QStringLiteral("Mirror"), QStringLiteral("127.0.0.1:2121"), QStringLiteral("me"),
       QStringLiteral("s3cret"), true);
  dialog.BitBtn_Add->click();
  QCOMPARE(RowTexts(dialog).last(), QStringLiteral("Mirror|127.0.0.1:2121|me|********|Yes"));
  // The same alias in another case, or the same address, is refused.
  for (const auto& [alias, address] : {std::pair{"MIRROR", "elsewhere"}, std::pair{"Other", "127.0.0.1:2121"}}) {
    Fill(dialog, QString::fromLatin1(alias), QString::fromLatin1(address), QString(), QString());
    dialog.Add();
    QCOMPARE(Last(prompts),
             "Could not add FTP Address or Alias (" + std::string(address) + ").  It already exists in the list");
  }
  Fill(dialog, QStringLiteral("Semi"), QStringLiteral("semi.org"), QStringLiteral("u"), QStringLiteral("a;b"));
  dialog.Add();
  QVERIFY(Last(prompts).find("cannot hold \";\"") != std::string::npos);
  QCOMPARE(dialog.Rows().size(), size_t{2});

  // Choosing a row fills the fields; Update writes them back; an unreadable password stays
  // until a new one is typed.
  dialog.FocusRow(0);
  QCOMPARE(dialog.RzEdit_Address->text(), QStringLiteral("old.example.org"));
  QVERIFY(dialog.RzMaskEdit_Password->text().isEmpty());
  QCOMPARE(dialog.RzMaskEdit_Password->echoMode(), QLineEdit::Password);
  dialog.RzEdit_Address->setText(QStringLiteral("new.example.org"));
  dialog.BitBtn_Update->click();
  QCOMPARE(dialog.Rows()[0].Address, std::string("new.example.org"));
  QCOMPARE(dialog.Rows()[0].UndecipheredPassword, old.UndecipheredPassword);
  dialog.RzEdit_Alias->setText(QStringLiteral("mirror"));  // would collide with the other row
  dialog.Update();
  QCOMPARE(dialog.Rows()[0].Alias, std::string("Old"));

  // Copy, delete everything, Paste: the rows come back.
  dialog.MenuItem_Copy->trigger();
  QVERIFY(dialog.MenuItem_Paste->isEnabled());
  dialog.FocusRow(1);
  dialog.BitBtn_Delete->click();
  dialog.FocusRow(0);
  dialog.BitBtn_Delete->click();
  QCOMPARE(dialog.Rows().size(), size_t{0});
  dialog.MenuItem_Paste->trigger();
  QCOMPARE(dialog.Rows().size(), size_t{2});
  QCOMPARE(dialog.Rows()[1].Password, std::string("s3cret"));

  // Nothing reached the list before Accept.
  QCOMPARE(sites.Sites().size(), size_t{1});
  QCOMPARE(sites.Sites()[0].Address, std::string("old.example.org"));
  dialog.BitBtn_Accept->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(sites.Sites().size(), size_t{2});
  QCOMPARE(sites.Sites()[0].Address, std::string("new.example.org"));
  QVERIFY(sites.Sites()[1].UseTls);
  // The copy went with the dialog.
  QVERIFY(!dialog.CanPaste());

  // Cancel changes nothing.
  TForm_ConfigFTPSites second(sites, {}, prompts);
  second.FocusRow(0);
  second.Delete();
  second.BitBtn_Cancel->click();
  QCOMPARE(second.result(), int(QDialog::Rejected));
  QCOMPARE(sites.Sites().size(), size_t{2});
}

void TFtpGuiTest::TestConnectSaysWhetherTheSiteAnswers() {
  TTempDir dir;
  MakeTree(dir);
  TFtpTestServer server(dir.Path(), TFtpServerOptions{"sizer", "right", false, false});
  QVERIFY(server.Started());
  const QString address = QString::fromStdString(server.Address());
  TRecordingPrompts prompts;
  TKzFTPSiteList sites{"p"};
  TForm_ConfigFTPSites dialog(sites, {}, prompts);

  Fill(dialog, QStringLiteral("t"), address, QStringLiteral("sizer"), QStringLiteral("right"));
  dialog.BitBtn_TestConnect->click();
  QCOMPARE(prompts.Messages(),
           std::vector<std::string>{"Successfully connected to the FTP Server at address - " + server.Address()});

  prompts.Clear();
  Fill(dialog, QStringLiteral("t"), address, QStringLiteral("sizer"), QStringLiteral("wrong"));
  dialog.TestConnect();
  const std::vector<std::string> messages = prompts.Messages();
  QCOMPARE(messages.size(), size_t{2});
  QVERIFY(messages[0].starts_with("Problem Connecting to FTP Server\n\r\n\rFTP Error: "));
  QCOMPARE(messages[1], "Unable to Connect to the FTP Server at address - " + server.Address());
  QVERIFY(sites.Sites().empty());  // testing adds nothing
}

void TFtpGuiTest::TheBasicEditorOpensTheDialogAndAcceptSavesTheFile() {
  TSession s;
  TForm_Input_Basic& basic = *s.Window->Form_Input_Basic();
  QVERIFY(basic.SpeedButton_FTPSites);
  // The dialog is modal: fill it and accept it once it shows.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TForm_ConfigFTPSites*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Configure FTP Sites"));
    Fill(*dialog, QStringLiteral("srv"), QStringLiteral("ftp.example.org"), QStringLiteral("u"), QStringLiteral("pw"));
    dialog->Add();
    dialog->Accept();
  });
  basic.SpeedButton_FTPSites->click();
  const std::string file = s.Home / "FTPServers.dat";
  QVERIFY(std::filesystem::exists(file));
  QCOMPARE(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
           std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  QCOMPARE(line, "srv;ftp.example.org;u;" + EncipherFtpPassword("pw", kDefaultFtpPassphrase));
}

void TFtpGuiTest::AnFtpSizingFillsTheTreeAndTheDetailsPane() {
  TTempDir dir;
  MakeTree(dir);
  TFtpTestServer server(dir.Path());
  QVERIFY(server.Started());
  TSession s;
  s.Window->Ftp().List().AddSite({"mirror", server.Address(), "anonymous", "", false, ""}, s.Prompts);
  // A folder that looks like the FTP name, where a file command might go astray.
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.Path()));
  dir.MakeFile("FTP:mirror/pub/docs/decoy.txt", 5);
  s.Size("FTP:mirror/pub");
  QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{});
  const TSizingNode* top = s.View().Tree().First();
  QVERIFY(top);
  QCOMPARE(top->Name(), std::string("FTP:mirror/pub/"));
  QCOMPARE(top->Data().DirFiles, 4.0);
  QCOMPARE(s.Window->StatusPaneText(TStatusPane::BlockSize), QStringLiteral("Block Size : 1"));

  // The details of the FTP directory come over the second connection.
  const QModelIndex docs = s.ChildNamed(QStringLiteral("docs"));
  QVERIFY(docs.isValid());
  s.View().TreeList().setCurrentIndex(docs);
  s.View().Action_ToggleDirDetails->trigger();
  QStringList names;
  for (int r = 0; r < s.View().DetailsModel().rowCount(); ++r)
    names << s.View().DetailsModel().index(r, TDirDetailsModel::FileName).data().toString();
  names.sort();
  QCOMPARE(names, (QStringList{QStringLiteral("x.doc"), QStringLiteral("y.txt")}));
  QVERIFY(s.View().DetailsStatusText().contains(QStringLiteral("2")));
  // File commands find no directory on disk for an FTP node: the decoy stays.
  s.Prompts.QueueAnswer(true);
  s.View().Action_DeleteDirectory->trigger();
  QVERIFY(std::filesystem::exists(dir / "FTP:mirror/pub/docs/decoy.txt"));
  QDir::setCurrent(cwd);
}

// A server that keeps the details' listing back: Esc ends the wait at once, quietly; the next
// fetch connects again and lists.
void TFtpGuiTest::EscStopsTheFetchOfADirectorysDetails() {
  TTempDir dir;
  dir.MakeFile("pub/a.txt", 1);
  dir.MakeFile("pub/stall/late.txt", 10);
  TFtpTestServer real(dir.Path());
  TFtpTestServer holdsBack(TFtpTestServer::THostile{});
  QVERIFY(real.Started() && holdsBack.Started());
  TSession s;
  const TKzFTPSiteObject realSite{"evil", real.Address(), "anonymous", "", false, ""};
  s.Window->Ftp().List().AddSite(realSite, s.Prompts);
  s.Size("FTP:evil/pub");
  QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{});
  const QModelIndex stall = s.ChildNamed(QStringLiteral("stall"));
  QVERIFY(stall.isValid());

  // The same site now answers from a server that lists /pub/stall never; without Esc the wait
  // would last the whole time-out.
  s.Window->Ftp().List().ReplaceSites({{"evil", holdsBack.Address(), "anonymous", "", false, ""}});
  TFtpClientSettings patient = s.Window->Ftp().ClientSettings();
  patient.TimeoutSeconds = 300;
  s.Window->Ftp().Details().Client().SetSettings(patient);
  s.View().TreeList().setCurrentIndex(stall);
  QTimer::singleShot(700, s.Window.get(), [&] { QTest::keyClick(&s.View().TreeList(), Qt::Key_Escape); });
  QElapsedTimer waited;
  waited.start();
  s.View().Action_ToggleDirDetails->trigger();
  QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
  QVERIFY(waited.elapsed() >= 600);  // it did wait on the server until Esc
  QCOMPARE(s.View().DetailsModel().rowCount(), 0);
  QVERIFY2(s.View().DetailsStatusText().contains(QStringLiteral("(stopped)")),
           qPrintable(s.View().DetailsStatusText()));
  QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{});

  // Back on the real server: the fetch connects again and lists the files.
  s.Window->Ftp().List().ReplaceSites({realSite});
  s.View().TreeList().setCurrentIndex(s.Model().index(0, 0));
  s.View().TreeList().setCurrentIndex(stall);
  QCOMPARE(s.View().DetailsModel().rowCount(), 1);
  QCOMPARE(s.View().DetailsModel().index(0, TDirDetailsModel::FileName).data().toString(), QStringLiteral("late.txt"));
  QVERIFY(!s.View().DetailsStatusText().contains(QStringLiteral("(stopped)")));
}

// While the details wait: Esc reaches the wait, typing and clicks in the window are dropped, and a
// message box the wait opens (a failure to connect, say) is answered as usual.
void TFtpGuiTest::TheWaitTakesEscDropsOtherInputAndLeavesItsMessagesAnswerable() {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  window.show();
  int escapes = 0;
  {
    const TEscapeWhileWaiting wait([&escapes] { ++escapes; });
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(escapes, 1);
    QCOMPARE(edit->text(), QString());

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvalis"), QStringLiteral("Problem connecting"),
                    QMessageBox::Ok, &window);
    QTimer::singleShot(100, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
    QTimer::singleShot(5000, &box, [&box] { box.done(-1); });  // only if the key was dropped
    QCOMPARE(box.exec(), int(QMessageBox::Ok));
    QCOMPARE(escapes, 1);
  }
  QTest::keyClicks(edit, QStringLiteral("abc"));
  QCOMPARE(edit->text(), QStringLiteral("abc"));
}

QTEST_MAIN(TFtpGuiTest)
#include "FtpGuiTest.moc"
