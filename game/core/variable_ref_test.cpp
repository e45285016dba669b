// A routine's reads and writes of an instance's own members and built-ins take inline paths (the
// name's slot cache, the built-in's getter or setter); each must answer as the runtime's own read
// and write of the variable do, of every kind, a kind change, a member never set and a built-in
// that refuses the write included.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/instance/target_variable_access.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/variable_access.h"

namespace bw::game::variable_ref_test {

BW_VAR(hp);
BW_VAR(RoutineNeverSet);
BW_VAR(RoutineProbeGlobal);
BW_VAR(RoutineGlobalNeverSet);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(xprevious);
BW_BUILTIN_VAR(yprevious);
BW_BUILTIN_VAR(xstart);
BW_BUILTIN_VAR(ystart);
BW_BUILTIN_VAR(friction);
BW_BUILTIN_VAR(gravity);
BW_BUILTIN_VAR(gravity_direction);
BW_BUILTIN_VAR(image_speed);

constexpr int32_t kObject = 5;

class RoutineInstanceVariables : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    AddObject(kObject, "oRoutineProbe");
  }
  // The runtime's own read of the variable (its error text when it reports one).
  static std::string RuntimeRead(CInstance* inst, VariableName& name, Value* out) {
    return code_test::ReportedError([&] {
      Value_ObjectGetVariable(Value_AsObject(inst), name.Id(), ARRAY_INDEX_NONE, out->Raw(), false, false);
    });
  }
};

// The same value and kind (two undefined values, or two reals that are not numbers, alike).
void ExpectSameValue(const Value& a, const Value& b) {
  EXPECT_EQ(a.Kind(), b.Kind());
  EXPECT_EQ(a.Raw()->flags, b.Raw()->flags);
  if (a.Kind() == KIND_UNDEFINED) return;
  if (a.Kind() == KIND_REAL && std::isnan(a.Real())) {
    EXPECT_TRUE(std::isnan(b.Real()));
    return;
  }
  EXPECT_TRUE(RValue_Equals(a.Raw(), b.Raw()));
}

