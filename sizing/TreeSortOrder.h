// The columns of the Sizing tree and the comparison that orders sibling directories by the
// sorted columns, first column first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvalis {

class TInputObject;
class TSizingNode;

enum class TTreeColumn : uint8_t {
  DirName,
  DirSize,
  DirFiles,
  DirDirectories,
  DirWastedSpace,
  DirPercentofParent,
  DirActSize,
  DirOwner,
  DirCompSize,
  DirLastCrtDate,
  DirLastModDate,
  DirLastAccDate,
  DirLastCrtSize,
  DirLastCrtFiles,
  DirLastModSize,
  DirLastModFiles,
  DirLastAccSize,
  DirLastAccFiles
};
inline constexpr int kTreeColumnCount = 18;

// Down keeps the comparison as it is (smaller first); Up reverses it.
enum class TSortMark : uint8_t { Down, Up };

struct TSortColumn {
  TTreeColumn Column;
  TSortMark Mark;
};

class TTreeSortOrder {
 public:
  TTreeSortOrder() = default;
  explicit TTreeSortOrder(std::vector<TSortColumn> columns) : Columns(std::move(columns)) {}

  // +1, 0 or -1.
  int Compare(const TSizingNode& a, const TSizingNode& b, const TInputObject& input) const;
  // Whether the first column compares texts (name, owner); such a sort makes each node's key
  // once (TextKey) instead of twice per comparison. Compare then equals the keys compared, the
  // first column's mark applied, and CompareAfterFirst where they are equal.
  bool FirstColumnIsText() const;
  std::string TextKey(const TSizingNode& node, const TInputObject& input) const;
  int CompareTextKeys(const std::string& a, const std::string& b) const;
  int CompareAfterFirst(const TSizingNode& a, const TSizingNode& b, const TInputObject& input) const;

  const std::vector<TSortColumn>& SortedColumns() const { return Columns; }
  void SetSortedColumns(std::vector<TSortColumn> columns) { Columns = std::move(columns); }
  // A new Sizing is sorted by one column: every sorted column but the first loses its mark.
  void KeepFirstColumnOnly();
  bool IsEmpty() const { return Columns.empty(); }

 private:
  std::vector<TSortColumn> Columns;
};

// Text of the "Directory Name" cell: the full name or its last path component.
std::string DirNameCellText(const TSizingNode& node, const TInputObject& input);

}  // namespace orvalis
