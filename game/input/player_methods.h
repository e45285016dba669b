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
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::input_player {

// The methods of one kind of record, each registered under its member name by a static object;
// the record's constructor gives each new record (or its constructor's statics) every method.
template <typename Record>
class MethodRegistration {
 public:
  MethodRegistration(VariableName& name, CompiledRoutine routine) : name_(name), routine_(routine), next_(Head()) {
    Head() = this;
  }
  static MethodRegistration*& Head() {
    static constinit MethodRegistration* head = nullptr;
    return head;
  }
  VariableName& Name() const { return name_; }
  CompiledRoutine Routine() const { return routine_; }
  MethodRegistration* Next() const { return next_; }

 private:
  VariableName& name_;
  CompiledRoutine routine_;
  MethodRegistration* next_;
};

struct PlayerRecord;
using PlayerMethodRegistration = MethodRegistration<PlayerRecord>;

// Enters every method registered for `Record` in a constructor's statics, unbound, so that all
// records of the kind share them and each runs with the record it is called on as self. Only the
// first construction does the work.
template <typename Record>
void InstallSharedMethods(const Value& statics) {
  const MethodRegistration<Record>* first = MethodRegistration<Record>::Head();
  if (first == nullptr || statics.Raw()->obj->FindMapSlot(first->Name().Id()) != nullptr) return;
  for (const MethodRegistration<Record>* m = first; m != nullptr; m = m->Next()) {
    RValue method;
    Value_InitUndefined(&method);
    RValue_InitMethod(&method, m->Routine(), nullptr);
    RoutineFrame::Member(statics, m->Name()) = Value::Adopt(method);
  }
}

// The running struct (a method's or constructor's self) as a value.
inline Value SelfValue(const RoutineFrame& f) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  v.obj = Value_AsObject(f.self);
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
#define BW_PLAYER_METHOD(Name) \
  BW_RECORD_METHOD_(::bw::game::input_player::PlayerMethodRegistration, "__input_class_player.", Name)

// A method of a record kind registered with `Registration`, its routine named `Prefix` + Name.
#define BW_RECORD_METHOD_(Registration, Prefix, Name)                                                        \
  struct Name##_MethodFrame : ::bw::game::ScriptFrame {                                                       \
    using ScriptFrame::ScriptFrame;                                                                           \
    void Body();                                                                                              \
  };                                                                                                          \
  static RValue& Name##_Method(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {  \
    Name##_MethodFrame frame(self, other, result, argc, args, Prefix #Name);                                  \
    frame.Body();                                                                                             \
    return result;                                                                                            \
  }                                                                                                           \
  static const Registration Name##_method_registration{Name, &Name##_Method};                                 \
  void Name##_MethodFrame::Body()
