// The instance lifecycle and lookup built-ins: what they read, what they return and the checks
// they add to the instance commands.

#include "runner/instance/instance_builtins.h"

#include <iterator>
#include <string>

#include "runner/instance/instance_iterator.h"
#include "tests/fixtures/runner/instance/instance_lifecycle_test_support.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/base/frame_context.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::registries_test {

// Gives each test object 1 with two live instances on one horizontal line: 100001 at x 10 and
// 100002 at x 30.
class InstanceBuiltins : public Lifecycle {
 protected:
  void SetUp() override {
    Lifecycle::SetUp();
    thing_ = AddObject(1, "oThing");
    // Destroy (1), clean-up (12) and create (0) are given to the object so that Runs can count how
    // often each one ran.
    AddEvent(thing_, 1, 0);
    AddEvent(thing_, 12, 0);
    AddEvent(thing_, 0, 0);
    a_ = Live(thing_, 100001, 10, 10);
    b_ = Live(thing_, 100002, 30, 10);
  }
  // Calls a routine as a script would, with argc taken from the list. Other is always null, so
  // target -2 selects nothing in these tests.
  RValue Call(BuiltinRoutine f, std::vector<RValue> args, CInstance* self = nullptr) {
    RValue result;
    Value_InitUndefined(&result);
    f(result, self, nullptr, static_cast<int>(args.size()), args.data());
    return result;
  }
  // Checks both the value kind and the handle type in the upper half before returning the lower 32
  // bits as the id. A plain real -4 therefore fails here, while a reference with id -4 passes.
  static int32_t RefId(const RValue& v) {
    EXPECT_EQ(v.kind & KIND_MASK, uint32_t{KIND_REF});
    EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(v.i64) >> 32), uint32_t{kHandleInstance});
    return static_cast<int32_t>(v.i64);
  }
  ObjectAsset* thing_;
  CInstance *a_, *b_;
};

TEST(InstanceBuiltinsRegistration, TheFamilyIsRegisteredInItsOrderWithItsCounts) {
  // Starts from an empty registry so that the family's first entry has index 0.
  Function_Clear();
  Instance_BuiltinsRegister();
  struct Entry {
    const char* name;
    int argc;
  };
  const Entry table[] = {{"instance_create_depth", 4}, {"instance_create_layer", 4},
                         {"instance_copy", 1},         {"instance_change", 2},
                         {"instance_destroy", -1},     {"instance_exists", 1},
                         {"instance_number", 1},       {"instance_find", 2},
                         {"instance_nearest", 3},      {"instance_furthest", 3},
                         {"instance_id_get", 1},       {"position_change", 4},
                         {"position_destroy", 2}};
  for (int i = 0; i < 13; ++i) {
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    // A value no entry uses, so a count that was never written shows up as a mismatch.
    int argc = 99;
    Function_GetInfo(i, &name, &routine, &argc);
    ASSERT_NE(name, nullptr) << i;
    EXPECT_STREQ(name, table[i].name);
    EXPECT_EQ(argc, table[i].argc) << name;
  }
  // Leaves no entries behind for tests that run later.
  Function_Clear();
}

TEST_F(InstanceBuiltins, DestroyReadsItsOptionalArguments) {
  Call(F_instance_destroy, {}, a_);
  EXPECT_TRUE(a_->HasFlag(INSTANCE_DESTROYED));
  EXPECT_EQ(Runs(a_, 1, 0), 1) << "no arguments: self, with its destroy event";
  // No self is passed; the id alone selects the instance.
  Call(F_instance_destroy, {Real(100002), Real(0)});
  EXPECT_TRUE(b_->HasFlag(INSTANCE_DESTROYED));
  EXPECT_EQ(Runs(b_, 1, 0), 0);
  EXPECT_EQ(Runs(b_, 12, 0), 1) << "without the destroy event: clean up alone";
  Call(F_instance_destroy, {}, a_);
  EXPECT_EQ(Runs(a_, 1, 0), 1) << "a second destroy in the step runs nothing";
  // One for each of the two instances: the destroy-event path and the clean-up path both count,
  // and the repeated call adds nothing.
  EXPECT_EQ(g_destroyedInstanceCount, 2);

  CInstance* c = Live(thing_, 100003);
  c->instanceFlags |= INSTANCE_DEACTIVATED;
  Call(F_instance_destroy, {Real(100003)});
  EXPECT_FALSE(c->HasFlag(INSTANCE_DESTROYED)) << "a deactivated instance is not destroyed";

  // Direct calls convert their arguments instead of reporting them.
  CInstance* d = Live(thing_, 100004);
  RValue target, flag;
  Value_InitInt32(&target, 100004);
  // Present but undefined, so it converts to false and the destroy event must not run.
  Value_InitUndefined(&flag);
  RValue* args[] = {&target, &flag};
  Direct_instance_destroy(nullptr, nullptr, 2, args);
  EXPECT_TRUE(d->HasFlag(INSTANCE_DESTROYED));
  EXPECT_EQ(Runs(d, 1, 0), 0);
}

