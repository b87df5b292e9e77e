/*
 * Splits and joins delimited texts and adds small stateless helpers for trimming, finding
 * duplicates, counting a substring and building a file name from today's date.
 */
#include "engine/ListRoutines.h"

#include <cstdio>
#include <unordered_set>

#include "engine/Clock.h"

namespace orvalis {

std::vector<std::string> SplitList(std::string_view text, char delimiter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // An empty part between two delimiters is kept, but a delimiter at the very end adds none:
  // "a||b|" gives "a", "" and "b". Empty text gives an empty list.
  while (start < text.size()) {
    const size_t end = text.find(delimiter, start);
    if (end == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      break;
    }
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string JoinList(const std::vector<std::string>& parts, char delimiter) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += delimiter;
    joined += parts[i];
  }
  return joined;
}

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

bool HasDuplicates(const std::vector<std::string>& parts) {
  std::unordered_set<std::string> seen;
  // Parts are compared trimmed but with their letter case, so "*.txt" and " *.txt" are duplicates
  // while "*.TXT" is not.
  for (const auto& part : parts)
    if (!seen.insert(Trim(part)).second) return true;
  return false;
}

int CountOccurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  int count = 0;
  // Moving on by one character lets matches overlap: "aa" is counted twice in "aaa".
  for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1)) ++count;
  return count;
}

std::string DatedName(std::string_view prefix, std::string_view extension) {
  const TDateTimeParts today = DecodeDateTime(TClock::Today());
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", today.Year, today.Month, today.Day);
  return std::string(prefix) + date + "." + std::string(extension);
}

}  // namespace orvalis
