// The permissions pane of the tree view: the access entries of the focused directory in the
// NTFS grid, or its trustee lines in the NetWare grid for a Sizing of a NetWare volume.
#pragma once

#include <QWidget>

class QLabel;
class QTreeView;

namespace orvalis {

class TNovellRightsModel;
class TNtfsPermissionsModel;
class TSizingNode;

class TPermissionsPane final : public QWidget {
  Q_OBJECT

 public:
  explicit TPermissionsPane(QWidget* parent = nullptr);

  // Shows the grid of the kind and fills it from the node; an FTP node or no node leaves the
  // grid empty.
  void FillPermissions(const TSizingNode* node, bool isNovellShare);
  void Clear();

  QTreeView& PermissionsGrid() { return *dxTreeList_Permissions; }
  QTreeView& RightsGrid() { return *dxTreeList_NovellRights; }
  TNtfsPermissionsModel& PermissionsModel() { return *PermissionRows; }
  TNovellRightsModel& RightsModel() { return *RightsRows; }
  // Shown over an empty grid when the Sizing has no permissions to show.
  QLabel& Note() { return *Label_PermissionsNote; }

 private:
  QTreeView* dxTreeList_Permissions = nullptr;
  QTreeView* dxTreeList_NovellRights = nullptr;
  QLabel* Label_PermissionsNote = nullptr;
  TNtfsPermissionsModel* PermissionRows = nullptr;
  TNovellRightsModel* RightsRows = nullptr;
};

}  // namespace orvalis
