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
//
// MemberRef is the reference `Self(v)` and `Other(v)` give: a member of an object known where the
// access is made, read or written whole. It is two pointers with nothing to release, so one made
// and used in an expression lives in registers (a VariableRef, which may hold a target value,
// has a destructor that keeps it in memory); it converts to a VariableRef for everything else.

#include <concepts>
#include <cstdint>

#include "game/core/names.h"
#include "game/core/value.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/entry_points.h"
#include "runner/value/member_slots.h"
#include "runner/value/rollback_running.h"
#include "runner/value/script_array.h"
#include "runner/value/vx_object.h"

class CInstance;
class VxObjectBase;

namespace bw::game {

class VariableRef;

// The number types a routine writes its constants in; a comparison with one needs no value.
template <typename N>
concept RoutineNumber = std::same_as<N, int> || std::same_as<N, double>;

// Real, Int and Truthy of a reference R (MemberRef or VariableRef): a number or truth in the
// object's own slot is read where it lies, with no copy, giving the answer a copy would give;
// everything else reads whole through R's Get (a built-in through its getter).
template <typename R>
class PlainReads {
 public:
  [[gnu::always_inline]] double Real() const {
    if (const RValue* slot = Self().PlainOwnSlot()) return RValue_AsReal(slot);
    return Self().Get().Real();
  }
  [[gnu::always_inline]] int32_t Int() const {
    if (const RValue* slot = Self().PlainOwnSlot()) return RValue_ToInt32(slot);
    return Self().Get().Int();
  }
  [[gnu::always_inline]] bool Truthy() const {
    if (const RValue* slot = Self().PlainOwnSlot()) return slot->real > 0.5;
    return Self().Get().Truthy();
  }

 private:
  [[gnu::always_inline]] const R& Self() const { return static_cast<const R&>(*this); }
};

class MemberRef : public PlainReads<MemberRef> {
 public:
  MemberRef(VxObjectBase* object, VariableName& name) : object_(object), name_(&name) {}
  MemberRef(const MemberRef&) = default;
  operator VariableRef() const;
  VariableRef operator[](int32_t index) const;

  [[gnu::always_inline]] Value Get() const { return Read(object_, *name_); }
  [[gnu::always_inline]] operator Value() const { return Get(); }
  [[gnu::always_inline]] const MemberRef& operator=(const Value& value) const {
    Write(object_, *name_, value);
    return *this;
  }
  const MemberRef& operator=(const MemberRef& other) const { return *this = other.Get(); }
  const MemberRef& operator+=(const Value& value) const { return *this = Get() + value; }
  const MemberRef& operator-=(const Value& value) const { return *this = Get() - value; }
  // object.name += n and -= n for a number constant (counters, timers, health): a plain real in a
  // slot the name's cache still names changes where it lies, which is what the sum and the write
  // back would store there (the real result keeps the slot's flags); everything else as above.
  template <RoutineNumber N>
  [[gnu::always_inline]] const MemberRef& operator+=(N n) const {
    if (RValue* slot = RealSlot(object_, *name_)) {
      slot->real += double(n);
      return *this;
    }
    return *this = Get() + Value(n);
  }
  template <RoutineNumber N>
  [[gnu::always_inline]] const MemberRef& operator-=(N n) const {
    if (RValue* slot = RealSlot(object_, *name_)) {
      slot->real -= double(n);
      return *this;
    }
    return *this = Get() - Value(n);
  }

  // The object's own user member slot when it holds a real or a boolean (kinds without a count),
  // so a reader may use the slot as the value; null otherwise (a built-in, not set, another kind).
  [[gnu::always_inline]] const RValue* PlainOwnSlot() const { return PlainSlot(object_, *name_); }

