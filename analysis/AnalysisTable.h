// The rows of one analysis list as the list shows them: each cell keeps its text and the number
// it stands for, and the table keeps the order the user sorted it into. A report reads the rows
// through DisplayedRow, so it prints exactly what the list shows, in the same order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvalis {

enum class TCellKind { Text, Number, Date };

struct TAnalysisColumn {
  std::string Caption;
  TCellKind Kind = TCellKind::Text;
  bool RightAligned = false;
};

struct TAnalysisCell {
  std::string Text;   // as formatted ("%15.0n" numbers keep their padding)
  double Number = 0;  // the value behind the text; dates as day numbers
};

using TAnalysisRow = std::vector<TAnalysisCell>;

class TAnalysisTable {
 public:
  static constexpr int kNoSort = -1;

  TAnalysisTable() = default;
  explicit TAnalysisTable(std::vector<TAnalysisColumn> columns) : Cols(std::move(columns)) {}

  const std::vector<TAnalysisColumn>& Columns() const { return Cols; }
  size_t ColumnCount() const { return Cols.size(); }
  size_t RowCount() const { return Rows.size(); }
  bool IsEmpty() const { return Rows.empty(); }

  void AddRow(TAnalysisRow row);
  // Row i in the order shown (the statistic's own order until SortBy).
  const TAnalysisRow& DisplayedRow(size_t i) const { return Rows[Order[i]]; }
  const TAnalysisCell& DisplayedCell(size_t i, size_t column) const { return DisplayedRow(i)[column]; }

  // Stable sort by one column: numbers and dates by their value, text without regard to case.
  void SortBy(int column, bool descending);
  // Back to the statistic's order.
  void ClearSort();
  int SortColumn() const { return SortCol; }
  bool SortDescending() const { return Descending; }

 private:
  std::vector<TAnalysisColumn> Cols;
  std::vector<TAnalysisRow> Rows;
  std::vector<size_t> Order;
  int SortCol = kNoSort;
  bool Descending = false;
};

}  // namespace orvalis
