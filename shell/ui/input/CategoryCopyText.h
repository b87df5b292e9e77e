// The text the category editors copy their bands into and paste them back from:
// name "||" minimum "||" maximum "||", rows separated by ";". Numbers are written and read
// without the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CategoryList.h"

namespace orvalis {

std::string FormatCategoryCopy(const std::vector<TCustSizeInputInfo>& bands);

// The bands of a copy text in order; nullopt, with the reason in error, when any row is
// malformed (a name holding ";" or "||" breaks its row apart).
std::optional<std::vector<TCustSizeInputInfo>> ParseCategoryCopy(std::string_view text, std::string& error);

}  // namespace orvalis