  // object.name read whole: a user member whose slot the name's cache still names, holding a real
  // or a boolean, is copied inline; an instance's own built-in (x, hspeed, ...) goes straight to
  // its getter; everything else (another kind, a member not cached or not set) out of line.
  [[gnu::always_inline]] static Value Read(VxObjectBase* object, VariableName& name) {
    if (const RValue* slot = CachedOwnSlot(object, name)) {
      const uint32_t kind = slot->Kind();
      if (kind == KIND_REAL || kind == KIND_BOOL) {
        RValue copy = *slot;
        return Value::Adopt(copy);
      }
    } else if (const BuiltinVariableEntry* entry = InstanceBuiltin(object, name)) {
      // A float field that the getter gives whole (a position, a speed) is read where it lies.
      if (const int32_t field = entry->floatField; field >= 0)
        return Value(double(*reinterpret_cast<const float*>(reinterpret_cast<const char*>(object) + field)));
      return ReadBuiltin(object, name, entry);
    }
    return ReadWhole(object, name);
  }
  // object.name = value: a plain value over a plain value in a slot the name's cache still names
  // is copied inline; a settable built-in of an instance goes straight to its setter while no
  // rollback game (whose rules may refuse the write) runs; everything else out of line.
  [[gnu::always_inline]] static void Write(VxObjectBase* object, VariableName& name, const Value& value) {
    if (RValue* slot = const_cast<RValue*>(CachedOwnSlot(object, name))) {
      if (KindsCopyPlain(slot->kind, value.Raw()->kind)) {
        CopyPlain(slot, value.Raw());
        return;
      }
    } else if (const BuiltinVariableEntry* entry = InstanceBuiltin(object, name)) {
      if (entry->settable && !RollbackGameRunning) {
        WriteBuiltin(object, entry, value);
        return;
      }
    }
    WriteWhole(object, name, value);
  }
  // The slot the name's cache names when it holds a plain real (the whole kind word KIND_REAL);
  // null otherwise.
  [[gnu::always_inline]] static RValue* RealSlot(VxObjectBase* object, VariableName& name) {
    RValue* slot = const_cast<RValue*>(CachedOwnSlot(object, name));
    return slot != nullptr && slot->kind == KIND_REAL ? slot : nullptr;
  }
  [[gnu::always_inline]] static const RValue* PlainSlot(VxObjectBase* object, VariableName& name) {
    const RValue* slot = CachedOwnSlot(object, name);
    if (slot == nullptr && !name.BoundToBuiltin()) slot = FindOwnSlot(object, name);
    if (slot == nullptr) return nullptr;
    const uint32_t kind = slot->Kind();
    return kind == KIND_REAL || kind == KIND_BOOL ? slot : nullptr;
  }

 private:
  friend class VariableRef;
  // The user member's slot when the name's cache names it for this object's map without a probe
  // (the map's binding stamp, or the position in the layout met last): the slot Member_FindOwn
  // answers first. Null otherwise (a built-in, no map); the caller then takes the whole lookup.
  [[gnu::always_inline]] static const RValue* CachedOwnSlot(const VxObjectBase* object, VariableName& name) {
    if (name.BoundToBuiltin() || object->map == nullptr) return nullptr;
    return Member_CachedOwn(object->map, name.Id(), name.Site());
  }
  // The table entry of name when it is bound to an instance built-in and object is an instance.
  [[gnu::always_inline]] static const BuiltinVariableEntry* InstanceBuiltin(const VxObjectBase* object,
                                                                         const VariableName& name) {
    const int32_t id = name.Id();
    if (uint32_t(id) >= uint32_t(InstanceBuiltinCount) || object->objectKind != OBJECT_KIND_INSTANCE) return nullptr;
    return &BuiltinVariableTable[id];
  }
  // The own slot of a user member through the whole own-member lookup (every cached position,
  // then a probe); null when the object does not hold it.
  static const RValue* FindOwnSlot(VxObjectBase* object, VariableName& name);
  static Value ReadWhole(VxObjectBase* object, VariableName& name);
  // A built-in's getter and setter calls, out of line: inlined at every read and write of a
  // member they would swell each routine's code past what the instruction cache holds, for a
  // call that costs far more than the jump to it.
  [[gnu::noinline]] static Value ReadBuiltin(VxObjectBase* object, VariableName& name,
                                             const BuiltinVariableEntry* entry) {
    RValue out;
    out.flags = 0;
    RValue_InitUnset(&out);
    entry->getter(AsInstance(object), ARRAY_INDEX_NONE, &out);
    if (out.Kind() == KIND_UNSET) [[unlikely]]
      ReportNotSet(object, name, ARRAY_INDEX_NONE);
    return Value::Adopt(out);
  }
  [[gnu::noinline]] static void WriteBuiltin(VxObjectBase* object, const BuiltinVariableEntry* entry,
                                             const Value& value) {
    // The setters take a writable pointer but only copy from it.
    entry->setter(AsInstance(object), ARRAY_INDEX_NONE, const_cast<RValue*>(value.Raw()));
  }
  static void WriteWhole(VxObjectBase* object, VariableName& name, const Value& value);
  // "Variable <owner>.<name>(...) not set before reading it."
  [[gnu::cold]] static void ReportNotSet(VxObjectBase* object, VariableName& name, int32_t wholeIndex);

