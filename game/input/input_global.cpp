// The input library's one global state struct. It lives in the static struct of
// `__input_global`, is created empty on the first call, and is filled by start-up, which every
// call runs first (start-up returns at once once it has begun). The `__Input` script asset's
// global code (game/hero/game_verbs.cpp) starts the library when the game's scripts start.

#include "game/core/routine.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::input_global {

BW_VAR(_global);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_initialize);

BW_SCRIPT(__input_global) {
  const Value statics = StaticsOf(__input_global);
  if (statics.IsUndefined()) return;
  // Start-up sets its flag before it first asks for the struct and the struct is made right before
  // start-up is first called, so once the struct exists start-up has begun and would return at
  // once: only the first call needs to make the call.
  RValue* slot = statics.Raw()->obj->FindMapSlot(_global.Id());
  if (slot == nullptr) {
    Member(statics, _global) = NewStruct();
    Call(__input_initialize);
    slot = statics.Raw()->obj->FindMapSlot(_global.Id());
  }
  Return(Value(*slot));
}

}  // namespace bw::game::input_global
