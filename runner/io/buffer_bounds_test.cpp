// Typed writes and reads at the buffer's position: a growth the allocator refuses refuses the
// write (the buffer stays as it was). A position outside the buffer, which no operation leaves,
// stops a checked build before the bytes land outside it (buffer_invariants_test.cpp).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "runner/io/buffer.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace bw::buffer_bounds_test {

using value_test::Real;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Caps the process's address space a little above what it uses now, so that a growth to
// gigabytes is refused by the allocator.
void CapAddressSpace() {
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
  const rlimit limit{cap, cap};
  setrlimit(RLIMIT_AS, &limit);
}

TEST(BufferGrowth, AGrowthTheAllocatorRefusesRefusesTheWrite) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space cap";
  for (const int32_t type : {buffer_u8, buffer_u32}) {
    EXPECT_EXIT(
        {
          CapAddressSpace();
          Buffer_Standard b(1, buffer_grow, 1);
          b.Seek(buffer_seek_start, 1 << 30);
          const int32_t result = b.Write(type, Real(7));
          std::_Exit(result == -2 && b.m_Size == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "type " << type;
  }
}

}  // namespace bw::buffer_bounds_test
