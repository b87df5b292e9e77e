/*
 * Converts numbers, coded enumerations and bit sets to short texts and back, and checks date texts
 * before they are parsed. Number parsing is strict: text that is not entirely a number in range
 * throws TConversionError. Coded values are lenient: an unknown text or an out-of-range value
 * gives a fixed fallback. The code tables tie a text to its enumeration value by position, so
 * their order is part of the format. Numbers do not depend on the process locale.
 */
#include "database/CodeConversions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orvalis {
namespace {

// Removes only blanks and tabs; a line break stays and makes the parsers fail. The result is a
// view into the caller's text, not a copy.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Callers pass the text as they received it, so the message quotes it untrimmed: 'abc' is not a
// valid integer value.
[[noreturn]] void ThrowNotA(std::string_view what, std::string_view text) {
  throw TConversionError("'" + std::string(text) + "' is not a valid " + std::string(what));
}

template <typename T>
T ParseWhole(std::string_view text, std::string_view what) {
  // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
  std::string_view digits = TrimBlanks(text);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  T value{};
  const char* end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, value);
  // All three tests are needed: empty text, no digits or a value outside T, and characters left
  // over. "12a" parses as 12 but stops before the end, so it is refused.
  if (digits.empty() || result.ec != std::errc() || result.ptr != end) ThrowNotA(what, text);
  return value;
}

// Exact-match lookup of a coded enumeration; fallback for any other text.
template <typename T, size_t N>
T FromTable(const std::array<const char*, N>& texts, std::string_view text, T fallback) {
  // The position found becomes the enumeration value, so ">=" gives 4. The match is case-sensitive
  // and does no trimming.
  for (size_t i = 0; i < N; ++i)
    if (text == texts[i]) return static_cast<T>(i);
  return fallback;
}

template <typename T, size_t N>
std::string ToTable(const std::array<const char*, N>& texts, T value) {
  // A negative value turns into a huge index here, so the single range check covers both sides and
  // yields the first text.
  const auto index = static_cast<size_t>(value);
  return index < N ? texts[index] : texts[0];
}

constexpr std::array<const char*, 4> kSizeUnitTexts{"MB", "Byte", "KB", "GB"};
constexpr std::array<const char*, 6> kComparisonTexts{"-", "=", ">", "<", ">=", "<="};
constexpr std::array<const char*, 10> kAgeCategoryTexts{"-",       "<Day",  "<Week",  "<Month", "<2Month",
                                                        "<6Month", "<Year", "<2Year", "<4Year", ">4Year"};
constexpr std::array<const char*, 3> kSliceRuleTexts{"-", "P", "N"};
constexpr std::array<const char*, 3> kDateKindTexts{"C", "M", "A"};
constexpr std::array<const char*, 4> kDirKindTexts{"NTFS", "NOVL", "UNKN", "ROOT"};
constexpr std::array<char, 4> kAceFlagLetters{'O', 'C', 'I', 'P'};

// Letter i stands for bit i. With kAceFlagLetters, 5 (bits 0 and 2) gives "OI".
template <size_t N>
std::string LettersOf(unsigned bits, const std::array<char, N>& letters) {
  std::string text;
  for (size_t i = 0; i < N; ++i)
    if (bits & (1u << i)) text += letters[i];
  return text;
}

// Order and repetition of letters do not matter and unknown letters are ignored: "PO" gives 9,
// which LettersOf writes as "OP".
template <size_t N>
unsigned BitsOf(std::string_view text, const std::array<char, N>& letters) {
  unsigned bits = 0;
  for (size_t i = 0; i < N; ++i)
    if (text.find(letters[i]) != std::string_view::npos) bits |= 1u << i;
  return bits;
}

}  // namespace

std::string IntToText(int64_t value) { return std::to_string(value); }
int32_t TextToInt32(std::string_view text) { return ParseWhole<int32_t>(text, "integer value"); }
int64_t TextToInt64(std::string_view text) { return ParseWhole<int64_t>(text, "integer value"); }
uint32_t TextToUInt32(std::string_view text) {
  // Negative texts are refused rather than wrapped.
  return ParseWhole<uint32_t>(text, "unsigned integer value");
}

namespace {

// Beyond this a double is no longer a whole number that int64 holds.
constexpr double kWholeLimit = 9.2e18;

}  // namespace

std::string FloatToText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Also catches negative zero, which would otherwise keep its sign in the later steps.
  if (value == 0) return "0";
  // Large enough for both uses: an int64 needs at most 20 characters, and the shortest scientific
  // form of a double at most 24.
  char buffer[40];
  // Whole numbers (sizes, counts) are written out digit for digit, however large.
  if (std::fabs(value) < kWholeLimit && value == std::trunc(value)) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value)).ptr;
    return std::string(buffer, end);
  }
  // The shortest digits that read back as the same value, never the process locale's
  // separator; the layout is chosen from the decimal exponent.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific).ptr;
  // Splits the text into bare digits and exponent: 1234.5 arrives as "1.2345e+03" and becomes
  // "12345" with exponent 3.
  const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
  const size_t e = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exponentText = scientific.substr(e + 1);
  // from_chars would reject the plus sign and leave the exponent at 0.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  std::string text = value < 0 ? "-" : "";
  // Exponents from -5 to 14 are written in plain notation, the rest with E: 1.5e-7 becomes
  // "1.5E-7" and 1e20 becomes "1E20".
  if (exponent >= 15 || exponent < -5) {
    text += digits[0];
    if (digits.size() > 1) (text += '.') += digits.substr(1);
    return text + "E" + std::to_string(exponent);
  }
  // 0.00123 has digits "123" and exponent -3, so two zeros follow the point.
  if (exponent < 0) return text + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  // An exponent of 3 means four digits before the point, so "12345" becomes "1234.5".
  const auto whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) return text + digits + std::string(whole - digits.size(), '0');
  return text + digits.substr(0, whole) + '.' + digits.substr(whole);
}

