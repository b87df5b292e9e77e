// The NetWare trustee lines of one directory as the rights grid shows them: the trustee and a
// check column per rights letter.
#pragma once

#include <vector>

#include "sizing/PermissionRows.h"
#include "sizing/ui/PermissionGridModel.h"

namespace orvalis {

class TNovellRightsModel final : public TPermissionGridModel {
  Q_OBJECT

 public:
  static constexpr int ColumnCount = 1 + kNovellRightCount;

  explicit TNovellRightsModel(QObject* parent = nullptr);

  void SetLines(const std::vector<std::string>& lines);
  void Clear() { SetLines({}); }
  static int ColumnNamed(const QString& name);

 private:
  size_t RowCount() const override { return Rows.size(); }
  QString Text(size_t row, int column) const override;
  bool Checked(size_t row, int column) const override;

  std::vector<TNovellRightsLine> Rows;
};

}  // namespace orvalis