TEST_F(InstanceBuiltins, RollbackDefersTheDestructionOfManagedInstances) {
  const bool running = RollbackGameRunning;
  RollbackGameRunning = true;
  Rollback_SetDeferDestroys(true);
  Rollback_SetFrame(42);
  a_->instanceFlags |= INSTANCE_MANAGED;
  // Asks for no destroy event, so the flag that records that choice has to stay clear.
  Call(F_instance_destroy, {Real(100001), Real(0)});
  // Rollback state is put back before the checks, so the lookups below run outside deferral and
  // depend on the instance's own flags.
  RollbackGameRunning = running;
  Rollback_SetDeferDestroys(false);
  EXPECT_FALSE(a_->HasFlag(INSTANCE_DESTROYED));
  EXPECT_TRUE(a_->HasFlag(INSTANCE_DESTROY_DEFERRED));
  EXPECT_FALSE(a_->HasFlag(INSTANCE_DEFERRED_RUNS_DESTROY));
  EXPECT_EQ(a_->deferredDestroyFrame, 42);
  EXPECT_EQ(g_deferredDestroyCount, 1);
  // Deferral runs no event at all, clean-up included.
  EXPECT_TRUE(event_test::Records().empty());
  EXPECT_EQ(Call(F_instance_exists, {Real(100001)}).real, 0) << "no longer live";
  // Only 100002 is left of the object's two instances.
  EXPECT_EQ(Call(F_instance_number, {Real(1)}).real, 1);
  Rollback_SetFrame(0);
}

TEST_F(InstanceBuiltins, ExistsNumberAndFindSeeOnlyLiveInstances) {
  EXPECT_EQ(Call(F_instance_exists, {Real(1)}).real, 1);
  RValue sprite;
  // Carries the same id as object 1, so only the handle type can make the answers differ.
  Value_InitRef(&sprite, kHandleSprite, 1);
  RValue object;
  Value_InitRef(&object, kHandleObject, 1);
  RValue undefined;
  Value_InitUndefined(&undefined);
  EXPECT_EQ(Call(F_instance_exists, {sprite}).real, 0);
  EXPECT_EQ(Call(F_instance_exists, {undefined}).real, 0);
  EXPECT_EQ(Call(F_instance_exists, {object}).real, 1);
  // Target -3 selects all instances, here the fixture's two.
  EXPECT_EQ(Call(F_instance_number, {Real(-3)}).real, 2);
  EXPECT_EQ(Call(F_instance_number, {Real(-1)}, a_).real, 1);
  EXPECT_EQ(Call(F_instance_number, {Real(-2)}, a_).real, 0) << "no other instance";
  EXPECT_EQ(RefId(Call(F_instance_find, {Real(1), Real(1)})), 100002);
  EXPECT_EQ(Call(F_instance_find, {Real(1), Real(-1)}).real, -4);
  // Set by hand, so no event runs and the instance stays in its lists; the lookups have to skip it
  // by its flag.
  a_->instanceFlags |= INSTANCE_DESTROYED;
  EXPECT_EQ(RefId(Call(F_instance_find, {Real(1), Real(0)})), 100002);
  EXPECT_EQ(Call(F_instance_find, {Real(1), Real(1)}).real, -4);
  // Self is present but destroyed, so it counts as 0.
  EXPECT_EQ(Direct_instance_number(a_, nullptr, -1), 0);
  EXPECT_EQ(Direct_instance_number(nullptr, nullptr, 1), 1);
  EXPECT_EQ(Call(F_instance_exists, {Real(100001)}).real, 0);
  // The id at a position counts every entry of the active list, destroyed ones too, as a
  // plain number.
  const RValue second = Call(F_instance_id_get, {Real(1)});
  EXPECT_EQ(second.kind & KIND_MASK, uint32_t{KIND_REAL});
  EXPECT_EQ(second.real, 100002);
  EXPECT_EQ(Call(F_instance_id_get, {Real(0)}).real, 100001);
  // The list holds two entries, so index 2 runs off its end and the real -4 remains.
  EXPECT_EQ(Call(F_instance_id_get, {Real(2)}).real, -4);
  EXPECT_EQ(Call(F_instance_id_get, {Real(-1)}).real, -4);
}

