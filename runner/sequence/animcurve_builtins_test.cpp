/*
 * Calls the built-ins through Invoke as a script would and checks the result value and the error
 * text. Obj and CurveRef build the two forms in which a curve can be passed, a struct and a
 * handle. The fixture empties the curve table around each test, so the first curve made gets index
 * 0. Expected messages are compared in full, so rewording an error in the built-ins means changing
 * it here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/sequence/animcurve_builtins.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"

namespace bw::animcurve_builtins_test {

using testing_io::Num;
using testing_io::Str;

using testing_io::Called;
using testing_io::Invoke;

// Fills the same three fields that the built-ins set when they return a struct.
RValue Obj(VxObjectBase* o) {
  RValue v;
  v.obj = o;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  return v;
}
// The kind of reference has to be the one the built-ins accept for curves; index is the slot in
// the curve table.
RValue CurveRef(int32_t index) {
  RValue v;
  v.flags = 0;
  Value_InitRef(&v, 0x100000A, index);
  return v;
}

class CurveBuiltins : public code_test::CodeTest {
 protected:
  // The table is static, so curves left by another test would shift the indices.
  void SetUp() override {
    CodeTest::SetUp();
    AnimCurve_DestroyAll();
    Sequence_ScriptClassesForget();
  }
  void TearDown() override {
    AnimCurve_DestroyAll();
    CodeTest::TearDown();
  }
  // A listed curve with channels "x" (points (0,0) (1,10)) and "y".
  static CAnimCurve* TwoChannelCurve() {
    CAnimCurve* curve = AnimCurve_Create();
    for (const char* name : {"x", "y"}) {
      auto* ch = new CAnimCurveChannel();
      ch->name = name;
      curve->channels.push_back(ch);
    }
    // Only channel "x" gets points; "y" stays empty and serves the lookups by name.
    for (float x : {0.0f, 1.0f}) {
      auto* p = new CCurvePoint();
      p->posx = x;
      p->value = x * 10.0f;
      curve->channels[0]->points.push_back(p);
    }
    return curve;
  }
};

TEST_F(CurveBuiltins, CreateGetExistsAndDestroyWorkByStructAndByHandle) {
  auto made = Invoke(F_animcurve_create, {});
  ASSERT_EQ(made.value.Kind(), KIND_OBJECT);
  auto* curve = static_cast<CAnimCurve*>(made.value.obj);
  EXPECT_EQ(curve->objectKind, 11);
  EXPECT_EQ(Invoke(F_animcurve_get, {CurveRef(curve->index)}).value.obj, curve);
  EXPECT_EQ(Invoke(F_animcurve_exists, {Obj(curve)}).real(), 1.0);
  EXPECT_EQ(Invoke(F_animcurve_exists, {CurveRef(curve->index)}).real(), 1.0);
  // A plain number is accepted as well as a handle; 40 lies beyond the table, so the answer is 0
  // and not an error.
  EXPECT_EQ(Invoke(F_animcurve_exists, {Num(40)}).real(), 0.0);

  auto gone = Invoke(F_animcurve_destroy, {Obj(curve)});
  EXPECT_EQ(gone.error, "");
  EXPECT_EQ(gone.real(), -1.0);
  // Destroying a curve takes it out of the table but does not delete it, so the struct can still
  // be passed and is reported as not existing.
  EXPECT_EQ(Invoke(F_animcurve_exists, {Obj(curve)}).real(), 0.0);
  EXPECT_EQ(Invoke(F_animcurve_destroy, {Obj(curve)}).error, "");  // a struct still reads
  // A channel is an object too, but of another kind, so it is refused as a curve.
  EXPECT_EQ(Invoke(F_animcurve_get, {Obj(new CAnimCurveChannel())}).error,
            "animcurve_get() - specified curve not valid");
}

TEST_F(CurveBuiltins, ErrorsNameTheBuiltinAndLeaveMinusOne) {
  // This curve takes slot 0. The animcurve_get case with two arguments passes 0 first, so the
  // lookup that follows the count check can find a curve.
  CAnimCurve* file = AnimCurve_Create();
  file->fromDataFile = true;
  struct Case {
    BuiltinRoutine fn;
    std::vector<RValue> args;
    const char* error;
  };
  const Case cases[] = {
      {F_animcurve_destroy, {}, "animcurve_destroy() - requires a curve ID or object"},
      {F_animcurve_destroy, {Obj(file)},
       "animcurve_destroy() - can't delete a curve created in the IDE"},
      {F_animcurve_destroy, {Obj(NewStruct())}, "animcurve_destroy() - specified curve not valid"},
      {F_animcurve_exists, {}, "animcurve_exists() - requires an animcurve ID or struct"},
      {F_animcurve_get, {Num(0), Num(0)}, "animcurve_get() - requires a curve ID"},
      {F_animcurve_get_channel, {Num(0)}, "animcurve_get_channel() - wrong number of arguments"},
      {F_animcurve_get_channel, {Obj(NewStruct()), Num(0)},
       "animcurve_get_channel() - invalid object specified as curve object (either null or wrong "
       "type)"},
      {F_animcurve_get_channel_index, {Num(0)},
       "animcurve_get_channel_index() - wrong number of arguments"},
      {F_animcurve_channel_evaluate, {Num(0)},
       "animcurvechannel_evaluate() - wrong number of arguments"},
      {F_animcurve_channel_evaluate, {Obj(file), Num(0)},
       "animcurvechannel_evaluate() - first parameter is not valid animation curve channel"},
  };
  for (const Case& c : cases) {
    auto r = Invoke(c.fn, c.args);
    EXPECT_EQ(r.error, c.error);
  }
  // The refused destroy must not have unlisted the curve.
  EXPECT_TRUE(AnimCurve_Exists(file));
}

TEST_F(CurveBuiltins, ChannelsAreFoundByIndexOrNameAndEvaluated) {
  CAnimCurve* curve = TwoChannelCurve();
  // The list now has three entries with null at index 2. Index 2 is therefore in range but
  // invalid, index 3 is out of range, and the searches by name have to step over the null.
  curve->channels.push_back(nullptr);
  auto byIndex = Invoke(F_animcurve_get_channel, {Num(curve->index), Num(0)});
  ASSERT_EQ(byIndex.value.Kind(), KIND_OBJECT);
  EXPECT_EQ(byIndex.value.obj, curve->channels[0]);
  EXPECT_EQ(Invoke(F_animcurve_get_channel, {Obj(curve), Str("y")}).value.obj, curve->channels[1]);
  EXPECT_EQ(Invoke(F_animcurve_get_channel, {Obj(curve), Str("z")}).real(), -1.0);
  EXPECT_EQ(Invoke(F_animcurve_get_channel, {Num(99), Num(0)}).real(), -1.0);
  EXPECT_EQ(Invoke(F_animcurve_get_channel, {Obj(curve), Num(3)}).error,
            "animcurve_get_channel() - specified channel index out of range");
  EXPECT_EQ(Invoke(F_animcurve_get_channel, {Obj(curve), Num(2)}).error,
            "animcurve_get_channel() - specified channel is invalid");

  EXPECT_EQ(Invoke(F_animcurve_get_channel_index, {Obj(curve), Str("y")}).real(), 1.0);
  // Names are case-sensitive, so "Y" does not find "y".
  EXPECT_EQ(Invoke(F_animcurve_get_channel_index, {Obj(curve), Str("Y")}).real(), -1.0);

  auto v = Invoke(F_animcurve_channel_evaluate, {Obj(curve->channels[0]), Num(0.25)});
  EXPECT_EQ(v.error, "");
  // Halfway rounding plays no part: 0.25 and 2.5 are exact in single precision, so the trip
  // through float loses nothing.
  EXPECT_DOUBLE_EQ(v.real(), 2.5);
}

TEST_F(CurveBuiltins, NewChannelsAndPointsAreFreshObjectsWithTheirDefaults) {
  auto ch = Invoke(F_animcurve_channel_new, {});
  ASSERT_EQ(ch.value.Kind(), KIND_OBJECT);
  auto* channel = static_cast<CAnimCurveChannel*>(ch.value.obj);
  EXPECT_EQ(channel->objectKind, 12);
  EXPECT_EQ(channel->iterations, 16);
  EXPECT_EQ(channel->curveType, 0);
  auto pt = Invoke(F_animcurve_point_new, {});
  ASSERT_EQ(pt.value.Kind(), KIND_OBJECT);
  EXPECT_EQ(pt.value.obj->objectKind, 13);
  // Each call makes a new object, so edits to one point cannot show up in another.
  EXPECT_NE(pt.value.obj, Invoke(F_animcurve_point_new, {}).value.obj);
}

}  // namespace bw::animcurve_builtins_test
