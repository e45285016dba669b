// Weak references through the built-in table: they follow their targets' lives without keeping
// them, and the array form answers only for arrays of weak references.
#include "runner/builtins/weak_ref_builtins.h"

#include "tests/fixtures/runner/builtins/math_group_test_support.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/variable_names.h"

namespace bw::weak_ref_builtins_test {

using namespace math_testing;

class WeakRefBuiltins : public testing_support::HeapTest {
 protected:
  // The order matters: the collector's thread must have finished before the list of pending
  // releases is worked off, and both must be done before a test looks at a target.
  static void CollectAll() {
    GC_Collect(4);
    Value_GCWaitForThread();
    GC_ProcessDecrefList();
  }
  // A member of the root object, so that what it holds survives collections.
  void Keep(const char* name, const RValue& v) {
    // Takes v.obj without looking at the kind, so v must be an object value.
    testing_support::StoreObject(global, Variable_GetOrAddId(name), v.obj);
  }
  static RValue Object(VxObjectBase* o) {
    RValue v;
    v.flags = 0;
    v.kind = KIND_OBJECT;
    v.obj = o;
    return v;
  }
};

TEST_F(WeakRefBuiltins, AliveFollowsTheTargetsLife) {
  RValue kept = Object(testing_support::NewStruct());
  RValue dropped = Object(testing_support::NewStruct());
  Keep("kept", kept);
  Named toKept("weak_ref_create", {kept});
  Named toDropped("weak_ref_create", {dropped});
  // The weak references are kept too, so that "dropped" is the one object here that a collection
  // can take.
  Keep("w1", toKept.value);
  Keep("w2", toDropped.value);
  // Nothing on the root object holds the target by now, yet it counts as alive until a collection
  // has run.
  EXPECT_EQ(Named("weak_ref_alive", {toDropped.value}).real(), 1);

  CollectAll();
  Named alive("weak_ref_alive", {toKept.value});
  EXPECT_EQ(alive.value.kind, uint32_t(KIND_BOOL));
  EXPECT_EQ(alive.real(), 1);
  EXPECT_EQ(Named("weak_ref_alive", {toDropped.value}).real(), 0);

  struct Case {
    // Rows worth tracing: offset 5 on one element is past the end and gives undefined; offset 1
    // skips the dropped target and gives 1; offset -1 leaves one element, the dropped one, and
    // gives 0; count 9 is clipped to 2 and gives 1.
    std::vector<RValue> args;
    double expected;  // -1: undefined
  } cases[] = {
      {{ArrayOf({toDropped.value, toKept.value})}, 1},
      {{ArrayOf({toDropped.value})}, 0},
      {{ArrayOf({toDropped.value, Num(5)})}, -1},
      {{ArrayOf({toKept.value}), Num(5)}, -1},
      {{ArrayOf({toDropped.value, toKept.value}), Num(0), Num(1)}, 0},
      {{ArrayOf({toDropped.value, toKept.value}), Num(1)}, 1},
      {{ArrayOf({toDropped.value, toKept.value}), Num(-1)}, 0},
      {{ArrayOf({toDropped.value, toKept.value}), Num(0), Num(0)}, -1},
      {{ArrayOf({toDropped.value, toKept.value}), Num(0), Num(9)}, 1},
  };
  for (Case& c : cases) {
    Named r("weak_ref_any_alive", c.args);
    EXPECT_EQ(r.error, "");
    if (c.expected < 0) {
      // The pointer difference prints the row's index when a check fails.
      EXPECT_EQ(r.value.kind, uint32_t(KIND_UNDEFINED)) << (&c - cases);
    } else {
      EXPECT_EQ(r.value.kind, uint32_t(KIND_BOOL)) << (&c - cases);
      EXPECT_EQ(r.real(), c.expected) << (&c - cases);
    }
  }
  EXPECT_EQ(Named("weak_ref_alive", {Num(3)}).value.kind, uint32_t(KIND_UNDEFINED));
  // Empties the three members, so that the root object no longer holds what this test made.
  testing_support::StoreObject(global, Variable_GetOrAddId("kept"), nullptr);
  testing_support::StoreObject(global, Variable_GetOrAddId("w1"), nullptr);
  testing_support::StoreObject(global, Variable_GetOrAddId("w2"), nullptr);
}

// An array without elements is reported as invalid, not answered with false, and four arguments
// are refused before the array is looked at.
TEST_F(WeakRefBuiltins, MisuseIsReported) {
  struct Case {
    const char* name;
    std::vector<RValue> args;
    const char* message;
  } cases[] = {
      {"weak_ref_alive", {}, "incorrect number of arguments to weak_ref_alive"},
      {"weak_ref_any_alive", {}, "incorrect number of arguments to weak_ref_any_alive"},
      {"weak_ref_any_alive", {ArrayOf({}), Num(0), Num(0), Num(0)},
       "incorrect number of arguments to weak_ref_any_alive"},
      {"weak_ref_any_alive", {Num(1)}, "first argument to weak_ref_any_alive is not an array"},
      {"weak_ref_any_alive", {ArrayOf({})}, "array passed to weak_ref_any_alive is invalid"},
      {"weak_ref_create", {Num(123456)}, "invalid argument passed to weak_ref_create"},
      {"weak_ref_create", {}, "incorrect number of arguments to weak_ref_create"},
  };
  for (Case& c : cases) EXPECT_EQ(Named(c.name, c.args).error, c.message) << c.name;
}

}  // namespace bw::weak_ref_builtins_test
