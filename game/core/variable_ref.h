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
// MemberRefOf<N> (MemberRef for a name of either kind) is the reference `Self(v)` and `Other(v)`
// give: a member of an object known where the access is made, read or written whole. It is two
// pointers with nothing to release, so one made and used in an expression lives in registers (a
// VariableRef, which may hold a target value, has a destructor that keeps it in memory); it
// converts to a VariableRef for everything else. N, the name's declared type, decides which fast
// path each access inlines; the slow paths are out of line and the same for every kind.

#include <concepts>
#include <cstdint>

#include "game/core/names.h"
#include "game/core/value.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

class CInstance;
class VxObjectBase;

namespace bw::game {

class VariableRef;
template <typename N>
class MemberRefOf;

// The number types a routine writes its constants in; a comparison with one needs no value.
template <typename N>
concept RoutineNumber = std::same_as<N, int> || std::same_as<N, double>;

// The name types a member reference is made from: a declared user name, a declared built-in, or
// a name of either kind (a VariableName& or pointer).
template <typename N>
concept RoutineVariableName = std::same_as<N, VariableName> || std::same_as<N, UserVariableName> ||
                              std::same_as<N, BuiltinVariableName>;

// A member of an object read and written whole, the steps every reference takes: the inline fast
// paths (a user member's cached slot; an instance built-in's float field, getter or setter) and
// the whole accesses out of line. The fast paths a reference inlines follow its name's declared
// kind (names.h); the whole accesses handle every kind, so a name bound against its declaration
// reads and writes exactly as any other, only out of line.
class MemberAccess {
 public:
  template <typename N>
  static constexpr bool kUserPath = !std::same_as<N, BuiltinVariableName>;
  template <typename N>
  static constexpr bool kBuiltinPath = !std::same_as<N, UserVariableName>;

  // object.name read whole: a user member whose slot the name's cache still names, holding a real,
  // a boolean or a handle, is copied inline; an instance's own built-in (x, hspeed, ...) goes
  // straight to its getter; everything else (another kind, a member not cached or not set) out of
  // line.
  template <typename N>
  [[gnu::always_inline]] static Value Read(VxObjectBase* object, N& name) {
    if constexpr (kUserPath<N>) {
      if (const RValue* slot = CachedOwnSlot(object, name)) {
        if (CopiesPlain(slot)) {
          RValue copy = *slot;
          return Value::Adopt(copy);
        }
        return ReadWhole(object, name);
      }
    }
    if constexpr (kBuiltinPath<N>) {
      if (const BuiltinVariableEntry* entry = InstanceBuiltin(object, name)) {
        // A float field that the getter gives whole (a position, a speed) is read where it lies.
        if (const int32_t field = entry->floatField; field >= 0) return Value(FloatField(object, field));
        return ReadBuiltin(object, name, entry);
      }
    }
    return ReadWhole(object, name);
  }
  // object.name = value: a plain value over a plain value in a slot the name's cache still names
  // is copied inline; a settable built-in of an instance goes straight to its setter while no
  // rollback game (whose rules may refuse the write) runs; everything else out of line.
  template <typename N>
  [[gnu::always_inline]] static void Write(VxObjectBase* object, N& name, const Value& value) {
    if constexpr (kUserPath<N>) {
      if (RValue* slot = const_cast<RValue*>(CachedOwnSlot(object, name))) {
        if (Value_KindsCopyPlain(slot->kind, value.Raw()->kind)) [[likely]] {
          Value_CopyPlain(slot, value.Raw());
          return;
        }
        return WriteWhole(object, name, value);
      }
    }
    if constexpr (kBuiltinPath<N>) {
      if (const BuiltinVariableEntry* entry = InstanceBuiltin(object, name)) {
        if (entry->settable && !RollbackGameRunning) [[likely]] {
          WriteBuiltin(object, entry, value);
          return;
        }
      }
    }
    WriteWhole(object, name, value);
  }
  // The operand a comparison or a sum reads where it lies: a real or a boolean in the object's own
  // slot that the name's cache names, or an instance built-in's float field as a real in *scratch
  // (the value a read would give). Null when the whole read decides.
  template <typename N>
  [[gnu::always_inline]] static const RValue* InlineOperand(VxObjectBase* object, N& name, RValue* scratch) {
    if constexpr (kUserPath<N>) {
      if (const RValue* slot = CachedOwnSlot(object, name)) return IsPlainKind(slot) ? slot : nullptr;
    }
    if constexpr (kBuiltinPath<N>) {
      if (const BuiltinVariableEntry* entry = InstanceBuiltin(object, name)) {
        if (const int32_t field = entry->floatField; field >= 0) {
          *scratch = Value_RealOperand(FloatField(object, field));
          return scratch;
        }
      }
    }
    return nullptr;
  }
  // The slot the name's cache names when it holds a plain real (the whole kind word KIND_REAL);
  // null otherwise.
  template <typename N>
  [[gnu::always_inline]] static RValue* RealSlot(VxObjectBase* object, N& name) {
    if constexpr (kUserPath<N>) {
      RValue* slot = const_cast<RValue*>(CachedOwnSlot(object, name));
      return slot != nullptr && slot->kind == KIND_REAL ? slot : nullptr;
    } else {
      return nullptr;
    }
  }
  // The object's own user member slot when it holds a real or a boolean (kinds without a count),
  // through the whole own-member lookup; null otherwise (a built-in, not set, another kind).
  [[gnu::always_inline]] static const RValue* PlainSlot(VxObjectBase* object, VariableName& name) {
    const RValue* slot = CachedOwnSlot(object, name);
    if (slot == nullptr && !name.BoundToBuiltin()) slot = FindOwnSlot(object, name);
    return slot != nullptr && IsPlainKind(slot) ? slot : nullptr;
  }

