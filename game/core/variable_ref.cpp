#include "game/core/variable_ref.h"

#include "game/core/names.h"
#include "runner/instance/target_variable_access.h"
#include "runner/instance/with_iteration.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/variable_access.h"

namespace bw::game {

void VariableRef::ReleaseTarget() { RValue_ReleaseIfRefNoThrow(&target_); }

void VariableRef::ReportTooDeep() const { Runtime_ReportError("array nested more than 3 deep in %s", name_->Name()); }

Value MemberAccess::ReadWhole(VxObjectBase* object, VariableName& name) {
  const int32_t id = name.Id();
  if (!name.BoundToBuiltin()) {
    const RValue* slot = Value_MemberFindOwn(object, id, name.Site());
    if (slot != nullptr && slot->Kind() != KIND_UNSET && Value_MemberCopiesOut(slot)) return Value(*slot);
  } else if (id < InstanceBuiltinCount && object->objectKind == OBJECT_KIND_INSTANCE) {
    RValue out;
    out.flags = 0;
    RValue_InitUnset(&out);
    BuiltinVariableTable[id].getter(Value_AsInstance(object), ARRAY_INDEX_NONE, &out);
    if (out.Kind() == KIND_UNSET) [[unlikely]]
      ReportNotSet(object, name, ARRAY_INDEX_NONE);
    return Value::Adopt(out);
  }
  return VariableRef::OfObject(object, name).GetSlow();
}

const RValue* VariableRef::TargetOperand(RValue* scratch) const {
  CInstance* inst = Instance_VariableTargetInstanceForRead(target_);
  if (inst == nullptr) return nullptr;
  // A built-in's float field as the object's own read gives it; a user member through its slot.
  if (name_->BoundToBuiltin()) return MemberAccess::InlineOperand(Value_AsObject(inst), *name_, scratch);
  return MemberAccess::PlainSlot(Value_AsObject(inst), *name_);
}

Value VariableRef::GetWhole() const {
  if (scope_ == Scope::Object && depth_ == 0) return MemberAccess::ReadWhole(object_, *name_);
  if (scope_ == Scope::Target && depth_ == 0) {
    // A member of an instance named by its id or its object (the hero's position, a linked
    // instance's state): the instance's slot or getter read as the target read reads it. Anything
    // else, a value not set or a getter that refuses included, takes the full read and its report.
    if (CInstance* inst = Instance_VariableTargetInstanceForRead(target_)) {
      const int32_t id = name_->Id();
      if (!name_->BoundToBuiltin()) {
        const RValue* slot = Value_MemberFindOwn(Value_AsObject(inst), id, name_->Site());
        if (slot != nullptr && slot->Kind() != KIND_UNSET && Value_MemberCopiesOut(slot)) return Value(*slot);
      } else if (id < InstanceBuiltinCount) {
        RValue out;
        out.flags = 0;
        RValue_InitUnset(&out);
        if (BuiltinVariableTable[id].getter(inst, ARRAY_INDEX_NONE, &out) && out.Kind() != KIND_UNSET)
          return Value::Adopt(out);
        RValue_ReleaseIfRefNoThrow(&out);
      }
    }
  }
  if (scope_ == Scope::Object && depth_ == 1) {
    if (const RValue* element = OwnElement()) return Value(*element);
  }
  if (scope_ == Scope::Global && depth_ == 0) {
    // A global is the global object's own slot copied out, the value the full read gives it: a
    // number or a truth, and every other kind but an array (whose whole read stamps it for the
    // copy-on-write rule) and an accessor (read through its getter). A slot not set, and those,
    // take that read.
    const VxObjectBase* g = Value_GlobalObject();
    if (g != nullptr && g->slotCount != 0) {
      const RValue* slot = Value_MemberFindOwn(g, name_->Id(), name_->Site());
      if (slot != nullptr && (MemberAccess::IsPlainKind(slot) ||
                              (slot->Kind() != KIND_ARRAY && slot->Kind() != KIND_UNSET && Value_MemberCopiesOut(slot))))
        return Value(*slot);
    }
  }
  return GetSlow();
}

void MemberAccess::WriteWhole(VxObjectBase* object, VariableName& name, const Value& value) {
  if (!name.BoundToBuiltin()) {
    Value_MemberAssign(object, name.Id(), value.Raw(), name.Site());
    return;
  }
  VariableRef::OfObject(object, name).AssignSlow(value);
}

const VariableRef& VariableRef::AssignWhole(const Value& value) const {
  if (scope_ == Scope::Object && depth_ == 0) {
    MemberAccess::WriteWhole(object_, *name_, value);
    return *this;
  }
  return AssignSlow(value);
}

Value MemberAccess::ReadBuiltin(VxObjectBase* object, VariableName& name, const BuiltinVariableEntry* entry) {
  RValue out;
  out.flags = 0;
  RValue_InitUnset(&out);
  entry->getter(Value_AsInstance(object), ARRAY_INDEX_NONE, &out);
  if (out.Kind() == KIND_UNSET) [[unlikely]]
    ReportNotSet(object, name, ARRAY_INDEX_NONE);
  return Value::Adopt(out);
}

void MemberAccess::WriteBuiltin(VxObjectBase* object, const BuiltinVariableEntry* entry, const Value& value) {
  // The setters take a writable pointer but only copy from it.
  entry->setter(Value_AsInstance(object), ARRAY_INDEX_NONE, const_cast<RValue*>(value.Raw()));
}

// The whole forms are a variable reference's to the same member.
double MemberAccess::RealWhole(VxObjectBase* object, VariableName& name) {
  return VariableRef::OfObject(object, name).RealWhole();
}

int32_t MemberAccess::IntWhole(VxObjectBase* object, VariableName& name) {
  return VariableRef::OfObject(object, name).IntWhole();
}

bool MemberAccess::TruthyWhole(VxObjectBase* object, VariableName& name) {
  return VariableRef::OfObject(object, name).TruthyWhole();
}

void MemberAccess::AddWhole(VxObjectBase* object, VariableName& name, double n) {
  AddValueWhole(object, name, Value(n));
}

void MemberAccess::SubWhole(VxObjectBase* object, VariableName& name, double n) {
  SubValueWhole(object, name, Value(n));
}

void MemberAccess::AddValueWhole(VxObjectBase* object, VariableName& name, const Value& value) {
  Write(object, name, Read(object, name) + value);
}

void MemberAccess::SubValueWhole(VxObjectBase* object, VariableName& name, const Value& value) {
  Write(object, name, Read(object, name) - value);
}

double VariableRef::RealWhole() const {
  if (const RValue* slot = PlainOwnSlot()) return RValue_AsReal(slot);
  return Get().Real();
}

int32_t VariableRef::IntWhole() const {
  if (const RValue* slot = PlainOwnSlot()) return RValue_ToInt32(slot);
  return Get().Int();
}

bool VariableRef::TruthyWhole() const {
  if (const RValue* slot = PlainOwnSlot()) return slot->real > 0.5;
  return Get().Truthy();
}

const VariableRef& VariableRef::AddWhole(double n) const { return *this = Get() + Value(n); }
const VariableRef& VariableRef::SubWhole(double n) const { return *this = Get() - Value(n); }

const RValue* MemberAccess::FindOwnSlot(VxObjectBase* object, VariableName& name) {
  if (name.BoundToBuiltin()) return nullptr;
  return Value_MemberFindOwn(object, name.Id(), name.Site());
}

Value VariableRef::GetSlow() const {
  const int32_t id = name_->Id();
  // A built-in takes its one index itself (alarm[0]); user variables are read whole and indexed.
  const bool builtinIndex = name_->BoundToBuiltin() && depth_ > 0;
  const int32_t wholeIndex = builtinIndex ? index_[0] : ARRAY_INDEX_NONE;
  RValue out;
  out.flags = 0;
  RValue_InitUnset(&out);
  switch (scope_) {
    case Scope::Global:
      GlobalVariable_Get(id, wholeIndex, &out, false, false);
      if (out.Kind() == KIND_UNSET) {
        Runtime_ReportError("global variable name '%s' index (%d) not set before reading it.", name_->Name(), id);
      }
      break;
    case Scope::Object:
      if (!name_->BoundToBuiltin()) {
        const RValue* slot = Value_MemberForRead(object_, id, name_->Site());
        if (slot != nullptr) RValue_CopyInit(&out, slot);
      } else {
        Value_ObjectGetVariable(object_, id, wholeIndex, &out, false, false);
      }
      if (out.Kind() == KIND_UNSET) ReportObjectNotSet(wholeIndex);
      break;
    case Scope::Target:
      Variable_GetFromTargetChecked(target_, id, wholeIndex, &out, false, false);
      break;
  }
  Value whole = Value::Adopt(out);
  for (int k = builtinIndex ? 1 : 0; k < depth_; ++k) whole = whole[index_[k]];
  return whole;
}

void VariableRef::ReportObjectNotSet(int32_t wholeIndex) const { MemberAccess::ReportNotSet(object_, *name_, wholeIndex); }

void MemberAccess::ReportNotSet(VxObjectBase* object, VariableName& name, int32_t wholeIndex) {
  Runtime_ReportError("Variable %s.%s(%d, %d) not set before reading it.",
                           Variable_OwnerTypeName(Value_AsInstance(object), nullptr, kTargetSelf), name.Name(), name.Id(),
                           wholeIndex);
}

RValue* VariableRef::SlotForWrite() const {
  VxObjectBase* base = object_;
  if (scope_ == Scope::Global) base = Value_GlobalObject();
  if (scope_ == Scope::Target) {
    const int32_t target = Value_VariableTargetIdFromValue(target_);
    base = Value_AsObject(Instance_FirstOfTarget(target));
    if (base == nullptr) {
      Runtime_ReportError("Unable to find any instance for object index '%d'", target);
      return nullptr;
    }
  }
  RValue* slot = Value_MemberForWrite(base, name_->Id(), name_->Site());
  for (int k = 0; slot != nullptr && k < depth_ - 1; ++k) slot = RValue_ArrayElementForWrite(slot, index_[k]);
  return slot;
}

const RValue* VariableRef::OwnElement() const {
  // object.name[i] read as the whole read and the index read it: the object's own array member
  // (anything else, a member not set or inherited, takes that read and its reports), the element
  // in range copied out. The whole copy would leave the array with a stamp, so the element read
  // leaves it one too.
  if (name_->BoundToBuiltin()) return nullptr;
  const RValue* slot = Value_MemberFindOwn(object_, name_->Id(), name_->Site());
  if (slot == nullptr || slot->Kind() != KIND_ARRAY || slot->arr == nullptr) return nullptr;
  ScriptArray* array = slot->arr;
  if (uint32_t(index_[0]) >= uint32_t(array->length)) return nullptr;
  if (g_arrayCopyOnWrite) Value_ScriptArrayAdoptStamp(array);
  return &array->elements[index_[0]];
}

const VariableRef& VariableRef::AssignSlow(const Value& value) const {
  const int32_t id = name_->Id();
  RValue* raw = const_cast<RValue*>(value.Raw());  // the setters take a writable pointer but only copy from it
  if (scope_ == Scope::Object && depth_ == 1 && !name_->BoundToBuiltin() &&
      (object_->objectKind != OBJECT_KIND_INSTANCE || !RollbackGameRunning)) {
    // object.name[i] = value into the object's own member, as the object's store does it: the
    // object on the owner stack while the element is stored. A member the object does not hold
    // itself (an inherited accessor, a new member) takes that store.
    if (RValue* slot = Value_MemberFindOwn(object_, id, name_->Site())) {
      GCRoots_Push(object_);
      RValue_SetIndexed(slot, raw, object_, index_[0]);
      GCRoots_PopOne();
      return *this;
    }
  }
  if (depth_ >= 2 && !name_->BoundToBuiltin()) {
    if (RValue* slot = SlotForWrite()) {
      VxObjectBase* owner = scope_ == Scope::Object ? object_ : nullptr;
      RValue_SetIndexed(slot, raw, owner, index_[depth_ - 1]);
    }
    return *this;
  }
  const int32_t index = depth_ > 0 ? index_[0] : ARRAY_INDEX_NONE;
  switch (scope_) {
    case Scope::Global:
      GlobalVariable_Set(id, index, raw);
      break;
    case Scope::Object:
      if (!name_->BoundToBuiltin() && depth_ == 0) {
        Value_MemberAssign(object_, id, raw, name_->Site());
      } else {
        Variable_SetOnObject(object_, id, index, raw);
      }
      break;
    case Scope::Target:
      Variable_SetOnTarget(target_, id, index, raw);
      break;
  }
  return *this;
}


}  // namespace bw::game
