// Method values through the built-in table: binding, the unbound-method cache, rebinding a
// script's method, calls with arguments from an array, and the bound self and function index.
#include "runner/builtins/method_builtins.h"

#include <vector>

#include "tests/fixtures/runner/builtins/math_group_test_support.h"
#include "runner/base/instance.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/scripts.h"

namespace bw::method_builtins_test {

using namespace math_testing;

std::vector<double> g_received;

// A native function that records the numbers it is called with and answers their count.
void Record(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  g_received.clear();
  for (int i = 0; i < argc; ++i) g_received.push_back(args[i].real);
  RValue_InitReal(&result, argc);
}

RValue Object(VxObjectBase* o) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  v.obj = o;
  return v;
}

RValue NewStructValue() {
  RValue v;
  v.flags = 0;
  RValue_InitNewObject(&v);
  return v;
}

// Each test runs under its own global object container, which pins the cached methods.
class MethodBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_globalObjectContainer;
    g_globalObjectContainer = new GCObjectContainer();
  }
  void TearDown() override {
    Builtins_MethodCacheForget();
    g_globalObjectContainer = saved_;
  }

 private:
  GCObjectContainer* saved_ = nullptr;
};

TEST_F(MethodBuiltins, UnboundMethodsOfAnIndexAreCachedBoundOnesAreNew) {
  const int abs = MathId("abs");
  Named first("method", {Undef(), Num(abs)});
  Named second("method", {Undef(), Num(abs)});
  ASSERT_TRUE(Value_IsMethodValue(&first.value));
  EXPECT_EQ(first.value.obj, second.value.obj);
  const auto* m = static_cast<const CScriptRef*>(first.value.obj);
  EXPECT_STREQ(m->name, "abs");
  EXPECT_EQ(m->boundSelf.Kind(), uint32_t(KIND_UNSET));

  RValue s = NewStructValue();
  Named boundA("method", {Copy(s), Num(abs)});
  Named boundB("method", {Copy(s), Num(abs)});
  EXPECT_NE(boundA.value.obj, boundB.value.obj);
  EXPECT_NE(boundA.value.obj, first.value.obj);
  Named self("method_get_self", {Copy(boundA.value)});
  EXPECT_EQ(self.value.Kind(), uint32_t(KIND_OBJECT));
  EXPECT_EQ(self.value.obj, s.obj);
  EXPECT_EQ(Named("method_get_self", {Copy(first.value)}).value.kind, uint32_t(KIND_UNDEFINED));

  // The method calls the built-in it was made from.
  Named called("method_call", {Copy(boundA.value), ArrayOf({Num(-4)})});
  EXPECT_EQ(called.real(), 4);
}

// A number names an instance the way `with` does: -1 is the caller's self, -2 its other.
TEST_F(MethodBuiltins, ANumberContextBindsWhatItSelects) {
  RValue self = NewStructValue(), other = NewStructValue();
  const int id = MathId("method");
  for (double target : {-1.0, -2.0}) {
    RValue args[] = {Num(target), Num(MathId("abs"))};
    RValue* pointers[] = {&args[0], &args[1]};
    RValue result = Undef();
    Builtin_Call(Value_AsInstance(self.obj), Value_AsInstance(other.obj), result, 2, id, pointers);
    ASSERT_TRUE(Value_IsMethodValue(&result));
    EXPECT_EQ(static_cast<CScriptRef*>(result.obj)->boundSelf.obj, target == -1 ? self.obj : other.obj);
  }
  // -16 names nothing and is not reported: the method stays unbound.
  Named none("method", {Num(-16), Num(MathId("abs"))});
  EXPECT_EQ(none.error, "");
  ASSERT_TRUE(Value_IsMethodValue(&none.value));
  EXPECT_EQ(static_cast<CScriptRef*>(none.value.obj)->boundSelf.Kind(), uint32_t(KIND_UNSET));
}

// A method bound to an instance hands back a reference to it, not the instance itself.
TEST_F(MethodBuiltins, TheBoundSelfOfAnInstanceIsAReference) {
  auto* inst = new CInstance(0, 0, 300777, -1, false);
  Named bound("method", {Object(Value_AsObject(inst)), Num(MathId("abs"))});
  Named self("method_get_self", {Copy(bound.value)});
  ASSERT_EQ(self.value.kind, uint32_t(KIND_REF));
  EXPECT_EQ(Value_RefTypeCode(self.value.i64), uint32_t(kHandleInstance));
  EXPECT_EQ(Value_RefIndex(self.value.i64), 300777);
  Named made("instanceof", {Object(Value_AsObject(inst))});
  EXPECT_EQ(made.text(), "instance");
}

