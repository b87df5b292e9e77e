#pragma once

#include <string_view>

namespace orvalis {

// Times of a run's fixed steps (set-up, the estimate's first phase, the results file's
// formatting, write, fsync and rename), for bench/phases. Off unless ORVALIS_PHASES names a
// file: then each mark appends "<name> <microseconds since the mark before>" to it. When off,
// a mark costs one test of a flag.
void MarkPhase(std::string_view name);

}  // namespace orvalis
