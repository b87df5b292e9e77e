// A Sizing run as the batch program runs it, without a window: sorted by size, prompts on the
// console, no log.
#pragma once

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/SizingTree.h"

namespace orvalis::bench {

void RunBatchSizing(TInputObject& input, TOutputObject& output, TSizingTree& tree, bool readAhead = true);

}  // namespace orvalis::bench
