/*
 * Exercises the built-ins that compiled code reaches through fixed ids, together with method
 * invocation, arguments objects, property pairs and callable references. Most tests look a
 * built-in up by name, run its routine straight from g_builtinFunctions and inspect the RValue it
 * hands back. Where a test must know which self and other a call ended up with, Record is the
 * callee and stores them in g_scriptCallsSeen, which SetUp clears before each test. Error cases
 * run inside ReportedError and compare the message it returns.
 */
#include "runner/value/objects/script_calls.h"

#include <string>

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/script_array.h"

namespace bw::code_test {
namespace {

// Holds what the latest Record call received. Null pointers alone are ambiguous, since a call may
// really have had no self or other; calls tells that apart from no call at all.
struct ScriptCallsSeen {
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  int calls = 0;
};
ScriptCallsSeen g_scriptCallsSeen;

// Overwrites self and other on each run, so assertions see just the last call. The real 1 it
// writes differs from the undefined that callers start their result with.
void Record(RValue& result, CInstance* self, CInstance* other, int, RValue*) {
  g_scriptCallsSeen.self = self;
  g_scriptCallsSeen.other = other;
  ++g_scriptCallsSeen.calls;
  RValue_InitReal(&result, 1);
}

class ScriptCalls : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    // The global outlives the fixture object, so without this reset a test could pass on pointers
    // left by an earlier one.
    g_scriptCallsSeen = ScriptCallsSeen{};
    InternalBuiltins_Register();
  }
  // Calls an internal built-in by name, as compiled code calls it by id.
  static RValue Call(const char* name, int argc, RValue* args, CInstance* self = nullptr,
                     CInstance* other = nullptr) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    RValue result = Undefined();
    // Result starts as undefined, so a routine that writes nothing is seen to return undefined.
    g_builtinFunctions.entries[id].routine(result, self, other, argc, args);
    return result;
  }
  // Wraps Record in a method that is not a constructor (the last argument is false). A null bound
  // leaves boundSelf as creation set it, which makes the method unbound.
  static RValue Method(VxObjectBase* bound) {
    RValue m = Object(FunctionObject_CreateNative(Record, 0, false));
    if (bound != nullptr) static_cast<CScriptRef*>(m.obj)->boundSelf = Object(bound);
    return m;
  }
};

TEST_F(ScriptCalls, InternalBuiltinsKeepTheirOrder) {
  // The position in this list is the id: "@@This@@" has to sit at 2. Registering something ahead
  // of these or reordering them would shift the ids, and compiled code would then run the wrong
  // routine.
  const char* names[] = {"@@NewBWSObject@@", "@@NewBWSArray@@", "@@This@@", "@@Global@@",
                         "@@try_hook@@", "@@try_unhook@@", "@@throw@@", "@@finish_catch@@",
                         "@@finish_finally@@", "$PRINT", "$FAIL", "$ERROR", "ERROR",
                         "testFailed", "@@typeof@@", "@@new@@", "@@delete@@",
                         "exception_unhandled_handler", "@@instanceof@@", "@@Null@@",
                         "@@NullObject@@", "@@Other@@", "@@GetInstance@@", "@@GlobalScope@@",
                         "@@NewObject@@", "@@NewProperty@@", "@@CopyStatic@@", "@@SetStatic@@"};
  for (int i = 0; i < int(std::size(names)); ++i) EXPECT_STREQ(g_builtinFunctions.entries[i].name, names[i]);
}

TEST_F(ScriptCalls, BoundAndUnboundMethodsChooseSelfAndOther) {
  CInstance* self = Value_AsInstance(NewStruct());
  CInstance* other = Value_AsInstance(NewStruct());
  VxObjectBase* bound = NewStruct();
  RValue result = Undefined();

  // With no bound self, the caller's self and other reach the routine unchanged, and 0 reports
  // that the call was made.
  RValue unboundMethod = Method(nullptr);
  EXPECT_EQ(Method_InvokeWithOther(self, other, &result, &unboundMethod, 0, nullptr), 0);
  EXPECT_EQ(g_scriptCallsSeen.self, self);
  EXPECT_EQ(g_scriptCallsSeen.other, other);

  // A bound method runs on its own instance. The caller's self moves into other, and the other
  // that was passed in is dropped.
  RValue boundMethod = Method(bound);
  Method_InvokeWithOther(self, other, &result, &boundMethod, 0, nullptr);
  EXPECT_EQ(g_scriptCallsSeen.self, Value_AsInstance(bound));
  EXPECT_EQ(g_scriptCallsSeen.other, self);

  // This form takes no other, so an unbound method sees the caller's self in both roles.
  Method_Invoke(self, &result, &unboundMethod, 0, nullptr);
  EXPECT_EQ(g_scriptCallsSeen.self, self);
  EXPECT_EQ(g_scriptCallsSeen.other, self);

  // A struct is an object but not callable. The call returns 1 and must leave the result alone,
  // which is why 9 is still there.
  RValue notMethod = Object(NewStruct());
  RValue kept = Real(9);
  EXPECT_EQ(Method_Invoke(self, &kept, &notMethod, 0, nullptr), 1);
  EXPECT_EQ(kept.real, 9.0);
}

