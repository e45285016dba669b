// Stand-in for the input library's cursor (game/input builds it with the mouse and on-screen
// buttons): a player's cursor record that belongs to its player and does nothing on its tick.

#include "game/core/routine.h"
#include "runner/value/rvalue_copy.h"

namespace bw::game::cursor_standin {

BW_FUNCTION(__input_class_cursor);
BW_VAR(__player);
BW_VAR(__tick);

RValue& CursorTick(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

// Constructor (no arguments).
BW_SCRIPT(__input_class_cursor) {
  const Value statics = StaticsOf(__input_class_cursor);
  if (statics.Raw()->obj->FindMapSlot(__tick.Id()) == nullptr) {
    RValue method;
    InitUndefined(&method);
    RValue_InitMethod(&method, &CursorTick, nullptr);
    Member(statics, __tick) = Value::Adopt(method);
  }
  Self(__player) = Value();
}

}  // namespace bw::game::cursor_standin
