// A grid of one directory's trustees: text columns first (the trustee, ...), then a check
// column per right or flag. The NTFS permissions grid and the NetWare rights grid share the
// column table, the header and the cells; they differ only in their rows.
#pragma once

#include <QAbstractTableModel>
#include <span>

namespace orvalis {

class TPermissionGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The component name of a column ("dxTreeList_PermissionsColumn_ReadData"), for the header.
  static constexpr int ColumnNameRole = Qt::UserRole + 1;

  struct TColumn {
    const char* Name;  // after the grid's prefix
    const char* Caption;
    const char* Tip;  // the captions repeat letters; the tip says which right is meant (null: the name)
  };

  int TextColumns() const { return FirstCheckColumn; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 protected:
  TPermissionGridModel(const char* namePrefix, std::span<const TColumn> columns, int firstCheckColumn, QObject* parent);
  // The column of columns whose component name is given, or -1.
  static int ColumnNamedIn(const char* namePrefix, std::span<const TColumn> columns, const QString& name);

  virtual size_t RowCount() const = 0;
  virtual QString Text(size_t row, int column) const = 0;
  virtual bool Checked(size_t row, int column) const = 0;

 private:
  QString ComponentName(const TColumn& column) const;

  const char* NamePrefix;
  std::span<const TColumn> Columns;
  int FirstCheckColumn;
};

}  // namespace orvalis
