// The text of what the engine is doing right now. Crash reports and the configuration read it;
// until something is plugged in, the texts go nowhere.
#pragma once

#include <functional>
#include <string_view>

namespace orvalis {

using TCodeSectionSink = std::function<void(std::string_view)>;

// An empty sink restores the default, which drops the texts.
void SetCodeSectionSink(TCodeSectionSink sink);
void EnterCodeSection(std::string_view text);

}  // namespace orvalis
