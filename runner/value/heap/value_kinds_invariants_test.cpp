// A value's kind tag against its payload at the copy and release paths: a kind no value has, a
// string value whose record was released under it, or an array value whose record lost its
// holder stops a checked build before the value is copied or released as something it is not.
#include <gtest/gtest.h>

#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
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
  SharedString released{"gone", 0, 4};
  ScriptArray orphan{};
  orphan.owner = nullptr;
  // A kind no value has is copied as nothing it could be; the release takes any kind word (its
  // gate lets a few through) and drops nothing for one.
  const struct {
    const char* name;
    RValue value;
    bool releaseStops;
  } broken[] = {
      {"a string with a released record", Made(KIND_STRING, &released), true},
      {"an array whose record has no holder", Made(KIND_ARRAY, &orphan), true},
      {"a kind no value has", Made(16, nullptr), false},
      {"another kind no value has", Made(0x00abcdef, nullptr), false},
  };
  for (const auto& c : broken) {
    RValue copy = Made(KIND_REAL, nullptr);
    EXPECT_DEATH(RValue_CopyOver(&copy, &c.value), "invariant broken: a copied value's kind matches its payload")
        << c.name;
    RValue held = c.value;
    if (c.releaseStops) {
      EXPECT_DEATH(RValue_Release(&held), "invariant broken: a released value's kind matches its payload")
          << c.name;
    } else {
      RValue_Release(&held);
      EXPECT_EQ(held.kind, c.value.kind) << c.name;
    }
  }
}

TEST(ValueKindInvariants, SoundValuesPassTheCopyAndTheRelease) {
  SharedString live{"kept", 1, 4};
  const struct {
    const char* name;
    RValue value;
  } sound[] = {
      {"a real", Made(KIND_REAL, nullptr)},
      {"a string with a live record", Made(KIND_STRING, &live)},
      {"a string with no record", Made(KIND_STRING, nullptr)},
      {"an unset value", Made(KIND_UNSET, nullptr)},
      {"a kind word's carried upper bits", Made(KIND_INT32 | 0x5a000000u, nullptr)},
  };
  for (const auto& c : sound) {
    RValue copy = Made(KIND_REAL, nullptr);
    RValue_CopyOver(&copy, &c.value);
    EXPECT_EQ(copy.kind, c.value.kind) << c.name;
    RValue_Release(&copy);
  }
  EXPECT_EQ(live.refcount, 1) << "the copy's count was taken and given back";
}

}  // namespace bw::value_kinds_invariants_test