TEST_F(MethodBuiltins, IndexesThatNameNothingGiveUndefined) {
  for (double index : {-1.0, double(0x1000000 | 0x7FFFFF), 150000.0}) {
    Named r("method", {Undef(), Num(index)});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.value.kind, uint32_t(KIND_UNDEFINED)) << index;
  }
  Named notMethod("method", {Undef(), NewStructValue()});
  EXPECT_EQ(notMethod.value.kind, uint32_t(KIND_UNDEFINED));
  Named missing("method", {Num(123456), Num(MathId("abs"))});
  EXPECT_EQ(missing.error, "Unable to find instance for id 123456");
}

// A wrapped built-in is returned as it is; a script's method is made again with the new self.
TEST_F(MethodBuiltins, RebindingAScriptMethod) {
  RValue native = Object(FunctionObject_CreateNative(Record, 0, false));
  Named same("method", {NewStructValue(), Copy(native)});
  EXPECT_EQ(same.value.obj, native.obj);

  CScript script("bws_Script_Walk");
  script.codeNumber = 0x80000000u;  // a constructor
  RValue scriptMethod = Object(nullptr);
  {
    RValue m;
    m.flags = 0;
    RValue_InitNewMethod(&m);
    static_cast<CScriptRef*>(m.obj)->script = &script;
    scriptMethod = m;
  }
  RValue s = NewStructValue();
  Named rebound("method", {Copy(s), Copy(scriptMethod)});
  ASSERT_TRUE(Value_IsMethodValue(&rebound.value));
  EXPECT_NE(rebound.value.obj, scriptMethod.obj);
  const auto* m = static_cast<const CScriptRef*>(rebound.value.obj);
  EXPECT_EQ(m->script, &script);
  EXPECT_EQ(m->boundSelf.obj, s.obj);
  EXPECT_STREQ(m->className, "method");
  EXPECT_STREQ(m->name, "bws_Script_Walk");
  EXPECT_NE(m->flags & VXOBJ_CONSTRUCTOR, 0);
  ASSERT_NE(script.statics, nullptr);
  EXPECT_EQ(m->statics, script.statics);
  EXPECT_STREQ(script.statics->className, "bws_Script_Walk");
  script.statics = nullptr;
}

// Offsets count from the end when negative; a negative count walks backwards. Ranges that
// reach outside the array are cut to it.
TEST_F(MethodBuiltins, MethodCallTakesItsArgumentsFromAnArrayRange) {
  struct Case {
    std::vector<double> range;  // offset, count as given
    std::vector<double> expected;
  } cases[] = {
      {{}, {1, 2, 3}},         {{1}, {2, 3}},          {{-1, -2}, {3, 2}},
      {{0, 2}, {1, 2}},        {{3}, {}},              {{5}, {}},
      {{-10}, {1, 2, 3}},      {{-10, 2}, {1, 2}},     {{5, -1}, {3}},
      {{1, -5}, {2, 1}},       {{2, -2}, {3, 2}},      {{0, 0}, {}},
      {{-3, 1}, {1}},          {{-10, -1}, {}},
  };
  RValue f = Object(FunctionObject_CreateNative(Record, 0, false));
  for (const Case& c : cases) {
    std::vector<RValue> args{Copy(f), ArrayOf({Num(1), Num(2), Num(3)})};
    for (double r : c.range) args.push_back(Num(r));
    g_received = {-99};
    Named r("method_call", args);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(g_received, c.expected) << c.range.size();
  }
  g_received = {-99};
  Named alone("method_call", {Copy(f)});
  EXPECT_EQ(g_received, std::vector<double>{});
  Named empty("method_call", {Copy(f), ArrayOf({}), Num(0), Num(-1)});
  EXPECT_EQ(g_received, std::vector<double>{});

  EXPECT_EQ(Named("method_call", {}).error, "method_call : wrong number of arguments");
  EXPECT_EQ(Named("method_call", {Copy(f), Num(5)}).error, "method_call : argument 1 must be an array");
}

TEST_F(MethodBuiltins, MethodGetIndexGivesAFunctionReference) {
  Named m("method", {Undef(), Num(MathId("lerp"))});
  Named index("method_get_index", {Copy(m.value)});
  ASSERT_EQ(index.value.kind, uint32_t(KIND_REF));
  EXPECT_EQ(Value_RefTypeCode(index.value.i64), uint32_t(kHandleScript));
  EXPECT_EQ(Value_RefIndex(index.value.i64), MathId("lerp"));
  // Names that share a routine answer with the later one.
  Named r("method", {Undef(), Num(MathId("randomize"))});
  Named shared("method_get_index", {Copy(r.value)});
  EXPECT_EQ(Value_RefIndex(shared.value.i64), MathId("randomise"));
  EXPECT_EQ(Named("method_get_index", {Num(3)}).value.kind, uint32_t(KIND_UNDEFINED));
}

}  // namespace bw::method_builtins_test
