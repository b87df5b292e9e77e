// The value rules shared by the input editors: coded combo boxes, numeric edits and dates
// between the input specs' encodings and Qt's controls (colours: sizing/ui/TreeCells.h).
#pragma once

#include <QDateTime>
#include <QStringList>

#include "engine/DateTime.h"
#include "engine/InputEnums.h"
#include "engine/TextConversions.h"

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;

namespace orvalis {

// "None", "=", ">", "<", ">=", "<=": the item index is the comparison's value.
QComboBox* MakeComparisonCombo(QWidget* parent, const QString& name);
void ShowComparison(QComboBox* combo, TComparison value);
// None for "None", else the comparison by its text; the caller reads the number only then.
TComparison CollectedComparison(const QComboBox* combo);

// "None", "#", "%" for the rule of the "Other" slice.
QComboBox* MakeSliceCombo(QWidget* parent, const QString& name);
void ShowSliceRule(QComboBox* combo, TSliceRule value);
TSliceRule CollectedSliceRule(const QComboBox* combo);

// Age-category items, without and with Sum; index = category value.
QStringList AgeCategoryItems(bool sum);

// Whole-number edits that accept numbers only; the shown number follows the user's locale.
QSpinBox* MakeIntEdit(QWidget* parent, const QString& name, int minimum = INT32_MIN, int maximum = INT32_MAX);
// For 64-bit and floating values: whole numbers, rounded ties to even when collected.
QDoubleSpinBox* MakeWholeNumberEdit(QWidget* parent, const QString& name, double limit);

QDateTimeEdit* MakeDateTimeEdit(QWidget* parent, const QString& name);
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& value);

}  // namespace orvalis
