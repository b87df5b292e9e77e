#include "shell/ui/input/InputControls.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QSpinBox>
#include <cmath>

namespace orvalis {
namespace {

// The order is part of the stored meaning, since positions are cast to and from TComparison: ">"
// at position 2 stands for value 2. Moving an item would change what existing specs mean.
const QStringList kComparisonItems{QStringLiteral("None"), QStringLiteral("="),  QStringLiteral(">"),
                                   QStringLiteral("<"),    QStringLiteral(">="), QStringLiteral("<=")};

QComboBox* MakeCombo(QWidget* parent, const QString& name, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->addItems(items);
  return combo;
}

}  // namespace

QComboBox* MakeComparisonCombo(QWidget* parent, const QString& name) {
  return MakeCombo(parent, name, kComparisonItems);
}

void ShowComparison(QComboBox* combo, TComparison value) {
  const int index = static_cast<int>(value);
  // A value of 6 or more has no item and shows as "None".
  combo->setCurrentIndex(index < kComparisonItems.size() ? index : 0);
}

TComparison CollectedComparison(const QComboBox* combo) {
  // indexOf() gives -1 for a text that is not in the list and 0 for "None"; both become
  // TComparison::None. The text ">=" is found at 4 and gives value 4.
  const int index = kComparisonItems.indexOf(combo->currentText());
  return index > 0 ? static_cast<TComparison>(index) : TComparison::None;
}

QComboBox* MakeSliceCombo(QWidget* parent, const QString& name) {
  return MakeCombo(parent, name, {QStringLiteral("None"), QStringLiteral("#"), QStringLiteral("%")});
}

// Selects by text, so the order of the combo's items need not follow the values of TSliceRule.
void ShowSliceRule(QComboBox* combo, TSliceRule value) {
  switch (value) {
    case TSliceRule::Percentage: combo->setCurrentText(QStringLiteral("%")); break;
    case TSliceRule::Number: combo->setCurrentText(QStringLiteral("#")); break;
    default: combo->setCurrentText(QStringLiteral("None")); break;
  }
}

// Any text other than "None" and "%" counts as Number, so an item added to the combo needs a
// branch here and in ShowSliceRule().
TSliceRule CollectedSliceRule(const QComboBox* combo) {
  const QString text = combo->currentText();
  if (text == QLatin1String("None")) return TSliceRule::None;
  return text == QLatin1String("%") ? TSliceRule::Percentage : TSliceRule::Number;
}

// Both lists have ten items with matching positions, so a category keeps its index when Sum is
// switched. Index 3 reads "< 1 Month" with Sum and "8 Days - 1 Month" without.
QStringList AgeCategoryItems(bool sum) {
  if (sum)
    return {QStringLiteral("None"),      QStringLiteral("< 1 Day"),    QStringLiteral("< 1 Week"),
            QStringLiteral("< 1 Month"), QStringLiteral("< 2 Months"), QStringLiteral("< 6 Months"),
            QStringLiteral("< 1 Year"),  QStringLiteral("< 2 Years"),  QStringLiteral("< 4 Years"),
            QStringLiteral("> 4 Years")};
  return {QStringLiteral("None"),
          QStringLiteral("< 1 Day"),
          QStringLiteral("2 - 7 Days"),
          QStringLiteral("8 Days - 1 Month"),
          QStringLiteral("1 - 2 Months"),
          QStringLiteral("2 - 6 Months"),
          QStringLiteral("6 Months - 1 Year"),
          QStringLiteral("1 - 2 Years"),
          QStringLiteral("2 - 4 Years"),
          QStringLiteral("> 4 Years")};
}

QSpinBox* MakeIntEdit(QWidget* parent, const QString& name, int minimum, int maximum) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  edit->setRange(minimum, maximum);
  edit->setGroupSeparatorShown(true);
  edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return edit;
}

// The range runs evenly to both sides of zero. A double holds every whole number exactly only up
// to 2 to the power of 53, so larger 64-bit values can lose their last digits.
QDoubleSpinBox* MakeWholeNumberEdit(QWidget* parent, const QString& name, double limit) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setObjectName(name);
  edit->setDecimals(0);
  edit->setRange(-limit, limit);
  edit->setGroupSeparatorShown(true);
  edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return edit;
}

QDateTimeEdit* MakeDateTimeEdit(QWidget* parent, const QString& name) {
  auto* edit = new QDateTimeEdit(parent);
  edit->setObjectName(name);
  edit->setCalendarPopup(true);
  // Day 0 of the stored dates is the earliest value the input specs hold.
  edit->setMinimumDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  // The user's date order with a four-digit year (a two-digit year would read back as 19xx).
  QString date = QLocale().dateFormat(QLocale::ShortFormat);
  // dd.MM.yy becomes dd.MM.yyyy. The test comes first because the replacement works on each "yy"
  // and would turn an existing "yyyy" into eight letters.
  if (!date.contains(QLatin1String("yyyy"))) date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  edit->setDisplayFormat(date + QStringLiteral(" HH:mm:ss"));
  return edit;
}

// Goes through calendar and clock parts, as FromQDateTime() does on the way back, so no time zone
// offset is added to the stored value.
QDateTime ToQDateTime(TDateTime value) {
  const TDateTimeParts p = DecodeDateTime(value);
  return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second, p.Millisecond));
}

TDateTime FromQDateTime(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  TDateTimeParts parts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
  // Parts that cannot be encoded come back as kNoDate, so the caller gets no error to handle.
  return TryEncodeDateTime(parts).value_or(kNoDate);
}

}  // namespace orvalis
