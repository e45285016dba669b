#include "runner/value/heap/heap_hooks.h"

#include <gtest/gtest.h>

namespace bw::heap_hooks_test {

// The object layer fills the heap's table as the program starts: an entry left empty would let
// the collector skip a finaliser, a freed struct its dispose method, or a struct read as a number
// lose its value, each without a word.
TEST(HeapHooks, EveryEntryIsFilledAsTheProgramStarts) {
  const HeapHooks& h = Value_HeapHooks();
  const struct {
    const char* name;
    bool filled;
  } entries[] = {
      {"callMethod", h.callMethod != nullptr},
      {"disposeStruct", h.disposeStruct != nullptr},
      {"readAccessor", h.readAccessor != nullptr},
      {"structNumber", h.structNumber != nullptr},
  };
  for (const auto& e : entries) EXPECT_TRUE(e.filled) << e.name;
}

}  // namespace bw::heap_hooks_test
