// The short texts in which the XML files and the databases store the model's enumerations,
// sets, flags and numbers. Every conversion is a pair: value to text, text back to value; the
// readers accept exactly what the writers produce. Booleans, date-times and colours live in
// engine/TextConversions.h and are re-exported here so that stores include one header.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/InputEnums.h"
#include "engine/TextConversions.h"

namespace orvalis {

// A stored number or time that does not convert.
class TConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whole numbers: plain decimal. Reading allows surrounding blanks and a sign; anything else,
// or a value outside the target width, throws TConversionError.
std::string IntToText(int64_t value);
int32_t TextToInt32(std::string_view text);
int64_t TextToInt64(std::string_view text);
uint32_t TextToUInt32(std::string_view text);

// Real numbers, the same text in every locale: whole numbers digit for digit; others with the
// fewest digits that read back as the same value, in exponent form ("1.7976931348623157E308",
// "1.2E-6") from 1E15 up and below 1E-5, positional otherwise ("1000.5").
std::string FloatToText(double value);
// Accepts "." and "," as decimal separator, so files written under another locale still read.
// Non-numbers, infinities and NaN throw TConversionError.
double TextToFloat(std::string_view text);

// Date-times as TextToDateTime reads them, but a time of day that does not convert throws
// TConversionError instead of silently becoming midnight.
TDateTime TextToDateTimeChecked(std::string_view text, TUserPrompts& prompts);

std::string SizeUnitToText(TSizeUnit unit);
TSizeUnit TextToSizeUnit(std::string_view text);  // unknown: Bytes

std::string AttrSetToText(TAttrSet set);        // letters in the order R H S V A N T C O
TAttrSet TextToAttrSet(std::string_view text);  // each known letter anywhere sets its bit

std::string ComparisonToText(TComparison comparison);
TComparison TextToComparison(std::string_view text);  // unknown: None

std::string AgeCategoryToText(TAgeCategory category);
TAgeCategory TextToAgeCategory(std::string_view text);  // unknown: None

std::string SliceRuleToText(TSliceRule rule);
TSliceRule TextToSliceRule(std::string_view text);  // unknown: None

std::string DateKindToText(TDateKind kind);
TDateKind TextToDateKind(std::string_view text);  // unknown: Modified

// Permission entries: type 0 allowed, 1 denied.
inline constexpr uint8_t kAceAllowed = 0;
inline constexpr uint8_t kAceDenied = 1;
std::string AceTypeToText(uint8_t type);
uint8_t TextToAceType(std::string_view text);  // only "Denied" is denied

// Inheritance flags O C I P (bits 0..3). The inherited-from-parent bit (kAceInherited) has no
// letter and is lost.
std::string AceFlagsToText(uint8_t flags);
uint8_t TextToAceFlags(std::string_view text);

// Directory kind kept with every node: 0 NTFS, 1 NOVL, 2 UNKN, 3 ROOT.
std::string DirKindToText(uint8_t kind);
uint8_t TextToDirKind(std::string_view text);  // unknown: 0

// Ten fixed positions, a letter where the attribute bit is set, a blank otherwise: R H S V D A N
// T C O for the bits 0x1 0x2 0x4 0x8 0x10 0x20 0x80 0x100 0x800 0x1000. Display only.
std::string AttrDisplayText(uint32_t attributes);

}  // namespace orvalis