  // The whole forms of a read as a number or a truth, and of `+= n` and `-= n`, out of line: the
  // answer the plain slot gives, else the whole read's.
  [[gnu::noinline]] static double RealWhole(VxObjectBase* object, VariableName& name);
  [[gnu::noinline]] static int32_t IntWhole(VxObjectBase* object, VariableName& name);
  [[gnu::noinline]] static bool TruthyWhole(VxObjectBase* object, VariableName& name);
  [[gnu::noinline]] static void AddWhole(VxObjectBase* object, VariableName& name, double n);
  [[gnu::noinline]] static void SubWhole(VxObjectBase* object, VariableName& name, double n);
  [[gnu::noinline]] static void AddValueWhole(VxObjectBase* object, VariableName& name, const Value& value);
  [[gnu::noinline]] static void SubValueWhole(VxObjectBase* object, VariableName& name, const Value& value);

  // What a whole read copies out as it lies: a real, a boolean, or a handle (an instance, a data
  // structure, a tile map), which holds no count either. Handles are what enemies keep of their
  // weapons, lists and maps, and read every step.
  [[gnu::always_inline]] static bool CopiesPlain(const RValue* slot) {
    const uint32_t kind = slot->Kind();
    return bw::Value_KindIsRealOrBool(kind) || kind == KIND_REF;
  }
  // What an operand is read as where it lies: a real or a boolean.
  [[gnu::always_inline]] static bool IsPlainKind(const RValue* slot) { return bw::Value_KindIsRealOrBool(slot->Kind()); }

  static Value ReadWhole(VxObjectBase* object, VariableName& name);
  static void WriteWhole(VxObjectBase* object, VariableName& name, const Value& value);
  // "Variable <owner>.<name>(...) not set before reading it."
  [[gnu::cold]] static void ReportNotSet(VxObjectBase* object, VariableName& name, int32_t wholeIndex);

