#pragma once
// The input player record's methods and how the library's routines call methods of its records.
//
// The player record's (`__input_class_player`) methods live in several files, one per concern;
// each file defines its methods with BW_PLAYER_METHOD, which registers the method under its member
// name, and the constructor gives every new player each registered method, bound to that player.
// No file names another file's C++ symbols: the methods meet only through the record's members.
//
// Methods of the player and of the other records are called with input_records::CallOn
// (record_call.h).

#include "game/core/routine.h"
#include "runner/value/script_calls.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_exception.h"
#include "runner/value/vx_object.h"

namespace bw::game::input_player {

class PlayerMethodRegistration {
 public:
  PlayerMethodRegistration(VariableName& name, CompiledRoutine routine) : name_(name), routine_(routine), next_(Head()) {
    Head() = this;
  }
  static PlayerMethodRegistration*& Head() {
    static constinit PlayerMethodRegistration* head = nullptr;
    return head;
  }
  VariableName& Name() const { return name_; }
  CompiledRoutine Routine() const { return routine_; }
  PlayerMethodRegistration* Next() const { return next_; }

 private:
  VariableName& name_;
  CompiledRoutine routine_;
  PlayerMethodRegistration* next_;
};

// The running struct (a method's or constructor's self) as a value.
inline Value SelfValue(const RoutineFrame& f) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  v.obj = AsObject(f.self);
  return Value(v);
}

// struct[name] for a name known only when the game runs (a verb or a profile name), as
// variable_struct_get reads it but without a call through the built-in table: the step reads a
// few of these per verb and player every frame. Undefined when the struct lacks the field.
// A loop that reads one name from several structs resolves it once with FieldId and reads each
// with FieldById.
inline int32_t FieldId(const Value& name) {
  const char* text = name.Text();
  return text != nullptr ? Variable_FindId(text) : -1;
}
inline Value FieldById(const Value& record, int32_t id) {
  if (record.Kind() != KIND_OBJECT || id < 0) return Value();
  const RValue* slot = record.Raw()->obj->FindMapSlot(id);
  return slot != nullptr ? Value(*slot) : Value();
}
inline Value FieldByName(const Value& record, const Value& name) { return FieldById(record, FieldId(name)); }

// The player-index check of the library's public functions: an index below 0, or at or above
// INPUT_MAX_PLAYERS, stops with the library's error report (`error` is `__input_error`);
// functions that take two indices name each in the two texts (the plain texts when none are
// given). A value that compares with no number passes both tests. Answers the player record at
// the index.
Value CheckedPlayer(RoutineFrame& f, FunctionName& error, const Value& players, const Value& index,
                    const char* invalidText = nullptr, const char* tooLargeText = nullptr);

// Why a device profile ("keyboard", "mouse", "touch", "gamepad") cannot hold the binding, as the
// library words it; undefined when the binding fits (every other profile takes any binding).
Value BindingRefusal(RoutineFrame& f, const Value& binding, const Value& profile, const Value& verb);

}  // namespace bw::game::input_player

// A method of the player record: a script routine named "__input_class_player.<Name>", entered
// under the member <Name>. The body is a ScriptFrame body whose self is the player.
// The file declares the member name itself (BW_VAR(Name)), so that it may call the method before
// defining it.
#define BW_PLAYER_METHOD(Name)                                                                                    \
  struct Name##_MethodFrame : ::bw::game::ScriptFrame {                                                           \
    using ScriptFrame::ScriptFrame;                                                                               \
    void Body();                                                                                                  \
  };                                                                                                              \
  static RValue& Name##_Method(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {      \
    Name##_MethodFrame frame(self, other, result, argc, args, "__input_class_player." #Name);                     \
    frame.Body();                                                                                                 \
    return result;                                                                                                \
  }                                                                                                               \
  static const ::bw::game::input_player::PlayerMethodRegistration Name##_method_registration{Name, &Name##_Method}; \
  void Name##_MethodFrame::Body()
