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

  VariableRef(const VariableRef& other)
      : scope_(other.scope_), depth_(other.depth_), object_(other.object_), name_(other.name_) {
    for (int k = 0; k < 3; ++k) index_[k] = other.index_[k];
    if (scope_ == Scope::Target) RValue_CopyInit(&target_, &other.target_);
  }
  ~VariableRef() {
    if (scope_ == Scope::Target) ReleaseTarget();
  }
  VariableRef operator[](int32_t index) const;

  // A user member of an object, read or written whole, is the common case: a real or a boolean
  // whose slot the name's cache still names is copied inline; every other own member from the
  // name's slot cache, and everything else (and a member not set) takes the full path.
  // An instance's own built-in (x, hspeed, ...) read whole goes straight to its getter.
  [[gnu::always_inline]] Value Get() const {
    if (const RValue* slot = CachedOwnSlot()) {
      const uint32_t kind = slot->Kind();
      if (kind == KIND_REAL || kind == KIND_BOOL) {
        RValue copy = *slot;
        return Value::Adopt(copy);
      }
    }
    return GetWhole();
  }
  operator Value() const { return Get(); }
  // A plain value over a plain value in a slot the name's cache still names is copied inline.
  [[gnu::always_inline]] const VariableRef& operator=(const Value& value) const {
    if (RValue* slot = const_cast<RValue*>(CachedOwnSlot())) {
      if (KindsCopyPlain(slot->kind, value.Raw()->kind)) {
        CopyPlain(slot, value.Raw());
        return *this;
      }
    }
    return AssignWhole(value);
  }
  const VariableRef& operator=(const VariableRef& other) const { return *this = other.Get(); }
  const VariableRef& operator+=(const Value& value) const { return *this = Get() + value; }
  const VariableRef& operator-=(const Value& value) const { return *this = Get() - value; }

  // A number or truth of self's own member is read where it lies, with no copy: the answer a
  // copy would give. Everything else reads whole through Get.
  double Real() const {
    if (const RValue* slot = PlainOwnSlot()) return RValue_AsReal(slot);
    return GetWhole().Real();
  }
  int32_t Int() const {
    if (const RValue* slot = PlainOwnSlot()) return RValue_ToInt32(slot);
    return GetWhole().Int();
  }
  bool Truthy() const {
    if (const RValue* slot = PlainOwnSlot()) return slot->real > 0.5;
    return GetWhole().Truthy();
  }

 private:
  enum class Scope : uint8_t { Global, Object, Target };
  VariableRef(Scope scope, VxObjectBase* object, VariableName& name) : scope_(scope), object_(object), name_(&name) {}

  bool IsOwnMember() const { return scope_ == Scope::Object && depth_ == 0 && !name_->BoundToBuiltin(); }
  // Self's own user member when its slot holds a real or a boolean (kinds without a count), so a
  // reader may use the slot as the value; null otherwise (not an own member, not set, another kind).
  [[gnu::always_inline]] const RValue* PlainOwnSlot() const {
    const RValue* slot = CachedOwnSlot();
    if (slot == nullptr) return PlainOwnSlotFound();
    const uint32_t kind = slot->Kind();
    return kind == KIND_REAL || kind == KIND_BOOL ? slot : nullptr;
  }
  // PlainOwnSlot through the whole own-member lookup (every cached position, then a probe).
  const RValue* PlainOwnSlotFound() const;
  // Self's own user member's slot when the name's cache names it for this object's map without a
  // probe (the map's binding stamp, or the position in the layout met last): the slot
  // Member_FindOwn answers first. Null otherwise; the caller then takes the whole lookup.
  [[gnu::always_inline]] const RValue* CachedOwnSlot() const {
    if (!IsOwnMember() || object_->map == nullptr) return nullptr;
    return Member_CachedOwn(object_->map, name_->Id(), name_->Site());
  }
  Value GetWhole() const;
  const VariableRef& AssignWhole(const Value& value) const;
  friend bool operator==(const VariableRef& left, const Value& right);
  friend bool operator!=(const VariableRef& left, const Value& right);
  friend bool operator<(const VariableRef& left, const Value& right);
  friend bool operator>(const VariableRef& left, const Value& right);
  friend bool operator<=(const VariableRef& left, const Value& right);
  friend bool operator>=(const VariableRef& left, const Value& right);
  friend Value operator+(const VariableRef& left, const Value& right);
  friend Value operator-(const VariableRef& left, const Value& right);
  void ReleaseTarget();
  Value GetSlow() const;
  // "Variable <owner>.<name>(...) not set before reading it."
  void ReportObjectNotSet(int32_t wholeIndex) const;
  const VariableRef& AssignSlow(const Value& value) const;
  RValue* SlotForWrite() const;

  Scope scope_;
  int8_t depth_ = 0;
  VxObjectBase* object_;
  VariableName* name_;
  // The target value of a Target reference, which holds a reference to it; unset in every other
  // scope, so that the references a routine makes most (self and its members) construct and
  // destroy nothing but their fields.
  RValue target_;
  int32_t index_[3] = {0, 0, 0};
};

// A variable on the left of a comparison or a sum: a number of self's own member is compared or
// added where it lies (the same runtime routine the two values would meet); anything else is read
// whole first. Only the left side is taken by reference, so `Self(a) == Self(b)` picks these too.
#define BW_GAME_VARIABLE_COMPARE(op, test)                               \
  inline bool operator op(const VariableRef& left, const Value& right) { \
    if (const RValue* a = left.PlainOwnSlot()) {                         \
      const RValue* b = right.Raw();                                     \
      return test;                                                       \
    }                                                                    \
    return left.GetWhole() op right;                                     \
  }
BW_GAME_VARIABLE_COMPARE(==, RValue_Equals(a, b))
BW_GAME_VARIABLE_COMPARE(!=, !RValue_Equals(a, b))
BW_GAME_VARIABLE_COMPARE(<, RValue_Less(a, b))
BW_GAME_VARIABLE_COMPARE(>, RValue_Greater(a, b))
BW_GAME_VARIABLE_COMPARE(>=, RValue_GreaterEqual(a, b))
BW_GAME_VARIABLE_COMPARE(<=, [](int c) { return c == 0 || c == -1; }(CompareFast(a, b, true)))
#undef BW_GAME_VARIABLE_COMPARE

inline Value operator+(const VariableRef& left, const Value& right) {
  if (const RValue* slot = left.PlainOwnSlot()) {
    RValue out;
    InitUndefined(&out);
    RValue_Add(&out, slot, right.Raw());
    return Value::Adopt(out);
  }
  return left.GetWhole() + right;
}
inline Value operator-(const VariableRef& left, const Value& right) {
  if (const RValue* slot = left.PlainOwnSlot()) {
    RValue out;
    InitUndefined(&out);
    RValue_Sub(&out, slot, right.Raw());
    return Value::Adopt(out);
  }
  return left.GetWhole() - right;
}

}  // namespace bw::game