 private:
  [[gnu::always_inline]] static double FloatField(const VxObjectBase* object, int32_t field) {
    return double(*reinterpret_cast<const float*>(reinterpret_cast<const char*>(object) + field));
  }
  // The user member's slot when the name's cache names it for this object's map without a probe
  // (the map's binding stamp, or the position in the layout met last): the slot Value_MemberFindOwn
  // answers first. Null otherwise (a built-in, whose cache no lookup fills; no map); the caller
  // then takes the whole lookup.
  [[gnu::always_inline]] static const RValue* CachedOwnSlot(const VxObjectBase* object, VariableName& name) {
    if (object->map == nullptr) return nullptr;
    return Value_MemberCachedOwnOfSite(object->map, name.Site());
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
  // A built-in's getter and setter calls, out of line: inlined at every read and write of a
  // member they would swell each routine's code past what the instruction cache holds, for a
  // call that costs far more than the jump to it.
  [[gnu::noinline]] static Value ReadBuiltin(VxObjectBase* object, VariableName& name,
                                             const BuiltinVariableEntry* entry);
  [[gnu::noinline]] static void WriteBuiltin(VxObjectBase* object, const BuiltinVariableEntry* entry,
                                             const Value& value);
};

// Real, Int and Truthy of a reference R (MemberRefOf or VariableRef): a number or truth where it
// lies (R's InlineOperand) is read with no copy, giving the answer a copy would give; everything
// else reads whole, out of line (R's RealWhole, IntWhole, TruthyWhole).
template <typename R>
class InlineReads {
 public:
  [[gnu::always_inline]] double Real() const {
    RValue scratch;
    if (const RValue* a = Ref().InlineOperand(&scratch)) return RValue_AsReal(a);
    return Ref().RealWhole();
  }
  [[gnu::always_inline]] int32_t Int() const {
    RValue scratch;
    if (const RValue* a = Ref().InlineOperand(&scratch)) return RValue_ToInt32(a);
    return Ref().IntWhole();
  }
  [[gnu::always_inline]] bool Truthy() const {
    RValue scratch;
    if (const RValue* a = Ref().InlineOperand(&scratch)) return a->real > 0.5;
    return Ref().TruthyWhole();
  }

 private:
  [[gnu::always_inline]] const R& Ref() const { return static_cast<const R&>(*this); }
};

// The reference Self(v) and Other(v) give, N the name's declared type.
template <typename N>
class MemberRefOf : public InlineReads<MemberRefOf<N>> {
  static_assert(RoutineVariableName<N>);

 public:
  MemberRefOf(VxObjectBase* object, N& name) : object_(object), name_(&name) {}
  MemberRefOf(const MemberRefOf&) = default;
  operator VariableRef() const;
  VariableRef operator[](int32_t index) const;

  [[gnu::always_inline]] Value Get() const { return MemberAccess::Read(object_, *name_); }
  [[gnu::always_inline]] operator Value() const { return Get(); }
  [[gnu::always_inline]] const MemberRefOf& operator=(const Value& value) const {
    MemberAccess::Write(object_, *name_, value);
    return *this;
  }
  const MemberRefOf& operator=(const MemberRefOf& other) const { return *this = other.Get(); }
  template <typename M>
  const MemberRefOf& operator=(const MemberRefOf<M>& other) const {
    return *this = other.Get();
  }
  const MemberRefOf& operator+=(const Value& value) const {
    MemberAccess::AddValueWhole(object_, *name_, value);
    return *this;
  }
  const MemberRefOf& operator-=(const Value& value) const {
    MemberAccess::SubValueWhole(object_, *name_, value);
    return *this;
  }
  // object.name += n and -= n for a number constant (counters, timers, health): a plain real in a
  // slot the name's cache still names changes where it lies, which is what the sum and the write
  // back would store there (the real result keeps the slot's flags); everything else as above.
  template <RoutineNumber M>
  [[gnu::always_inline]] const MemberRefOf& operator+=(M n) const {
    if (RValue* slot = MemberAccess::RealSlot(object_, *name_)) slot->real += double(n);
    else MemberAccess::AddWhole(object_, *name_, double(n));
    return *this;
  }
  template <RoutineNumber M>
  [[gnu::always_inline]] const MemberRefOf& operator-=(M n) const {
    if (RValue* slot = MemberAccess::RealSlot(object_, *name_)) slot->real -= double(n);
    else MemberAccess::SubWhole(object_, *name_, double(n));
    return *this;
  }

  // See MemberAccess::InlineOperand.
  [[gnu::always_inline]] const RValue* InlineOperand(RValue* scratch) const {
    return MemberAccess::InlineOperand(object_, *name_, scratch);
  }
  // The object's own user member slot when it holds a real or a boolean (kinds without a count),
  // so a reader may use the slot as the value; null otherwise (a built-in, not set, another kind).
  const RValue* PlainOwnSlot() const { return MemberAccess::PlainSlot(object_, *name_); }
  // The same member as a reference of either kind, for the whole forms.
  MemberRefOf<VariableName> Whole() const { return MemberRefOf<VariableName>(object_, *name_); }

 private:
  friend class InlineReads<MemberRefOf>;
  double RealWhole() const { return MemberAccess::RealWhole(object_, *name_); }
  int32_t IntWhole() const { return MemberAccess::IntWhole(object_, *name_); }
  bool TruthyWhole() const { return MemberAccess::TruthyWhole(object_, *name_); }

