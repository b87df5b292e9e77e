// The left half of every database dialog: "Available Databases:" and the "Available Sizings:"
// of the one picked. Picking a database opens it (creating or upgrading its schema) and lists
// its Sizings, newest first.
#pragma once

#include <QWidget>

#include "database/StoredSizing.h"

class QListWidget;
class QTableView;

namespace orvalis {

class TDataModule_Main;
class TSizingListModel;

class TDatabasePicker final : public QWidget {
  Q_OBJECT

 public:
  TDatabasePicker(TDataModule_Main& module, QWidget* parent = nullptr);

  // Refills the database list and picks name, or the first database when name is not listed
  // and pickFirst is set. False when the list is empty.
  bool FillDatabases(const QString& name, bool pickFirst);
  // Opens the database and lists its Sizings; false when it cannot be opened.
  bool PickDatabase(const QString& name);
  void RefreshSizings();
  // The database whose Sizings are listed; empty when none is.
  QString SelectedDatabase() const;
  // The Sizing under the cursor, or nullptr.
  const TSizingSummary* CurrentSizing() const;
  const std::vector<TSizingSummary>& Sizings() const;

  QListWidget* ListBox_Databases = nullptr;
  QTableView* Grid_Sizings = nullptr;

 signals:
  void CurrentSizingChanged();

 private:
  TDataModule_Main& Module;
  TSizingListModel* Model = nullptr;
  QString Selected;
  bool Filling = false;  // the list changes by program, not by the user
};

}  // namespace orvalis
