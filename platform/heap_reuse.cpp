#include "platform/heap_reuse.h"

#include <malloc.h>

namespace bw::host {

void KeepFreedHeapMemory() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace bw::host
