// Places where a test build can make the program fail on purpose. The switch that acts on them
// is compiled only into the test programs; in the program itself the hook stays empty.
#pragma once

#include <string_view>

namespace orvalis {

using TTestFaultHook = void (*)(std::string_view place);
inline TTestFaultHook gTestFaultHook = nullptr;

inline void TestFaultPoint(std::string_view place) {
  if (gTestFaultHook) gTestFaultHook(place);
}

}  // namespace orvalis
