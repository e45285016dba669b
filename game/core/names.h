#pragma once
// The names a game routine refers to, declared once per routine file and bound to ids when the
// game data is loaded (the compiled code's name records), so no routine looks a name up while it
// runs.
//
//   BW_VAR(DungeonNames);          a user variable: global, instance or struct member
//   BW_BUILTIN_VAR(alarm);         a built-in variable (x, alarm, image_index, ...)
//   BW_FUNCTION(ds_list_create);   a built-in or a script function, called through its id
//
// Each declaration defines a record at namespace scope that enters itself in the game's name
// lists before main; the routine table filler gathers them. Routine files open a namespace of
// their own (unity builds join files), so two files may both declare the same name: the filler
// binds every record of one name to one id.

#include <cstdint>

#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/member_slots.h"

namespace bw::game {

class VariableName {
 public:
  // builtin: the name is one of the runner's built-in variables and keeps its table index.
  VariableName(const char* name, bool builtin);
  VariableName(const VariableName&) = delete;
  VariableName& operator=(const VariableName&) = delete;

  const char* Name() const { return own_.name; }
  int32_t Id() const { return bound_->id; }
  // Declared built-in here; what an access does follows the bound id (BoundToBuiltin).
  bool Builtin() const { return builtin_; }
  // Bound to a built-in variable's table index (below the user ids).
  bool BoundToBuiltin() const { return bound_->id >= 0 && bound_->id < 100000; }
  // The inline cache of the last member slot found for this name (member_slots.h). It only ever
  // holds a slot of the name's id of this load: lookups fill it with the name's own id, and each
  // load empties it before binding (the id of a name declared built-in changes between loads).
  MemberSite& Site() { return site_; }
  void ForgetSite() { site_ = MemberSite{}; }

  // Filled by the table filler: the record that the loader binds for this name.
  CompiledNameRef* Own() { return &own_; }
  void BindTo(CompiledNameRef* canonical) { bound_ = canonical; }
  VariableName* Next() const { return next_; }

 private:
  CompiledNameRef own_;
  CompiledNameRef* bound_;
  MemberSite site_;
  bool builtin_;
  VariableName* next_;
};

class FunctionName {
 public:
  explicit FunctionName(const char* name);
  FunctionName(const FunctionName&) = delete;
  FunctionName& operator=(const FunctionName&) = delete;

  const char* Name() const { return own_.name; }
  // A built-in's table index, 100000 + a script's index, or -1 when the name is unknown.
  int32_t Id() const { return bound_->id; }

  CompiledNameRef* Own() { return &own_; }
  void BindTo(CompiledNameRef* canonical) { bound_ = canonical; }
  FunctionName* Next() const { return next_; }

 private:
  CompiledNameRef own_;
  CompiledNameRef* bound_;
  FunctionName* next_;
};

// The two declared kinds of a variable name. A reference made from one of them (Self(v),
// Other(v)) inlines only the fast path of its kind, a user member's cached slot or an instance
// built-in's field or getter; every other case, a name bound against its declaration included
// (a name some file declares built-in is built-in everywhere), takes the whole access out of line.
// A plain VariableName (a name reached through a VariableName& or pointer) inlines both.
class UserVariableName : public VariableName {
 public:
  explicit UserVariableName(const char* name) : VariableName(name, false) {}
};
class BuiltinVariableName : public VariableName {
 public:
  explicit BuiltinVariableName(const char* name) : VariableName(name, true) {}
};

// The heads of the lists the records enter (constant-initialised, so records in any file may
// enter them during static initialisation).
VariableName* VariableNames_Head();
FunctionName* FunctionNames_Head();

}  // namespace bw::game

#define BW_VAR(name) ::bw::game::UserVariableName name{#name}
#define BW_BUILTIN_VAR(name) ::bw::game::BuiltinVariableName name{#name}
#define BW_FUNCTION(name) ::bw::game::FunctionName name{#name}
// The same where the C++ name must differ from the script's (a global variable and a function of
// one name, as `INIT` is both).
#define BW_VAR_AS(cname, text) ::bw::game::UserVariableName cname{text}
#define BW_FUNCTION_AS(cname, text) ::bw::game::FunctionName cname{text}
