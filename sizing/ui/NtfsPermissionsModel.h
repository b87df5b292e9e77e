// The access entries of one directory as the permissions grid shows them: the trustee, whether
// the entry allows or denies, a check column per right and per inheritance flag.
#pragma once

#include <vector>

#include "engine/FileAccessStats.h"
#include "sizing/ui/PermissionGridModel.h"

namespace orvalis {

class TNtfsPermissionsModel final : public TPermissionGridModel {
  Q_OBJECT

 public:
  static constexpr int UserColumn = 0;
  static constexpr int TypeColumn = 1;
  static constexpr int FirstRightColumn = 2;
  static constexpr int FirstFlagColumn = 16;
  static constexpr int ColumnCount = 21;

  explicit TNtfsPermissionsModel(QObject* parent = nullptr);

  // The rows are a copy: the grid never points into a tree that may change under it.
  void SetEntries(std::vector<TFileAccessStats::TEntry> entries);
  void Clear() { SetEntries({}); }
  // The column whose component name is given, or -1.
  static int ColumnNamed(const QString& name);

 private:
  size_t RowCount() const override { return Rows.size(); }
  QString Text(size_t row, int column) const override;
  bool Checked(size_t row, int column) const override;

  std::vector<TFileAccessStats::TEntry> Rows;
};

}  // namespace orvalis
