/*
 * Collects the address ranges of the executable's loadable, non-writable segments on the first
 * query, then answers each query by a linear search of that list.
 */
#include "platform/read_only_image.h"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace bw::host {

namespace {

struct ReadOnlyImageSpan {
  uintptr_t from, to;
};

// The executable is the first object the loader reports; its segments are read once.
std::vector<ReadOnlyImageSpan> ReadSpans() {
  std::vector<ReadOnlyImageSpan> spans;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        auto& list = *static_cast<std::vector<ReadOnlyImageSpan>*>(out);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) != 0) continue;
          // Program headers hold link-time addresses, so the load bias must be added to get the
          // run-time one.
          const uintptr_t from = info->dlpi_addr + ph.p_vaddr;
          list.push_back({from, from + ph.p_memsz});
        }
        // A nonzero result stops the walk before any shared library is visited.
        return 1;  // the executable only
      },
      &spans);
  return spans;
}

}  // namespace

bool InReadOnlyImage(const void* address) {
  // Initialised once, even when several threads make the first call together.
  static const std::vector<ReadOnlyImageSpan> spans = ReadSpans();
  const uintptr_t a = reinterpret_cast<uintptr_t>(address);
  for (const auto& s : spans)
    if (a >= s.from && a < s.to) return true;
  return false;
}

}  // namespace bw::host
