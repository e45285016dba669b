// Value cloning. One call keeps three tables: the memo from each source array or object to its
// clone (so shared values stay shared and cycles close), the map from each source holder or
// object to its clone (which the re-binding of methods reads), and the set of arrays and objects
// the re-binding walk has visited.

#include "runner/builtins/clone_builtins.h"

#include <algorithm>
#include <vector>

#include "runner/value/entry/arg_readers.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/method.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/pointer_map.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// The tables of one call.
struct CloneState {
  explicit CloneState(int32_t memoCapacity) : cloneMemo(memoCapacity) {}
  PointerMap cloneMemo;   // source array record or object -> its clone
  PointerMap cloneMap;   // source array holder or object -> the clone's holder or object
  PointerMap visitedSet;  // arrays and objects the re-binding walk has met
  PointerMap madeHere;   // method objects this call made (only these are re-bound)
  // Work waiting, taken from the back: clones run from an explicit stack, so that the nesting of
  // the value, however deep, never deepens the machine stack.
  struct CloneTask {
    RValue* dest;            // where the clone goes; null: set as member `key` of owner
    const RValue* source;
    int32_t depth;
    VxObjectBase* owner;     // the array holder or object the clone is stored into, or null
    int32_t key;
  };
  std::vector<CloneTask> cloneTasks;
  struct FixupTask {
    const RValue* value;
    int32_t depth;
    bool element;  // an element or member (methods are re-bound), else a value to walk
  };
  std::vector<FixupTask> fixupTasks;
};

// The memo's first size: room for as many entries as the depth, so that the usual clone never
// grows it; past a few thousand the table grows as it fills instead, so that a script's huge
// depth does not ask for a huge table up front.
constexpr int32_t kMemoPresizeLimit = 4096;
int32_t CapacityFor(int32_t entries) {
  if (entries > kMemoPresizeLimit) entries = kMemoPresizeLimit;
  int32_t capacity = 8;
  while (Value_HashGrowThreshold(capacity) < entries) capacity <<= 1;
  return capacity;
}

void SetArray(RValue* v, ScriptArray* array) {
  v->flags = 0;
  v->kind = KIND_ARRAY;
  v->arr = array;
}

void CloneSetObject(RValue* v, VxObjectBase* object) {
  v->flags = 0;
  v->kind = KIND_OBJECT;
  v->obj = object;
}

// result (owning nothing yet that matters) becomes a copy of the value, taking its reference.
void CopyInto(RValue* result, const RValue& value) {
  RValue_ReleaseIfRef(result);
  RValue_CopyInit(result, &value);
}

void StoreChildBarrier(VxObjectBase* owner, const RValue& child) {
  if (child.Kind() == KIND_OBJECT && child.obj != nullptr) GC_WriteBarrier(owner, child.obj);
  if (child.Kind() == KIND_ARRAY && child.arr != nullptr)
    GC_WriteBarrier(owner, Value_ScriptArrayOwnerOf(child.arr));
}

void VariableClone_Value(RValue* result, const RValue& source, int32_t depth, CloneState& state);

void CloneArray(RValue* result, const RValue& source, int32_t depth, CloneState& state) {
  ScriptArray* from = source.arr;
  ScriptArray* made = ScriptArray_Create();
  RValue_ReleaseIfRef(result);
  SetArray(result, made);
  if (from == nullptr) return;
  state.cloneMemo.Insert(from, made);
  state.cloneMap.Insert(Value_ScriptArrayOwnerOf(from), Value_ScriptArrayOwnerOf(made));
  const int32_t length = from->length;
  Value_ScriptArrayResize(made, length);
  VxObjectBase* holder = Value_ScriptArrayOwnerOf(made);
  // Elements are cloned from the last one down (the array is sized once): pushed in index order,
  // taken from the back. An element nothing is written to stays unset.
  for (int32_t i = 0; i < length; ++i) {
    RValue_InitUnset(&made->elements[i]);
    made->elements[i].flags = 0;
    state.cloneTasks.push_back({&made->elements[i], &from->elements[i], depth - 1, holder, -1});
  }
}