TEST_F(ScriptCalls, TypeOfNamesEachKind) {
  RValue unset;
  RValue_InitUnset(&unset);
  // Null is built by hand: the payload is cleared first, then the kind is set.
  RValue null;
  null.i64 = 0;
  null.kind = KIND_NULL;
  RValue b;
  RValue_InitBool(&b, true);
  RValue i64;
  RValue_InitInt64(&i64, 5);
  RValue s = String("x");
  // Several kinds share a name: real and int64 are both "number", undefined and unset are both
  // "undefined", and null answers "object" just as a struct does.
  const std::pair<RValue, const char*> cases[] = {
      {Real(1), "number"},   {i64, "number"},        {s, "string"},
      {Undefined(), "undefined"}, {unset, "undefined"}, {Method(nullptr), "function"},
      {Object(NewStruct()), "object"}, {null, "object"}, {b, "boolean"},
  };
  for (const auto& [v, name] : cases) {
    RValue arg = v;
    RValue t = Call("@@typeof@@", 1, &arg);
    EXPECT_STREQ(Value_StringText(&t), name);
    RValue_Release(&t);
  }
  // The string is released once here; the copies in cases and arg are not released separately.
  RValue_Release(&s);
}

TEST_F(ScriptCalls, NewObjectMakesMembersFromPairs) {
  // Arguments come in pairs, name then value, so four of them make two members.
  RValue args[4] = {String("a"), Real(1), String("b"), Real(2)};
  RValue made = Call("@@NewObject@@", 4, args);
  ASSERT_EQ(made.kind, KIND_OBJECT);
  EXPECT_EQ(made.obj->map->count, 2);
  RValue a;
  JS_GetOwn(made.obj, &a, "a");
  EXPECT_EQ(a.real, 1.0);
  EXPECT_EQ(a.flags, 7u);
  // Only the two names need releasing, as reals own no memory.
  RValue_Release(&args[0]);
  RValue_Release(&args[2]);
}

TEST_F(ScriptCalls, UnhandledHandlerReturnsThePreviousOne) {
  RValue handler = Method(nullptr);
  RValue previous = Call("exception_unhandled_handler", 1, &handler);
  EXPECT_EQ(previous.kind, KIND_UNDEFINED);
  EXPECT_EQ(g_globalObjectContainer->set->Find(handler.obj), handler.obj) << "kept alive";

  // Passing undefined clears the handler: the call returns the old one, and the container lets go
  // of it, so it is no longer kept alive from there.
  RValue none = Undefined();
  previous = Call("exception_unhandled_handler", 1, &none);
  EXPECT_EQ(previous.obj, handler.obj);
  EXPECT_EQ(g_unhandledExceptionHandler.kind, KIND_UNDEFINED);
  EXPECT_EQ(g_globalObjectContainer->set->Find(handler.obj), nullptr);

  // A number is taken as a script index, so the message quotes -5. A string is neither an index
  // nor a method and gets the general message.
  RValue bad = Real(-5);
  EXPECT_EQ(ReportedError([&] { Call("exception_unhandled_handler", 1, &bad); }),
            "attempting to call invalid function with script index -5");
  RValue text = String("x");
  EXPECT_EQ(ReportedError([&] { Call("exception_unhandled_handler", 1, &text); }),
            "argument needs to be callable");
  RValue_Release(&text);
}

