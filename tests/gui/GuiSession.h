// One program session for the window tests: settings under a temporary home, the engine
// objects and the main window.
#pragma once

#include <QAbstractItemModelTester>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/session/OrvalisSession.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/input/InputBasicForm.h"
#include "sizing/ui/OutputTreeView.h"
#include "sizing/ui/SizingTreeModel.h"
#include "tests/support/TestSupport.h"

namespace orvalis::test {

// The top-level row whose first column reads text, or nullptr.
inline QTreeWidgetItem* ItemNamed(const QTreeWidget& list, const QString& text) {
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (list.topLevelItem(i)->text(0) == text) return list.topLevelItem(i);
  return nullptr;
}

// Told after the window's own views, as the session tells its observers in order: what a test
// checks at that moment.
struct TLateObserver final : TScopedSessionObserver {
  using TScopedSessionObserver::TScopedSessionObserver;
  std::function<void()> OnRunStarted, OnNodeRemoving;
  void RunStarted() override {
    if (OnRunStarted) OnRunStarted();
  }
  void NodeRemoving(const TSizingNode&) override {
    if (OnNodeRemoving) OnNodeRemoving();
  }
};

struct TSession {
  TTempDir Home;
  TRecordingPrompts Prompts;
  // The session the program builds, sized through as batch mode does.
  TOrvalisSession Core{TAppPaths::UnderHome(Home.Path(), Home.Path()), Prompts, false};
  TLogToFile& Log = Core.Log();
  TKzAppConfig* const Config = &Core.Config();
  TInputObject& Input = Core.Input;
  TOutputObject& Output = Core.Output;
  std::unique_ptr<TForm_Main> Window;
  // Checks every change the tree model announces, in every test, against Qt's model rules.
  std::unique_ptr<QAbstractItemModelTester> ModelTester;

  TSession() {
    Config->ShowTipsAtStart = false;
    Config->UseSavePositions = false;
    Window = std::make_unique<TForm_Main>(TMainServices{Core});
    ModelTester =
        std::make_unique<QAbstractItemModelTester>(&Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  }
  TForm_OutputTreeView& View() { return *Window->Form_OutputTreeView(); }
  TSizingTreeModel& Model() { return View().Model(); }
  void Size(const std::string& directory) {
    Window->Form_Input_Basic()->SetDirectory(QString::fromStdString(directory));
    Window->RunSizing(false);
  }
  // Names of the first node's children in display order.
  QStringList ChildNames() {
    const QModelIndex first = Model().index(0, 0);
    QStringList names;
    for (int r = 0; r < Model().rowCount(first); ++r) names << Model().index(r, 0, first).data().toString();
    return names;
  }
  QModelIndex ChildNamed(const QString& name) {
    const QModelIndex first = Model().index(0, 0);
    for (int r = 0; r < Model().rowCount(first); ++r)
      if (Model().index(r, 0, first).data().toString() == name) return Model().index(r, 0, first);
    return {};
  }
  QString Cell(const QModelIndex& row, TTreeColumn column) {
    return row.siblingAtColumn(static_cast<int>(column)).data(TSizingTreeModel::CellTextRole).toString();
  }
};

}  // namespace orvalis::test
