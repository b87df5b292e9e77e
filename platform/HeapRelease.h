// Gives the free memory of every heap of the process back to the system.
#pragma once

namespace orvalis {

// After a phase that freed much memory in several threads' heaps: those pages would otherwise
// stay resident until reused by the thread that owns the heap. A few milliseconds.
void ReleaseFreeHeapMemory();

}  // namespace orvalis
