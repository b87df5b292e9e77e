/*
 * Keeps header and footer values in a short list searched linearly; setting a name again, in
 * whatever case, replaces its value instead of adding a second entry.
 */
#include "reports/ReportRowSource.h"

namespace orvalis {

void TFieldListSource::Set(const QString& field, QVariant value) {
  for (auto& [name, current] : Fields) {
    if (name.compare(field, Qt::CaseInsensitive) == 0) {
      current = std::move(value);
      return;
    }
  }
  Fields.emplace_back(field, std::move(value));
}

QVariant TFieldListSource::Value(int row, const QString& field) const {
  if (row != 0) return {};
  for (const auto& [name, value] : Fields)
    if (name.compare(field, Qt::CaseInsensitive) == 0) return value;
  return {};
}

}  // namespace orvalis