  VxObjectBase* object_;
  N* name_;
};

// The reference of a name of either kind.
using MemberRef = MemberRefOf<VariableName>;

class VariableRef : public InlineReads<VariableRef> {
 public:
  static VariableRef OfGlobal(VariableName& name) { return VariableRef(Scope::Global, nullptr, name); }
  static VariableRef OfObject(VxObjectBase* object, VariableName& name) {
    return VariableRef(Scope::Object, object, name);
  }
  // target.name for a value target: a struct, an instance id, an object index, or the
  // self/other/all/noone/global target ids. A write two or more indices deep into an object
  // index's variable goes to its first instance. Inline: species name the hero by his object
  // every step, and a number target is a plain copy.
  static VariableRef OfTarget(const Value& target, VariableName& name) {
    if (target.Kind() == KIND_OBJECT) return OfObject(target.Raw()->obj, name);
    VariableRef ref(Scope::Target, nullptr, name);
    RValue_CopyInit(&ref.target_, target.Raw());
    return ref;
  }

  VariableRef(const VariableRef& other)
      : scope_(other.scope_), depth_(other.depth_), object_(other.object_), name_(other.name_) {
    // Only the indices in use are read: a reference of no depth (most of them) copies none.
    for (int k = 0; k < depth_; ++k) index_[k] = other.index_[k];
    if (scope_ == Scope::Target) RValue_CopyInit(&target_, &other.target_);
  }
  ~VariableRef() {
    if (scope_ == Scope::Target && bw::Value_KindMayBeReleased(target_.kind)) ReleaseTarget();
  }
  VariableRef operator[](int32_t index) const {
    VariableRef ref = *this;
    if (ref.depth_ >= 3) [[unlikely]] {
      ReportTooDeep();
      return ref;
    }
    ref.index_[ref.depth_++] = index;
    return ref;
  }

  // A member of an object read or written whole takes MemberRef's forms; a global read whole
  // that holds a number, a truth or a handle where the name's cache names it is copied inline;
  // everything else (other globals, targets, indices) the full path.
  [[gnu::always_inline]] Value Get() const {
    if (scope_ == Scope::Object && depth_ == 0) return MemberAccess::Read(object_, *name_);
    if (scope_ == Scope::Global && depth_ == 0) {
      if (const RValue* slot = GlobalCachedSlot(); slot != nullptr && MemberAccess::CopiesPlain(slot)) {
        RValue copy = *slot;
        return Value::Adopt(copy);
      }
    }
    return GetWhole();
  }
  [[gnu::always_inline]] operator Value() const { return Get(); }
  [[gnu::always_inline]] const VariableRef& operator=(const Value& value) const {
    if (scope_ == Scope::Object && depth_ == 0) {
      MemberAccess::Write(object_, *name_, value);
      return *this;
    }
    return AssignWhole(value);
  }
  const VariableRef& operator=(const VariableRef& other) const { return *this = other.Get(); }
  template <typename N>
  const VariableRef& operator=(const MemberRefOf<N>& other) const {
    return *this = other.Get();
  }
  const VariableRef& operator+=(const Value& value) const { return *this = Get() + value; }
  const VariableRef& operator-=(const Value& value) const { return *this = Get() - value; }
  // A member of an object read and written whole takes MemberRef's in-place forms; everything
  // else the sum and the write, out of line.
  template <RoutineNumber N>
  [[gnu::always_inline]] const VariableRef& operator+=(N n) const {
    if (scope_ == Scope::Object && depth_ == 0) {
      MemberRef(object_, *name_) += n;
      return *this;
    }
    return AddWhole(double(n));
  }
  template <RoutineNumber N>
  [[gnu::always_inline]] const VariableRef& operator-=(N n) const {
    if (scope_ == Scope::Object && depth_ == 0) {
      MemberRef(object_, *name_) -= n;
      return *this;
    }
    return SubWhole(double(n));
  }

