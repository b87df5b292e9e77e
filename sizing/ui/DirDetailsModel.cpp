/*
 * Presents a flat list of file records as table cells and keeps them in the order the user last
 * chose. SetFiles swaps in a new list and sorts it again by the remembered column, so the order
 * survives a change of directory. sort rearranges Rows itself, which means a view row is always an
 * index into Rows and FileAt needs no mapping.
 */
#include "sizing/ui/DirDetailsModel.h"

#include <QColor>
#include <algorithm>

#include "engine/InputEnums.h"
#include "engine/VisibleText.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

// Indexed by TColumn, so the order and the number of captions have to follow that enum.
const char* const kCaptions[] = {"Name",        "Size",        "Compressed", "Create Date",
                                 "Modify Date", "Access Date", "Attr",       "Owner"};

// A date that formats to an empty text is shown as " Unknown"; the leading blank keeps the text
// off the cell's edge.
QString DateCell(TDateTime date) {
  const QString text = FormatShortDateTime(date);
  return text.isEmpty() ? QStringLiteral(" Unknown") : QStringLiteral(" ") + text;
}

bool IsCompressed(const TFileInfo& file) { return (file.Attr & FileAttr::Compressed) != 0; }

// Negative, zero or positive as a orders before, with or after b by the column.
int Compare(const TFileInfo& a, const TFileInfo& b, int column) {
  // Returns 0 for equal values, which lets the stable sort keep their present order.
  const auto byValue = [](double x, double y) { return x < y ? -1 : (y < x ? 1 : 0); };
  const auto byText = [](const std::string& x, const std::string& y) {
    return QString::fromStdString(x).compare(QString::fromStdString(y), Qt::CaseInsensitive);
  };
  switch (column) {
    case TDirDetailsModel::FileName: return byText(a.FileName, b.FileName);
    case TDirDetailsModel::Size: return byValue(a.Size, b.Size);
    case TDirDetailsModel::CompSize: return byValue(a.CompSize, b.CompSize);
    case TDirDetailsModel::CrtDate: return byValue(a.CrtDate, b.CrtDate);
    case TDirDetailsModel::ModDate: return byValue(a.ModDate, b.ModDate);
    case TDirDetailsModel::AccDate: return byValue(a.AccDate, b.AccDate);
    case TDirDetailsModel::Attr:
      return TDirDetailsModel::AttributeText(a.Attr).compare(TDirDetailsModel::AttributeText(b.Attr));
    case TDirDetailsModel::Owner: return byText(a.Owner, b.Owner);
    default: return 0;
  }
}

}  // namespace

TDirDetailsModel::TDirDetailsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Bit 0 is R and bit 5 is A, so 0x21 gives "R----A". Higher bits are ignored.
QString TDirDetailsModel::AttributeText(uint32_t attr) {
  static const char letters[] = {'R', 'H', 'S', 'V', 'D', 'A'};
  QString text;
  for (int bit = 0; bit < 6; ++bit) text += (attr & (1u << bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
  return text;
}

// The sort runs after endResetModel because it emits layout signals of its own, which must not
// fall inside a reset.
void TDirDetailsModel::SetFiles(std::vector<TFileInfo> files) {
  beginResetModel();
  Rows = std::move(files);
  endResetModel();
  if (SortColumn >= 0) sort(SortColumn, Order);
}

// The pointer goes into Rows and is invalid after the next SetFiles or sort; copy the record to
// keep it longer.
const TFileInfo* TDirDetailsModel::FileAt(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= static_cast<int>(Rows.size())) return nullptr;
  return &Rows[static_cast<size_t>(index.row())];
}

int TDirDetailsModel::rowCount(const QModelIndex& parent) const {
  // Zero below a valid parent tells the views that this is a table and no tree.
  return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TDirDetailsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TDirDetailsModel::data(const QModelIndex& index, int role) const {
  const TFileInfo* file = FileAt(index);
  if (!file) return {};
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case FileName: return QString::fromStdString(VisibleText(file->FileName));
        case Size: return FormatLocaleNumber(file->Size, 15);
        case CompSize: return FormatLocaleNumber(file->CompSize, 15);
        case CrtDate: return DateCell(file->CrtDate);
        case ModDate: return DateCell(file->ModDate);
        case AccDate: return DateCell(file->AccDate);
        case Attr: return AttributeText(file->Attr);
        case Owner: return QString::fromStdString(file->Owner);
        default: return {};
      }
    case Qt::TextAlignmentRole:
      if (index.column() == Size || index.column() == CompSize) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case Qt::ForegroundRole: return IsCompressed(*file) ? QColor(Qt::blue) : QColor(Qt::black);
    case CompressedRole: return IsCompressed(*file);
    default: return {};
  }
}

QVariant TDirDetailsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The range check guards the direct index into kCaptions.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  return QString::fromLatin1(kCaptions[section]);
}

// Sorts positions first and moves the records afterwards. Sizes 30, 10, 20 in ascending order give
// positions {1, 2, 0}, and newRow becomes {2, 0, 1}: the old row 0 now stands at row 2.
void TDirDetailsModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= ColumnCount) return;
  SortColumn = column;
  Order = order;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Taken after layoutAboutToBeChanged, when the views have stored their persistent indexes, and
  // before Rows moves, so that the old row numbers still hold.
  const QModelIndexList before = persistentIndexList();
  std::vector<size_t> positions(Rows.size());
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
  std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
    const int c = Compare(Rows[a], Rows[b], column);
    // Descending asks for c > 0 instead of negating the ascending test, so equal files keep their
    // order and the comparison stays a strict ordering.
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  std::vector<TFileInfo> sorted;
  sorted.reserve(Rows.size());
  std::vector<int> newRow(Rows.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    newRow[positions[i]] = static_cast<int>(i);
    sorted.push_back(std::move(Rows[positions[i]]));
  }
  Rows = std::move(sorted);
  // Selection and current row follow their files through this mapping instead of staying at the
  // old row numbers.
  for (const QModelIndex& old : before)
    changePersistentIndex(old, index(newRow[static_cast<size_t>(old.row())], old.column()));
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace orvalis