VxObjectBase* NewMethodLike(const CScriptRef* from) {
  RValue v;
  RValue_InitNewMethod(&v);
  auto* made = static_cast<CScriptRef*>(v.obj);
  made->script = from->script;
  made->builtin = from->builtin;
  made->compiled = from->compiled;
  RValue_CopyInit(&made->boundValue, &from->boundValue);
  RValue_CopyInit(&made->boundSelf, &from->boundSelf);
  made->statics = from->statics;
  made->hasInstance = from->hasInstance;
  made->construct = from->construct;
  made->name = from->name;
  made->flags = from->flags;
  StoreChildBarrier(made, made->boundValue);
  StoreChildBarrier(made, made->boundSelf);
  if (made->statics != nullptr) GC_WriteBarrier(made, made->statics);
  return made;
}

void CloneObject(RValue* result, const RValue& source, int32_t depth, CloneState& state) {
  VxObjectBase* from = source.obj;
  if (from == nullptr) {
    Runtime_ReportError("variable_clone(): Trying to clone variable of object type but object pointer is null");
  } else if (from->objectKind == OBJECT_KIND_NATIVE_PROTOTYPE) {
    Runtime_ReportError("variable_clone(): Unable to clone a static structure");
    return;
  }
  if (from == nullptr ||
      (from->objectKind != OBJECT_KIND_STRUCT && from->objectKind != OBJECT_KIND_METHOD)) {
    Console_DebugPrintf("variable_clone(): Trying to clone unsupported object type - object will only be shallow copied\n");
    CopyInto(result, source);
    return;
  }
  VxObjectBase* made = nullptr;
  if (from->objectKind == OBJECT_KIND_STRUCT) {
    RValue v;
    RValue_InitNewStruct(&v);
    made = v.obj;
    Struct_InitPlain(made);
  } else {
    made = NewMethodLike(static_cast<const CScriptRef*>(from));
    state.madeHere.Insert(made, made);
  }
  made->className = from->className;
  made->prototype = from->prototype;
  if (made->prototype != nullptr) GC_WriteBarrier(made, made->prototype);
  RValue_ReleaseIfRef(result);
  CloneSetObject(result, made);
  state.cloneMemo.Insert(from, made);
  state.cloneMap.Insert(from, made);
  if (from->map == nullptr) return;
  // Members in map order (the source's map is not changed by cloning, so its entries stay put):
  // each gets its slot in the clone now, in that order, and its value when its task is taken.
  const size_t first = state.cloneTasks.size();
  for (int32_t i = 0; i < from->map->capacity; ++i) {
    const PropertyMapEntry& e = from->map->entries[i];
    if (e.hash == 0 || e.slot->Kind() == KIND_UNSET) continue;
    RValue placeholder;
    RValue_InitUnset(&placeholder);
    placeholder.flags = 0;
    Variable_SetOnObject(made, e.key, ARRAY_INDEX_NONE, &placeholder);
    // A member that an inherited accessor takes has no slot of its own: it is set when cloned.
    state.cloneTasks.push_back({made->FindMapSlot(e.key), e.slot, depth - 1, made, e.key});
  }
  std::reverse(state.cloneTasks.begin() + static_cast<std::ptrdiff_t>(first), state.cloneTasks.end());
}

void VariableClone_Value(RValue* result, const RValue& source, int32_t depth, CloneState& state) {
  const uint32_t kind = source.Kind();
  const void* key = kind == KIND_ARRAY ? static_cast<const void*>(source.arr)
                    : kind == KIND_OBJECT ? static_cast<const void*>(source.obj)
                                          : nullptr;
  if (key != nullptr) {
    if (void* clone = state.cloneMemo.Find(key)) {
      RValue made;
      if (kind == KIND_ARRAY) {
        SetArray(&made, static_cast<ScriptArray*>(clone));
      } else {
        CloneSetObject(&made, static_cast<VxObjectBase*>(clone));
      }
      CopyInto(result, made);
      return;
    }
  }
  if (kind == KIND_UNSET) {
    Runtime_ReportError("variable_clone :: argument is unset");
    return;
  }
  if (depth <= 0) {
    CopyInto(result, source);
    return;
  }
  switch (kind) {
    case KIND_REAL:
    case KIND_STRING:
    case KIND_PTR:
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      CopyInto(result, source);
      return;
    case KIND_ARRAY:
      CloneArray(result, source, depth, state);
      return;
    case KIND_OBJECT:
      CloneObject(result, source, depth, state);
      return;
    default:
      // Vectors, matrices, accessors, null and iterators are not carried into the clone.
      return;
  }
}