// Where the direct form answers (noone and instance ids as numbers, an object whose first
// instance is live) it answers as the routine; self, other, all, other objects and references it
// leaves to the routine.
TEST_F(InstanceBuiltins, ExistsDirectFormAnswersAsTheRoutineOrDeclines) {
  // Object 1 keeps 100001 live as its first instance, so the direct form can still answer for the
  // object while 100002 gives a definite 0.
  b_->instanceFlags |= INSTANCE_DESTROYED;
  CInstance* off = Live(thing_, 100003);
  off->instanceFlags |= INSTANCE_DEACTIVATED;
  // Object 2's first instance is gone and its second live; object 3 has none.
  ObjectAsset* second = AddObject(2, "oSecond");
  Live(second, 100004)->instanceFlags |= INSTANCE_DESTROYED;
  Live(second, 100005);
  AddObject(3, "oNone");
  RValue ref;
  Value_InitRef(&ref, kHandleInstance, 100001);
  // Fractions check truncation: -4.5 becomes -4 and 100001.9 becomes 100001. 99999 is the last
  // number in the object range, 100099 is an instance id nobody has, and 3e9 does not fit an
  // int32_t.
  const struct {
    RValue target;
    bool answered;
  } cases[] = {{Real(-4), true},     {Real(-4.5), true},   {Real(100001), true}, {Real(100001.9), true},
               {Real(100002), true}, {Real(100003), true}, {Real(100099), true}, {Real(1), true},
               {Real(1.5), true},    {Real(2), false},     {Real(3), false},     {Real(7), false},
               {Real(-1), false},    {Real(-3), false},    {Real(-5), false},    {Real(99999), false},
               {Real(3e9), false},   {ref, false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    RValue direct;
    direct.flags = 7;
    Value_InitUndefined(&direct);
    const bool answered = Instance_ExistsDirect(direct, &cases[i].target, nullptr, nullptr, nullptr);
    EXPECT_EQ(answered, cases[i].answered) << "case " << i;
    // A declined call promises nothing about the result, so there is nothing to compare.
    if (!answered) continue;
    // The same target goes through the full routine, which serves as the reference answer.
    const RValue routine = Call(F_instance_exists, {cases[i].target}, a_);
    EXPECT_EQ(direct.kind, routine.kind) << "case " << i;
    EXPECT_EQ(direct.real, routine.real) << "case " << i;
    EXPECT_EQ(direct.flags, 0u) << "case " << i;
  }
}

TEST_F(InstanceBuiltins, NearestAndFurthestGiveReferencesOrNoone) {
  // From x 28 the instances are 2 and 18 away, so 100002 is nearest and 100001 furthest.
  EXPECT_EQ(RefId(Call(F_instance_nearest, {Real(28), Real(10), Real(1)})), 100002);
  EXPECT_EQ(RefId(Call(F_instance_furthest, {Real(28), Real(10), Real(-3)})), 100001);
  // Nothing matches object 7, and the miss comes back as a real, not a reference.
  EXPECT_EQ(Call(F_instance_nearest, {Real(0), Real(0), Real(7)}).real, -4);
}

TEST_F(InstanceBuiltins, CreationResultsAndFailures) {
  // Position (1, 2), depth -5, object 1: the order the routine reads them in.
  const int32_t made = RefId(Call(F_instance_create_depth, {Real(1), Real(2), Real(-5), Real(1)}));
  CInstance* inst = Instance_FindById(made);
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->x, 1);
  EXPECT_EQ(inst->depth, -5);
  EXPECT_EQ(Runs(inst, 0, 0), 1);
  std::string error;
  error = RaisedError([&] {
    EXPECT_EQ(RefId(Call(F_instance_create_depth, {Real(0), Real(0), Real(0), Real(9)})), -1);
  });
  EXPECT_EQ(error, "Creating instance for non-existing object: 9");
  // With reporting off the routine runs to its end, which shows the value it returns after a
  // failure.
  Value_SetErrorReportingSuppressed(true);
  EXPECT_EQ(RefId(Call(F_instance_create_depth, {Real(0), Real(0), Real(0), Real(9)})), -1);
  // A missing layer gives a reference with id -4, not the real -4.
  EXPECT_EQ(RefId(Call(F_instance_create_layer, {Real(0), Real(0), Real(55), Real(1)})), -4);
  // A fifth argument that is no struct is reported; the instance is still made.
  const int32_t plain =
      RefId(Call(F_instance_create_depth, {Real(0), Real(0), Real(0), Real(1), Real(3)}));
  EXPECT_NE(Instance_FindById(plain), nullptr);
  // Reporting has to be on again for the next check to catch the message.
  Value_SetErrorReportingSuppressed(false);
  EXPECT_EQ(RaisedError([&] {
              Call(F_instance_create_depth, {Real(0), Real(0), Real(0), Real(1), Real(3)});
            }),
            "argument 5 needs to be a struct");
}