TEST_F(ScriptCalls, NewReportsWhatCannotBeConstructed) {
  // With argc 0 there is no args array at all, so the count has to be checked before the first
  // argument is read.
  EXPECT_EQ(ReportedError([&] { Call("@@new@@", 0, nullptr); }),
            "Trying to construct something which isn't an object");
  RValue m = Method(nullptr);
  EXPECT_EQ(ReportedError([&] { Call("@@new@@", 1, &m); }),
            "Trying to construct something that does not have a constructor");
  RValue s = Object(NewStruct());
  EXPECT_EQ(ReportedError([&] { Call("@@new@@", 1, &s); }),
            "Trying to construct something that isn't a function");

  // The last argument true makes this native function a constructor. The expected result is the
  // fresh object, not the real 1 that Record writes.
  RValue ctor = Object(FunctionObject_CreateNative(Record, 0, true));
  RValue made = Call("@@new@@", 1, &ctor);
  ASSERT_EQ(made.kind, KIND_OBJECT);
  EXPECT_STREQ(made.obj->className, "Object");
}

TEST_F(ScriptCalls, NewBWSObjectRunsTheConstructorOnTheNewStruct) {
  RValue ctor;
  RValue_InitNewMethod(&ctor);
  CScriptRef* fn = static_cast<CScriptRef*>(ctor.obj);
  fn->builtin = Record;
  // These statics become the prototype of the struct that the constructor call makes, as checked
  // below.
  fn->statics = Prototype_Create();
  EXPECT_EQ(ReportedError([&] { Call("@@NewBWSObject@@", 1, &ctor); }),
            "target function for 'new' must be a constructor");
  // The same method is accepted once this flag is set; nothing else about it changes between the
  // two calls.
  fn->flags |= VXOBJ_CONSTRUCTOR;
  CInstance* other = Value_AsInstance(NewStruct());
  RValue made = Call("@@NewBWSObject@@", 1, &ctor, nullptr, other);
  ASSERT_EQ(made.kind, KIND_OBJECT);
  // The caller's self was null here: the constructor runs with the new struct as self, while other
  // is passed through.
  EXPECT_EQ(g_scriptCallsSeen.self, Value_AsInstance(made.obj));
  EXPECT_EQ(g_scriptCallsSeen.other, other);
  EXPECT_EQ(made.obj->prototype, fn->statics);
  EXPECT_EQ(g_pendingNewCount, 0) << "restored after the call";

  RValue unset;
  RValue_InitUnset(&unset);
  ReportedError([&] { Call("@@NewBWSObject@@", 1, &unset); });
  // The thrown struct is still held in the pending exception after ReportedError returns, so its
  // members can be read from there.
  const RValue& thrown = g_pendingException.value;
  ASSERT_EQ(thrown.kind, KIND_OBJECT) << "a ReferenceError is thrown";
  RValue part;
  JS_Get(thrown.obj, &part, "name");
  EXPECT_STREQ(Value_StringText(&part), "ReferenceError");
  JS_Get(thrown.obj, &part, "message");
  EXPECT_STREQ(Value_StringText(&part), "Trying to find a constructor which does not exist");
}

TEST_F(ScriptCalls, InstanceOfAsksTheHasInstanceHook) {
  RValue fn = Object(FunctionObject_CreateNative(Record, 0, true));
  // Slot 0 of the function object holds the prototype that instanceof searches for. Pointing it
  // and inst->prototype at the same struct makes inst an instance.
  VxObjectBase* proto = NewStruct();
  *fn.obj->GetOwnSlot(0) = Object(proto);
  VxObjectBase* inst = NewStruct();
  inst->prototype = proto;
  RValue args[2] = {Object(inst), fn};
  RValue r = Call("@@instanceof@@", 2, args);
  EXPECT_EQ(r.kind, KIND_BOOL);
  // A bool keeps its truth value in the real field, as 1.0 or 0.0.
  EXPECT_EQ(r.real, 1.0);
  args[0] = Object(NewStruct());
  EXPECT_EQ(Call("@@instanceof@@", 2, args).real, 0.0);
  args[1] = Real(1);
  EXPECT_EQ(ReportedError([&] { Call("@@instanceof@@", 2, args); }),
            "Trying to look for instances of something which isn't an object");
}

TEST_F(ScriptCalls, ThrowOfAPlainValueHasNoHandler) {
  RValue v = Real(3);
  const std::string text = ReportedError([&] { Call("@@throw@@", 1, &v); });
  EXPECT_EQ(text, "Unable to find a handler for exception 3\n");
}

