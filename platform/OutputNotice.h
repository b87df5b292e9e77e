// Statements about an output that succeeded in an unusual way (written in place, continued on
// further sheets) go to the program's log through this one sink, set once at start-up. Without
// one they are dropped.
#pragma once

#include <string>

namespace orvalis {

using TOutputNoticeSink = void (*)(const std::string& line);
void SetOutputNoticeSink(TOutputNoticeSink sink);
void OutputNotice(const std::string& line);

}  // namespace orvalis