  VxObjectBase* object_;
  VariableName* name_;
};

class VariableRef : public PlainReads<VariableRef> {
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
    // Only the indices in use are read: a reference of no depth (most of them) copies none.
    for (int k = 0; k < depth_; ++k) index_[k] = other.index_[k];
    if (scope_ == Scope::Target) RValue_CopyInit(&target_, &other.target_);
  }
  ~VariableRef() {
    if (scope_ == Scope::Target) ReleaseTarget();
  }
  VariableRef operator[](int32_t index) const;

  // A member of an object read or written whole takes MemberRef's forms; everything else
  // (globals, targets, indices) the full path.
  [[gnu::always_inline]] Value Get() const {
    if (scope_ == Scope::Object && depth_ == 0) return MemberRef::Read(object_, *name_);
    return GetWhole();
  }
  [[gnu::always_inline]] operator Value() const { return Get(); }
  [[gnu::always_inline]] const VariableRef& operator=(const Value& value) const {
    if (scope_ == Scope::Object && depth_ == 0) {
      MemberRef::Write(object_, *name_, value);
      return *this;
    }
    return AssignWhole(value);
  }
  const VariableRef& operator=(const VariableRef& other) const { return *this = other.Get(); }
  const VariableRef& operator=(const MemberRef& other) const { return *this = other.Get(); }
  const VariableRef& operator+=(const Value& value) const { return *this = Get() + value; }
  const VariableRef& operator-=(const Value& value) const { return *this = Get() - value; }
  // A member of an object read and written whole takes MemberRef's in-place forms.
  template <RoutineNumber N>
  [[gnu::always_inline]] const VariableRef& operator+=(N n) const {
    if (scope_ == Scope::Object && depth_ == 0) {
      MemberRef(object_, *name_) += n;
      return *this;
    }
    return *this = Get() + Value(n);
  }
  template <RoutineNumber N>
  [[gnu::always_inline]] const VariableRef& operator-=(N n) const {
    if (scope_ == Scope::Object && depth_ == 0) {
      MemberRef(object_, *name_) -= n;
      return *this;
    }
    return *this = Get() - Value(n);
  }

  // As MemberRef's, for a member of an object read whole; null in every other case.
  [[gnu::always_inline]] const RValue* PlainOwnSlot() const {
    if (scope_ != Scope::Object || depth_ != 0) return nullptr;
    return MemberRef::PlainSlot(object_, *name_);
  }

 private:
  friend class MemberRef;
  enum class Scope : uint8_t { Global, Object, Target };
  VariableRef(Scope scope, VxObjectBase* object, VariableName& name) : scope_(scope), object_(object), name_(&name) {}

  Value GetWhole() const;
  const VariableRef& AssignWhole(const Value& value) const;
  void ReleaseTarget();
  Value GetSlow() const;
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
  // The indices of the first depth_ levels; the rest are never read.
  int32_t index_[3];
};

inline MemberRef::operator VariableRef() const { return VariableRef::OfObject(object_, *name_); }
inline VariableRef MemberRef::operator[](int32_t index) const { return VariableRef::OfObject(object_, *name_)[index]; }

// Either reference on the left of a comparison or a sum.
template <typename R>
concept RoutineVariable = std::same_as<R, VariableRef> || std::same_as<R, MemberRef>;

