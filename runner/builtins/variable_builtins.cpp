// Variable and struct access by name and hash. A name resolves first among the built-in
// variables; otherwise reads look the name up without adding it (a name that never got an id
// reads nothing) and writes give a new name its id.

#include "runner/builtins/variable_builtins.h"

#include <cstring>

#include "runner/base/instance.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/instance_selection.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/value_cell.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/variable_name_records.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// The id a name reads: a built-in variable's index, else the name's id when it has one, else -1.
int32_t ReadId(const char* name) { return Value_VariableFindReadId(name); }

// The same for the name argument `arg` whose text is `name`: a constant record's text lasts the
// run, so its id is kept by the text's address.
int32_t ReadIdOf(const RValue& arg, const char* name) {
  if (name != nullptr && (arg.kind & KIND_MASK) == KIND_STRING && arg.str != nullptr &&
      (arg.str->length & SHARED_STRING_CONSTANT) != 0 && arg.str->text == name)
    return Value_VariableFindReadIdOfLastingText(name);
  return ReadId(name);
}

// Whether a name argument is a constant record, whose id ReadIdOf keeps by its text.
bool IsLastingName(const RValue& arg) {
  return (arg.kind & KIND_MASK) == KIND_STRING && arg.str != nullptr && arg.str->text != nullptr &&
         (arg.str->length & SHARED_STRING_CONSTANT) != 0;
}

// The id a name writes: a built-in variable's index, else the name's id, made when new.
int32_t WriteId(const char* name) {
  const int32_t builtin = BuiltinVariable_Find(name);
  return builtin >= 0 ? builtin : Variable_GetOrAddId(name);
}

// The same for the name argument `arg` whose text is `name`. A name that reads an id writes that
// id (both look among the built-in variables first), so a constant record's kept read id serves.
int32_t WriteIdOf(const RValue& arg, const char* name) {
  if (IsLastingName(arg) && arg.str->text == name) {
    const int32_t id = Value_VariableFindReadIdOfLastingText(name);
    if (id >= 0) return id;
  }
  return WriteId(name);
}

bool IsObjectValue(const RValue& v) { return v.Kind() == KIND_OBJECT; }

// The object a target argument names: a struct or method value's object, else the first object
// the target id selects.
VxObjectBase* FirstTarget(const RValue& target, CInstance* self, CInstance* other) {
  if (IsObjectValue(target)) return target.obj;
  return Instance_TargetFirstObject(Value_VariableTargetIdFromValue(target), self, other);
}


void VariableSetBool(RValue& result, bool b) { RValue_InitBool(&result, b ? 1 : 0); }

// Reads member `id` of an object into result; an unset read leaves undefined.
void ReadInto(RValue& result, VxObjectBase* object, int32_t id) {
  RValue out;
  out.flags = 0;
  Value_InitUndefined(&out);
  Value_ObjectGetVariable(object, id, ARRAY_INDEX_NONE, &out, false, false);
  RValue_ReleaseIfRef(&result);
  if (out.Kind() == KIND_UNSET) {
    Value_InitUndefined(&result);
    return;
  }
  result = out;  // the read's reference moves into the result
}

// The names of an object's map in entry order, skipping ids without a name.
void NamesOf(RValue& result, VxObjectBase* object) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  // A list of names is most often walked once and dropped (a copy of a struct reads one for
  // every struct it copies).
  const MemoryPassingScope passing;
  result.arr = ScriptArray_Create();
  const PropertyMap* map = object != nullptr ? object->map : nullptr;
  if (map == nullptr) return;
  ScriptArray* array = result.arr;
  Value_ScriptArrayResize(array, map->count);
  int32_t written = 0;
  for (int32_t i = 0; i < map->capacity && written < map->count; ++i) {
    const PropertyMapEntry& e = map->entries[i];
    if (e.hash == 0) continue;
    const char* name = Variable_GetName(e.key);
    if (name[0] == '<' && name[1] == 'u') continue;  // "<unknown variable>"
    // The name's kept record: a walk over many structs of the same members makes no record.
    RValue& element = array->elements[written++];
    if (SharedString* record = Value_VariableNameRecord(e.key)) {
      RValue_AssignSharedString(&element, record);
    } else {
      RValue_InitString(&element, name);
    }
  }
  Value_ScriptArrayResize(array, written);
}

