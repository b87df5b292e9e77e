/*
 * Has glibc trim its heaps; does nothing with other C libraries.
 */
#include "platform/HeapRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvalis {

void ReleaseFreeHeapMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace orvalis
