/*
 * Exercises reads and writes by target against a small world of objects and instances, checking
 * stored values, return results, shared flags and the exact report texts. The fixture builds the
 * world anew for each test, and the tests then set instance flags, pending lists and rollback
 * state directly to reach the rarer paths. RaisedError runs a lambda and yields the text it
 * reported, empty when there was none. Globals that a test points at its own locals, or switches
 * on, are put back before it ends.
 */
#include "runner/instance/target_variable_access.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/running_code.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/object_types.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/script_array.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace {

using bw::registries_test::RaisedError;
using bw::registries_test::Real;
using bw::registries_test::Unset;

// The fixed numbers matter in the tests: object 3 covers a_ and, through its child, b_; object 7
// covers b_ alone; object 9 has no instance. The instance ids 100001 and 100002 lie in the
// instance range, well above the object indexes.
class VariableAccess : public bw::registries_test::World {
 protected:
  void SetUp() override {
    // The base world has to stand before objects are added, and the parent before the child that
    // takes its pointer.
    World::SetUp();
    parent_ = AddObject(3, "oParent");
    child_ = AddObject(7, "oChild", parent_);
    lonely_ = AddObject(9, "oLonely");
    a_ = AddInstance(parent_, 100001);
    b_ = AddInstance(child_, 100002);
    // A user variable, so unlike "x" it is kept in the member map and can be looked for with
    // FindMapSlot.
    score_ = bw::Variable_GetOrAddId("score_member");
  }
  void TearDown() override {
    World::TearDown();
  }

  ObjectAsset* parent_ = nullptr;
  ObjectAsset* child_ = nullptr;
  ObjectAsset* lonely_ = nullptr;
  CInstance* a_ = nullptr;
  CInstance* b_ = nullptr;
  int32_t score_ = 0;
};