TEST_F(InstanceBuiltins, CopyWithoutEventsIsStillFiledInTheRoom) {
  // A value the copy can only have got from its source.
  a_->hspeed = 4;
  // Set by hand on the source to show that the copy drops it.
  a_->instanceFlags |= INSTANCE_IN_COLLISION_TREE;
  const int32_t id = RefId(Call(F_instance_copy, {Real(0)}, a_));
  CInstance* copy = Instance_FindById(id);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, a_);
  EXPECT_EQ(copy->id, id);
  EXPECT_EQ(copy->hspeed, 4);
  EXPECT_FALSE(copy->HasFlag(INSTANCE_IN_COLLISION_TREE)) << "the source's tree entry is not the copy's";
  EXPECT_EQ(Runs(copy, 0, 0), 0);
  // The fixture's two instances and the copy, which is filed although no create event ran.
  EXPECT_EQ(Instance_CountTarget(1), 3);
  EXPECT_EQ(thing_->instances.size(), 3u);
  const int32_t withEvents = RefId(Call(F_instance_copy, {Real(1)}, a_));
  EXPECT_EQ(Runs(Instance_FindById(withEvents), 0, 0), 1);
  // The room must still be set here, because the routine checks for it before it looks at the
  // source.
  EXPECT_EQ(RaisedError([&] { Call(F_instance_copy, {Real(0)}, nullptr); }),
            "instance_copy : source is not an instance");
  // With no room the valid source does not matter: the call returns -1 and reports nothing.
  g_currentRoom = nullptr;
  EXPECT_EQ(Call(F_instance_copy, {Real(0)}, a_).real, -1);
  // The room is global state, so it is pointed back at the fixture's own.
  g_currentRoom = room_.get();
}

TEST_F(InstanceBuiltins, ChangeReportsAManagedObjectWhileLocked) {
  // The flag goes on the object; the routine reaches it through the instance's object pointer.
  thing_->flags |= OBJECT_MANAGED;
  // Any count above zero locks managed objects.
  RollbackReadOnlyCount = 1;
  const char* reason = RollbackReasonText;
  RollbackReasonText = "during draw";
  EXPECT_EQ(RaisedError([&] { Call(F_instance_change, {Real(1), Real(0)}, a_); }),
            "Unable to change managed object: during draw");
  // The lock count and reason text are globals and would otherwise carry over into other tests.
  RollbackReadOnlyCount = 0;
  RollbackReasonText = reason;
}

}  // namespace bw::registries_test