TEST_F(ScriptCalls, ArrayLiteralKeepsArgumentOrder) {
  RValue args[3] = {Real(1), Real(2), Real(3)};
  RValue made = Call("@@NewBWSArray@@", 3, args);
  ASSERT_EQ(made.kind, KIND_ARRAY);
  ASSERT_EQ(made.arr->length, 3);
  EXPECT_EQ(made.arr->elements[0].real, 1.0);
  EXPECT_EQ(made.arr->elements[2].real, 3.0);
  RValue_Release(&made);
}

TEST_F(ScriptCalls, ArgumentsObjectsListTheCallsArguments) {
  // The function is created with 3 and the call passes 2 arguments; length must follow the call
  // and give 2.
  VxObjectBase* fn = FunctionObject_CreateNative(Record, 3, false);
  RValue args[2] = {Real(10), Real(20)};
  RValue arguments = Undefined();
  Arguments_Create(&arguments, fn, 2, args, false);
  VxObjectBase* a = arguments.obj;
  EXPECT_STREQ(a->className, "Arguments");
  RValue got;
  JS_GetOwn(a, &got, "length");
  EXPECT_EQ(got.real, 2.0);
  EXPECT_EQ(got.flags, 6u);
  JS_GetOwn(a, &got, "1");
  EXPECT_EQ(got.real, 20.0);
  EXPECT_EQ(got.flags, 7u);
  JS_GetOwn(a, &got, "2");
  EXPECT_EQ(got.kind, KIND_UNSET) << "past the argument count";
  JS_GetOwn(a, &got, "callee");
  EXPECT_EQ(got.obj, fn);
  RValue thirty = Real(30);
  JS_Put(a, &thirty, "0", false);
  JS_GetOwn(a, &got, "0");
  EXPECT_EQ(got.real, 30.0);

  // The last argument true leaves callee out, and a lookup of it then gives unset.
  RValue bare = Undefined();
  Arguments_Create(&bare, fn, 0, nullptr, true);
  JS_GetOwn(bare.obj, &got, "callee");
  EXPECT_EQ(got.kind, KIND_UNSET);
}

double g_setterSaw = 0;
void Getter(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, 5); }
// Stores -1 for a wrong argument count, so a bad call cannot pass for a value of 9.
void Setter(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  g_setterSaw = argc == 1 ? args[0].real : -1;
}

TEST_F(ScriptCalls, PropertyPairsRunTheirGetterAndSetter) {
  // The setter comes first and the getter second; swapping them would make reads call Setter.
  RValue parts[2] = {Object(FunctionObject_CreateNative(Setter, 1, false)),
                     Object(FunctionObject_CreateNative(Getter, 0, false))};
  RValue pair = Call("@@NewProperty@@", 2, parts);
  ASSERT_EQ(pair.kind, KIND_OBJECT);
  EXPECT_EQ(pair.obj->objectKind, OBJECT_KIND_PROPERTY_PAIR);
  EXPECT_EQ(pair.obj->FindMapSlot(0)->kind, KIND_ACCESSOR);

  VxObjectBase* s = NewStruct();
  // The flags travel on the pair value itself, so they are set before the property is defined from
  // it.
  pair.flags = 7;
  Object_DefineOwnProperty(s, "p", &pair, false);
  RValue got = Undefined();
  JS_GetWithGetter(s, &got, "p");
  EXPECT_EQ(got.real, 5.0);
  EXPECT_TRUE(JS_CanPut(s, "p"));
  RValue nine = Real(9);
  JS_Put(s, &nine, "p", false);
  EXPECT_EQ(g_setterSaw, 9.0);
}

TEST_F(ScriptCalls, CallableReferences) {
  RValue ref;
  // Both references carry index 4, so it is the type part that decides whether a reference is
  // callable.
  Value_InitRef(&ref, 0x1000005, 4);
  EXPECT_TRUE(RValue_IsCallableRef(&ref));
  Value_InitRef(&ref, 0x1000001, 4);
  EXPECT_FALSE(RValue_IsCallableRef(&ref));
  RValue n = Real(2);
  EXPECT_TRUE(RValue_IsCallableRef(&n));
  n = Real(-1);
  EXPECT_FALSE(RValue_IsCallableRef(&n));
  // Script ids start at 100000, so this names script slot 0, and no script table is loaded in this
  // test.
  n = Real(100000);
  EXPECT_FALSE(RValue_IsCallableRef(&n)) << "no script 0";
  RValue m = Method(nullptr);
  EXPECT_TRUE(RValue_IsCallableRef(&m));
}

}  // namespace
}  // namespace bw::code_test
