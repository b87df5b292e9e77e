/*
 * Resolves a band field to a value and turns a value into text, as two separate steps without
 * shared state. An invalid or null value becomes an empty string, so a field that cannot be
 * resolved prints as a blank.
 */
#include "reports/ReportValues.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace orvalis {
namespace {

// Counts the characters after the first dot: "#,0.00" has six with the dot at index 3, so 6 - 3 -
// 1 = 2.
int DecimalsOf(const QString& format) {
  const qsizetype dot = format.indexOf(u'.');
  return dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
}

}  // namespace

QString PrintedText(const QVariant& value, const QString& format) {
  if (!value.isValid() || value.isNull()) return {};
  const QLocale locale;
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
      const double number = value.toDouble();
      QLocale shown = locale;
      if (format.isEmpty()) {
        // Without a format 1234 prints no decimals and 1234.5 prints as two, 50.
        const bool whole = std::nearbyint(number) == number;
        return shown.toString(number, 'f', whole ? 0 : 2);
      }
      // "#,0" groups even where the locale (C) would not, as the views do.
      shown.setNumberOptions(format.contains(u',') ? shown.numberOptions() & ~QLocale::OmitGroupSeparator
                                                   : shown.numberOptions() | QLocale::OmitGroupSeparator);
      return shown.toString(number, 'f', DecimalsOf(format));
    }
    case QMetaType::QDateTime: return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    default: return value.toString();
  }
}

QVariant BandFieldValue(const TReportRowSource* source, int row, const QString& field, const TPagePosition& position) {
  // The page names are tested before the source, so a source field of the same name is never
  // reached.
  if (field.compare(kPageField, Qt::CaseInsensitive) == 0) return position.Page + 1;
  if (field.compare(kPageCountField, Qt::CaseInsensitive) == 0) return position.PageCount;
  if (field.compare(kPageOfField, Qt::CaseInsensitive) == 0)
    return QStringLiteral("Page %1 of %2").arg(position.Page + 1).arg(position.PageCount);
  return source ? source->Value(row, field) : QVariant();
}

}  // namespace orvalis
