#pragma once
// Test support: the address space the process has mapped now, for tests that check what the
// runtime reserves or that run under a tight address-space limit.

#include <unistd.h>

#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define BW_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_TEST_UNDER_ASAN 1
#endif
#endif

namespace bw::test {

// Whether a tight address-space limit can be tested: under AddressSanitizer the shadow memory
// alone is far larger than any limit such a test sets.
inline bool AddressSpaceLimitsTestable() {
#ifdef BW_TEST_UNDER_ASAN
  return false;
#else
  return true;
#endif
}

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
