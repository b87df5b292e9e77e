#include "reports/AnalysisRows.h"

#include <QDateTime>
#include <array>

namespace orvalis {
namespace {

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

class TKeyedRows final : public TReportRowSource {
 public:
  explicit TKeyedRows(const TKeyedStats& stats) : Stats(stats) {}
  int RowCount() const override { return static_cast<int>(Stats.Count()); }
  QVariant Value(int row, const QString& field) const override {
    if (row < 0 || row >= RowCount()) return {};
    const auto& entry = Stats[static_cast<size_t>(row)];
    if (Is(field, "Catagory")) return QString::fromStdString(entry.Key);
    if (Is(field, "Size")) return entry.Info.TotSize;
    if (Is(field, "Files")) return entry.Info.TotFile;
    return {};
  }

 private:
  const TKeyedStats& Stats;
};

// Normal first, then the others as the attribute list shows them.
constexpr std::array<size_t, 9> kAttributeRowOrder{5, 0, 1, 2, 4, 3, 6, 7, 8};

class TAttributeRows final : public TReportRowSource {
 public:
  explicit TAttributeRows(const TOutputObject& output) : Output(output) {}
  // The attribute list is filled only once the size bands exist.
  int RowCount() const override { return Output.FileCustSizeStats.Count() > 0 ? 9 : 0; }
  QVariant Value(int row, const QString& field) const override {
    if (row < 0 || row >= RowCount()) return {};
    const TStatInfo& entry = Output.AttrStats[kAttributeRowOrder[static_cast<size_t>(row)]];
    if (Is(field, "Catagory")) return QString::fromStdString(entry.Name);
    if (Is(field, "Size")) return entry.TotSize;
    if (Is(field, "Files")) return entry.TotFile;
    return {};
  }

 private:
  const TOutputObject& Output;
};

class TTimeRows final : public TReportRowSource {
 public:
  explicit TTimeRows(const TOutputObject& output) : Output(output) {}
  int RowCount() const override { return static_cast<int>(TBaseTimeStats::kCount); }
  QVariant Value(int row, const QString& field) const override {
    if (row < 0 || row >= RowCount()) return {};
    const auto i = static_cast<size_t>(row);
    if (Is(field, "Catagory")) return QString::fromStdString(Output.CreateTimeStats[i].Name);
    if (Is(field, "CreateFiles")) return Output.CreateTimeStats[i].TotFile;
    if (Is(field, "CreateSize")) return Output.CreateTimeStats[i].TotSize;
    if (Is(field, "WriteFiles")) return Output.WriteTimeStats[i].TotFile;
    if (Is(field, "WriteSize")) return Output.WriteTimeStats[i].TotSize;
    if (Is(field, "AccessFiles")) return Output.AccessTimeStats[i].TotFile;
    if (Is(field, "AccessSize")) return Output.AccessTimeStats[i].TotSize;
    return {};
  }

 private:
  const TOutputObject& Output;
};

class TTopFileRows final : public TReportRowSource {
 public:
  explicit TTopFileRows(const TTop10Stats& stats) : Stats(stats) {}
  int RowCount() const override { return static_cast<int>(Stats.Count()); }
  QVariant Value(int row, const QString& field) const override {
    if (row < 0 || row >= RowCount()) return {};
    const auto& entry = Stats[static_cast<size_t>(row)];
    if (Is(field, "FileName")) return QString::fromStdString(entry.Key);
    if (Is(field, "Size")) return entry.Info.FileSize;
    if (Is(field, "Date")) return DateValue(entry.Info.FileModDate);
    if (Is(field, "Path")) return QString::fromStdString(DirectoryOf(entry.Info.FullPath));
    return {};
  }

 private:
  // The directory part with its trailing separator.
  static std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }
  const TTop10Stats& Stats;
};

}  // namespace

QVariant DateValue(TDateTime value) {
  if (value == kNoDate) return {};
  const TDateTimeParts p = DecodeDateTime(value);
  const QDateTime result(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second));
  return result.isValid() ? QVariant(result) : QVariant();
}

std::unique_ptr<TReportRowSource> MakeAnalysisRows(TReportKind kind, const TOutputObject& output) {
  switch (kind) {
    case TReportKind::Size: return std::make_unique<TKeyedRows>(output.FileCustSizeStats);
    case TReportKind::Attribute: return std::make_unique<TAttributeRows>(output);
    case TReportKind::CreateDate: return std::make_unique<TKeyedRows>(output.FileCustCreateDateStats);
    case TReportKind::WriteDate: return std::make_unique<TKeyedRows>(output.FileCustWriteDateStats);
    case TReportKind::AccessDate: return std::make_unique<TKeyedRows>(output.FileCustAccessDateStats);
    case TReportKind::FileType: return std::make_unique<TKeyedRows>(output.FileTypeStats);
    case TReportKind::Extension: return std::make_unique<TKeyedRows>(output.FileExtentStats);
    case TReportKind::Owner: return std::make_unique<TKeyedRows>(output.FileOwnerStats);
    case TReportKind::NameSize: return std::make_unique<TKeyedRows>(output.FileCustNameSizeStats);
    case TReportKind::Time: return std::make_unique<TTimeRows>(output);
    case TReportKind::Top10Largest: return std::make_unique<TTopFileRows>(output.Top10FileSizeStats);
    case TReportKind::Top10Oldest: return std::make_unique<TTopFileRows>(output.Top10FileOldDateStats);
    default: return nullptr;
  }
}

}  // namespace orvalis
