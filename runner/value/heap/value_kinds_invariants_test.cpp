// A value's kind tag against its payload at the copy and release paths: a kind no value has, a
// string value whose record was released under it, or an array value whose record lost its
// holder stops a checked build before the value is copied or released as something it is not.
#include <gtest/gtest.h>

#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/value_kinds.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/strings/shared_string.h"

namespace bw::value_kinds_invariants_test {

RValue Made(uint32_t kind, void* payload) {
  RValue v;
  v.ptr = payload;
  v.flags = 0;
  v.kind = kind;
  return v;
}

TEST(ValueKindInvariants, AKindThatDisagreesWithItsPayloadStopsACopyOrARelease) {
  SharedString live{"kept", 1, 4};
  SharedString released{"gone", 0, 4};
  ScriptArray orphan{};
  orphan.owner = nullptr;
  struct Case {
    const char* name;
    RValue value;
    bool matches;
  };
  const Case cases[] = {
      {"a real", Made(KIND_REAL, nullptr), true},
      {"a string with a live record", Made(KIND_STRING, &live), true},
      {"a string with no record", Made(KIND_STRING, nullptr), true},
      {"an unset value", Made(KIND_UNSET, nullptr), true},
      {"a kind word's carried upper bits", Made(KIND_INT32 | 0x5a000000u, nullptr), true},
      {"a string with a released record", Made(KIND_STRING, &released), false},
      {"an array whose record has no holder", Made(KIND_ARRAY, &orphan), false},
      {"a kind no value has", Made(16, nullptr), false},
      {"another kind no value has", Made(0x00abcdef, nullptr), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Value_KindMatchesPayload(&c.value), c.matches) << c.name;
  }
  for (const Case& c : cases) {
    if (c.matches) continue;
    RValue copy = Made(KIND_REAL, nullptr);
    EXPECT_DEATH(RValue_CopyOver(&copy, &c.value), "invariant broken: a copied value's kind matches its payload")
        << c.name;
    RValue released_value = c.value;
    EXPECT_DEATH(RValue_Release(&released_value), "invariant broken: a released value's kind matches its payload")
        << c.name;
  }
  // The sound values pass both paths.
  RValue copy = Made(KIND_REAL, nullptr);
  RValue_CopyOver(&copy, &cases[1].value);
  EXPECT_EQ(live.refcount, 2);
  RValue_Release(&copy);
  EXPECT_EQ(live.refcount, 1);
}

}  // namespace bw::value_kinds_invariants_test