void Rebind(CScriptRef* method, CloneState& state) {
  RValue& self = method->boundSelf;
  if (self.Kind() == KIND_OBJECT && self.obj != nullptr) {
    if (void* clone = state.cloneMap.Find(self.obj)) self.obj = static_cast<VxObjectBase*>(clone);
    GC_WriteBarrier(method, self.obj);
  }
}

// Runs the clone tasks until none is left.
void RunCloneTasks(CloneState& state) {
  while (!state.cloneTasks.empty()) {
    const CloneState::CloneTask task = state.cloneTasks.back();
    state.cloneTasks.pop_back();
    if (task.dest != nullptr) {
      VariableClone_Value(task.dest, *task.source, task.depth, state);
      if (task.owner != nullptr) StoreChildBarrier(task.owner, *task.dest);
      continue;
    }
    RValue member;
    RValue_InitUnset(&member);
    member.flags = 0;
    VariableClone_Value(&member, *task.source, task.depth, state);
    GCRoots_Push(task.owner);
    Variable_SetOnObject(task.owner, task.key, ARRAY_INDEX_NONE, &member);
    GCRoots_PopOne();
    RValue_ReleaseIfRef(&member);
  }
}

// One step of the re-binding walk. An element or member that is a method value is re-bound
// (only one this call made: a method shared with the source, past the depth, must keep its
// binding); anything else is walked one level further down.
void FixupStep(const CloneState::FixupTask& task, CloneState& state) {
  const RValue& value = *task.value;
  int32_t depth = task.depth;
  if (task.element) {
    if (Value_IsMethodValue(&value)) {
      if (state.visitedSet.Find(value.obj) == nullptr) state.visitedSet.Insert(value.obj, value.obj);
      if (state.madeHere.Find(value.obj) != nullptr) Rebind(static_cast<CScriptRef*>(value.obj), state);
      return;
    }
    depth -= 1;
  }
  if (depth <= 0) return;
  if (value.Kind() == KIND_ARRAY) {
    ScriptArray* array = value.arr;
    if (array == nullptr) {
      Runtime_ReportError("Fixup_Scriptrefs: NULL array pointer");
      return;
    }
    VxObjectBase* holder = Value_ScriptArrayOwnerOf(array);
    if (state.visitedSet.Find(holder) != nullptr) return;
    state.visitedSet.Insert(holder, holder);
    // Elements from the last one down: pushed in index order, taken from the back.
    for (int32_t i = 0; i < array->length; ++i) state.fixupTasks.push_back({&array->elements[i], depth, true});
    return;
  }
  if (value.Kind() != KIND_OBJECT) return;
  VxObjectBase* object = value.obj;
  if (object == nullptr) {
    Runtime_ReportError("Fixup_Scriptrefs: NULL object pointer");
    return;
  }
  if (state.visitedSet.Find(object) != nullptr) return;
  state.visitedSet.Insert(object, object);
  const size_t first = state.fixupTasks.size();
  for (int32_t i = 0; object->map != nullptr && i < object->map->capacity; ++i) {
    const PropertyMapEntry& e = object->map->entries[i];
    if (e.hash != 0) state.fixupTasks.push_back({e.slot, depth, true});
  }
  std::reverse(state.fixupTasks.begin() + static_cast<std::ptrdiff_t>(first), state.fixupTasks.end());
}

// The walk that re-binds the clone's methods, from an explicit stack.
void Fixup_Scriptrefs(const RValue& value, int32_t depth, CloneState& state) {
  state.fixupTasks.push_back({&value, depth, false});
  while (!state.fixupTasks.empty()) {
    const CloneState::FixupTask task = state.fixupTasks.back();
    state.fixupTasks.pop_back();
    FixupStep(task, state);
  }
}

}  // namespace
}  // namespace bw

void variable_clone(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::CapacityFor;
  using bw::CloneState;
  using bw::Fixup_Scriptrefs;
  using bw::RunCloneTasks;
  if (argc < 1) {
    bw::Runtime_ReportError("variable_clone :: argument is unset");
    return;
  }
  int32_t depth = bw::kCloneDefaultDepth;
  if (argc >= 2) {
    depth = bw::Arg_GetInt32(args, 1);
    if (depth < 1) depth = 0;
  }
  CloneState state(CapacityFor(depth));
  state.cloneTasks.push_back({&result, &args[0], depth, nullptr, -1});
  RunCloneTasks(state);
  Fixup_Scriptrefs(result, depth, state);
}
