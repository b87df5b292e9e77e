// The texts in which booleans, date-times and colours are shown and stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DateTime.h"

namespace orvalis {

class TUserPrompts;

using TColor = uint32_t;  // 0x00BBGGRR: red in the low byte
inline constexpr TColor kWhite = 0xFFFFFF;

std::string BoolToText(bool value);
bool TextToBool(std::string_view text);

std::string DateTimeToText(TDateTime value);  // "yyyy-mm-dd hh:mm:ss"
// The same text into out (room for kDateTimeTextMax characters); returns its length. Results
// files hold six dates per directory: this spares a string each.
inline constexpr size_t kDateTimeTextMax = 40;
// The decimal text of a whole number into out (room for 20 digits and a sign); returns its
// length. The same text as std::to_chars, without its digit-counting loop.
size_t UnsignedToChars(uint64_t value, char* out);
size_t WholeToChars(int64_t value, char* out);
size_t DateTimeToChars(TDateTime value, char* out);
// Empty text gives 0. An invalid date is reported through prompts and gives date part 0.
TDateTime TextToDateTime(std::string_view text, TUserPrompts& prompts);

std::string ColorToText(TColor color);  // "$RRGGBB"
TColor TextToColor(std::string_view text);

}  // namespace orvalis
