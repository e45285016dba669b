#pragma once
// VariableRef: a variable as the left or right side of a script statement. `Global(DungeonNames)`,
// `Self(Init)` or `Member(door, x)` names the variable; `[i]` steps into array elements (up to
// three deep, as the game's tables go); reading converts to a Value, assigning writes.
//
//   Global(RoomSizeIndex)[2][1] = int64_t{2};
//   if (Self(Init).Truthy()) ...
//
// Reads report what the script would ("... not set before reading it.", an index out of range);
// writes grow arrays as the script does. Instance built-ins (x, alarm, ...) go through the
// runner's getters and setters; user members of self use the name's inline slot cache.

#include <cstdint>

#include "game/core/names.h"
#include "game/core/value.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/entry_points.h"
#include "runner/value/member_slots.h"
#include "runner/value/script_array.h"
#include "runner/value/vx_object.h"

class CInstance;
class VxObjectBase;

namespace bw::game {

class VariableRef {
 public:
  static VariableRef OfGlobal(VariableName& name);
  static VariableRef OfObject(VxObjectBase* object, VariableName& name) {
    return VariableRef(Scope::Object, object, name);
  }
  // target.name for a value target: a struct, an instance id, an object index, or the
  // self/other/all/noone/global target ids. A write two or more indices deep into an object
  // index's variable goes to its first instance.
  static VariableRef OfTarget(const Value& target, VariableName& name);

  VariableRef(const VariableRef&) = default;
  VariableRef operator[](int32_t index) const;

  // A user member of an object, read or written whole, is the common case: it is answered inline
  // from the name's slot cache; everything else (and a member not set) takes the full path.
  // An instance's own built-in (x, hspeed, ...) read whole goes straight to its getter.
  Value Get() const {
    if (scope_ == Scope::Object && depth_ == 0) {
      const int32_t id = name_->Id();
      if (!name_->BoundToBuiltin()) {
        const RValue* slot = Member_FindOwn(object_, id, name_->Site());
        if (slot != nullptr && slot->Kind() != KIND_UNSET && Member_CopiesOut(slot)) return Value(*slot);
      } else if (id < InstanceBuiltinCount && object_->objectKind == OBJECT_KIND_INSTANCE) {
        RValue out;
        out.flags = 0;
        RValue_InitUnset(&out);
        BuiltinVariableTable[id].getter(AsInstance(object_), ARRAY_INDEX_NONE, &out);
        if (out.Kind() == KIND_UNSET) [[unlikely]]
          ReportObjectNotSet(ARRAY_INDEX_NONE);
        return Value::Adopt(out);
      }
    }
    return GetSlow();
  }
  operator Value() const { return Get(); }
  const VariableRef& operator=(const Value& value) const {
    if (IsOwnMember()) {
      Member_Assign(object_, name_->Id(), value.Raw(), name_->Site());
      return *this;
    }
    return AssignSlow(value);
  }
  const VariableRef& operator=(const VariableRef& other) const { return *this = other.Get(); }
  const VariableRef& operator+=(const Value& value) const { return *this = Get() + value; }
  const VariableRef& operator-=(const Value& value) const { return *this = Get() - value; }

  double Real() const { return Get().Real(); }
  int32_t Int() const { return Get().Int(); }
  bool Truthy() const { return Get().Truthy(); }

 private:
  enum class Scope : uint8_t { Global, Object, Target };
  VariableRef(Scope scope, VxObjectBase* object, VariableName& name) : scope_(scope), object_(object), name_(&name) {}

  bool IsOwnMember() const { return scope_ == Scope::Object && depth_ == 0 && !name_->BoundToBuiltin(); }
  Value GetSlow() const;
  // "Variable <owner>.<name>(...) not set before reading it."
  void ReportObjectNotSet(int32_t wholeIndex) const;
  const VariableRef& AssignSlow(const Value& value) const;
  RValue* SlotForWrite() const;

  Scope scope_;
  int8_t depth_ = 0;
  VxObjectBase* object_;
  VariableName* name_;
  Value target_;
  int32_t index_[3] = {0, 0, 0};
};

}  // namespace bw::game