double TextToFloat(std::string_view text) {
  std::string_view number = TrimBlanks(text);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  // Works on a copy because the decimal comma is replaced in place. A comma always counts as the
  // decimal separator: "1,5" is 1.5, while "1,234.5" ends up with two points and is refused.
  std::string buffer(number);
  for (char& c : buffer)
    if (c == ',') c = '.';
  double value = 0;
  const char* end = buffer.data() + buffer.size();
  const auto result = std::from_chars(buffer.data(), end, value);
  // from_chars also accepts "inf" and "nan", so finiteness needs its own test.
  if (buffer.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
    ThrowNotA("floating point value", text);
  return value;
}

// Checks only the time part here and leaves the date to TextToDateTime. Empty text means no date,
// but a non-empty text without a time is refused.
TDateTime TextToDateTimeChecked(std::string_view text, TUserPrompts& prompts) {
  if (text.empty()) return kNoDate;
  const size_t blank = text.find(' ');
  std::string_view time = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
  const std::array<int, 3> limits{23, 59, 59};
  for (size_t i = 0; i < limits.size(); ++i) {
    // Hours and minutes must end at a colon, while the seconds take all that remains. In "12:30"
    // the minutes find no colon, so the text is refused; "12:30:15.5" fails because the seconds
    // are not a whole number.
    const size_t colon = i + 1 < limits.size() ? time.find(':') : time.size();
    if (colon == std::string_view::npos) ThrowNotA("time", text);
    int field = -1;
    std::string_view part = TrimBlanks(time.substr(0, colon));
    const auto result = std::from_chars(part.data(), part.data() + part.size(), field);
    if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() || field < 0 ||
        field > limits[i])
      ThrowNotA("time", text);
    time = colon < time.size() ? time.substr(colon + 1) : std::string_view{};
  }
  return TextToDateTime(text, prompts);
}

std::string SizeUnitToText(TSizeUnit unit) { return ToTable(kSizeUnitTexts, unit); }
TSizeUnit TextToSizeUnit(std::string_view text) { return FromTable(kSizeUnitTexts, text, TSizeUnit::Bytes); }

std::string AttrSetToText(TAttrSet set) { return LettersOf(set, kAttributeLetters); }
TAttrSet TextToAttrSet(std::string_view text) { return static_cast<TAttrSet>(BitsOf(text, kAttributeLetters)); }

std::string ComparisonToText(TComparison comparison) { return ToTable(kComparisonTexts, comparison); }
TComparison TextToComparison(std::string_view text) { return FromTable(kComparisonTexts, text, TComparison::None); }

std::string AgeCategoryToText(TAgeCategory category) { return ToTable(kAgeCategoryTexts, category); }
TAgeCategory TextToAgeCategory(std::string_view text) { return FromTable(kAgeCategoryTexts, text, TAgeCategory::None); }

std::string SliceRuleToText(TSliceRule rule) { return ToTable(kSliceRuleTexts, rule); }
TSliceRule TextToSliceRule(std::string_view text) { return FromTable(kSliceRuleTexts, text, TSliceRule::None); }

// Does not use ToTable, whose fallback would be "C"; an out-of-range kind gives "M", matching the
// Modified fallback of TextToDateKind.
std::string DateKindToText(TDateKind kind) {
  return static_cast<size_t>(kind) < kDateKindTexts.size() ? kDateKindTexts[static_cast<size_t>(kind)] : "M";
}
TDateKind TextToDateKind(std::string_view text) { return FromTable(kDateKindTexts, text, TDateKind::Modified); }

// Every type except kAceDenied is written as "Allowed", and reading follows the same rule for
// unknown texts.
std::string AceTypeToText(uint8_t type) { return type == kAceDenied ? "Denied" : "Allowed"; }
uint8_t TextToAceType(std::string_view text) { return text == "Denied" ? kAceDenied : kAceAllowed; }

std::string AceFlagsToText(uint8_t flags) { return LettersOf(flags, kAceFlagLetters); }
uint8_t TextToAceFlags(std::string_view text) { return static_cast<uint8_t>(BitsOf(text, kAceFlagLetters)); }

std::string DirKindToText(uint8_t kind) { return kind < kDirKindTexts.size() ? kDirKindTexts[kind] : "NTFS"; }
uint8_t TextToDirKind(std::string_view text) { return FromTable<uint8_t>(kDirKindTexts, text, 0); }

// The result is always ten characters wide, with a blank for each unset bit, so the letters line
// up in a column. 0x21 gives "R", four blanks, "A" and four more blanks; bits outside the table
// are not shown.
std::string AttrDisplayText(uint32_t attributes) {
  struct TPosition {
    uint32_t Bit;
    char Letter;
  };
  static constexpr std::array<TPosition, 10> kPositions{{{0x1, 'R'},
                                                         {0x2, 'H'},
                                                         {0x4, 'S'},
                                                         {0x8, 'V'},
                                                         {0x10, 'D'},
                                                         {0x20, 'A'},
                                                         {0x80, 'N'},
                                                         {0x100, 'T'},
                                                         {0x800, 'C'},
                                                         {0x1000, 'O'}}};
  std::string text;
  for (const auto& position : kPositions) text += (attributes & position.Bit) ? position.Letter : ' ';
  return text;
}

}  // namespace orvalis
