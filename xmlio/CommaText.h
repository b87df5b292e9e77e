// A string list as one comma-separated text: items holding a blank (or any control
// character), a comma or a double quote are quoted, inner quotes doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

std::string ToCommaText(const std::vector<std::string>& items);
// Unquoted items end at a comma or a blank; quoted items keep both.
std::vector<std::string> FromCommaText(std::string_view text);

}  // namespace orvalis