bool SamePosition(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Each form a routine reads a member in (a number, a truth, against a number, a sum) on what
// inPlace() makes, against the same form on what whole() makes: the same answer, or the same error.
template <typename MakeInPlace, typename MakeWhole>
void ExpectFormsAnswerAlike(MakeInPlace inPlace, MakeWhole whole) {
  const auto check = [&](const char* form, auto op) {
    SCOPED_TRACE(form);
    Value a, b;
    const std::string inPlaceError = code_test::ReportedError([&] { a = Value(op(inPlace())); });
    const std::string wholeError = code_test::ReportedError([&] { b = Value(op(whole())); });
    EXPECT_EQ(inPlaceError, wholeError);
    if (inPlaceError == "<none>") ExpectSameValue(a, b);
  };
  check("Real", [](const auto& r) { return r.Real(); });
  check("Int", [](const auto& r) { return r.Int(); });
  check("Truthy", [](const auto& r) { return r.Truthy(); });
  check("== 1", [](const auto& r) { return r == 1; });
  check("!= 0", [](const auto& r) { return r != 0; });
  check("> 2", [](const auto& r) { return r > 2; });
  check("<= 0.4", [](const auto& r) { return r <= 0.4; });
  check(">= 2.5", [](const auto& r) { return r >= 2.5; });
  check("< 7", [](const auto& r) { return r < 7; });
  check("+ 1", [](const auto& r) { return r + Value(1); });
}

// The forms on the reference against the same forms on the runtime's whole value.
template <typename Ref>
void ExpectInPlaceFormsAnswerAsWhole(const Ref& ref, const Value& whole) {
  ExpectFormsAnswerAlike([&]() -> const Ref& { return ref; }, [&]() -> const Value& { return whole; });
}

// A member of every kind, written over one of every kind, reads back as the runtime reads it, in
// each of the forms a routine reads it (whole, as a number, a truth, against a number).
TEST_F(RoutineInstanceVariables, OwnMembersOfEveryKindAnswerAsTheRuntimesRead) {
  CInstance* inst = Spawn(kObject);
  const Value kinds[] = {Value(2.5),   Value(0.4),         Value(true), Value(false), Value(int64_t{7}), Value("1"),
                         Value("word"), RoutineFrame::Array({Value(1)}), RoutineFrame::NewStruct(), Value()};
  for (const Value& before : kinds) {
    for (const Value& stored : kinds) {
      SCOPED_TRACE(std::to_string(before.Kind()) + " then " + std::to_string(stored.Kind()));
      RoutineFrame f(inst, inst, "test");
      f.Self(hp) = before;
      f.Self(hp) = stored;
      Value runtime;
      ASSERT_EQ(RuntimeRead(inst, hp, &runtime), "<none>");
      ExpectSameValue(f.Self(hp).Get(), runtime);
      ExpectInPlaceFormsAnswerAsWhole(f.Self(hp), runtime);
      ExpectInPlaceFormsAnswerAsWhole(VariableRef::OfObject(Value_AsObject(inst), hp), runtime);
    }
  }
  // A member never set is reported in the runtime's words by every form.
  RoutineFrame f(inst, inst, "test");
  const std::string whole = code_test::ReportedError([&] { f.Self(RoutineNeverSet).Get(); });
  EXPECT_EQ(whole.rfind("Variable oRoutineProbe.RoutineNeverSet(", 0), 0u) << whole;
  EXPECT_EQ(code_test::ReportedError([&] { f.Self(RoutineNeverSet).Truthy(); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { f.Self(RoutineNeverSet).Real(); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { (void)(f.Self(RoutineNeverSet) == 1); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { (void)(f.Self(RoutineNeverSet) > 0.5); }), whole);
}

// Adding or taking a number constant (`Self(hp) -= 1`) changes a plain real where it lies; for
// every kind of member, a built-in and a member never set it leaves what the sum written back
// leaves, or reports what that reports.
TEST_F(RoutineInstanceVariables, AddingANumberAnswersAsTheSumWrittenBack) {
  CInstance* inst = Spawn(kObject, 10, 20);
  CInstance* twin = Spawn(kObject, 10, 20);
  const Value kinds[] = {Value(2.5),   Value(0.4),         Value(true), Value(false), Value(int64_t{7}), Value("1"),
                         Value("word"), RoutineFrame::Array({Value(1)}), RoutineFrame::NewStruct(), Value()};
  struct Step {
    const char* form;
    void (*inPlace)(const MemberRef&);
    void (*onVariable)(const VariableRef&);
    Value (*whole)(const Value&);
  };
  const Step steps[] = {
      {"+= 1", [](const MemberRef& r) { r += 1; }, [](const VariableRef& r) { r += 1; },
       [](const Value& v) { return v + Value(1); }},
      {"-= 1", [](const MemberRef& r) { r -= 1; }, [](const VariableRef& r) { r -= 1; },
       [](const Value& v) { return v - Value(1); }},
      {"+= 0.5", [](const MemberRef& r) { r += 0.5; }, [](const VariableRef& r) { r += 0.5; },
       [](const Value& v) { return v + Value(0.5); }},
      {"-= 0.25", [](const MemberRef& r) { r -= 0.25; }, [](const VariableRef& r) { r -= 0.25; },
       [](const Value& v) { return v - Value(0.25); }},
  };
  RoutineFrame f(inst, inst, "test");
  RoutineFrame g(twin, twin, "test");
  for (const Step& step : steps) {
    for (VariableName* name : std::initializer_list<VariableName*>{&hp, &x, &RoutineNeverSet}) {
      for (const Value& before : kinds) {
        for (bool throughVariable : {false, true}) {
          SCOPED_TRACE(std::string(step.form) + " on " + name->Name() + " of kind " + std::to_string(before.Kind()) +
                       (throughVariable ? " through a variable reference" : ""));
          if (name != &RoutineNeverSet) {
            ASSERT_EQ(code_test::ReportedError([&] { g.Self(*name) = before; }),
                      code_test::ReportedError([&] { f.Self(*name) = before; }));
            (void)code_test::ReportedError([&] { (void)f.Self(*name).Get(); });  // the site names inst's slot
          }
          const std::string whole = code_test::ReportedError([&] { g.Self(*name) = step.whole(g.Self(*name).Get()); });
          const std::string inPlace = code_test::ReportedError([&] {
            if (throughVariable) step.onVariable(VariableRef::OfObject(Value_AsObject(inst), *name));
            else step.inPlace(f.Self(*name));
          });
          EXPECT_EQ(inPlace, whole);
          Value mine, theirs;
          const std::string read = RuntimeRead(inst, *name, &mine);
          EXPECT_EQ(read, RuntimeRead(twin, *name, &theirs));
          EXPECT_EQ(mine.Kind(), theirs.Kind());
          if (read == "<none>" && mine.Kind() != KIND_UNSET) ExpectSameValue(mine, theirs);  // still never set
        }
      }
    }
  }
}

// Built-ins read through their getters and written through their setters answer as the runtime's
// read and write of the variable: every value kind written to a position, a read-only built-in
// refused in the runtime's words.
TEST_F(RoutineInstanceVariables, BuiltinsReadAndWriteAsTheRuntimeDoes) {
  CInstance* inst = Spawn(kObject, 10, 20);
  CInstance* twin = Spawn(kObject, 10, 20);
  RoutineFrame f(inst, inst, "test");
  for (VariableName* name : {&x, &y, &id, &object_index, &visible, &image_index}) {
    SCOPED_TRACE(name->Name());
    Value runtime;
    ASSERT_EQ(RuntimeRead(inst, *name, &runtime), "<none>");
    ExpectSameValue(f.Self(*name).Get(), runtime);
    EXPECT_EQ(f.Self(*name).Real(), runtime.Real());
    EXPECT_EQ(f.Self(*name).Truthy(), runtime.Truthy());
  }
  struct Write {
    VariableName* name;
    Value value;
  };
  const Write writes[] = {{&x, Value(5.5)},       {&y, Value(int64_t{7})}, {&x, Value(true)},
                          {&y, Value("word")},    {&x, Value()},           {&visible, Value(false)},
                          {&image_index, Value(2)}, {&id, Value(3)},       {&object_index, Value(1)}};
  for (const Write& w : writes) {
    SCOPED_TRACE(std::string(w.name->Name()) + " = kind " + std::to_string(w.value.Kind()));
    const std::string inline_ = code_test::ReportedError([&] { f.Self(*w.name) = w.value; });
    const std::string runtime = code_test::ReportedError([&] {
      Variable_SetOnObject(Value_AsObject(twin), w.name->Id(), ARRAY_INDEX_NONE, const_cast<RValue*>(w.value.Raw()));
    });
    EXPECT_EQ(inline_, runtime);
    EXPECT_TRUE(SamePosition(inst->x, twin->x)) << inst->x << " " << twin->x;
    EXPECT_TRUE(SamePosition(inst->y, twin->y)) << inst->y << " " << twin->y;
    Value mine, theirs;
    ASSERT_EQ(RuntimeRead(inst, *w.name, &mine), "<none>");
    ASSERT_EQ(RuntimeRead(twin, *w.name, &theirs), "<none>");
    if (w.name != &id) ExpectSameValue(mine, theirs);
  }
}

// The built-ins whose getters give a float field whole are read in place: each, set to its own
// value that single precision rounds, reads as the runtime's read gives it (the widened float,
// no flags), and no two share a field.
TEST_F(RoutineInstanceVariables, FloatFieldBuiltinsReadInPlaceAsTheRuntimeDoes) {
  CInstance* inst = Spawn(kObject, 10, 20);
  RoutineFrame f(inst, inst, "test");
  VariableName* names[] = {&x,       &y,      &xprevious, &yprevious,         &xstart,
                           &ystart,  &friction, &gravity, &gravity_direction, &image_speed};
  double value = 0.1;
  for (VariableName* name : names) {
    SCOPED_TRACE(name->Name());
    ASSERT_TRUE(name->BoundToBuiltin());
    EXPECT_GE(BuiltinVariableTable[name->Id()].floatField, 0);
    value += 1.3;
    Value v(value);
    Variable_SetOnObject(Value_AsObject(inst), name->Id(), ARRAY_INDEX_NONE, v.Raw());
  }
  for (VariableName* name : names) {
    SCOPED_TRACE(name->Name());
    Value runtime;
    ASSERT_EQ(RuntimeRead(inst, *name, &runtime), "<none>");
    const Value mine = f.Self(*name).Get();
    EXPECT_EQ(mine.Kind(), runtime.Kind());
    EXPECT_EQ(mine.Raw()->flags, runtime.Raw()->flags);
    EXPECT_EQ(mine.Raw()->i64, runtime.Raw()->i64) << mine.Real() << " " << runtime.Real();
    EXPECT_EQ(f.Self(*name).Real(), runtime.Real());
  }
}

// A reference made from a declared name inlines only its kind's fast path; for a user member of
// every kind and built-ins (a position, a getter, a read-only one), each read form answers or
// reports as the reference of a name of either kind does, and each write and sum leaves or
// reports what that one does on a twin.
TEST_F(RoutineInstanceVariables, AReferenceOfADeclaredKindAnswersAsOneOfEitherKind) {
  CInstance* inst = Spawn(kObject, 10, 20);
  CInstance* twin = Spawn(kObject, 10, 20);
  RoutineFrame f(inst, inst, "test");
  RoutineFrame g(twin, twin, "test");
  const Value kinds[] = {Value(2.5),   Value(0.4),         Value(true), Value(false), Value(int64_t{7}), Value("1"),
                         Value("word"), RoutineFrame::Array({Value(1)}), RoutineFrame::NewStruct(), Value()};
  // Each access on a declared name's reference (typed) and on the same name's reference of either
  // kind (any), by the name's declared type.
  const auto check = [&](auto& name) {
    VariableName& any = name;
    for (const Value& stored : kinds) {
      SCOPED_TRACE(std::string(any.Name()) + " = kind " + std::to_string(stored.Kind()));
      EXPECT_EQ(code_test::ReportedError([&] { f.Self(name) = stored; }),
                code_test::ReportedError([&] { g.Self(any) = stored; }));
      EXPECT_TRUE(SamePosition(inst->x, twin->x)) << inst->x << " " << twin->x;
      // Read on the one instance (an id differs between the two).
      Value mine, theirs;
      const std::string read = code_test::ReportedError([&] { mine = f.Self(name).Get(); });
      EXPECT_EQ(read, code_test::ReportedError([&] { theirs = f.Self(any).Get(); }));
      if (read != "<none>") continue;
      ExpectSameValue(mine, theirs);
      ExpectInPlaceFormsAnswerAsWhole(f.Self(name), theirs);
      if (&any == &id) continue;  // a sum's report names the instance's id
      const auto sums = {+[](const MemberRefOf<std::remove_reference_t<decltype(name)>>& r) { r += 1; },
                         +[](const MemberRefOf<std::remove_reference_t<decltype(name)>>& r) { r -= 0.25; },
                         +[](const MemberRefOf<std::remove_reference_t<decltype(name)>>& r) { r += Value(2); }};
      const auto anySums = {+[](const MemberRef& r) { r += 1; }, +[](const MemberRef& r) { r -= 0.25; },
                            +[](const MemberRef& r) { r += Value(2); }};
      for (size_t k = 0; k < sums.size(); ++k) {
        SCOPED_TRACE("sum " + std::to_string(k));
        EXPECT_EQ(code_test::ReportedError([&] { sums.begin()[k](f.Self(name)); }),
                  code_test::ReportedError([&] { anySums.begin()[k](g.Self(any)); }));
        const std::string after = code_test::ReportedError([&] { mine = f.Self(name).Get(); });
        EXPECT_EQ(after, code_test::ReportedError([&] { theirs = g.Self(any).Get(); }));
        if (after == "<none>") ExpectSameValue(mine, theirs);
      }
    }
  };
  check(hp);
  check(x);
  check(image_index);
  check(id);
}

// A member read through a target (an object's first instance, an instance by its id, one destroyed,
// an object with none, noone) answers as the runtime's checked target read: the same
// value and kind, or the same report, for members of every kind, one never set and built-ins.
TEST_F(RoutineInstanceVariables, MembersOfATargetReadAsTheRuntimesTargetRead) {
  CInstance* first = Spawn(kObject, 10, 20);
  CInstance* second = Spawn(kObject, 30, 40);
  CInstance* gone = Spawn(kObject, 50, 60);
  RoutineFrame f(first, first, "test");
  const Value targets[] = {Value(kObject),
                           Value(int64_t{second->id}),
                           RoutineFrame(second, second, "test").Self(id).Get(),
                           Value(double(gone->id)),
                           Value(kObject + 1),
                           Value(-4)};
  const Value kinds[] = {Value(2.5), Value(true), Value("word"), RoutineFrame::Array({Value(1)}),
                         RoutineFrame::NewStruct(), Value()};
  for (const Value& stored : kinds) {
    for (CInstance* inst : {first, second, gone}) RoutineFrame(inst, inst, "test").Self(hp) = stored;
    gone->instanceFlags |= INSTANCE_DESTROYED;
    for (size_t t = 0; t < std::size(targets); ++t) {
      for (VariableName* name : std::initializer_list<VariableName*>{&hp, &RoutineNeverSet, &x, &y, &id, &image_index}) {
        SCOPED_TRACE("kind " + std::to_string(stored.Kind()) + ", target " + std::to_string(t) + ", " + name->Name());
        Value inline_, runtime;
        RValue_InitUnset(runtime.Raw());  // as the routine's own full read starts
        const std::string inlineError =
            code_test::ReportedError([&] { inline_ = RoutineFrame::Member(targets[t], *name).Get(); });
        const std::string runtimeError = code_test::ReportedError([&] {
          Variable_GetFromTargetChecked(*targets[t].Raw(), name->Id(), ARRAY_INDEX_NONE, runtime.Raw(), false, false);
        });
        EXPECT_EQ(inlineError, runtimeError);
        ExpectFormsAnswerAlike([&] { return RoutineFrame::Member(targets[t], *name); },
                               [&] { return RoutineFrame::Member(targets[t], *name).Get(); });
        if (inlineError != "<none>") continue;
        if (runtime.Kind() == KIND_UNSET) EXPECT_EQ(inline_.Kind(), KIND_UNSET);  // never set: nothing to compare
        else ExpectSameValue(inline_, runtime);
      }
    }
    gone->instanceFlags &= ~INSTANCE_DESTROYED;
  }
}

// A global of every kind, written over one of every kind, reads whole as the runtime's read of the
// global: the same value, kind and flags.
TEST_F(RoutineInstanceVariables, GlobalsOfEveryKindReadAsTheRuntimesRead) {
  const Value kinds[] = {Value(2.5),   Value(true), Value(int64_t{7}),       Value("word"),
                         RoutineFrame::Array({Value(1)}), RoutineFrame::NewStruct(), Value()};
  for (const Value& before : kinds) {
    for (const Value& stored : kinds) {
      SCOPED_TRACE(std::to_string(before.Kind()) + " then " + std::to_string(stored.Kind()));
      RoutineFrame::Global(RoutineProbeGlobal) = before;
      RoutineFrame::Global(RoutineProbeGlobal) = stored;
      Value runtime;
      RValue_InitUnset(runtime.Raw());
      ASSERT_EQ(code_test::ReportedError([&] {
                  GlobalVariable_Get(RoutineProbeGlobal.Id(), ARRAY_INDEX_NONE, runtime.Raw(), false, false);
                }),
                "<none>");
      ExpectSameValue(RoutineFrame::Global(RoutineProbeGlobal).Get(), runtime);
    }
  }
}

// A routine's read of a global takes the name's slot cache once a read has found the slot. Every
// form (whole, a number, a truth, against a number, a sum, `+= 1`) answers as the runtime's read
// of the global: on the read that fills the cache and the one that hits it, after a write of
// another kind, after the runtime's own write, and after many globals made since have grown the
// global object's slots. A global never set is reported by every form in the runtime's words.
TEST_F(RoutineInstanceVariables, GlobalsAnswerAsTheRuntimesReadThroughTheSlotCache) {
  const Value kinds[] = {Value(2.5),   Value(0.4),         Value(true), Value(false), Value(int64_t{7}), Value("1"),
                         Value("word"), RoutineFrame::Array({Value(1)}), RoutineFrame::NewStruct(), Value()};
  const auto runtimeRead = [] {
    Value runtime;
    RValue_InitUnset(runtime.Raw());
    EXPECT_EQ(code_test::ReportedError([&] {
                GlobalVariable_Get(RoutineProbeGlobal.Id(), ARRAY_INDEX_NONE, runtime.Raw(), false, false);
              }),
              "<none>");
    return runtime;
  };
  const auto expectAsRuntime = [&](const char* when) {
    SCOPED_TRACE(when);
    const Value runtime = runtimeRead();
    for (int read = 0; read < 2; ++read) {
      ExpectSameValue(RoutineFrame::Global(RoutineProbeGlobal).Get(), runtime);
      ExpectInPlaceFormsAnswerAsWhole(RoutineFrame::Global(RoutineProbeGlobal), runtime);
    }
  };
  int32_t grown = 0;
  for (const Value& before : kinds) {
    for (const Value& stored : kinds) {
      SCOPED_TRACE(std::to_string(before.Kind()) + " then " + std::to_string(stored.Kind()));
      RoutineFrame::Global(RoutineProbeGlobal) = before;
      expectAsRuntime("before");
      RoutineFrame::Global(RoutineProbeGlobal) = stored;
      expectAsRuntime("stored");
      // The runtime's write of the other value, then globals enough to move the slots.
      Value other = before;
      GlobalVariable_Set(RoutineProbeGlobal.Id(), ARRAY_INDEX_NONE, other.Raw());
      expectAsRuntime("runtime write");
      for (int k = 0; k < 40; ++k, ++grown) {
        Value filler{double(grown)};
        GlobalVariable_Set(190000 + grown, ARRAY_INDEX_NONE, filler.Raw());
      }
      expectAsRuntime("grown");
      // `+= 1` leaves what the sum of the runtime's read and 1 written back leaves.
      const Value runtime = runtimeRead();
      Value sum;
      const std::string sumError = code_test::ReportedError([&] { sum = runtime + Value(1); });
      const std::string addError = code_test::ReportedError([&] { RoutineFrame::Global(RoutineProbeGlobal) += 1; });
      EXPECT_EQ(addError, sumError);
      if (sumError == "<none>") ExpectSameValue(runtimeRead(), sum);
    }
  }
  const std::string whole = code_test::ReportedError([&] { RoutineFrame::Global(RoutineGlobalNeverSet).Get(); });
  EXPECT_EQ(whole.rfind("global variable name 'RoutineGlobalNeverSet'", 0), 0u) << whole;
  EXPECT_EQ(code_test::ReportedError([&] { RoutineFrame::Global(RoutineGlobalNeverSet).Truthy(); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { RoutineFrame::Global(RoutineGlobalNeverSet).Real(); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { RoutineFrame::Global(RoutineGlobalNeverSet).Int(); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { (void)(RoutineFrame::Global(RoutineGlobalNeverSet) == 1); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { (void)(RoutineFrame::Global(RoutineGlobalNeverSet) > 0.5); }), whole);
}

// While a rollback game runs, its rule may refuse a write into an instance: the inline write asks
// it, as the runtime's write does.
TEST_F(RoutineInstanceVariables, ABuiltinWriteAsksTheRollbackRuleWhileARollbackGameRuns) {
  CInstance* inst = Spawn(kObject, 10, 20);
  RoutineFrame f(inst, inst, "test");
  auto& hooks = Value_RuntimeHooks();
  const auto savedHook = hooks.instanceWriteRefused;
  const bool savedRunning = RollbackGameRunning;
  hooks.instanceWriteRefused = [](CInstance*, int32_t, const RValue*) { return true; };
  RollbackGameRunning = true;
  f.Self(x) = 99;
  RollbackGameRunning = false;
  f.Self(y) = 98;
  hooks.instanceWriteRefused = savedHook;
  RollbackGameRunning = savedRunning;
  EXPECT_EQ(inst->x, 10) << "refused";
  EXPECT_EQ(inst->y, 98) << "no rollback game: not asked";
}

// object.name[i] of an object's own member reads as the member read whole and then indexed, and
// writes as the runtime's element store into the object: the same value or error, the same array
// afterwards, and a copy of the array held elsewhere left as the runtime's store leaves it.
TEST_F(RoutineInstanceVariables, AnElementOfAMemberReadsAndWritesAsTheWholeReadAndTheRuntimesStore) {
  struct Case {
    const char* what;
    std::function<Value()> member;  // what the member holds; undefined: the struct lacks it
    int32_t index;
  };
  const Case cases[] = {
      {"in range", [] { return Array({1, 2.5, "three"}); }, 1},
      {"a string element", [] { return Array({1, 2.5, "three"}); }, 2},
      {"past the end", [] { return Array({1, 2.5}); }, 4},
      {"a negative index", [] { return Array({1, 2.5}); }, -1},
      {"an empty array", [] { return Array({}); }, 0},
      {"a number, not an array", [] { return Value(7); }, 0},
      {"no such member", [] { return Value(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Value ours = Struct(), theirs = Struct();
    const Value start = c.member();
    if (!start.IsUndefined()) {
      RoutineFrame::Member(ours, hp) = start;
      RoutineFrame::Member(theirs, hp) = c.member();
    }
    Value element, whole;
    const std::string elementError = code_test::ReportedError([&] { element = RoutineFrame::Member(ours, hp)[c.index]; });
    const std::string wholeError =
        code_test::ReportedError([&] { whole = RoutineFrame::Member(theirs, hp).Get()[c.index]; });
    EXPECT_EQ(elementError, wholeError);
    if (elementError == "<none>") ExpectSameValue(element, whole);

    // A copy held before the store: the store leaves it as the runtime's store leaves its own.
    const Value heldOurs = start.IsUndefined() ? Value() : RoutineFrame::Member(ours, hp).Get();
    const Value heldTheirs = start.IsUndefined() ? Value() : RoutineFrame::Member(theirs, hp).Get();
    const std::string storeError = code_test::ReportedError([&] { RoutineFrame::Member(ours, hp)[c.index] = 9; });
    Value nine(9);
    const std::string runtimeError = code_test::ReportedError([&] {
      Variable_SetOnObject(theirs.Raw()->obj, hp.Id(), c.index, const_cast<RValue*>(nine.Raw()));
    });
    EXPECT_EQ(storeError, runtimeError);
    const Value afterOurs = RoutineFrame::Member(ours, hp).Get(), afterTheirs = RoutineFrame::Member(theirs, hp).Get();
    ASSERT_EQ(afterOurs.Kind(), afterTheirs.Kind());
    for (const auto& [a, b] : {std::pair{afterOurs, afterTheirs}, std::pair{heldOurs, heldTheirs}}) {
      if (a.Kind() != KIND_ARRAY) continue;
      ASSERT_EQ(a.Raw()->arr->length, b.Raw()->arr->length);
      for (int32_t k = 0; k < a.Raw()->arr->length; ++k) ExpectSameValue(a[k], b[k]);
    }
  }
}

}  // namespace bw::game::variable_ref_test
