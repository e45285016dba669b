/*
 * Checks variable_clone by building arrays, structs and method values directly, calling the
 * built-in by name through CallNamed, and comparing pointers between source and copy. Equal
 * pointers mean that a part is shared, different ones that it was duplicated, which shows how far
 * a given depth reaches. Bindings are checked by running a method that changes a member and seeing
 * which struct changed. The fixture's helpers supply the values and the member access that the
 * tests build on.
 */
#include "runner/builtins/clone_builtins.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/builtins/misc_test_support.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/script_array.h"

namespace bw::clone_builtins_test {

using namespace bw::misc_test;

class Cloning : public MiscWorld {
 protected:
  // The elements are copied in, so one value listed twice, as in NewArray({inner.v, inner.v}),
  // gives two elements that point at the same array.
  static RValue NewArray(std::initializer_list<RValue> elements) {
    RValue v;
    v.flags = 0;
    v.kind = KIND_ARRAY;
    v.arr = ScriptArray_Create();
    Value_ScriptArrayResize(v.arr, int32_t(elements.size()));
    int32_t i = 0;
    for (const RValue& e : elements) RValue_CopyInit(&v.arr->elements[i++], &e);
    return v;
  }
  static RValue* Member(const RValue& s, const char* name) { return VxObjectBase::FindSlotByName(s.obj, name); }
  static void SetMember(const RValue& s, const char* name, const RValue& value) {
    RValue v;
    // SetValue is handed a temporary copy that is released afterwards, so the caller keeps its own
    // hold on value.
    RValue_CopyInit(&v, &value);
    VxObjectBase::SetValue(s.obj, name, &v, 7);
    RValue_ReleaseIfRef(&v);
  }
  // A method bound to `self` whose routine adds one to self.n.
  static RValue Incrementer(VxObjectBase* self) {
    RValue m;
    m.flags = 0;
    Method_CreateFromRoutine(
        &m,
        [](CInstance* self, CInstance*, RValue& result, int, RValue**) -> RValue& {
          // The routine finds n through the self it is given, so the struct whose n rises shows
          // what the method is bound to. n must already hold a real, because the field is raised
          // in place.
          RValue* n = VxObjectBase::GetSlotByName(Value_AsObject(self), "n");
          n->real += 1;
          return result;
        },
        self);
    return m;
  }
  static void CallMember(const RValue& s, const char* name) {
    RValue result;
    result.flags = 0;
    Value_InitUndefined(&result);
    // No self or other is passed in, so the routine can only get its struct from the binding of
    // the method.
    Method_Call(nullptr, nullptr, result, 0, *Member(s, name), nullptr);
    RValue_ReleaseIfRef(&result);
  }
};

TEST_F(Cloning, PlainValuesAndDepthsBelowOne) {
  EXPECT_EQ(CallNamed("variable_clone", {Num(5)}).real(), 5);
  Held a(Str("a"));
  Held copy(CallNamed("variable_clone", {a.Copy()}));
  EXPECT_EQ(copy.v.str, a.v.str);  // the text is shared
  Held inner(NewArray({Num(1)}));
  Held outer(NewArray({inner.v, inner.v}));
  for (double depth : {0.0, -3.0}) {
    Held same(CallNamed("variable_clone", {outer.Copy(), Num(depth)}));
    EXPECT_EQ(same.v.arr, outer.v.arr) << depth;
  }
  Held shallow(CallNamed("variable_clone", {outer.Copy(), Num(1)}));
  EXPECT_NE(shallow.v.arr, outer.v.arr);
  EXPECT_EQ(shallow.v.arr->elements[0].arr, inner.v.arr);
  EXPECT_NE(CallNamed("variable_clone", {}).error.find("variable_clone :: argument is unset"), std::string::npos);
  // The largest depth clones as the default does, without a table sized for it up front.
  Held deepest(CallNamed("variable_clone", {outer.Copy(), Num(2147483647)}));
  ASSERT_EQ(deepest.v.Kind(), KIND_ARRAY);
  EXPECT_NE(deepest.v.arr->elements[0].arr, inner.v.arr);
  EXPECT_EQ(deepest.v.arr->elements[0].arr, deepest.v.arr->elements[1].arr);
}

// A value reached twice is cloned once, and cycles come back as cycles of the clone.
TEST_F(Cloning, SharingAndCyclesAreReproduced) {
  Held inner(NewArray({Num(1), Str("x")}));
  Held outer(NewArray({inner.v, inner.v}));
  Held deep(CallNamed("variable_clone", {outer.Copy()}));
  ASSERT_EQ(deep.v.Kind(), KIND_ARRAY);
  EXPECT_NE(deep.v.arr->elements[0].arr, inner.v.arr);
  EXPECT_EQ(deep.v.arr->elements[0].arr, deep.v.arr->elements[1].arr);
  EXPECT_EQ(deep.v.arr->elements[0].arr->elements[0].real, 1);

  Held s(NewStruct());
  // Two cycles are built: s holds itself directly as me, and again through the array in list.
  SetMember(s.v, "me", s.v);
  Held list(NewArray({s.v}));
  SetMember(s.v, "list", list.v);
  Held c(CallNamed("variable_clone", {s.Copy()}));
  ASSERT_EQ(c.v.Kind(), KIND_OBJECT);
  EXPECT_NE(c.v.obj, s.v.obj);
  EXPECT_EQ(Member(c.v, "me")->obj, c.v.obj);
  EXPECT_NE(Member(c.v, "list")->arr, list.v.arr);
  EXPECT_EQ(Member(c.v, "list")->arr->elements[0].obj, c.v.obj);
  EXPECT_EQ(Member(s.v, "me")->obj, s.v.obj);  // the source is untouched
}

TEST_F(Cloning, StructsKeepTheirPrototypeAndMethodsFollowTheClone) {
  Held proto(NewStruct());
  Held s(NewStruct());
  s.v.obj->prototype = proto.v.obj;
  SetMember(s.v, "n", Num(0));
  SetMember(s.v, "bump", Incrementer(s.v.obj));
  Held c(CallNamed("variable_clone", {s.Copy()}));
  EXPECT_EQ(CallNamed("static_get", {c.Copy()}).value.obj, CallNamed("static_get", {s.Copy()}).value.obj);
  // Calling the clone's bump must raise the clone's n from 0 to 1 and leave the source at 0; a
  // method still bound to s would do the reverse.
  CallMember(c.v, "bump");
  EXPECT_EQ(Member(c.v, "n")->real, 1);
  EXPECT_EQ(Member(s.v, "n")->real, 0);
  // A method given alone is cloned but keeps its binding.
  Held m(Incrementer(s.v.obj));
  Held mc(CallNamed("variable_clone", {m.Copy()}));
  EXPECT_NE(mc.v.obj, m.v.obj);
  EXPECT_EQ(static_cast<CScriptRef*>(mc.v.obj)->boundSelf.obj, s.v.obj);
}

// With a depth that stops at the method, the clone shares the source's method value; re-binding
// it would make the source's method work on the clone.
TEST_F(Cloning, AMethodSharedPastTheDepthKeepsItsBinding) {
  Held s(NewStruct());
  SetMember(s.v, "n", Num(0));
  SetMember(s.v, "bump", Incrementer(s.v.obj));
  Held c(CallNamed("variable_clone", {s.Copy(), Num(1)}));
  EXPECT_EQ(Member(c.v, "bump")->obj, Member(s.v, "bump")->obj);
  CallMember(s.v, "bump");
  EXPECT_EQ(Member(s.v, "n")->real, 1);
  EXPECT_EQ(Member(c.v, "n")->real, 0);
}

// However deeply a value nests, cloning it to that depth works through it without recursing.
TEST_F(Cloning, NestingDeeperThanAnyStackIsClonedToTheBottom) {
  constexpr int32_t kLevels = 100000;
  Held head(NewArray({}));
  ScriptArray* at = head.v.arr;
  // at stays on the innermost array. Each round gives it one element, a new empty array, and steps
  // into that, so the chain ends up 100001 arrays long with the last one empty.
  for (int32_t i = 0; i < kLevels; ++i) {
    Value_ScriptArrayResize(at, 1);
    at->elements[0].flags = 0;
    at->elements[0].kind = KIND_ARRAY;
    at->elements[0].arr = ScriptArray_Create();
    at = at->elements[0].arr;
  }
  Held c(CallNamed("variable_clone", {head.Copy(), Num(1000000)}));
  ASSERT_EQ(c.v.Kind(), KIND_ARRAY);
  int32_t levels = 0;
  const ScriptArray* from = head.v.arr;
  // Both chains are walked in step. The walk stops at the empty innermost array, so a full clone
  // counts 100000 levels.
  for (const ScriptArray* a = c.v.arr; a->length == 1; a = a->elements[0].arr, from = from->elements[0].arr) {
    ASSERT_NE(a, from);
    ++levels;
  }
  EXPECT_EQ(levels, kLevels);
}

TEST_F(Cloning, InstancesAreSharedWithAConsoleLine) {
  ObjectAsset* object = AddObject(0, "oThing");
  CInstance* inst = AddInstance(object, 100001);
  CallResult r = CallNamed("variable_clone", {ObjectValue(Value_AsObject(inst))});
  // The same object comes back, so a script that changes the result changes the instance itself.
  EXPECT_EQ(r.value.obj, Value_AsObject(inst));
  EXPECT_EQ(DebugText(),
            "variable_clone(): Trying to clone unsupported object type - object will only be shallow copied\n");
}

}  // namespace bw::clone_builtins_test
