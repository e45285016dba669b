#pragma once
// The gamepad record's (`__input_class_gamepad`) methods live in several files, one per concern;
// each defines its methods with BW_GAMEPAD_METHOD, which registers the method under its member
// name, and the constructor gives every new record each registered method, bound to it. The
// files meet only through the record's members; methods are called with
// input_records::CallOn (game/input/record_call.h).

#include "game/core/routine.h"
#include "game/input/gamepad/gamepad_constants.h"
#include "game/input/record_call.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::gamepad {

class GamepadMethodRegistration {
 public:
  GamepadMethodRegistration(VariableName& name, CompiledRoutine routine) : name_(name), routine_(routine), next_(Head()) {
    Head() = this;
  }
  static GamepadMethodRegistration*& Head() {
    static constinit GamepadMethodRegistration* head = nullptr;
    return head;
  }
  VariableName& Name() const { return name_; }
  CompiledRoutine Routine() const { return routine_; }
  GamepadMethodRegistration* Next() const { return next_; }

 private:
  VariableName& name_;
  CompiledRoutine routine_;
  GamepadMethodRegistration* next_;
};

// The running struct (a method's or constructor's self) as a value.
inline Value GamepadSelf(const RoutineFrame& f) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  v.obj = Value_AsObject(f.self);
  return Value(v);
}

// struct[name] for a key known only when the game runs (a control number as decimal text), without
// a call through the built-in table; undefined when the struct lacks the field.
inline Value FieldOf(const Value& record, const char* name) {
  if (record.Kind() != KIND_OBJECT || name == nullptr) return Value();
  const int32_t id = Variable_FindId(name);
  if (id < 0) return Value();
  const RValue* slot = record.Raw()->obj->FindMapSlot(id);
  return slot != nullptr ? Value(*slot) : Value();
}

}  // namespace bw::game::gamepad

#define BW_GAMEPAD_METHOD(Name)                                                                                  \
  struct Name##_GamepadFrame : ::bw::game::ScriptFrame {                                                         \
    using ScriptFrame::ScriptFrame;                                                                              \
    void Body();                                                                                                 \
  };                                                                                                             \
  static RValue& Name##_GamepadMethod(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) { \
    Name##_GamepadFrame frame(self, other, result, argc, args, "__input_class_gamepad." #Name);                  \
    frame.Body();                                                                                                \
    return result;                                                                                               \
  }                                                                                                              \
  static const ::bw::game::gamepad::GamepadMethodRegistration Name##_gamepad_registration{Name, &Name##_GamepadMethod}; \
  void Name##_GamepadFrame::Body()