  // As MemberRef's, for a member of an object read whole; for a global read whole, its number or
  // truth where it lies (GlobalPlainSlot); for a member of an instance named by its id or its
  // object, the same as that instance's own (TargetOperand). Null in every other case, where the
  // reads take the whole read, out of line.
  [[gnu::always_inline]] const RValue* InlineOperand(RValue* scratch) const {
    if (depth_ != 0) return nullptr;
    if (scope_ == Scope::Global) return GlobalPlainSlot();
    if (scope_ == Scope::Target) return TargetOperand(scratch);
    return MemberAccess::InlineOperand(object_, *name_, scratch);
  }
  // As MemberRef's, for a member of an object read whole; null in every other case.
  const RValue* PlainOwnSlot() const {
    if (scope_ != Scope::Object || depth_ != 0) return nullptr;
    return MemberAccess::PlainSlot(object_, *name_);
  }
  const VariableRef& Whole() const { return *this; }

 private:
  friend class MemberAccess;
  friend class InlineReads<VariableRef>;
  enum class Scope : uint8_t { Global, Object, Target };
  VariableRef(Scope scope, VxObjectBase* object, VariableName& name) : scope_(scope), object_(object), name_(&name) {}

  // The global object's slot of the name when the name's cache names it for the global object's
  // map without a probe, and it holds a real or a boolean: an operand read where it lies.
  // Null otherwise (no global object, not cached, not set, another kind); the whole read decides,
  // and its probe fills the cache for the next read.
  [[gnu::always_inline]] const RValue* GlobalPlainSlot() const {
    const RValue* slot = GlobalCachedSlot();
    return slot != nullptr && MemberAccess::IsPlainKind(slot) ? slot : nullptr;
  }
  // The global object's slot of the name when the name's cache names it, whatever it holds.
  [[gnu::always_inline]] const RValue* GlobalCachedSlot() const {
    const VxObjectBase* g = Value_GlobalObject();
    if (g == nullptr || g->map == nullptr || g->slotCount == 0) [[unlikely]]
      return nullptr;
    return Value_MemberCachedOwnOfSite(g->map, name_->Site());
  }
  // The operand of target.name read where it lies when the target names a live instance (the
  // one a read would read): its own member holding a real or a boolean, or its built-in's float
  // field in *scratch. Null otherwise; the whole read then decides and reports. Species read the
  // hero's state and position so every step, and a compare or a test needs no value built.
  [[gnu::noinline]] const RValue* TargetOperand(RValue* scratch) const;
  [[gnu::noinline]] Value GetWhole() const;
  const VariableRef& AssignWhole(const Value& value) const;
  [[gnu::noinline]] double RealWhole() const;
  [[gnu::noinline]] int32_t IntWhole() const;
  [[gnu::noinline]] bool TruthyWhole() const;
  [[gnu::noinline]] const VariableRef& AddWhole(double n) const;
  [[gnu::noinline]] const VariableRef& SubWhole(double n) const;
  void ReleaseTarget();
  [[gnu::noinline]] void ReportTooDeep() const;
  // The element an object's own array member holds at the one index, for a read; null when the
  // whole read must decide.
  const RValue* OwnElement() const;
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

template <typename N>
inline MemberRefOf<N>::operator VariableRef() const {
  return VariableRef::OfObject(object_, *name_);
}
template <typename N>
inline VariableRef MemberRefOf<N>::operator[](int32_t index) const {
  return VariableRef::OfObject(object_, *name_)[index];
}

// Either reference on the left of a comparison or a sum.
template <typename R>
inline constexpr bool kIsMemberRef = false;
template <typename N>
inline constexpr bool kIsMemberRef<MemberRefOf<N>> = true;
template <typename R>
concept RoutineVariable = std::same_as<R, VariableRef> || kIsMemberRef<R>;

// A variable on the left of a comparison or a sum: a number of an object's own member (or a
// built-in's float field) is compared or added where it lies (the same runtime routine the two
// values would meet); anything else is read whole first, out of line, where a plain slot the
// cache does not name is still met where it lies. Only the left side is taken by reference, so
// `Self(a) == Self(b)` picks these.
#define BW_GAME_VARIABLE_COMPARE(op, name, test)                                      \
  template <typename R>                                                               \
  [[gnu::noinline]] bool name(const R& left, const Value& right) {                    \
    if (const RValue* a = left.PlainOwnSlot()) {                                      \
      const RValue* b = right.Raw();                                                  \
      return test;                                                                    \
    }                                                                                 \
    return left.Get() op right;                                                       \
  }                                                                                   \
  template <RoutineVariable R>                                                        \
  [[gnu::always_inline]] inline bool operator op(const R& left, const Value& right) { \
    RValue scratch;                                                                   \
    if (const RValue* a = left.InlineOperand(&scratch)) {                             \
      const RValue* b = right.Raw();                                                  \
      return test;                                                                    \
    }                                                                                 \
    return name(left.Whole(), right);                                                 \
  }
BW_GAME_VARIABLE_COMPARE(==, VariableEqualsWhole, RValue_Equals(a, b))
BW_GAME_VARIABLE_COMPARE(!=, VariableNotEqualsWhole, !RValue_Equals(a, b))
BW_GAME_VARIABLE_COMPARE(<, VariableLessWhole, RValue_Less(a, b))
BW_GAME_VARIABLE_COMPARE(>, VariableGreaterWhole, RValue_Greater(a, b))
BW_GAME_VARIABLE_COMPARE(>=, VariableGreaterEqualWhole, RValue_GreaterEqual(a, b))
BW_GAME_VARIABLE_COMPARE(<=, VariableLessEqualWhole, [](int c) { return c == 0 || c == -1; }(Value_CompareFast(a, b, true)))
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
// truth where it lies meets the number with no value built, as the value comparison meets a real
// or a truth against a real (the two reals with the math epsilon); anything else compares against
// the number's value as before, out of line. Other number types keep the value overloads.
#define BW_GAME_VARIABLE_NUMBER_COMPARE(op, name, test)                              \
  template <typename R>                                                              \
  [[gnu::noinline]] bool name(const R& left, double right) {                         \
    if (const RValue* a = left.PlainOwnSlot()) {                                     \
      const int c = Value_CompareReals(a->real, right, MathEpsilon);                       \
      return test;                                                                   \
    }                                                                                \
    return left.Get() op Value(right);                                               \
  }                                                                                  \
  template <RoutineVariable R, RoutineNumber N>                                      \
  [[gnu::always_inline]] inline bool operator op(const R& left, N right) {           \
    RValue scratch;                                                                  \
    if (const RValue* a = left.InlineOperand(&scratch)) {                            \
      const int c = Value_CompareReals(a->real, double(right), MathEpsilon);               \
      return test;                                                                   \
    }                                                                                \
    return name(left.Whole(), double(right));                                        \
  }
BW_GAME_VARIABLE_NUMBER_COMPARE(==, VariableEqualsNumberWhole, c == 0)
BW_GAME_VARIABLE_NUMBER_COMPARE(!=, VariableNotEqualsNumberWhole, c != 0)
BW_GAME_VARIABLE_NUMBER_COMPARE(<, VariableLessNumberWhole, c == -1)
BW_GAME_VARIABLE_NUMBER_COMPARE(>, VariableGreaterNumberWhole, c == 1)
BW_GAME_VARIABLE_NUMBER_COMPARE(>=, VariableGreaterEqualNumberWhole, c == 0 || c == 1)
BW_GAME_VARIABLE_NUMBER_COMPARE(<=, VariableLessEqualNumberWhole, c == 0 || c == -1)
#undef BW_GAME_VARIABLE_NUMBER_COMPARE

#define BW_GAME_VARIABLE_SUM(op, name, routine)                                   \
  template <typename R>                                                           \
  [[gnu::noinline]] Value name(const R& left, const Value& right) {               \
    if (const RValue* slot = left.PlainOwnSlot()) {                               \
      RValue out;                                                                 \
      Value_InitUndefined(&out);                                                        \
      routine(&out, slot, right.Raw());                                           \
      return Value::Adopt(out);                                                   \
    }                                                                             \
    return left.Get() op right;                                                   \
  }                                                                               \
  template <RoutineVariable R>                                                    \
  [[gnu::always_inline]] inline Value operator op(const R& left, const Value& right) { \
    RValue scratch;                                                               \
    if (const RValue* slot = left.InlineOperand(&scratch)) {                      \
      RValue out;                                                                 \
      Value_InitUndefined(&out);                                                        \
      routine(&out, slot, right.Raw());                                           \
      return Value::Adopt(out);                                                   \
    }                                                                             \
    return name(left.Whole(), right);                                             \
  }
BW_GAME_VARIABLE_SUM(+, VariablePlusWhole, RValue_Add)
BW_GAME_VARIABLE_SUM(-, VariableMinusWhole, RValue_Sub)
#undef BW_GAME_VARIABLE_SUM

}  // namespace bw::game
