#pragma once
// Test support: the address space the process has mapped now, for tests that check what the
// runtime reserves or that run under a tight address-space limit.

#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace bw::test {

// Bytes of address space in use (the VmSize of /proc/self/status); 0 when it cannot be read.
inline size_t AddressSpaceInUse() {
  unsigned long pages = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
  std::fclose(f);
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace bw::test
