/*
 * Turns a list of bands into one line of text and back, using the same field and row marks in both
 * directions. Writing pads the numbers to a fixed width and reading trims that padding off again.
 * Parsing is all or nothing: the first malformed row ends it with a message and no bands.
 */
#include "shell/ui/input/CategoryCopyText.h"

#include <charconv>
#include <cmath>

#include "engine/ListRoutines.h"

namespace orvalis {
namespace {

constexpr std::string_view kField = "||";

// "%20.0f": right-aligned in twenty places, no decimals.
std::string Number20(double value) {
  // The largest double has 309 digits before the point, so 400 characters hold any finite value
  // with its sign.
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 0);
  std::string text(digits, result.ptr);
  // 1024 gets 16 blanks in front; a number of twenty or more characters is kept whole.
  if (text.size() < 20) text.insert(0, 20 - text.size(), ' ');
  return text;
}

// The padding must come off first because from_chars skips no leading blanks. The whole text has
// to be used up, so "12x" is refused, as are "inf" and "nan", which from_chars itself would
// accept.
std::optional<double> ReadNumber(std::string_view text) {
  const std::string trimmed = Trim(text);
  double value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto result = std::from_chars(trimmed.data(), end, value);
  if (trimmed.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatCategoryCopy(const std::vector<TCustSizeInputInfo>& bands) {
  std::string text;
  for (size_t i = 0; i < bands.size(); ++i) {
    if (i > 0) text += ';';
    text += bands[i].Name;
    text += kField;
    text += Number20(bands[i].MinSize);
    text += kField;
    text += Number20(bands[i].MaxSize);
    text += kField;
  }
  return text;
}

std::optional<std::vector<TCustSizeInputInfo>> ParseCategoryCopy(std::string_view text, std::string& error) {
  std::vector<TCustSizeInputInfo> bands;
  int row = 0;
  for (const std::string& piece : SplitList(text, ';')) {
    ++row;
    // Exactly three fields, each closed by "||", and nothing after the last one.
    std::vector<std::string_view> fields;
    std::string_view rest = piece;
    for (size_t at; (at = rest.find(kField)) != std::string_view::npos;) {
      fields.push_back(rest.substr(0, at));
      rest.remove_prefix(at + kField.size());
    }
    const auto minimum = fields.size() == 3 ? ReadNumber(fields[1]) : std::nullopt;
    const auto maximum = fields.size() == 3 ? ReadNumber(fields[2]) : std::nullopt;
    // The order matters: minimum is set only when there are three fields, so fields[0] is not
    // touched on an empty vector.
    if (!rest.empty() || !minimum || !maximum || fields[0].empty()) {
      error = "The copied categories cannot be pasted: row " + std::to_string(row) +
              " is not a name, a minimum and a maximum (a name holding \";\" or \"||\" breaks the copy).";
      return std::nullopt;
    }
    bands.push_back({0, std::string(fields[0]), *minimum, *maximum});
  }
  return bands;
}

}  // namespace orvalis