// A variable on the left of a comparison or a sum: a number of an object's own member is compared
// or added where it lies (the same runtime routine the two values would meet); anything else is
// read whole first. Only the left side is taken by reference, so `Self(a) == Self(b)` picks these.
#define BW_GAME_VARIABLE_COMPARE(op, test)                                            \
  template <RoutineVariable R>                                                        \
  [[gnu::always_inline]] inline bool operator op(const R& left, const Value& right) { \
    if (const RValue* a = left.PlainOwnSlot()) {                                      \
      const RValue* b = right.Raw();                                                  \
      return test;                                                                    \
    }                                                                                 \
    return left.Get() op right;                                                       \
  }
BW_GAME_VARIABLE_COMPARE(==, RValue_Equals(a, b))
BW_GAME_VARIABLE_COMPARE(!=, !RValue_Equals(a, b))
BW_GAME_VARIABLE_COMPARE(<, RValue_Less(a, b))
BW_GAME_VARIABLE_COMPARE(>, RValue_Greater(a, b))
BW_GAME_VARIABLE_COMPARE(>=, RValue_GreaterEqual(a, b))
BW_GAME_VARIABLE_COMPARE(<=, [](int c) { return c == 0 || c == -1; }(CompareFast(a, b, true)))
#undef BW_GAME_VARIABLE_COMPARE

// A member reference against a variable reference (`Self(RoomIndex) == Global(CurrentRoomIndex)`):
// the right side is read whole and the left compared as above. Without it either side could be the
// one converted to a value, and the comparison would have no best form.
#define BW_GAME_MIXED_VARIABLE_COMPARE(op)                                           \
  template <RoutineVariable L, RoutineVariable R>                                    \
    requires(!std::same_as<L, R>)                                                    \
  [[gnu::always_inline]] inline bool operator op(const L& left, const R& right) {    \
    return left op right.Get();                                                      \
  }
BW_GAME_MIXED_VARIABLE_COMPARE(==)
BW_GAME_MIXED_VARIABLE_COMPARE(!=)
BW_GAME_MIXED_VARIABLE_COMPARE(<)
BW_GAME_MIXED_VARIABLE_COMPARE(>)
BW_GAME_MIXED_VARIABLE_COMPARE(>=)
BW_GAME_MIXED_VARIABLE_COMPARE(<=)
#undef BW_GAME_MIXED_VARIABLE_COMPARE

// A variable against a number constant (`Self(State) == kStunned`, `Self(z) <= 0`): a real or a
// truth in an own slot meets the number with no value built, as the value comparison meets a real
// or a truth against a real (the two reals with the math epsilon); anything else compares against
// the number's value as before. Other number types keep the value overloads.
#define BW_GAME_VARIABLE_NUMBER_COMPARE(op, test)                                    \
  template <RoutineVariable R, RoutineNumber N>                                      \
  [[gnu::always_inline]] inline bool operator op(const R& left, N right) {           \
    if (const RValue* a = left.PlainOwnSlot()) {                                     \
      const int c = CompareReals(a->real, double(right), MathEpsilon);               \
      return test;                                                                   \
    }                                                                                \
    return left.Get() op Value(right);                                               \
  }
BW_GAME_VARIABLE_NUMBER_COMPARE(==, c == 0)
BW_GAME_VARIABLE_NUMBER_COMPARE(!=, c != 0)
BW_GAME_VARIABLE_NUMBER_COMPARE(<, c == -1)
BW_GAME_VARIABLE_NUMBER_COMPARE(>, c == 1)
BW_GAME_VARIABLE_NUMBER_COMPARE(>=, c == 0 || c == 1)
BW_GAME_VARIABLE_NUMBER_COMPARE(<=, c == 0 || c == -1)
#undef BW_GAME_VARIABLE_NUMBER_COMPARE

template <RoutineVariable R>
[[gnu::always_inline]] inline Value operator+(const R& left, const Value& right) {
  if (const RValue* slot = left.PlainOwnSlot()) {
    RValue out;
    InitUndefined(&out);
    RValue_Add(&out, slot, right.Raw());
    return Value::Adopt(out);
  }
  return left.Get() + right;
}
template <RoutineVariable R>
[[gnu::always_inline]] inline Value operator-(const R& left, const Value& right) {
  if (const RValue* slot = left.PlainOwnSlot()) {
    RValue out;
    InitUndefined(&out);
    RValue_Sub(&out, slot, right.Raw());
    return Value::Adopt(out);
  }
  return left.Get() - right;
}

}  // namespace bw::game
