// Letter case of UTF-8 texts independent of the process locale, so that comparisons of names
// ("Administrators" against "administrators", "Ä" against "ä") behave the same everywhere.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

std::string UpperCase(std::string_view text);
// The same into a caller's buffer (replaced, capacity kept), for per-file work without allocations.
void UpperCaseInto(std::string_view text, std::string& out);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// Number of characters (code points); a byte that is not valid UTF-8 counts as one.
size_t CharacterCount(std::string_view text);

}  // namespace orvalis
