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

#include "game/core/value.h"

class CInstance;
class VxObjectBase;

namespace bw::game {

class VariableName;

class VariableRef {
 public:
  static VariableRef OfGlobal(VariableName& name);
  static VariableRef OfObject(VxObjectBase* object, VariableName& name);
  // target.name for a value target: a struct, an instance id, an object index, or the
  // self/other/all/noone/global target ids. A write two or more indices deep into an object
  // index's variable goes to its first instance.
  static VariableRef OfTarget(const Value& target, VariableName& name);

  VariableRef(const VariableRef&) = default;
  VariableRef operator[](int32_t index) const;

  Value Get() const;
  operator Value() const { return Get(); }
  const VariableRef& operator=(const Value& value) const;
  const VariableRef& operator=(const VariableRef& other) const { return *this = other.Get(); }
  const VariableRef& operator+=(const Value& value) const;
  const VariableRef& operator-=(const Value& value) const;

  double Real() const { return Get().Real(); }
  int32_t Int() const { return Get().Int(); }
  bool Truthy() const { return Get().Truthy(); }

 private:
  enum class Scope : uint8_t { Global, Object, Target };
  VariableRef(Scope scope, VxObjectBase* object, VariableName& name) : scope_(scope), object_(object), name_(&name) {}

  RValue* SlotForWrite() const;

  Scope scope_;
  int8_t depth_ = 0;
  VxObjectBase* object_;
  VariableName* name_;
  Value target_;
  int32_t index_[3] = {0, 0, 0};
};

}  // namespace bw::game