// Removes member `id` from the object's map; false when it has no such entry.
bool RemoveId(VxObjectBase* object, int32_t id) {
  if (object->map == nullptr || id < 0) return false;
  RValue* slot = object->map->Find(id);
  if (slot == nullptr) return false;
  RValue_ReleaseIfRef(slot);
  Value_InitUndefined(slot);
  object->map->ReleaseCell(slot);
  object->map->Remove(id);
  return true;
}

void RemoveByName(VxObjectBase* object, const char* name) {
  if (object == nullptr || name == nullptr || object->map == nullptr) return;
  const int32_t id = ReadId(name);
  if (id < 0) return;
  // A struct member named like a built-in variable lives under the name's own id.
  if (!RemoveId(object, id)) RemoveId(object, Variable_FindId(name));
}

// The name checks of the setters; false for an internal name.
void CheckSetName(const char* name, const char* emptyMessage) {
  if (name[0] == '@' && name[1] == '@') {
    Runtime_ReportError("illegal to use internal names (names that start with @@)");
  } else if (name[0] == '\0') {
    Runtime_ReportError("%s", emptyMessage);
  }
}

// `nameArg`, when given, is the argument whose text `name` is.
void SetByName(VxObjectBase* object, const char* name, RValue* value, const RValue* nameArg = nullptr) {
  CheckSetName(name, "variable_struct_set: illegal to use empty names");
  if (object == nullptr) return;
  Variable_SetOnObject(object, nameArg != nullptr ? WriteIdOf(*nameArg, name) : WriteId(name), ARRAY_INDEX_NONE, value);
}

// The set with a result of variable_struct_set_pre (valueFirst) and variable_struct_set_post.
void SetWithResult(RValue& result, CInstance* self, CInstance* other, RValue* args, bool valueFirst) {
  const char* name = Arg_GetString(args, 1);
  if (name == nullptr) return;
  CheckSetName(name, valueFirst ? "illegal to use empty names"
                                : "variable_struct_set: illegal to use empty names");
  VxObjectBase* object = FirstTarget(args[0], self, other);
  if (object == nullptr) return;
  const int32_t id = WriteId(name);
  RValue* value = &args[2];
  if (object != Value_GlobalObject() && id > InstanceBuiltinCount) {
    // The object stays rooted while an accessor's setter may run a collection.
    GCRoots_Push(object);
    RValue* slot = object->GetOwnSlot(id);
    RValue_ReleaseIfRef(&result);
    if (valueFirst) {
      RValue_AssignOrSetProperty(slot, value, object, ARRAY_INDEX_NONE);
      RValue_CopyInit(&result, value);
    } else {
      RValue_CopyInit(&result, slot);
      if (result.Kind() == KIND_UNSET) Value_InitUndefined(&result);
      RValue_AssignOrSetProperty(slot, value, object, ARRAY_INDEX_NONE);
    }
    GCRoots_PopOne();
    return;
  }
  if (valueFirst) {
    Variable_SetOnObject(object, id, ARRAY_INDEX_NONE, value);
    RValue_ReleaseIfRef(&result);
    RValue_CopyInit(&result, value);
  } else {
    ReadInto(result, object, id);
    Variable_SetOnObject(object, id, ARRAY_INDEX_NONE, value);
  }
}

// Whether `id` names a variable of the object: for an instance, a read that is not unset; for
// any other object, a slot of its own or of an object on its prototype chain.
bool HasVariableId(VxObjectBase* object, int32_t id) {
  if (object == nullptr || id < 0) return false;
  if (bw::Value_IsInstanceObject(object)) {
    RValue out;
    out.flags = 0;
    Value_InitUndefined(&out);
    Value_ObjectGetVariable(object, id, ARRAY_INDEX_NONE, &out, false, false);
    const bool set = out.Kind() != KIND_UNSET;
    RValue_ReleaseIfRef(&out);
    return set;
  }
  for (VxObjectBase* o = object; o != nullptr; o = o->prototype) {
    if (o->FindMapSlot(id) != nullptr) return true;
  }
  return false;
}

