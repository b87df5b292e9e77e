// The files of the focused directory as a table model over the core's file records; sorts by
// any column (sizes and dates by value, texts without regard to case).
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "engine/FileInfo.h"

namespace orvalis {

class TDirDetailsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { FileName, Size, CompSize, CrtDate, ModDate, AccDate, Attr, Owner, ColumnCount };
  // True for a file that carries the compressed attribute (drawn in blue, aqua when selected).
  static constexpr int CompressedRole = Qt::UserRole + 1;

  explicit TDirDetailsModel(QObject* parent = nullptr);

  void SetFiles(std::vector<TFileInfo> files);
  void Clear() { SetFiles({}); }
  const TFileInfo* FileAt(const QModelIndex& index) const;
  const std::vector<TFileInfo>& Files() const { return Rows; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The six letters R H S V D A of the attribute bits, "-" for each bit not set.
  static QString AttributeText(uint32_t attr);

 private:
  std::vector<TFileInfo> Rows;
  int SortColumn = -1;
  Qt::SortOrder Order = Qt::AscendingOrder;
};

}  // namespace orvalis
