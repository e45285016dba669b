/*
 * Checks how values of different kinds resolve to an instance, and how an integer compares with
 * other values. The fixture builds a small world of a parent object, a child with one instance and
 * an object with none, so one instance can be reached by object index, inherited index or instance
 * id.
 */
#include "runner/instance/rvalue_object_ptr.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/value_compare.h"

namespace bw::rvalue_object_ptr_test {

using registries_test::RaisedError;

RValue RealValue(double d) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, d);
  return v;
}
RValue Int64Value(int64_t n) {
  RValue v;
  v.flags = 0;
  RValue_InitInt64(&v, n);
  return v;
}
// Packs the type into the high 32 bits and the index into the low 32. The index goes through
// uint32_t first, or the sign bits of a negative one would overwrite the type.
RValue RefValue(uint32_t type, int32_t index) {
  RValue v;
  v.flags = 0;
  v.i64 = int64_t((uint64_t(type) << 32) | uint32_t(index));
  v.kind = KIND_REF;
  return v;
}

class ObjectPointers : public bw::registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    parent_ = AddObject(3, "oParent");
    child_ = AddObject(7, "oChild", parent_);
    lonely_ = AddObject(9, "oLonely");
    // The only instance belongs to the child, so a lookup of parent object 3 succeeds only through
    // inheritance.
    a_ = AddInstance(child_, 100001);
  }
  ObjectAsset *parent_ = nullptr, *child_ = nullptr, *lonely_ = nullptr;
  CInstance* a_ = nullptr;
};

TEST_F(ObjectPointers, NumbersAndReferencesFindTheirInstanceOtherKindsNothing) {
  const RValue real = RealValue(3.7), int64 = Int64Value(3), id = RealValue(100001), objectRef = RefValue(bw::kHandleObject, 7),
               instanceRef = RefValue(bw::kHandleInstance, 100001), spriteRef = RefValue(bw::kHandleSprite, 3);
  VxObjectBase* const inst = reinterpret_cast<VxObjectBase*>(a_);
  EXPECT_EQ(RValue_ToObjectPtr(&real), inst) << "truncated to the parent object 3";
  EXPECT_EQ(RValue_ToObjectPtr(&int64), inst);
  EXPECT_EQ(RValue_ToObjectPtr(&id), inst);
  EXPECT_EQ(RValue_ToObjectPtr(&objectRef), inst);
  EXPECT_EQ(RValue_ToObjectPtr(&instanceRef), inst);
  EXPECT_EQ(RValue_ToObjectPtr(&spriteRef), nullptr) << "another reference kind designates nothing";
  RValue undefined;
  undefined.flags = 0;
  bw::Value_InitUndefined(&undefined);
  EXPECT_EQ(RValue_ToObjectPtr(&undefined), nullptr);
  // Object 9 exists but has no instance, so the lookup raises the error that names it.
  const RValue nobody = RealValue(9);
  EXPECT_EQ(RaisedError([&] { RValue_ToObjectPtr(&nobody); }),
            "Unable to find any instance for object index '9' name 'oLonely'");
}

TEST(Int64NotEquals, ComparesWithinTheEpsilonAndAgainstOtherKinds) {
  // MathEpsilon is global, so it is put back at the end for other tests.
  const double saved = MathEpsilon;
  // 5.0000001 differs from 5 by 0.0000001, inside this epsilon, while 5.1 differs by 0.1.
  MathEpsilon = 0.000001;
  const RValue near = RealValue(5.0000001), far = RealValue(5.1);
  RValue undefined;
  undefined.flags = 0;
  bw::Value_InitUndefined(&undefined);
  EXPECT_FALSE(RValue_Int64NotEquals(5, &near));
  EXPECT_TRUE(RValue_Int64NotEquals(5, &far));
  EXPECT_TRUE(RValue_Int64NotEquals(5, &undefined));
  MathEpsilon = saved;
}

}  // namespace bw::rvalue_object_ptr_test