// Whether any active instance (or the global object, or self and other) the target id selects
// has the variable.
bool AnySelectedHas(int32_t target, CInstance* self, CInstance* other, int32_t id) {
  if (id < 0) return false;
  if (target == kTargetGlobal) return HasVariableId(Value_GlobalObject(), id);  // null-safe
  if (target == kTargetSelf || target == kTargetOther) {
    VxObjectBase* o = Value_AsObject(target == kTargetSelf ? self : other);
    if (bw::Value_IsInstanceObject(o) && !Instance_IsLive(reinterpret_cast<CInstance*>(o))) return false;
    return HasVariableId(o, id);
  }
  InstanceIterator it;
  it.Begin(target, self, other, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
    if (Instance_IsLive(inst) && HasVariableId(Value_AsObject(inst), id)) return true;
  }
  return false;
}

}  // namespace
}  // namespace bw

using bw::Value_InitUndefined;

void variable_global_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = bw::ReadId(bw::Arg_GetString(args, 0));
  bool exists = false;
  if (id >= 0 && bw::Value_GlobalObject() != nullptr) {
    RValue out;
    out.flags = 0;
    bw::Value_InitUndefined(&out);
    bw::Value_ObjectGetVariable(bw::Value_GlobalObject(), id, ARRAY_INDEX_NONE, &out, false, false);
    exists = out.Kind() != KIND_UNSET;
    bw::RValue_ReleaseIfRef(&out);
  }
  bw::VariableSetBool(result, exists);
}

void variable_global_get(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* name = bw::Arg_GetString(args, 0);
  if (name == nullptr) return;
  const int32_t builtin = bw::BuiltinVariable_Find(name);
  if (builtin >= 0) {
    // Instance built-ins have no global value.
    if (builtin < InstanceBuiltinCount) return;
    bw::BuiltinVariable_Get(nullptr, builtin, ARRAY_INDEX_NONE, &result);
    if (result.Kind() == KIND_UNSET) bw::Value_InitUndefined(&result);
    return;
  }
  const int32_t id = bw::Variable_FindId(name);
  if (id < 0 || bw::Value_GlobalObject() == nullptr) return;
  bw::ReadInto(result, bw::Value_GlobalObject(), id);
}

void variable_global_set(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const char* name = bw::Arg_GetString(args, 0);
  if (name == nullptr) return;
  const int32_t builtin = bw::BuiltinVariable_Find(name);
  if (builtin >= 0) {
    if (builtin < InstanceBuiltinCount) return;
    const BuiltinVariableEntry& e = BuiltinVariableTable[builtin];
    if (e.settable) {
      e.setter(nullptr, ARRAY_INDEX_NONE, &args[1]);
    } else {
      bw::Runtime_ReportError("unable to set built in variable %s\n", e.name);
    }
    return;
  }
  bw::GlobalVariable_Set(bw::Variable_GetOrAddId(name), ARRAY_INDEX_NONE, &args[1]);
}

void variable_instance_exists(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  const char* name = bw::Arg_GetString(args, 1);
  const int32_t id = bw::ReadIdOf(args[1], name);
  if (bw::IsObjectValue(args[0])) {
    bw::VariableSetBool(result, bw::HasVariableId(args[0].obj, id));
    return;
  }
  bw::VariableSetBool(result, bw::AnySelectedHas(bw::Value_VariableTargetIdFromValue(args[0]), self, other, id));
}

void struct_exists_from_hash(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  const int32_t id = bw::Arg_GetInt32(args, 1);
  if (bw::IsObjectValue(args[0])) {
    bw::VariableSetBool(result, bw::HasVariableId(args[0].obj, id));
    return;
  }
  bw::VariableSetBool(result, bw::AnySelectedHas(bw::Value_VariableTargetIdFromValue(args[0]), self, other, id));
}

