#include "engine/TextConversions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/ListRoutines.h"
#include "engine/UserPrompts.h"

namespace orvalis {
namespace {

// Reads the leading number of a field the way the date reader expects: blanks around it are
// allowed, anything else makes it fail.
bool ParseField(std::string_view field, int& value) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.empty()) return false;
  const auto* end = field.data() + field.size();
  const auto result = std::from_chars(field.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// The text before the first occurrence of delimiter, removing it and the delimiter from rest.
std::string_view TakeBefore(std::string_view& rest, char delimiter) {
  const size_t pos = rest.find(delimiter);
  std::string_view head = rest.substr(0, pos);
  rest = pos == std::string_view::npos ? std::string_view{} : rest.substr(pos + 1);
  return head;
}

}  // namespace

std::string BoolToText(bool value) { return value ? "T" : "F"; }

bool TextToBool(std::string_view text) {
  return !text.empty() && std::toupper(static_cast<unsigned char>(text.front())) == 'T';
}

// The decimal digits of value: a results file holds some twenty numbers per directory, and
// counting the digits first lets them be written from the end, two at a time.
size_t UnsignedToChars(uint64_t value, char* out) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  static constexpr std::array<uint64_t, 20> kPowers = [] {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) p = std::exchange(power, power * 10);
    return powers;
  }();
  if (value < 10) {
    *out = static_cast<char>('0' + value);
    return 1;
  }
  // floor(log10) from the bit length, then one comparison to correct it.
  const auto bits = static_cast<uint32_t>(64 - __builtin_clzll(value));
  const uint32_t guess = (bits * 1233) >> 12;
  const size_t digits = guess + (value >= kPowers[guess] ? 1 : 0);
  char* at = out + digits;
  while (value >= 100) {
    const uint64_t pair = value % 100;
    value /= 100;
    at -= 2;
    std::memcpy(at, kPairs + pair * 2, 2);
  }
  if (value >= 10) {
    std::memcpy(at - 2, kPairs + value * 2, 2);
  } else {
    at[-1] = static_cast<char>('0' + value);
  }
  return digits;
}

size_t WholeToChars(int64_t value, char* out) {
  if (value >= 0) return UnsignedToChars(static_cast<uint64_t>(value), out);
  *out = '-';
  return 1 + UnsignedToChars(0 - static_cast<uint64_t>(value), out + 1);
}

size_t DateTimeToChars(TDateTime value, char* out) {
  // A directory's latest dates are those of one of its files or sub-directories, written a
  // little earlier: the texts of recent values are kept, by their bits.
  struct TRecent {
    TDateTime Value = std::numeric_limits<double>::quiet_NaN();  // equal to nothing
    char Text[19] = {};
  };
  thread_local std::array<TRecent, 64> recent;
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  TRecent& slot = recent[(bits ^ (bits >> 29)) % recent.size()];
  if (slot.Value == value) {
    std::memcpy(out, slot.Text, sizeof slot.Text);
    return sizeof slot.Text;
  }
  const TDateTimeParts p = DecodeDateTime(value);
  if (p.Year < 0 || p.Year > 9999) {
    const int length = std::snprintf(out, kDateTimeTextMax, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day,
                                     p.Hour, p.Minute, p.Second);
    return static_cast<size_t>(std::clamp(length, 0, static_cast<int>(kDateTimeTextMax) - 1));
  }
  // Written out by hand: results files hold six dates per directory.
  const auto put = [out](size_t at, int number, int digits) {
    for (int i = digits - 1; i >= 0; --i, number /= 10)
      out[at + static_cast<size_t>(i)] = static_cast<char>('0' + number % 10);
  };
  put(0, p.Year, 4);
  out[4] = '-';
  put(5, p.Month, 2);
  out[7] = '-';
  put(8, p.Day, 2);
  out[10] = ' ';
  put(11, p.Hour, 2);
  out[13] = ':';
  put(14, p.Minute, 2);
  out[16] = ':';
  put(17, p.Second, 2);
  slot.Value = value;
  std::memcpy(slot.Text, out, sizeof slot.Text);
  return 19;
}

std::string DateTimeToText(TDateTime value) {
  char text[kDateTimeTextMax];
  return std::string(text, DateTimeToChars(value, text));
}

TDateTime TextToDateTime(std::string_view text, TUserPrompts& prompts) {
  if (text.empty()) return kNoDate;
  std::string_view rest = text;
  const std::string_view yearText = TakeBefore(rest, '-');
  const std::string_view monthText = TakeBefore(rest, '-');
  const std::string_view dayText = TakeBefore(rest, ' ');
  const std::string_view hourText = TakeBefore(rest, ':');
  const std::string_view minuteText = TakeBefore(rest, ':');
  const std::string_view secondText = rest;

  int year = 0, month = 0, day = 0;
  TDateTime date = kNoDate;
  const bool numbers = ParseField(yearText, year) && ParseField(monthText, month) && ParseField(dayText, day);
  if (numbers && IsValidDate(year, month, day)) {
    date = EncodeDate(year, month, day);
  } else {
    const std::string error =
        numbers ? "Invalid argument to date encode" : "'" + std::string(text) + "' is not a valid date";
    prompts.ShowMessage(TMessageKind::Warning, "Problem converting String to Date/Time (KzStringToLocalDateTime): " +
                                                   std::string(text) + "\n\r" + "Error: " + error);
  }

  int hour = 0, minute = 0, second = 0;
  ParseField(hourText, hour);
  ParseField(minuteText, minute);
  ParseField(secondText, second);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) hour = minute = second = 0;
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  return date >= 0 ? date + time : date - time;
}

std::string ColorToText(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "$%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

TColor TextToColor(std::string_view original) {
  // Hand-edited files also carry the web form "#RRGGBB" and stray blanks.
  const std::string trimmed = Trim(original);
  const std::string_view text = trimmed;
  if (text.size() != 7 || (text.front() != '$' && text.front() != '#')) return kWhite;
  uint32_t rgb = 0;
  const auto* end = text.data() + text.size();
  const auto result = std::from_chars(text.data() + 1, end, rgb, 16);
  if (result.ec != std::errc() || result.ptr != end) return kWhite;
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace orvalis
