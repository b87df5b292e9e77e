/*
 * Shows one of two grids for the focused directory, with a note above them when there is nothing
 * to list. Both models and both grids are built once and live as long as the pane. FillPermissions
 * picks the visible grid, empties both models through Clear, then loads the one that matches the
 * kind of share.
 */
#include "sizing/ui/PermissionsPane.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "engine/PathRoutines.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/NovellRightsModel.h"
#include "sizing/ui/NtfsPermissionsModel.h"

namespace orvalis {
namespace {

QTreeView* NewGrid(const QString& name, TPermissionGridModel* model, QWidget* parent) {
  auto* grid = new QTreeView(parent);
  grid->setObjectName(name);
  grid->setRootIsDecorated(false);
  grid->setUniformRowHeights(true);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The model has to be attached before the widths are set, because a header without a model has
  // no sections to resize.
  grid->setModel(model);
  grid->header()->setStretchLastSection(false);
  // Stays below the 26 given to a check column, as the header's minimum holds in every resize
  // mode.
  grid->header()->setMinimumSectionSize(22);
  grid->setColumnWidth(0, 200);
  // With two text columns, column 0 is 200 wide, column 1 is 70, and each column from 2 on is 26.
  for (int c = 1; c < model->columnCount(); ++c) grid->setColumnWidth(c, c < model->TextColumns() ? 70 : 26);
  return grid;
}

}  // namespace

TPermissionsPane::TPermissionsPane(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PermissionRows = new TNtfsPermissionsModel(this);
  RightsRows = new TNovellRightsModel(this);
  dxTreeList_Permissions = NewGrid(QStringLiteral("dxTreeList_Permissions"), PermissionRows, this);
  dxTreeList_Permissions->setToolTip(QStringLiteral("Permissions of the currently highlighted directory"));
  dxTreeList_NovellRights = NewGrid(QStringLiteral("dxTreeList_NovellRights"), RightsRows, this);
  dxTreeList_NovellRights->setToolTip(QStringLiteral("Trustee rights of the currently highlighted directory"));
  Label_PermissionsNote = new QLabel(this);
  Label_PermissionsNote->setObjectName(QStringLiteral("Label_PermissionsNote"));
  Label_PermissionsNote->setWordWrap(true);
  Label_PermissionsNote->hide();
  layout->addWidget(Label_PermissionsNote);
  layout->addWidget(dxTreeList_Permissions);
  layout->addWidget(dxTreeList_NovellRights);
  dxTreeList_NovellRights->hide();
}

// Empties both models, the hidden one too, so no rows of an earlier directory remain when the
// grids are switched. Which grid is visible does not change here.
void TPermissionsPane::Clear() {
  PermissionRows->Clear();
  RightsRows->Clear();
  Label_PermissionsNote->hide();
}

void TPermissionsPane::FillPermissions(const TSizingNode* node, bool isNovellShare) {
  dxTreeList_Permissions->setVisible(!isNovellShare);
  dxTreeList_NovellRights->setVisible(isNovellShare);
  // Has to come before the early return below, so that a null node or an FTP entry leaves an empty
  // grid and no note.
  Clear();
  if (!node || IsFtpEntry(node->Name())) return;
  if (isNovellShare) {
    RightsRows->SetLines(node->Data().Rights.Items());
    return;
  }
  PermissionRows->SetEntries(node->Data().Permissions.Items());
  // A directory read with the statistic on has at least its error entry; a title has none.
  if (node->Data().Permissions.Count() == 0 && !node->Data().IsRoot()) {
    Label_PermissionsNote->setText(
        QStringLiteral("No permissions to show: File Permission Stats were not gathered in this Sizing.  Tick "
                       "\"File Permission Stats\" in Input - Basic and size again."));
    Label_PermissionsNote->show();
  }
}

}  // namespace orvalis