void variable_instance_get(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  const char* name = bw::Arg_GetString(args, 1);
  VxObjectBase* object = bw::FirstTarget(args[0], self, other);
  const int32_t id = bw::ReadIdOf(args[1], name);
  if (object == nullptr || id < 0) return;
  bw::ReadInto(result, object, id);
}

namespace bw {
namespace {
// A struct's own string or array member found at its home entry, copied with its count into
// *out (which holds nothing counted): what the whole-value read makes of it (an array first takes the
// current stamp, as any read of it does), without the read's second lookup and frames. Neither
// kind is an accessor, so the read would not look at the current object. False leaves *out as
// it was, for the routine's read: an instance, a member elsewhere, any other kind.
// Out of line: the plain read before it stays as short as it was.
[[gnu::noinline]] bool ReadCountedMemberAtHome(const VxObjectBase* object, int32_t id, RValue* out) {
  if (object->map == nullptr || Value_IsInstanceObject(object)) return false;
  const uint32_t h = Value_HomeHashOf(id);
  const PropertyMapEntry& home = Value_HomeEntryOf(object->map, h);
  const RValue* slot = home.slot;
  if (static_cast<uint32_t>(home.hash) != h || slot == nullptr) return false;
  if (slot->kind == KIND_ARRAY) {
    if (slot->arr == nullptr) return false;
    if (g_arrayCopyOnWrite) Value_ScriptArrayAdoptStamp(slot->arr);
  } else if (slot->kind != KIND_STRING) {
    return false;
  }
  RValue_CopyOver(out, slot);
  return true;
}
}  // namespace
}  // namespace bw

// The routine's read for these arguments, made without the call: the same id (ReadIdOf's kept
// one), the same first read of Value_ObjectGetVariable, or the same counted copy of a string or
// array member; an unset member and every other read go the routine's way.
bool bw::variable_struct_get_Direct(RValue& result, const RValue* target, const RValue* name, const RValue*, const RValue*) {
  if (target->Kind() != KIND_OBJECT || target->obj == nullptr || !bw::IsLastingName(*name)) return false;
  const int32_t id = Value_VariableFindReadIdOfLastingText(name->str->text);
  if (id < 0) return false;
  RValue out;
  out.flags = 0;
  bw::Value_InitUndefined(&out);
  if (!bw::Value_ObjectGetPlainMemberAtHome(target->obj, id, ARRAY_INDEX_NONE, &out))
    return bw::ReadCountedMemberAtHome(target->obj, id, &result);
  if (out.Kind() == KIND_UNSET) return false;
  result = out;
  return true;
}

// An instance's members are read through its built-ins and rules: only other objects here.
bool bw::variable_struct_exists_Direct(RValue& result, const RValue* target, const RValue* name, const RValue*, const RValue*) {
  if (target->Kind() != KIND_OBJECT || target->obj == nullptr || bw::Value_IsInstanceObject(target->obj) ||
      !bw::IsLastingName(*name))
    return false;
  const bool has = bw::HasVariableId(target->obj, Value_VariableFindReadIdOfLastingText(name->str->text));
  bw::VariableSetBool(result, has);
  return true;
}

void struct_get_from_hash(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  const int32_t id = bw::Arg_GetInt32(args, 1);
  VxObjectBase* object = bw::FirstTarget(args[0], self, other);
  if (object == nullptr || id < 0) return;
  bw::ReadInto(result, object, id);
}

void variable_instance_set(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  const char* name = bw::Arg_GetString(args, 1);
  if (name == nullptr) return;
  bw::SetByName(bw::FirstTarget(args[0], self, other), name, &args[2], &args[1]);
}

void bw::Direct_variable_struct_set(CInstance* self, CInstance* other, const RValue* target,
                                             const char* name, RValue* value) {
  if (name == nullptr) return;
  bw::SetByName(bw::FirstTarget(*target, self, other), name, value);
}

void struct_set_from_hash(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  const int32_t id = bw::Arg_GetInt32(args, 1);
  VxObjectBase* object = bw::FirstTarget(args[0], self, other);
  if (object == nullptr || id < 0) return;
  bw::Variable_SetOnObject(object, id, ARRAY_INDEX_NONE, &args[2]);
}

