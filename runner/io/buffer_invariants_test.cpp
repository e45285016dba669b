// A position outside the buffer, which no operation leaves, stops a checked build before a typed
// write's bytes land outside it or a typed read takes bytes from before it.
#include <gtest/gtest.h>

#include "runner/io/buffer.h"
#include "runner/value/memory/invariant.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace bw::buffer_invariants_test {

using value_test::Real;

TEST(BufferInvariants, APositionBeforeTheBufferStopsATypedWriteOrRead) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  Buffer_Standard b(8, buffer_grow, 1);
  b.m_Position = -4;  // no operation leaves it there
  EXPECT_DEATH(b.Write(buffer_u8, Real(1)), "invariant broken: a typed write lands inside the buffer");
  EXPECT_DEATH(b.Write(buffer_u32, Real(1)), "invariant broken: a typed write lands inside the buffer");
  RValue out = Real(0);
  EXPECT_DEATH(b.Read(buffer_u32, out), "invariant broken: a typed read starts inside the buffer");
  b.Seek(buffer_seek_start, 0);
  EXPECT_EQ(b.Write(buffer_u32, Real(1)), 0);
  EXPECT_EQ(b.m_Position, 4);
}

}  // namespace bw::buffer_invariants_test
