#include "runner/value/memory/murmur3_hash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Murmur3HashString, HashesTheBytesBeforeTheZeroWithSeedZero) {
  struct Case {
    const char* text;
    uint32_t hash;
  };
  // Published MurmurHash3 x86_32 values with seed 0.
  const Case cases[] = {
      {"", 0u},
      {"!Ce", 0x7E4A8634u},
      {"\xff\xff\xff\xff", 0x76293B50u},
      {"!Ce\x87", 0xF55B516Bu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bw::Murmur3_HashString(c.text), c.hash) << c.text;
    EXPECT_EQ(bw::Murmur3_HashString(c.text),
              bw::Murmur3_Hash(c.text, static_cast<int32_t>(std::strlen(c.text)), 0));
  }
  // Bytes after the terminating zero play no part.
  const char embedded[] = "ab\0cd";
  EXPECT_EQ(bw::Murmur3_HashString(embedded), bw::Murmur3_Hash("ab", 2, 0));
}

TEST(CStrEquals, ComparesByteForByte) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"", "", true},          {"spr_player", "spr_player", true},
      {"spr_player", "Spr_player", false}, {"abc", "ab", false},
      {"ab", "abc", false},    {"\xe9t\xe9", "\xe9t\xe9", true},
  };
  for (const Case& c : cases) EXPECT_EQ(bw::Value_CStrEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
