// The cluster scenario view: the directory focused in the tree as it is stored now, beside the
// same directory on a volume of the cluster size the user picks.
#pragma once

#include <functional>

#include "analysis/ClusterScenario.h"
#include "shell/session/OrvalisSession.h"
#include "shell/ui/dock/BaseDockingForm.h"

class QChart;
class QComboBox;
class QLabel;

namespace orvalis {

class TForm_OutputTreeView;
class TSizingNode;
class TOutputObject;

struct TClusterViewServices {
  TOutputObject& Output;
  TOrvalisSession& Session;        // the tree, and what happens to it
  TForm_OutputTreeView& TreeView;  // the focused directory and the tree's commands
  std::function<bool()> SizingInProgress;
};

class TForm_OutputClusterView final : public TForm_BaseOutputDock, private TScopedSessionObserver {
  Q_OBJECT

 public:
  explicit TForm_OutputClusterView(TClusterViewServices services, QWidget* parent = nullptr);

  // Refills both sections from the tree's focused directory; nothing while a Sizing runs.
  void Recompute();
  void ScenarioChanged();

  QComboBox* ComboBox_SenarioClusterSize = nullptr;
  QLabel* Label_CurrentClusterSize = nullptr;
  QLabel* Label_CurrentDirectory = nullptr;
  QLabel* Label_NumberofFiles = nullptr;
  QLabel* Label_NumberofClusters = nullptr;
  QLabel* Label_CurrScannedSize = nullptr;
  QLabel* Label_CurrActualSize = nullptr;
  QLabel* Label_CurrWastedSpace = nullptr;
  QLabel* Label_ScenarioNumberofClusters = nullptr;
  QLabel* Label_ScenarioScannedSize = nullptr;
  QLabel* Label_ScenarioActualSize = nullptr;
  QLabel* Label_ScenarioWastedSpace = nullptr;
  QChart* Chart_CurrentScenario = nullptr;
  QChart* Chart_ChangedScenario = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const TSizingNode* DirectoryNode() const;
  const TDirInfo* Directory() const;
  void ShowNoSizing();
  // Its figures are of a Sizing, or a branch, about to go.
  void RunStarted() override { ShowNoSizing(); }
  void TreeReplacing() override { ShowNoSizing(); }
  void NodeRemoving(const TSizingNode&) override { ShowNoSizing(); }

  TClusterViewServices S;
};

}  // namespace orvalis
