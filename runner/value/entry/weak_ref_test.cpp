/*
 * Checks that a weak reference gives its target until the target is released, that creation
 * refuses bad arguments, and that the target's own list of weak references has no gap after one
 * goes. Create calls the creating routine directly and Ref calls the getter directly, so no script
 * has to run. What the tests watch is the link kept at both ends: the target pointer in the
 * reference, and weakRefs with weakRefCount in the target.
 */
#include "runner/value/objects/weak_ref_making.h"

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"

namespace bw::code_test {
namespace {

class WeakRefs : public CodeTest {
 protected:
  static RValue Create(int argc, RValue* args) {
    RValue result = Undefined();
    weak_ref_create(result, nullptr, nullptr, argc, args);
    return result;
  }
  // What reading "ref" gives: the getter asked for the whole value.
  static RValue Ref(const RValue& weak) {
    RValue noIndex;
    RValue_InitInt64(&noIndex, INT64_C(-2147483648));
    RValue* args[] = {&noIndex};
    RValue out = Undefined();
    CWeakRef_RefGetter(Value_AsInstance(weak.obj), nullptr, out, 1, args);
    return out;
  }
};

TEST_F(WeakRefs, RefReadsTheTargetUntilItIsReleased) {
  VxObjectBase* target = NewStruct();
  RValue arg = Object(target);
  RValue weak = Create(1, &arg);
  ASSERT_EQ(weak.kind, KIND_OBJECT);
  EXPECT_EQ(weak.obj->objectKind, OBJECT_KIND_WEAKREF);
  EXPECT_STREQ(weak.obj->className, "WeakRef");
  RValue* refMember = weak.obj->FindMapSlot(Variable_FindId("ref"));
  ASSERT_NE(refMember, nullptr);
  ASSERT_EQ(refMember->kind, KIND_OBJECT);
  EXPECT_EQ(refMember->obj->objectKind, OBJECT_KIND_ACCESSOR) << "ref is read through a getter";

  EXPECT_EQ(Ref(weak).obj, target);
  // This goes through the object's own member read instead of calling the getter by hand, and must
  // end at the same target.
  const RValue* read = weak.obj->GetVarSlotForRead(Variable_FindId("ref"));
  ASSERT_EQ(read->kind, KIND_OBJECT) << "a member read runs the getter";
  EXPECT_EQ(read->obj, target);
  ASSERT_EQ(target->weakRefCount, 1u);
  VxObjectBase_CallPrepareRelease(target);
  EXPECT_EQ(Ref(weak).kind, KIND_UNDEFINED);

  // Index 1 differs from the no-index value that Ref passes, so the getter must take it for array
  // access and report it.
  RValue one = Real(1);
  RValue* badIndex[] = {&one};
  RValue out = Undefined();
  EXPECT_EQ(ReportedError([&] {
              CWeakRef_RefGetter(Value_AsInstance(weak.obj), nullptr, out, 1, badIndex);
            }),
            "trying to index a property which is not an array");
}

TEST_F(WeakRefs, CreateChecksItsArgument) {
  RValue args[2] = {Object(NewStruct()), Real(1)};
  EXPECT_EQ(ReportedError([&] { Create(2, args); }),
            "incorrect number of arguments to weak_ref_create");
  RValue nothing = Real(100777);
  EXPECT_EQ(ReportedError([&] { Create(1, &nothing); }),
            "invalid argument passed to weak_ref_create");
  RValue text = String("x");
  EXPECT_EQ(ReportedError([&] { Create(1, &text); }), "invalid argument passed to weak_ref_create");
  RValue_Release(&text);
}

TEST_F(WeakRefs, ReleasingOneMovesTheLastIntoItsPlace) {
  VxObjectBase* target = NewStruct();
  RValue arg = Object(target);
  RValue w[3] = {Create(1, &arg), Create(1, &arg), Create(1, &arg)};
  ASSERT_EQ(target->weakRefCount, 3u);
  // The references sit at 0, 1 and 2. Releasing the one at 1 must move the one at 2 into slot 1
  // and lower the count to 2, and the moved reference must still find the target.
  VxObjectBase_CallPrepareRelease(w[1].obj);
  ASSERT_EQ(target->weakRefCount, 2u);
  EXPECT_EQ(target->weakRefs[0], w[0].obj);
  EXPECT_EQ(target->weakRefs[1], w[2].obj);
  EXPECT_EQ(static_cast<CWeakRef*>(w[1].obj)->target, nullptr);
  EXPECT_EQ(Ref(w[2]).obj, target);
}

}  // namespace
}  // namespace bw::code_test
