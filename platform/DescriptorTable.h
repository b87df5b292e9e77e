// The process's table of file descriptors, grown ahead of need.
#pragma once

namespace orvalis {

// Makes the table hold at least this many descriptors (never more than the process may open),
// in one step. The kernel grows the table by doubling as descriptors are opened, and in a
// process with several threads each growth waits for a grace period of its own (some 20 ms
// here), while the readers that open directories wait on it; grown before they start, it
// costs one step, none at all while the process has one thread. A table already that large is
// left as it is.
void ReserveDescriptorTable(int descriptors);

}  // namespace orvalis
