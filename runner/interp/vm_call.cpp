// Interpreter calls other than built-ins by id: scripts by id (also a script id taken from the
// stack), extension functions, and function values (method values, and numbers or references
// naming a built-in or a script). Scripts and methods run through the runtime's own script and
// method calls, so an interpreted call and a compiled one reach the same code.
//
// The arguments lie on the stack as values, the first on top; the call replaces them (and, for a
// function value, the function value and the value that chooses self) by its one result, placed
// where the deepest argument was.

#include <cstring>
#include <vector>

#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_family.h"
#include "runner/base/instance_id_map.h"
#include "runner/extensions/extension_packages.h"
#include "runner/base/command_line.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/memory/stack_trace.h"

namespace bw {
namespace {

using namespace bw::vm;

constexpr uint32_t kScriptIdOnStack = 499999;
constexpr uint32_t kFirstScript = 100000;
constexpr uint32_t kLastScript = 500000;
constexpr uint32_t kFunctionRefTag = 0x1000005u;

// The call's arguments, copied off the stack (the entries' references move over), padded with
// undefined up to `slots`.
struct Arguments {
  RValue local[8];
  std::vector<RValue> heap;
  RValue* values = local;
  int32_t count = 0;
  Arguments(const uint8_t* from, int32_t argc, int32_t slots) {
    const int32_t n = slots > argc ? slots : argc;
    if (n > 8) {
      heap.resize(size_t(n));
      values = heap.data();
    }
    if (argc > 0) std::memcpy(static_cast<void*>(values), from, size_t(argc) * 16);
    for (int32_t i = argc; i < n; ++i) {
      values[i].i64 = 0;
      values[i].flags = 0;
      values[i].kind = KIND_UNDEFINED;
    }
    count = n;
  }
  ~Arguments() {
    for (int32_t i = 0; i < count; ++i) RValue_ReleaseIfRef(&values[i]);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
};

// A call's result is the call's own until it goes onto the stack: one that the callee set before
// it raised is released here, once.
struct HeldResult {
  RValue* value;
  ~HeldResult() {
    if (value != nullptr) RValue_ReleaseIfRef(value);
  }
  void Placed() { value = nullptr; }
};

RValue UndefinedValue() {
  RValue v;
  v.i64 = 0;
  v.flags = 0;
  v.kind = KIND_UNDEFINED;
  return v;
}

// Stores the result over the consumed entries: `consumed` bytes from sp.
uint8_t* PlaceResult(uint8_t* sp, int32_t consumed, const RValue& result) {
  uint8_t* at = sp + consumed - 16;
  std::memcpy(at, &result, sizeof result);
  return at;
}

// The self a "this" value chooses: an object or pointer is that object, a reference names an
// instance (the current self when there is none), a number is the current self; `found` is false
// for any other kind.
CInstance* SelfFromThis(const RValue& thisValue, CInstance* current, bool* found) {
  *found = true;
  switch (thisValue.kind & KIND_MASK) {
    case KIND_OBJECT: case KIND_PTR: return static_cast<CInstance*>(thisValue.ptr);
    case KIND_REF: {
      CInstance* inst = Instance_FindById(int32_t(uint32_t(uint64_t(thisValue.i64))));
      return inst != nullptr ? inst : current;
    }
    case KIND_REAL: case KIND_INT32: case KIND_INT64: return current;
    default: *found = false; return nullptr;
  }
}

// Runs script `index` (its function id less 100000) with the arguments on the stack.
void RunScript(VMRun& run, int32_t index, CInstance* self, CInstance* other, int32_t argc,
               const uint8_t* argsAt, RValue* result) {
  CScript* script = index >= 0 ? Script_Get(index) : nullptr;
  CCode* unit = script != nullptr ? script->GetCode() : nullptr;
  Arguments args(argsAt, argc, unit != nullptr ? unit->argumentCount : 0);
  if (!VM_CallScript(script, index, self, other, args.count, args.values, &run.frame, result)) run.stopped = true;
}

void RunBuiltin(int32_t index, CInstance* self, CInstance* other, Arguments& args, RValue* result) {
  const BuiltinFunctionEntry& entry = g_builtinFunctions.entries[index];
  CurrentBuiltinScope current(&entry);
  StackTraceScope trace(entry.name, -1);
  if (entry.routine != nullptr) entry.routine(*result, self, other, args.count, args.values);
}

// `callv`: the function value on top, the value that chooses self under it, then the arguments.
uint8_t* CallValue(VMRun& run, int32_t argc, uint8_t* sp) {
  VM_Frame& f = run.frame;
  RValue fn, thisValue;
  std::memcpy(&fn, sp, 16);
  std::memcpy(&thisValue, sp + 16, 16);
  // The function value and the "this" value are the call's own once off the stack: they are
  // released however the call ends, a raised error included.
  struct ReleaseHeld {
    RValue* fn;
    RValue* thisValue;
    ~ReleaseHeld() {
      RValue_ReleaseIfRef(fn);
      RValue_ReleaseIfRef(thisValue);
    }
  } held{&fn, &thisValue};
  const uint8_t* argsAt = sp + 32;
  const int32_t consumed = 32 + argc * 16;
  RValue result = UndefinedValue();
  HeldResult heldResult{&result};
  const uint32_t k = fn.kind & KIND_MASK;
  const bool numberLike = k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64 || k == KIND_BOOL;
  if (numberLike || (k == KIND_REF && uint32_t(uint64_t(fn.i64) >> 32) == kFunctionRefTag)) {
    const int32_t index = k == KIND_REF ? int32_t(uint32_t(uint64_t(fn.i64))) : RValue_ToInt32(&fn);
    bool found = false;
    CInstance* self = SelfFromThis(thisValue, f.self, &found);
    if (index >= 0 && index < g_builtinFunctions.count) {
      Arguments args(argsAt, argc, 0);
      if (!found) self = f.self;
      RunBuiltin(index, self, f.self, args, &result);
    } else if (index > 99999 && Script_Get(index - int32_t(kFirstScript)) != nullptr) {
      RunScript(run, index - int32_t(kFirstScript), self, f.other, argc, argsAt, &result);
    } else {
      Arguments release(argsAt, argc, 0);
      Runtime_ReportError("attempting to call invalid function with script index %d", index);
    }
  } else if (Value_IsMethodValue(&fn)) {
    CScriptRef* method = static_cast<CScriptRef*>(fn.obj);
    const bool bound = (method->boundSelf.kind & KIND_MASK) == KIND_OBJECT && method->boundSelf.obj != nullptr;
    bool found = false;
    CInstance* chosen = SelfFromThis(thisValue, f.self, &found);
    Arguments args(argsAt, argc, 0);
    if (method->script == nullptr && method->builtin == nullptr && method->compiled == nullptr) {
      Runtime_ReportError("Invalid callv target #1");
    } else if (bound) {
      Method_CallObject(Value_AsInstance(method->boundSelf.obj), f.other, &result, method, args.count, args.values);
    } else if (method->script != nullptr) {
      Method_CallObject(found ? chosen : nullptr, f.other, &result, method, args.count, args.values);
    } else if ((thisValue.kind & KIND_MASK) == KIND_REF && chosen == f.self &&
               Instance_FindById(int32_t(uint32_t(uint64_t(thisValue.i64)))) == nullptr) {
      Runtime_ReportError("Unable to get object for index %d\n", int32_t(uint32_t(uint64_t(thisValue.i64))));
    } else {
      Method_CallObject(found ? chosen : f.self, found ? f.self : f.other, &result, method, args.count,
                             args.values);
    }
  } else {
    Arguments release(argsAt, argc, 0);
    RValue_ReleaseIfRef(&fn);
    RValue_ReleaseIfRef(&thisValue);
    fn = UndefinedValue();
    thisValue = UndefinedValue();
    if (k == KIND_UNSET) {
      uint8_t* at = PlaceResult(sp, consumed, result);
      Exception_ThrowReferenceError("Invalid callv target");
      return at;
    }
    Runtime_ReportError("Invalid callv target #2");
  }
  heldResult.Placed();
  return PlaceResult(sp, consumed, result);
}

}  // namespace

uint8_t* Interp_DoCallScriptFast(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp) {
  using namespace bw;
  const int32_t argc = ImmOf(word);
  uint32_t id;
  std::memcpy(&id, operand, 4);
  RValue result = UndefinedValue();
  HeldResult heldResult{&result};
  RunScript(run, int32_t(id - kFirstScript), run.frame.self, run.frame.other, argc, sp, &result);
  heldResult.Placed();
  return PlaceResult(sp, argc * 16, result);
}

uint8_t* Interp_DoCall(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp) {
  using namespace bw;
  VM_Frame& f = run.frame;
  int32_t argc = ImmOf(word);
  if (T1Of(word) == kVar) return CallValue(run, argc, sp);
  uint32_t id;
  std::memcpy(&id, operand, 4);
  const int32_t consumed = argc * 16;
  RValue result = UndefinedValue();
  HeldResult heldResult{&result};
  if (id == kScriptIdOnStack) {
    struct Named {  // the call's own once off the stack, released however the read ends
      RValue value;
      ~Named() { RValue_ReleaseIfRef(&value); }
    } named;
    std::memcpy(&named.value, sp, 16);
    const uint32_t k = named.value.kind & KIND_MASK;
    if (k != KIND_REAL && k != KIND_INT32 && k != KIND_INT64 && k != KIND_BOOL) {
      // Reading the id raises: the arguments are released first, as the call would have.
      Arguments release(sp + 16, argc - 1, 0);
      Arg_GetInt32(&named.value, 0);
      return PlaceResult(sp, consumed, result);  // reached only while error reports are suppressed
    }
    const int32_t index = Arg_GetInt32(&named.value, 0) - int32_t(kFirstScript);
    RunScript(run, index, f.self, f.other, argc - 1, sp + 16, &result);
  } else if (id >= kFirstScript && id <= kLastScript) {
    return Interp_DoCallScriptFast(run, word, operand, sp);
  } else if (id > kLastScript) {
    Arguments args(sp, argc, 0);
    Extension_Call(f.self, f.other, int32_t(id - kLastScript), args.count, args.values, &result);
  } else {
    Arguments args(sp, argc, 0);
    RunBuiltin(int32_t(id), f.self, f.other, args, &result);
  }
  heldResult.Placed();
  if (consumed == 0) {
    sp -= 16;
    std::memcpy(sp, &result, 16);
    return sp;
  }
  return PlaceResult(sp, consumed, result);
}

bool VM_CallScript(CScript* script, int32_t index, CInstance* self, CInstance* other, int32_t argc,
                   RValue* args, VM_Frame* frame, RValue* result) {
  using namespace bw;
  if (script == nullptr) {
    VM_Error(frame, "call to non-existent script\n");
    return false;
  }
  CCode* unit = script->GetCode();
  if (Base_Switches().trace) Console_DebugPrintf("script call = %s\n", script->name != nullptr ? script->name : "");
  if (unit != nullptr && int32_t(unit->codeFlags) < 0) {
    if (--g_pendingNewCount < 0)
      Runtime_ReportError("calling a constructor directly - constructors should only be called using new");
    ++g_pendingNewCount;
  }
  Script_Run(index + 100000, self, other, argc, result, args);
  return true;
}
}  // namespace bw
