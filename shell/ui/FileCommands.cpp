/*
 * Carries out the four file commands of the main window: loading and saving the input, and loading
 * and saving a Sizing. Each asks for a file through ChooseFile, ends quietly on an empty answer,
 * and works under a wait cursor; an exception is noted and shown as a warning. Loaded results go
 * through the window's ReplaceSizing and then ShowRestoredSizing, which rebuilds the views from
 * the new tree.
 */
#include "shell/ui/FileCommands.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <exception>

#include "engine/DisplayUnits.h"
#include "engine/HandledException.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/ui/MainWindow.h"
#include "sizing/ui/OutputTreeView.h"
#include "sizing/ui/SizingTreeModel.h"
#include "sizing/ui/TreeCells.h"
#include "xmlio/InputSpecFile.h"
#include "xmlio/ResultsFile.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The hourglass for as long as the object lives, whatever happens.
struct TWaitCursor {
  // Qt stacks override cursors, so each set needs one restore. As a local inside a try block, the
  // object is destroyed before the catch runs, and the warning appears with the normal cursor.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString DialogFile(bool save, const QString& caption, const QString& folder, const QString& filter) {
  return save ? QFileDialog::getSaveFileName(nullptr, caption, folder, filter)
              : QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

// A chosen name without extension gets the filter's one.
QString WithExtension(QString file, const QString& extension) {
  if (!file.isEmpty() && !file.contains(QLatin1Char('.'))) file += extension;
  return file;
}

const QString kInputFilter = QStringLiteral("Input Specs (*.INP)");
const QString kOutputFilter = QStringLiteral("Output Results (*.OUT)");

}  // namespace

TMainFileCommands::TMainFileCommands(TFileCommandServices services, QObject* parent)
    : QObject(parent), S(services), ChooseFile(DialogFile) {
  // The actions are children of this object; the main window only places them in its menus and
  // switches them on and off.
  const auto make = [this](const QString& caption, void (TMainFileCommands::*slot)()) {
    auto* action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  Action_LoadInputObject = make(QStringLiteral("&Load Input Specs"), &TMainFileCommands::LoadInputSpecs);
  Action_SaveInputObject = make(QStringLiteral("&Save Input Specs"), &TMainFileCommands::SaveInputSpecs);
  Action_LoadOutputXML = make(QStringLiteral("&Load Output from XML"), &TMainFileCommands::LoadOutputFromXml);
  Action_SaveOutputXML = make(QStringLiteral("&Save Output to XML"), &TMainFileCommands::SaveOutputToXml);
}

void TMainFileCommands::LoadInputSpecs() {
  const QString file =
      ChooseFile(false, QStringLiteral("Load Input Specs"), Q(S.Config.DirectoryInputSpecs), kInputFilter);
  if (file.isEmpty()) return;
  try {
    TWaitCursor wait;
    LoadFromFile(S.Input, file.toStdString(), S.Prompts, &S.Log);
  } catch (const std::exception& error) {
    NoteHandledException("Load Input Specs", error);
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
  }
  // Runs after a failed load too, so the editors show whatever the input object holds now.
  S.Main.ShowInputSpec();
}

void TMainFileCommands::SaveInputSpecs() {
  const QString file =
      WithExtension(ChooseFile(true, QStringLiteral("Save Input Specs"), Q(S.Config.DirectoryInputSpecs), kInputFilter),
                    QStringLiteral(".INP"));
  if (file.isEmpty()) return;
  // Edits still sitting in the editors must reach S.Input before it is written. Done after the
  // cancel test, so a cancelled save changes nothing.
  S.Main.CollectInputSpec();
  try {
    TWaitCursor wait;
    SaveToFile(S.Input, file.toStdString());
  } catch (const std::exception& error) {
    NoteHandledException("Save Input Specs", error);
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
  }
}

void TMainFileCommands::LoadOutputFromXml() {
  // The window disables the menu action during a run, but this method is public and can be called
  // without it.
  if (S.Main.SizingInProgress()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "Sizing in Progress - cannot load from XML");
    return;
  }
  const QString file =
      ChooseFile(false, QStringLiteral("Load Output from XML"), Q(S.Config.DirectoryOutputXML), kOutputFilter);
  if (file.isEmpty()) return;
  try {
    TWaitCursor wait;
    // ReplaceSizing resets the output before the reader fills it and the tree.
    S.Main.ReplaceSizing(
        [&](TSizingTree& tree) { LoadOutputXML(S.Output, tree, file.toStdString(), S.Prompts, {}, &S.Log); });
  } catch (const std::exception& error) {
    NoteHandledException("Load Output from XML", error);
    // The file could not be opened: nothing was read, the cleared Sizing stays empty.
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
  }
  ShowRestoredSizing(QStringLiteral("Results file: ") + file);
}

void TMainFileCommands::ShowRestoredSizing(const QString& source) {
  TForm_OutputTreeView& view = *S.Main.Form_OutputTreeView();
  // The tree's nodes were replaced, so the model is reset before the cells, the focus or the panes
  // use them.
  view.Model().ResetFromTree();
  view.RefreshTreeCells();
  S.Main.RefreshViewsAfterSizing();
  const TSizingNode* first = view.Tree().First();
  view.FocusNode(first);
  S.Main.RefreshStatusPanes();
  // ReplaceSizing has cleared the source, so it is set again here. With an empty tree it stays
  // empty and the caption is left alone; otherwise the caption ends like " - Restored: /data -
  // Results file: /tmp/a.OUT".
  S.Main.SetSizingSource(first ? source : QString());
  if (first)
    S.Main.SetCaption(Q(S.Config.Product.ProductName) + QStringLiteral(" - Restored: ") + Q(first->Name()) +
                      QStringLiteral(" - ") + source);
}

void TMainFileCommands::SaveOutputToXml() {
  const QString file = WithExtension(
      ChooseFile(true, QStringLiteral("Save Output to XML"), Q(S.Config.DirectoryOutputXML), kOutputFilter),
      QStringLiteral(".OUT"));
  if (file.isEmpty()) return;
  TForm_OutputTreeView& view = *S.Main.Form_OutputTreeView();
  try {
    TWaitCursor wait;
    SaveOutputXML(S.Output, view.Tree(), file.toStdString());
  } catch (const std::exception& error) {
    NoteHandledException("Save Output to XML", error);
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
    // Leaves before the caption could claim a save that failed.
    return;
  }
  if (const TSizingNode* first = view.Tree().First())
    S.Main.SetCaption(Q(S.Config.Product.ProductName) + QStringLiteral(" - Saved: ") + Q(first->Name()));
}

}  // namespace orvalis
