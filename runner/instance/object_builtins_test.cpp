/*
 * Runs the object built-ins against a small table of three linked object types and checks their
 * values, errors and effects. The fixture owns the types, while the table, which outlives a test,
 * only points at them; setters can therefore be checked both in the type's fields and through the
 * matching getter. The direct parent lookup is compared with the ordinary routine on the same
 * inputs.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/instance/object_builtins.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/instance/object_types.h"

namespace bw::object_builtins_test {

using testing_io::Call;
using testing_io::Num;

// Objects 0 oBase, 1 oMid (child of 0), 2 oLeaf (child of 1); the table has 4 slots, 3 empty.
class ObjectBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    Instance_ObjectTableClear();
    // Parents go in before their children, because Add looks the parent up in the table.
    Add(0, "oBase", -1);
    Add(1, "oMid", 0);
    Add(2, "oLeaf", 1);
    // Makes 3 an index that is in range but empty and 4 the first one out of range; the tests rely
    // on both.
    Instance_ObjectTableSetSlotCount(4);
  }
  void TearDown() override {
    // Must happen before objects_ is destroyed, or the table would keep pointers to freed types.
    Instance_ObjectTableClear();
    Instance_ObjectTableSetSlotCount(0);
  }
  ObjectAsset* Add(int32_t index, const char* name, int32_t parent) {
    objects_.push_back(std::make_unique<ObjectAsset>());
    ObjectAsset* o = objects_.back().get();
    o->index = index;
    o->name = name;
    // Starting from no flags lets the setter test compare the whole word with a single bit.
    o->flags = 0;
    o->parentIndex = parent;
    o->parent = ObjectTable_Find(parent);
    Instance_ObjectTablePut(o);
    return o;
  }
  // Filled in index order, so objects_[1] is oMid. Each type has its own allocation and stays at
  // its address while the vector grows.
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
};

TEST_F(ObjectBuiltins, AncestryWalksTheParentChain) {
  struct Case {
    int32_t object, ancestor;
    double expected;
  };
  // Object 2 reaches 1 in one link and 0 in two. An object is not its own ancestor, and the
  // relation does not run downwards from 0 to 2.
  for (const Case& c : {Case{2, 0, 1}, Case{2, 1, 1}, Case{2, 2, 0}, Case{0, 2, 0}, Case{1, 1, 0}}) {
    const auto r = Call(F_object_is_ancestor, {Num(c.object), Num(c.ancestor)});
    EXPECT_EQ(r.value.kind, KIND_REAL);
    EXPECT_EQ(r.real(), c.expected) << c.object << " " << c.ancestor;
  }
  // An empty slot is no object: 0, and the second argument is not even read.
  EXPECT_EQ(Call(F_object_is_ancestor, {Num(3), testing_io::Str("not read")}).real(), 0);
}

TEST_F(ObjectBuiltins, ParentIsAnObjectReferenceEvenWithoutParent) {
  const auto none = Call(F_object_get_parent, {Num(0)});
  EXPECT_EQ(none.value.kind, KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(none.value.i64), 0x1000000u);
  EXPECT_EQ(Value_RefIndex(none.value.i64), -1);
  EXPECT_EQ(Value_RefIndex(Call(F_object_get_parent, {Num(2)}).value.i64), 1);
}

// Where the direct form answers it answers as the routine; what the routine reports (a slot
// outside the table, a value of another kind) it leaves to the routine.
TEST_F(ObjectBuiltins, ParentDirectFormAnswersAsTheRoutineOrDeclines) {
  RValue object, sprite;
  object.flags = sprite.flags = 0;
  Value_InitRef(&object, kHandleObject, 2);
  Value_InitRef(&sprite, kHandleSprite, 2);
  const struct {
    RValue value;
    bool answered;
  } cases[] = {{Num(0), true},  {Num(2), true},  {Num(2.9), true}, {Num(3), true},
               {object, true},  {Num(4), false}, {Num(-1), false}, {Num(3e9), false},
               {sprite, false}, {testing_io::Str("1"), false}, {testing_io::Undef(), false}};
  // 2.9 is cut to 2 and answered, and 3 is answered with -1 as an empty slot. 4 and -1 are outside
  // the table, and 3e9 does not fit 32 bits.
  for (size_t i = 0; i < std::size(cases); ++i) {
    RValue direct;
    // A non-zero start value, so the flags comparison below shows that the direct form leaves the
    // same flags as the routine.
    direct.flags = 7;
    Value_InitUndefined(&direct);
    const bool answered = Instance_ObjectGetParentDirect(direct, &cases[i].value, nullptr, nullptr, nullptr);
    EXPECT_EQ(answered, cases[i].answered) << "case " << i;
    const auto routine = Call(F_object_get_parent, {cases[i].value});
    // A declined call wrote no result, so there is nothing to compare.
    if (!answered) continue;
    EXPECT_EQ(routine.error, "") << "case " << i;
    EXPECT_EQ(direct.kind, routine.value.kind) << "case " << i;
    EXPECT_EQ(direct.i64, routine.value.i64) << "case " << i;
    EXPECT_EQ(direct.flags, routine.value.flags) << "case " << i;
  }
}

TEST_F(ObjectBuiltins, ExistenceNamesAndMissingObjects) {
  const auto yes = Call(F_object_exists, {Num(1)});
  // Existence is a bool, whereas the flag getters answer with a real.
  EXPECT_EQ(yes.value.kind, KIND_BOOL);
  EXPECT_EQ(yes.real(), 1);
  const auto no = Call(F_object_exists, {Num(500)});  // silent: no report
  EXPECT_EQ(no.real(), 0);
  EXPECT_EQ(no.error, "");
  EXPECT_EQ(Call(F_object_get_name, {Num(2)}).text(), "oLeaf");
  EXPECT_EQ(Call(F_object_get_name, {Num(500)}).text(), "<undefined>");  // unranged
  // The maximum in the message is the slot count, not the number of objects present.
  EXPECT_EQ(Call(F_object_get_sprite, {Num(500)}).error,
            "Unknown Function argument 1 invalid reference to (object) - requested 500 max is 4");
  // An empty slot inside the table is missing without a report.
  EXPECT_EQ(Call(F_object_get_sprite, {Num(3)}).real(), -1);
  EXPECT_EQ(Call(F_object_get_mask, {Num(3)}).real(), -1);
  EXPECT_EQ(Call(F_object_get_solid, {Num(3)}).real(), 0);
  EXPECT_EQ(Call(F_object_get_physics, {Num(3)}).real(), 0);
  RValue parent = Call(F_object_get_parent, {Num(3)}).value;
  EXPECT_EQ(Value_RefIndex(parent.i64), -1);
}

TEST_F(ObjectBuiltins, SettersChangeTheObjectType) {
  struct Flag {
    BuiltinRoutine set, get;
    uint32_t bit;
  };
  for (const Flag& f : {Flag{F_object_set_solid, F_object_get_solid, 1},
                        Flag{F_object_set_visible, F_object_get_visible, 2},
                        Flag{F_object_set_persistent, F_object_get_persistent, 4}}) {
    Call(f.set, {Num(1), Num(1)});
    // Equality with the bit alone also shows that no other flag was touched. All rounds use the
    // same object, so the clearing below is what gives the next round its empty start.
    EXPECT_EQ(objects_[1]->flags, f.bit);
    EXPECT_EQ(Call(f.get, {Num(1)}).real(), 1);
    Call(f.set, {Num(1), Num(0)});
    EXPECT_EQ(objects_[1]->flags, 0u);
  }
  // Sprite and mask indexes are stored as given, existing sprites or not.
  Call(F_object_set_sprite, {Num(2), Num(999)});
  Call(F_object_set_mask, {Num(2), Num(-7)});
  EXPECT_EQ(Call(F_object_get_sprite, {Num(2)}).real(), 999);
  EXPECT_EQ(Call(F_object_get_mask, {Num(2)}).real(), -7);
  // Set on the type itself, since these built-ins can read the physics setting but not change it.
  objects_[2]->usesPhysics = true;
  EXPECT_EQ(Call(F_object_get_physics, {Num(2)}).real(), 1);
  // A setter leaves the result untouched and does nothing for a missing object.
  ErrorSuppressionScope quiet;
  const auto r = Call(F_object_set_solid, {Num(500), Num(1)});
  // The kind is still undefined because a setter writes no result, not even for a missing object.
  EXPECT_EQ(r.value.kind, KIND_UNDEFINED);
}

}  // namespace bw::object_builtins_test
