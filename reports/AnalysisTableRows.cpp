/*
 * Serves the table of an analysis list as report records and pairs each analysis report with its
 * statistic. A field name goes through ColumnOf to a column index, and Value then reads that cell
 * as the column's kind demands. The caption table bridges the names used in report layouts and the
 * captions of the list.
 */
#include "reports/AnalysisTableRows.h"

#include <array>

#include "reports/AnalysisRows.h"

namespace orvalis {
namespace {

struct TFieldColumn {
  const char* Field;
  const char* Caption;
};

// Report fields whose list column has another caption; the others share their caption.
constexpr std::array<TFieldColumn, 9> kFieldColumns{{{"Catagory", "Breakdown"},
                                                     {"Size", "Total Size"},
                                                     {"Files", "Total Files"},
                                                     {"CreateFiles", "Create Files"},
                                                     {"CreateSize", "Create Size"},
                                                     {"WriteFiles", "Write Files"},
                                                     {"WriteSize", "Write Size"},
                                                     {"AccessFiles", "Access Files"},
                                                     {"AccessSize", "Access Size"}}};

// Each kind and each statistic stands here once, so the two lookups below undo each other for the
// listed pairs.
constexpr std::array<std::pair<TReportKind, TAnalysisStat>, 12> kReportStatistics{{
    {TReportKind::Size, TAnalysisStat::Size},
    {TReportKind::Attribute, TAnalysisStat::Attribute},
    {TReportKind::CreateDate, TAnalysisStat::CreateDate},
    {TReportKind::WriteDate, TAnalysisStat::WriteDate},
    {TReportKind::AccessDate, TAnalysisStat::AccessDate},
    {TReportKind::NameSize, TAnalysisStat::NameSize},
    {TReportKind::FileType, TAnalysisStat::Type},
    {TReportKind::Extension, TAnalysisStat::Extension},
    {TReportKind::Owner, TAnalysisStat::Owner},
    {TReportKind::Time, TAnalysisStat::Time},
    {TReportKind::Top10Largest, TAnalysisStat::TopLargest},
    {TReportKind::Top10Oldest, TAnalysisStat::TopOldest},
}};

}  // namespace

// A kind without a pair, such as Drive, yields Size, so a caller cannot tell it from the real Size
// report.
TAnalysisStat StatisticOfReport(TReportKind kind) {
  for (const auto& [report, stat] : kReportStatistics)
    if (report == kind) return stat;
  return TAnalysisStat::Size;
}

TReportKind ReportOfStatistic(TAnalysisStat stat) {
  for (const auto& [report, s] : kReportStatistics)
    if (s == stat) return report;
  return TReportKind::Size;
}

TAnalysisTableRows::TAnalysisTableRows(TAnalysisTable table) : Table(std::move(table)) {}

int TAnalysisTableRows::ColumnOf(const QString& field) const {
  // Takes the first column whose caption matches in any letter case, or gives -1.
  const auto columnNamed = [this](const QString& caption) {
    for (size_t i = 0; i < Table.ColumnCount(); ++i)
      if (caption.compare(QString::fromStdString(Table.Columns()[i].Caption), Qt::CaseInsensitive) == 0)
        return static_cast<int>(i);
    return -1;
  };
  // A column of the field's own name first (the top lists' "Size"), else its other caption.
  if (const int own = columnNamed(field); own >= 0) return own;
  // On a list without a "Files" column, "Files" is sought again as "Total Files"; if that is
  // absent too, the result is still -1.
  for (const TFieldColumn& c : kFieldColumns)
    if (field.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0) return columnNamed(QLatin1String(c.Caption));
  return -1;
}

QVariant TAnalysisTableRows::Value(int row, const QString& field) const {
  const int column = ColumnOf(field);
  // A column of -1 must be caught here, since the cast below would turn it into a huge index.
  if (row < 0 || row >= RowCount() || column < 0) return {};
  const auto c = static_cast<size_t>(column);
  const TAnalysisCell& cell = Table.DisplayedCell(static_cast<size_t>(row), c);
  switch (Table.Columns()[c].Kind) {
    case TCellKind::Number: return cell.Number;
    // A date cell keeps its date in Number as well, so the column's kind decides how that number
    // is read.
    case TCellKind::Date: return DateValue(cell.Number);
    case TCellKind::Text: break;
  }
  return QString::fromStdString(cell.Text);
}

}  // namespace orvalis