void variable_struct_set_pre(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  bw::SetWithResult(result, self, other, args, true);
}

void variable_struct_set_post(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  bw::SetWithResult(result, self, other, args, false);
}

void variable_instance_get_names(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  bw::NamesOf(result, bw::FirstTarget(args[0], self, other));
}

void variable_instance_names_count(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  VxObjectBase* object = bw::FirstTarget(args[0], self, other);
  double count = -1;
  if (object != nullptr) count = object->map != nullptr ? object->map->count : 0;
  bw::RValue_InitReal(&result, count);
}

void variable_struct_remove(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  bw::RemoveByName(bw::FirstTarget(args[0], self, other), bw::Arg_GetString(args, 1));
}

void bw::Direct_variable_struct_remove(CInstance* self, CInstance* other, const RValue* target,
                                                const char* name) {
  bw::RemoveByName(bw::FirstTarget(*target, self, other), name);
}

void struct_remove_from_hash(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  const int32_t id = bw::Arg_GetInt32(args, 1);
  VxObjectBase* object = bw::FirstTarget(args[0], self, other);
  if (object != nullptr) bw::RemoveId(object, id);
}

void variable_get_hash(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* name = bw::Arg_GetString(args, 0);
  if (name == nullptr) return;
  bw::RValue_InitReal(&result, std::strcmp(name, "@@Dispose@@") == 0 ? -1 : bw::Variable_GetOrAddId(name));
}

void struct_foreach(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  if (!bw::IsObjectValue(args[0]) || args[0].obj == nullptr) {
    bw::Runtime_ReportError("struct_foreach :: argument 0 should be of type struct");
    return;
  }
  RValue* function = bw::Arg_GetCallable(args, 1, self, other);
  if (function == nullptr) return;
  VxObjectBase* object = args[0].obj;
  bw::GCRoots_Push(object);
  struct PopRoot {
    ~PopRoot() { bw::GCRoots_PopOne(); }
  } pop;
  // The map is read afresh at every step: the function may add or remove members.
  for (int32_t i = 0; object->map != nullptr && i < object->map->capacity; ++i) {
    const PropertyMapEntry e = object->map->entries[i];
    if (e.hash == 0) continue;
    // The name, the member's value and the call's result, released on every way out.
    struct Held {
      RValue v[3];
      ~Held() {
        for (RValue& x : v) bw::RValue_ReleaseIfRef(&x);
      }
    } held;
    for (RValue& x : held.v) {
      x.flags = 0;
      bw::Value_InitUndefined(&x);
    }
    bw::RValue_InitString(&held.v[0], bw::Variable_GetName(e.key));
    bw::RValue_CopyInit(&held.v[1], e.slot);
    bw::Method_InvokeWithOther(self, other, &held.v[2], function, 2, held.v);
  }
}

void static_get(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  VxObjectBase* statics = nullptr;
  const RValue& v = args[0];
  if (bw::IsObjectValue(v) && v.obj != nullptr && !bw::Value_IsInstanceObject(v.obj)) {
    statics = v.obj->objectKind == OBJECT_KIND_METHOD ? static_cast<CScriptRef*>(v.obj)->statics
                                                       : v.obj->prototype;
  } else if (!bw::IsObjectValue(v)) {
    statics = bw::Script_GetStatics(bw::Arg_GetInt32(args, 0));
  }
  if (statics == nullptr) return;
  bw::RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_OBJECT;
  result.obj = statics;
}

void static_set(RValue&, CInstance*, CInstance*, int, RValue* args) {
  VxObjectBase* target = bw::Arg_GetStruct(args, 0);
  VxObjectBase* statics = bw::Arg_GetStruct(args, 1);
  if (target == nullptr) return;
  for (VxObjectBase* p = statics; p != nullptr; p = p->prototype) {
    if (p == target) {
      bw::Runtime_ReportError("static_set :: infinite loop detected, unable to set");
      return;
    }
  }
  target->prototype = statics;
  if (statics != nullptr) bw::GC_WriteBarrier(target, statics);
}
