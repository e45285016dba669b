#pragma once
// RoutineFrame: what a game routine's body sees, so that its code reads like the script it was.
// The routine macros (routine.h) make each body a member function of a frame, which gives it:
//
//   self, other                 the running instances (a `with` loop moves them)
//   Global(v), Self(v),         variables by their bound ids (variable_ref.h)
//   Other(v), Member(x, v)
//   Call(f, args...)            a built-in or script function by its bound id; an unknown
//                               function is the runtime error "unknown function <name>"
//   CallMethod(m, args...)      a method value (a global function, a struct's method)
//   New(f, args...)             `new f(args...)`
//   FunctionValue(f)            a function as a method value with no bound self
//   ScriptAsset(f), StaticsOf(f)  a script as an asset reference; its static struct
//   Array({...}), NewStruct()   literals
//   With                        the `with` statement as a scoped loop (with_loop.h)
//
// The frame also links the routine's stack-trace entry for error reports and unlinks it on every
// exit. Script routines add their arguments and result (ScriptFrame).

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "game/core/names.h"
#include "game/core/value.h"
#include "game/core/variable_ref.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/memory/stack_trace.h"

class CInstance;

namespace bw::game {

class RoutineFrame {
 public:
  RoutineFrame(CInstance* self, CInstance* other, const char* name) : self(self), other(other), trace_(name, 0) {}
  RoutineFrame(const RoutineFrame&) = delete;
  RoutineFrame& operator=(const RoutineFrame&) = delete;

  CInstance* self;
  CInstance* other;

  static VariableRef Global(VariableName& v) { return VariableRef::OfGlobal(v); }
  // The reference keeps the name's declared type, which decides the fast path it inlines.
  template <RoutineVariableName N>
  MemberRefOf<N> Self(N& v) const {
    return MemberRefOf<N>(Value_AsObject(self), v);
  }
  template <RoutineVariableName N>
  MemberRefOf<N> Other(N& v) const {
    return MemberRefOf<N>(Value_AsObject(other), v);
  }
  static VariableRef Member(const Value& target, VariableName& v) { return VariableRef::OfTarget(target, v); }

  template <typename... Args>
  Value Call(FunctionName& f, const Args&... args) {
    return CallValues(f, CallArgument(args)...);
  }
  template <typename... Args>
  Value CallMethod(const Value& method, const Args&... args) {
    Value values[sizeof...(Args) + 1] = {Value(args)...};
    return CallMethodWith(method, int(sizeof...(Args)), values);
  }
  // A built-in with a few arguments (most calls a step makes) is called inline, so that the
  // runtime's direct forms and argument copies see the argument count; scripts, long argument
  // lists and unknown names take CallSlow.
  Value CallWith(FunctionName& f, int argc, Value* args) {
    const int32_t id = f.Id();
    if (id >= 0 && id < FUNCTION_ID_SCRIPT_BASE && argc <= kBuiltinCallInlineArgs) {
      RValue* pointers[kBuiltinCallInlineArgs];
      for (int i = 0; i < argc; ++i) pointers[i] = args[i].Raw();
      RValue result;
      Value_InitUndefined(&result);
      Builtin_Call(self, other, result, argc, id, pointers);
      return Value::Adopt(result);
    }
    return CallScriptOrSlow(f, argc, args);
  }
  Value CallMethodWith(const Value& method, int argc, Value* args);

 private:
  // Every call but a built-in with a few arguments. A script (the other common call) goes
  // straight to the run; one not there is CallSlow's error, and the run of a script not there
  // has written nothing.
  Value CallScriptOrSlow(FunctionName& f, int argc, Value* args) {
    const int32_t id = f.Id();
    if (id >= FUNCTION_ID_SCRIPT_BASE && id < FUNCTION_ID_EXTENSION_BASE && argc <= kBuiltinCallInlineArgs) {
      RValue result;
      Value_InitUndefined(&result);
      if (Script_Run(id, self, other, argc, &result, reinterpret_cast<RValue*>(args))) [[likely]]
        return Value::Adopt(result);
      RValue_ReleaseIfRef(&result);
    }
    return CallSlow(f, argc, args);
  }

  // An argument as a call passes it: a Value as it stands, anything else as a Value made for the
  // call (it lives until the call's statement ends).
  // Inline, so that a member read for a call (a built-in's getter included) writes its value
  // straight into the call's argument and the call sees no out-of-line step.
  template <typename T>
  [[gnu::always_inline]] static decltype(auto) CallArgument(const T& argument) {
    if constexpr (std::is_same_v<T, Value>) return (argument);
    else return Value(argument);
  }
  // A built-in reads its arguments where they lie (it copies them into its own frame or reads
  // them through const pointers, and never owns or changes them), so it is handed pointers at the
  // caller's values; a script's run publishes its arguments as one array of values it owns for the
  // call, and everything else takes the full call, so they get copies.
  template <typename... Values>
  Value CallValues(FunctionName& f, const Values&... values) {
    constexpr int n = int(sizeof...(Values));
    if constexpr (n <= kBuiltinCallInlineArgs) {
      const int32_t id = f.Id();
      if (id >= 0 && id < FUNCTION_ID_SCRIPT_BASE) {
        RValue* pointers[n + 1] = {const_cast<RValue*>(values.Raw())...};
        RValue result;
        Value_InitUndefined(&result);
        Builtin_Call(self, other, result, n, id, pointers);
        return Value::Adopt(result);
      }
    }
    Value copies[n + 1] = {values...};
    // A built-in with this few arguments was called above: the copies' call is no built-in's, and
    // the built-in call is not written out a second time here.
    if constexpr (n <= kBuiltinCallInlineArgs) return CallScriptOrSlow(f, n, copies);
    else return CallWith(f, n, copies);
  }

 public:

  // new F(args...): runs constructor F on a new struct and gives the struct.
  template <typename... Args>
  Value New(FunctionName& f, const Args&... args) {
    Value values[sizeof...(Args) + 1] = {Value(f.Id()), Value(args)...};
    return CallWith(NewObjectFunction(), int(sizeof...(Args)) + 1, values);
  }

  // A function as a method value with no bound self (a constructor keeps its flag and statics).
  static Value FunctionValue(FunctionName& f);
  // A script function as the script asset reference that hooks such as layer scripts take.
  static Value ScriptAsset(FunctionName& f);
  // The static struct of a script function (a constructor's shared members).
  static Value StaticsOf(FunctionName& f);
  static Value Array(std::initializer_list<Value> elements);
  static Value NewStruct();

  void SetLine(int32_t line) { trace_.SetLine(line); }

 private:
  Value CallSlow(FunctionName& f, int argc, Value* args);
  static FunctionName& NewObjectFunction();
  StackTraceScope trace_;
};

class ScriptFrame : public RoutineFrame {
 public:
  ScriptFrame(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args, const char* name)
      : RoutineFrame(self, other, name), result_(result), argc_(argc), args_(args) {}

  int ArgCount() const { return argc_; }
  // Argument i, undefined when fewer were given.
  Value Arg(int i) const { return i < argc_ ? Value(*args_[i]) : Value(); }
  // Argument i with a default, as a parameter `name = fallback` reads: the fallback when the
  // argument is missing or undefined.
  Value Arg(int i, const Value& fallback) const {
    return i < argc_ && args_[i]->Kind() != KIND_UNDEFINED ? Value(*args_[i]) : fallback;
  }
  void Return(const Value& value) { RValue_Assign(&result_, value.Raw()); }

 private:
  RValue& result_;
  int argc_;
  RValue** args_;
};

}  // namespace bw::game
