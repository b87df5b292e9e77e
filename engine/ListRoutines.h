// Lists kept as delimited texts ("|" between directories, ";" between masks, "," between
// excluded directories).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

std::vector<std::string> SplitList(std::string_view text, char delimiter);
std::string JoinList(const std::vector<std::string>& parts, char delimiter);
bool HasDuplicates(const std::vector<std::string>& parts);
int CountOccurrences(std::string_view text, std::string_view part);
std::string DatedName(std::string_view prefix, std::string_view extension);
std::string Trim(std::string_view text);

}  // namespace orvalis
