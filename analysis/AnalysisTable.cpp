/*
 * Leaves the rows where AddRow put them and sorts only Order, the list of row indexes that
 * DisplayedRow reads through.
 */
#include "analysis/AnalysisTable.h"

#include <algorithm>
#include <numeric>

#include "engine/TextCase.h"

namespace orvalis {

void TAnalysisTable::AddRow(TAnalysisRow row) {
  // Gives each row exactly one cell per column, so SortBy can index a valid column without
  // checking the row.
  row.resize(Cols.size());
  Rows.push_back(std::move(row));
  Order.push_back(Order.size());
}

void TAnalysisTable::ClearSort() {
  std::iota(Order.begin(), Order.end(), size_t{0});
  SortCol = kNoSort;
  Descending = false;
}

void TAnalysisTable::SortBy(int column, bool descending) {
  if (column < 0 || static_cast<size_t>(column) >= Cols.size()) return ClearSort();
  const auto c = static_cast<size_t>(column);
  // Starting from insertion order keeps ties in the statistic's order, whatever sort came before.
  std::iota(Order.begin(), Order.end(), size_t{0});
  if (Cols[c].Kind == TCellKind::Text) {
    std::vector<std::string> keys(Rows.size());
    for (size_t i = 0; i < Rows.size(); ++i) keys[i] = UpperCase(Rows[i][c].Text);
    // Descending swaps the operands, so ties still keep insertion order.
    std::stable_sort(Order.begin(), Order.end(),
                     [&](size_t a, size_t b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
  } else {
    std::stable_sort(Order.begin(), Order.end(), [&](size_t a, size_t b) {
      const double x = Rows[a][c].Number, y = Rows[b][c].Number;
      return descending ? y < x : x < y;
    });
  }
  SortCol = column;
  Descending = descending;
}

}  // namespace orvalis