TEST_F(VariableAccess, BuiltinIdsOfInstancesGoThroughTheGetterAndSetter) {
  RValue v = Real(12.5);
  EXPECT_TRUE(bw::Variable_SetOnTargetId(100001, Id("x"), ARRAY_INDEX_NONE, &v));
  // The value shows up in the instance's own field, which proves that the setter ran instead of a
  // store into the member map. 12.5 is exact as a float, so the read back can be compared exactly.
  EXPECT_FLOAT_EQ(a_->x, 12.5f);
  RValue out = Unset();
  EXPECT_TRUE(bw::Variable_GetFromTargetIdChecked(100001, Id("x"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 12.5);
}

// The instance a checked read reads: by id while it is not being destroyed, the first of an object
// or its descendants, and none for an object without instances, noone, global, all or a struct.
TEST_F(VariableAccess, TheInstanceAReadOfATargetReadsFrom) {
  // An object value that wraps a live instance still expects null, since the function answers only
  // for number targets.
  RValue self;
  self.obj = a_;
  self.flags = 0;
  self.kind = KIND_OBJECT;
  // Index 3 matches both instances and must give a_, the first. The negative numbers and the
  // unknown id 123456 must give null.
  const struct {
    RValue target;
    CInstance* expected;
  } cases[] = {{Real(100002), b_}, {Real(3), a_}, {Real(7), b_}, {Real(9), nullptr}, {Real(123456), nullptr},
               {Real(-4), nullptr}, {Real(-5), nullptr}, {Real(-3), nullptr}, {self, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(bw::Instance_VariableTargetInstanceForRead(c.target), c.expected) << c.target.real;
  b_->instanceFlags |= bw::INSTANCE_DESTROYED;
  EXPECT_EQ(bw::Instance_VariableTargetInstanceForRead(Real(100002)), nullptr) << "being destroyed";
  b_->instanceFlags &= ~bw::INSTANCE_DESTROYED;
}

TEST_F(VariableAccess, UserVariablesRoundTripThroughTargetsAndObjects) {
  RValue v = Real(42);
  EXPECT_TRUE(bw::Variable_SetOnTargetId(7, score_, ARRAY_INDEX_NONE, &v));  // object index
  RValue out = Unset();
  // Index 7 selects b_ alone, so the value written by object index is read back through b_'s own
  // id.
  EXPECT_TRUE(bw::Variable_GetFromTargetIdChecked(100002, score_, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 42);
  // The parent object selects its descendants too.
  v = Real(5);
  EXPECT_TRUE(bw::Variable_SetOnTargetId(3, score_, ARRAY_INDEX_NONE, &v));
  // The write through the parent's index replaced the 42 in b_ and gave a_ its first value.
  // Reading through object values takes the other branch of the checked read.
  for (CInstance* inst : {a_, b_}) {
    RValue r;
    RValue self;
    self.obj = inst;
    self.flags = 0;
    self.kind = KIND_OBJECT;
    EXPECT_TRUE(bw::Variable_GetFromTargetChecked(self, score_, ARRAY_INDEX_NONE, &r, false, false));
    EXPECT_EQ(r.real, 5);
  }
}

TEST_F(VariableAccess, ReadingXOfAStructReadsItsOwnMemberNotTheBuiltin) {
  VxObjectBase s(0, KIND_UNSET);
  RValue target;
  target.obj = &s;
  target.flags = 0;
  target.kind = KIND_OBJECT;
  // Starts as a real so that the failed read can be seen to turn it into unset.
  RValue out = Real(1);
  EXPECT_FALSE(bw::Value_ObjectGetVariable(&s, Id("x"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.Kind(), KIND_UNSET);
  RValue v = Real(3);
  // The id is that of a built-in, yet for a struct it names an ordinary member: missing until this
  // write adds it, then read back as 3.
  EXPECT_TRUE(bw::Variable_SetOnObject(&s, Id("x"), ARRAY_INDEX_NONE, &v));
  EXPECT_TRUE(bw::Variable_GetFromTargetChecked(target, Id("x"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 3);
}

// A whole-value write and read of a struct member copy as the indexed write and read of its slot
// do, for each kind the member holds and each kind written, or held by the value read into: plain
// kinds by a plain copy (flags too), strings and arrays with one reference taken and the one
// overwritten dropped. Each case does the same to a twin struct through RValue_SetIndexed and
// RValue_GetIndexed on the slot, and both must leave the same values and references behind.
TEST_F(VariableAccess, WholeValueMembersCopyAsTheIndexedAccessOfTheSlot) {
  namespace vt = bw::value_test;
  vt::Str text("text");
  RValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = bw::ScriptArray_Create();
  // The baseline for the last check, taken while the test alone uses the array.
  const int32_t arrayCount = array.arr->refcount;
  RValue flagged = vt::Real(2.5);
  // Flags other than zero show up a copy that carries only kind and payload.
  flagged.flags = 4;
  const struct {
    const char* what;
    RValue value;
  } kinds[] = {{"real with flags", flagged},      {"int32", vt::Int32(-7)},       {"int64", vt::Int64(int64_t(1) << 40)},
               {"bool", vt::Bool(true)},          {"undefined", vt::Undefined()}, {"string", text.value()},
               {"array", array}};
  // References held on the shared string and array, to compare what each path takes and drops.
  const auto references = [&] { return std::pair(text.value().str->refcount, array.arr->refcount); };
  // Compares the raw payload, so two strings or arrays match only when they are the same object,
  // not when their contents are equal.
  const auto same = [](const RValue& a, const RValue& b) {
    return a.kind == b.kind && a.flags == b.flags && a.i64 == b.i64;
  };
  // Seven kinds held against seven on the other side make 49 pairs, including each kind over
  // itself, where the reference taken and the one dropped fall on the same object.
  for (const auto& held : kinds) {
    for (const auto& other : kinds) {
      SCOPED_TRACE(std::string("member holds ") + held.what + ", the other side " + other.what);
      VxObjectBase viaVariable(0, KIND_UNSET);
      VxObjectBase viaSlot(0, KIND_UNSET);
      RValue init = held.value;
      ASSERT_TRUE(bw::Variable_SetOnObject(&viaVariable, score_, ARRAY_INDEX_NONE, &init));
      ASSERT_TRUE(bw::Variable_SetOnObject(&viaSlot, score_, ARRAY_INDEX_NONE, &init));
      // These pointers are used until the end of the round, which works because no further member
      // is added to either struct.
      RValue* variableSlot = viaVariable.FindMapSlot(score_);
      RValue* slot = viaSlot.FindMapSlot(score_);
      ASSERT_NE(variableSlot, nullptr);
      ASSERT_NE(slot, nullptr);

      // A read into a value that holds the other kind (a reference of its own where it has one).
      RValue readVariable, readSlot;
      readVariable.flags = readSlot.flags = 0;
      bw::RValue_CopyInit(&readVariable, &other.value);
      bw::RValue_CopyInit(&readSlot, &other.value);
      auto before = references();
      EXPECT_TRUE(bw::Value_ObjectGetVariable(&viaVariable, score_, ARRAY_INDEX_NONE, &readVariable, false, false));
      const auto afterVariable = references();
      EXPECT_TRUE(bw::RValue_GetIndexed(&readSlot, slot, &viaSlot, ARRAY_INDEX_NONE));
      const auto afterSlot = references();
      EXPECT_TRUE(same(readVariable, readSlot)) << "read";
      // The first difference is what the variable path did, the second what the slot path did
      // after it. With a string in the member and an array in the reader, both should show the
      // string up by one and the array down by one.
      EXPECT_EQ(afterVariable.first - before.first, afterSlot.first - afterVariable.first) << "string references";
      EXPECT_EQ(afterVariable.second - before.second, afterSlot.second - afterVariable.second) << "array references";
      bw::RValue_ReleaseIfRef(&readVariable);
      bw::RValue_ReleaseIfRef(&readSlot);

      // A write of the other kind over the member.
      RValue written = other.value;
      before = references();
      EXPECT_TRUE(bw::Variable_SetOnObject(&viaVariable, score_, ARRAY_INDEX_NONE, &written));
      const auto wroteVariable = references();
      // RValue_SetIndexed is called directly here, so the test roots the owner itself, just as
      // DirectStore does.
      bw::GCRoots_Push(&viaSlot);
      bw::RValue_SetIndexed(slot, &written, &viaSlot, ARRAY_INDEX_NONE);
      bw::GCRoots_PopOne();
      const auto wroteSlot = references();
      EXPECT_TRUE(same(*variableSlot, *slot)) << "write";
      EXPECT_EQ(wroteVariable.first - before.first, wroteSlot.first - wroteVariable.first) << "string references";
      EXPECT_EQ(wroteVariable.second - before.second, wroteSlot.second - wroteVariable.second) << "array references";
      // Releasing and then resetting each slot ends the round with no reference left in the
      // structs; the refcount check after the loops depends on it.
      bw::RValue_ReleaseIfRef(variableSlot);
      bw::RValue_ReleaseIfRef(slot);
      bw::Value_InitUndefined(variableSlot);
      bw::Value_InitUndefined(slot);
    }
  }
  EXPECT_EQ(array.arr->refcount, arrayCount) << "every reference taken was dropped";
  // The test's own reference goes last, after the count has been compared.
  bw::RValue_ReleaseIfRef(&array);
}

// A member read or written whole finds its own slot wherever it lies in the table: at its home
// entry, past it behind a member of the same home, and not at all (the member missing, another at
// its home: a read misses, a write adds it), through the object and through a struct target.
TEST_F(VariableAccess, WholeValueAccessFindsMembersPastTheirHomeEntry) {
  VxObjectBase s(0, KIND_UNSET);
  RValue target;
  target.obj = &s;
  target.flags = 0;
  target.kind = KIND_OBJECT;
  // Ids that differ by a multiple of 8 leave the same remainder in a table of 8 entries: 20, 28
  // and 36 would all leave 4. The three members therefore compete for one home entry.
  const int32_t home = score_, past = score_ + 8, missing = score_ + 16;  // one home entry of 8
  RValue v = Real(1);
  ASSERT_TRUE(bw::Variable_SetOnObject(&s, home, ARRAY_INDEX_NONE, &v));
  v = Real(2);
  ASSERT_TRUE(bw::Variable_SetOnTarget(target, past, ARRAY_INDEX_NONE, &v));
  // The spacing above makes the ids collide only at this capacity, so another table size should
  // stop the test here and not let it pass without testing anything.
  ASSERT_EQ(s.map->capacity, 8);
  // Resets out before each read, so a value left from the previous one cannot pass for a result.
  const auto read = [&](int32_t id, bool viaTarget, RValue* out) {
    *out = bw::value_test::Undefined();
    return viaTarget ? bw::Variable_GetFromTargetChecked(target, id, ARRAY_INDEX_NONE, out, false, false)
                     : bw::Value_ObjectGetVariable(&s, id, ARRAY_INDEX_NONE, out, false, false);
  };
  for (bool viaTarget : {false, true}) {
    SCOPED_TRACE(viaTarget ? "through the target" : "through the object");
    for (const auto& [id, want] : {std::pair(home, 1.0), std::pair(past, 2.0)}) {
      RValue out;
      EXPECT_TRUE(read(id, viaTarget, &out));
      EXPECT_EQ(out.Kind(), KIND_REAL);
      EXPECT_EQ(out.real, want) << id;
    }
    RValue out;
    // The miss is tried only through the object, because the checked read through a target would
    // report it as an error.
    if (!viaTarget) {
      EXPECT_FALSE(read(missing, false, &out));
      EXPECT_EQ(out.Kind(), KIND_UNSET);
    }
  }
  // Each write lands in its own member only.
  v = Real(3);
  ASSERT_TRUE(bw::Variable_SetOnTarget(target, home, ARRAY_INDEX_NONE, &v));
  v = Real(4);
  ASSERT_TRUE(bw::Variable_SetOnObject(&s, past, ARRAY_INDEX_NONE, &v));
  v = Real(5);
  // Adds the third member with the home entry taken by another; the loop then shows that neither
  // neighbour was overwritten.
  ASSERT_TRUE(bw::Variable_SetOnTarget(target, missing, ARRAY_INDEX_NONE, &v));
  for (const auto& [id, want] : {std::pair(home, 3.0), std::pair(past, 4.0), std::pair(missing, 5.0)}) {
    RValue out;
    EXPECT_TRUE(read(id, false, &out));
    EXPECT_EQ(out.real, want) << id;
  }
}

TEST_F(VariableAccess, ByReferenceReadOfAMissingMemberCreatesAnEmptyArray) {
  VxObjectBase s(0, KIND_UNSET);
  RValue out = Unset();
  // With byReference and grow set, reading index 2 of a missing member adds the member as an
  // array, and out receives a pointer to the element instead of a copy.
  EXPECT_TRUE(bw::Value_ObjectGetVariable(&s, score_, 2, &out, true, true));
  RValue* slot = s.FindMapSlot(score_);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Kind(), KIND_ARRAY);
  EXPECT_EQ(out.Kind(), KIND_PTR);
  EXPECT_EQ(out.ptr, &slot->arr->elements[2]);
}

TEST_F(VariableAccess, PrototypeChainAndCodeStaticsAreSearchedForReads) {
  VxObjectBase proto(0, KIND_UNSET);
  VxObjectBase s(0, KIND_UNSET);
  RValue v = Real(9);
  bw::Variable_SetOnObject(&proto, score_, ARRAY_INDEX_NONE, &v);
  // The member exists only on the prototype, so a result of 9 must have come along the chain.
  s.prototype = &proto;
  RValue out = Unset();
  EXPECT_TRUE(bw::Value_ObjectGetVariable(&s, score_, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 9);
  EXPECT_EQ(s.FindMapSlot(score_), nullptr);  // nothing added to the object read

  // This struct has no prototype, so the value can be found only through the statics of the
  // running code.
  VxObjectBase noProto(0, KIND_UNSET);
  bw::g_runningCodeStatics = &proto;
  out = Unset();
  EXPECT_TRUE(bw::Value_ObjectGetVariable(&noProto, score_, ARRAY_INDEX_NONE, &out, false, false));
  // Cleared straight after the read, as proto is a local and the global would outlive it.
  bw::g_runningCodeStatics = nullptr;
  EXPECT_EQ(out.real, 9);
  EXPECT_EQ(bw::g_variableCurrentObject, nullptr);
}

TEST_F(VariableAccess, DestroyedOrMissingInstanceAndEmptyObjectReadNothingSilently) {
  a_->instanceFlags |= bw::INSTANCE_DESTROYED;
  // The 77 is a marker: all three reads return true, yet out must still hold it at the end.
  RValue out = Real(77);
  EXPECT_TRUE(bw::Variable_GetFromTargetIdChecked(100001, score_, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_TRUE(bw::Variable_GetFromTargetIdChecked(100123, score_, ARRAY_INDEX_NONE, &out, false, false));
  RValue object = Real(9);
  EXPECT_TRUE(bw::Variable_GetFromTargetChecked(object, score_, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 77);
}

TEST_F(VariableAccess, DeactivatedInstanceIsReadableById) {
  RValue v = Real(4);
  // Stored while the instance is still active, so the test turns on the read alone.
  bw::Variable_SetOnTargetIdDirect(100001, score_, ARRAY_INDEX_NONE, &v);
  // Reads by id ignore this flag; a read by object index would skip the instance.
  a_->instanceFlags |= bw::INSTANCE_DEACTIVATED;
  RValue out = Unset();
  EXPECT_TRUE(bw::Variable_GetFromTargetIdChecked(100001, score_, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 4);
}

TEST_F(VariableAccess, VariableReadOfNoOneNamesTheMissingTarget) {
  RValue out = Unset();
  // The reporting read has no branch for noone and calls it a missing target, whereas the checked
  // read gives undefined without a report.
  EXPECT_EQ(RaisedError([&] { bw::Variable_GetOrReport(-4, 100000, ARRAY_INDEX_NONE, &out); }),
            "Unable to find any instance for object index '-4' name '<undefined>'");
}

TEST_F(VariableAccess, NooneGivesUndefinedAndAllReadsTheFirstLiveInstance) {
  RValue out = Real(1);
  EXPECT_TRUE(bw::Variable_GetFromTargetIdChecked(-4, score_, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.Kind(), KIND_UNDEFINED);
  bw::Instance_SetPosition(a_, 10, 0);
  bw::Instance_SetPosition(b_, 20, 0);
  // With a_ deactivated the walk over the room has to settle on b_, and the differing x values, 10
  // and 20, show which instance was read.
  a_->instanceFlags |= bw::INSTANCE_DEACTIVATED;
  EXPECT_TRUE(bw::Variable_GetFromTargetIdChecked(-3, Id("x"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 20);
}

TEST_F(VariableAccess, FailedReadsReportTheirTexts) {
  RValue out = Unset();
  // With both instances destroyed the room still exists but has no live instance, which leads to
  // the generic "Variable Get" text.
  b_->instanceFlags |= bw::INSTANCE_DESTROYED;
  a_->instanceFlags |= bw::INSTANCE_DESTROYED;
  EXPECT_EQ(RaisedError([&] {
              bw::Variable_GetFromTargetIdChecked(-3, score_, 4, &out, false, false);
            }),
            "Variable Get -3 (" + std::to_string(score_) + ", 4)");
  // Without a room the same read also fails, but reports nothing, hence the empty text.
  bw::g_currentRoom = nullptr;
  EXPECT_EQ(RaisedError([&] {
              EXPECT_FALSE(bw::Variable_GetFromTargetIdChecked(-3, score_, 4, &out, false, false));
            }),
            "");
  bw::g_currentRoom = room_.get();
  // Self as a target id is printed as the running instance's id.
  bw::g_runningCodeSelf = a_;
  // The id read has no branch for self and fails whatever the variable, so the plain numbers 5 and
  // 0 serve to show the text.
  EXPECT_EQ(RaisedError([&] { bw::Variable_GetFromTargetIdChecked(-1, 5, 0, &out, false, false); }),
            "Variable Get 100001 (5, 0)");
  bw::g_runningCodeSelf = nullptr;
}

TEST_F(VariableAccess, OutOfRangeElementReportsTheIndexMessage) {
  VxObjectBase s(0, KIND_UNSET);
  RValue v = Real(1);
  bw::Variable_SetOnObject(&s, score_, 1, &v);  // array of length 2
  RValue target;
  target.obj = &s;
  target.flags = 0;
  target.kind = KIND_OBJECT;
  RValue out = Unset();
  // The struct has no object index, so -1 is printed before the dot. The message carries both the
  // index asked for, 5, and the array's length, 2.
  EXPECT_EQ(RaisedError([&] {
              bw::Variable_GetFromTargetChecked(target, score_, 5, &out, false, false);
            }),
            "Variable Index [5] out of range [2] - -1." + std::to_string(score_) + "(" +
                std::to_string(score_) + ",5)");
}

TEST_F(VariableAccess, InterpreterReadSetsTargetNotFound) {
  RValue out = Unset();
  // In order: self, other, global, an id no instance has, and an object without instances. Each
  // must set the flag anew.
  for (int32_t target : {-1, -2, -5, 100999, 9}) {
    VariableTargetNotFound = false;
    EXPECT_FALSE(bw::Variable_GetFromTargetId(target, score_, ARRAY_INDEX_NONE, &out, false, false));
    EXPECT_TRUE(VariableTargetNotFound) << target;
  }
  EXPECT_TRUE(bw::Variable_GetFromTargetId(7, Id("x"), ARRAY_INDEX_NONE, &out, false, false));
  // The loop left the flag true, so this also checks that the routine clears it on entry.
  EXPECT_FALSE(VariableTargetNotFound);
}

TEST_F(VariableAccess, SelfAndOtherTargetsOfTheValueFormBecomeInstanceIds) {
  bw::Instance_SetPosition(a_, 3, 0);
  bw::Instance_SetPosition(b_, 8, 0);
  RValue out = Unset();
  // False is expected although the read succeeds, as number targets return it either way; the
  // proof is the 8 in out, which is b_'s x.
  EXPECT_FALSE(bw::Variable_GetFromTarget(Real(-2), Id("x"), ARRAY_INDEX_NONE, &out, a_, b_));
  EXPECT_EQ(out.real, 8);
  EXPECT_FALSE(bw::Variable_GetFromTarget(Real(-1), Id("x"), ARRAY_INDEX_NONE, &out, a_, b_));
  EXPECT_EQ(out.real, 3);
}

TEST_F(VariableAccess, WritingAReadOnlyBuiltinIsReported) {
  RValue v = Real(1);
  EXPECT_EQ(RaisedError([&] { bw::Variable_SetOnTargetId(100001, Id("id"), ARRAY_INDEX_NONE, &v); }),
            "unable to set built in variable id\n");
}

TEST_F(VariableAccess, WritesToMissingTargetsAreReportedAndBadTargetsIgnored) {
  RValue v = Real(1);
  // The text for an instance id has no name part, while the two for object indexes below do. Index
  // 9 has a name to show; index 55 has no object and prints '(null)'.
  EXPECT_EQ(RaisedError([&] { bw::Variable_SetOnTargetId(100500, score_, ARRAY_INDEX_NONE, &v); }),
            "Unable to find any instance for object index '100500'");
  EXPECT_EQ(RaisedError([&] { bw::Variable_SetOnTargetId(9, score_, ARRAY_INDEX_NONE, &v); }),
            "Unable to find any instance for object index '9' name 'oLonely'");
  EXPECT_EQ(RaisedError([&] { bw::Variable_SetOnTargetId(55, score_, ARRAY_INDEX_NONE, &v); }),
            "Unable to find any instance for object index '55' name '(null)'");
  // No branch matches -7, so the write returns false without a report.
  EXPECT_FALSE(bw::Variable_SetOnTargetId(-7, score_, ARRAY_INDEX_NONE, &v));
  RValue text;
  // Setting the kind is enough, since the target is turned away on its kind before the payload is
  // used.
  text.kind = KIND_UNDEFINED;
  EXPECT_FALSE(bw::Variable_SetOnTarget(text, score_, ARRAY_INDEX_NONE, &v));
}

// A global because the setter is a plain function pointer and cannot carry state of its own.
int g_accessSetterCalls = 0;
bool CountingSetter(CInstance*, int32_t, RValue*) {
  ++g_accessSetterCalls;
  return true;
}

TEST_F(VariableAccess, AnInstanceInTheChangedListIsWrittenOncePerList) {
  // b_ now stands both in its object's list and in the changed list.
  bw::g_pendingLists.changed.push_back(b_);
  BuiltinVariableTable[Id("x")].setter = CountingSetter;
  g_accessSetterCalls = 0;
  RValue v = Real(1);
  bw::Variable_SetOnTargetId(7, Id("x"), ARRAY_INDEX_NONE, &v);
  // One call for each list in which b_ was found.
  EXPECT_EQ(g_accessSetterCalls, 2);
  // With b reachable only through the activation-change list, checked writes find it and
  // direct writes do not look there.
  bw::g_pendingLists.changed.clear();
  // Together with the cleared list above, this leaves the activation list as the only way to b_.
  child_->RemoveInstance(b_);
  bw::g_pendingLists.activation.push_back(b_);
  // The user variable is used from here on, since the setter of x now only counts and stores
  // nothing.
  RValue three = Real(3);
  bw::Variable_SetOnTargetIdDirect(7, score_, ARRAY_INDEX_NONE, &three);
  EXPECT_EQ(b_->FindMapSlot(score_), nullptr);
  bw::Variable_SetOnTargetId(7, score_, ARRAY_INDEX_NONE, &three);
  ASSERT_NE(b_->FindMapSlot(score_), nullptr);
  EXPECT_EQ(b_->FindMapSlot(score_)->real, 3);
}

TEST_F(VariableAccess, ManagedObjectsRefuseWritesWhileReadOnly) {
  // The flag goes on the object of a_ only. b_ belongs to oChild and remains unmanaged, which the
  // reference case below needs.
  parent_->flags |= bw::OBJECT_MANAGED;
  RollbackGameRunning = true;
  RollbackReadOnlyCount = 1;
  RValue v = Real(1);
  EXPECT_EQ(RaisedError([&] { bw::Variable_SetOnObject(a_, score_, ARRAY_INDEX_NONE, &v); }),
            "Writing to variable 'score_member' in managed object 'oParent' which is read-only. "
            "No error");
  // While the count is above zero every write is refused for that reason, so it must drop before
  // the check of the reference can be reached.
  RollbackReadOnlyCount = 0;
  RValue ref;
  ref.i64 = (int64_t(0x4000001) << 32) | 100002;  // b is not managed
  ref.flags = 0;
  ref.kind = KIND_REF;
  EXPECT_EQ(RaisedError([&] { bw::Variable_SetOnObject(a_, score_, ARRAY_INDEX_NONE, &ref); }),
            "Writing reference to unmanaged object 'oChild' to variable 'score_member' in managed "
            "object 'oParent'.");
  {
    // With reports suppressed the call returns, and returns true although the write was refused.
    // Only the missing slot checked afterwards shows that nothing was stored.
    bw::ErrorSuppressionScope quiet;
    EXPECT_TRUE(bw::Variable_SetOnObject(a_, score_, ARRAY_INDEX_NONE, &ref));
  }
  EXPECT_EQ(a_->FindMapSlot(score_), nullptr);
  // This global outlives the fixture's world, so it is switched off before the test ends.
  RollbackGameRunning = false;
}

TEST_F(VariableAccess, FindFirstOfObjectPrefersPendingListsAndReportsMisses) {
  EXPECT_EQ(bw::Instance_FindFirstOfObject(3), a_);
  // a_ still leads the object's own list, but a live match in the changed list takes precedence,
  // so the answer for index 3 moves to b_.
  bw::g_pendingLists.changed.push_back(b_);
  EXPECT_EQ(bw::Instance_FindFirstOfObject(3), b_);
  EXPECT_EQ(bw::Instance_FindFirstOfObject(100001), a_);
  EXPECT_EQ(RaisedError([&] { bw::Instance_FindFirstOfObject(9); }),
            "Unable to find any instance for object index '9' name 'oLonely'");
}

TEST_F(VariableAccess, OwnerTypeNamesFollowTheObjectKind) {
  EXPECT_STREQ(bw::Variable_OwnerTypeName(a_, nullptr, -1), "oParent");
  VxObjectBase point(0, KIND_UNSET);
  point.className = "bws_Script_Point";
  // The struct is passed as self through an instance pointer. That works because its kind is not
  // 1, so only fields of the base object are read.
  EXPECT_STREQ(bw::Variable_OwnerTypeName(bw::Value_AsInstance(&point), nullptr, -1), "Point");
  // After the 11-character prefix, "___struct___12" remains, which is reported as "struct" with
  // the number dropped.
  point.className = "bws_Script____struct___12";
  EXPECT_STREQ(bw::Variable_OwnerTypeName(bw::Value_AsInstance(&point), nullptr, -1), "struct");
  // The kind is tested before the class name, so the name still set on point no longer counts.
  point.objectKind = OBJECT_KIND_METHOD;
  EXPECT_STREQ(bw::Variable_OwnerTypeName(bw::Value_AsInstance(&point), nullptr, -1), "function");
  VariableTargetNotFound = false;
  // Other is null, so -2 leads to no object; the placeholder text comes back and the flag is
  // raised.
  EXPECT_STREQ(bw::Variable_OwnerTypeName(nullptr, nullptr, -2), "<unknown_object>");
  EXPECT_TRUE(VariableTargetNotFound);
}

}  // namespace
