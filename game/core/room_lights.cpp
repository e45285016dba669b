// The per-room light table of the `__PixelRender` script asset. Each room record of `Level.Rooms`
// keeps up to 48 lights as flat arrays of 144 reals (light i at 3i..3i+2: x, y, radius in
// `Lights_Pos`; red, green, blue in `Lights_RGB`), so the draw set-up hands a whole room to the
// shader with one upload per attribute. `Lights_RGBOld` keeps a hidden light's colour; freed
// indices wait on the `Lights_UnusedIndexes` stack below `Lights_LastIndex`. -1 is "no light".

#include "game/core/routine.h"

namespace bw::game::room_lights {

// Lights per room; the arrays hold three reals for each.
constexpr int kMaxLightIndex = 47;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);

BW_FUNCTION(array_length);
BW_FUNCTION(array_pop);
BW_FUNCTION(array_push);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Visible);

namespace {

// True when both are plain reals with the same bits and flags: storing one over the other changes
// nothing.
bool HoldsSameReal(const Value& stored, const Value& value) {
  const RValue* a = stored.Raw();
  const RValue* v = value.Raw();
  return a->kind == KIND_REAL && v->kind == KIND_REAL && a->flags == v->flags && a->i64 == v->i64;
}

// The record of room `room` in `Level.Rooms`; the room list is read whole once and indexed.
Value RoomRecord(int32_t room) {
  const Value rooms = RoutineFrame::Member(RoutineFrame::Global(Level), Rooms);
  return rooms[room];
}

// The scripts a lit object calls every step share these out of line: a member read and an element
// write inline their every case at each use, and the steps that call them run beside code that
// already fills the instruction cache.

// What a light update reads first, in the script's order: no light (-1) in argument 1 is false;
// otherwise the room record of argument 0 and the light's first element, 3 * argument 1.
[[gnu::noinline]] bool LightEntry(const ScriptFrame& f, Value* room, int32_t* first) {
  if (f.Arg(1) == -1) return false;
  *room = RoomRecord(f.Arg(0).Int());
  *first = 3 * f.Arg(1).Int();
  return true;
}

// room.<array>, read whole.
[[gnu::noinline]] Value RoomMember(const Value& room, VariableName& array) {
  return RoutineFrame::Member(room, array).Get();
}

// room.<array>[i] = value, through the room's member.
[[gnu::noinline]] void StoreElement(const Value& room, VariableName& array, int32_t i, const Value& value) {
  RoutineFrame::Member(room, array)[i] = value;
}

}  // namespace

BW_SCRIPT(Lighting_CreateLight) {
  const Value room = Arg(0);
  const Value visible = Arg(5, true);
  if (room == -1) return Return(-1);
  const Value r = Member(Global(Level), Rooms)[room.Int()];
  Value i = Call(array_pop, Member(r, Lights_UnusedIndexes));
  if (i.IsUndefined()) {
    if (Member(r, Lights_LastIndex) >= kMaxLightIndex) return Return(-1);
    Member(r, Lights_LastIndex) += 1;
    i = Member(r, Lights_LastIndex);
  }
  Call(Lighting_UpdateLight_Pos, room, i, Arg(1), Arg(2));
  Call(Lighting_UpdateLight_Radius, room, i, Arg(3));
  Call(Lighting_UpdateLight_RGB, room, i, Arg(4));
  if (!visible.Truthy()) Call(Lighting_UpdateLight_Visible, room, i, false);
  Return(i);
}

BW_SCRIPT(Lighting_DestroyLight) {
  const Value room = Arg(0), i = Arg(1);
  if (i != -1) {
    // Dark, with the saved colour cleared too, so a free entry adds nothing in the shader.
    Call(Lighting_UpdateLight_RGB, room, i, Array({0, 0, 0}));
    const Value r = Member(Global(Level), Rooms)[room.Int()];
    if (i == Member(r, Lights_LastIndex)) {
      Member(r, Lights_LastIndex) -= 1;
    } else {
      Call(array_push, Member(r, Lights_UnusedIndexes), i);
    }
  }
  Return(-1);
}

BW_SCRIPT(Lighting_UpdateLight_Pos) {
  Value r;
  int32_t b;
  if (!LightEntry(*this, &r, &b)) return;
  StoreElement(r, Lights_Pos, b, Arg(2));
  StoreElement(r, Lights_Pos, b + 1, Arg(3));
}

BW_SCRIPT(Lighting_UpdateLight_Radius) {
  if (Arg(1) == -1) return;
  const Value r = Member(Global(Level), Rooms)[Arg(0).Int()];
  Member(r, Lights_Pos)[3 * Arg(1).Int() + 2] = Arg(2);
}

BW_SCRIPT(Lighting_UpdateLight_RGB) {
  if (Arg(1) == -1) return;
  const Value r = Member(Global(Level), Rooms)[Arg(0).Int()];
  const int32_t b = 3 * Arg(1).Int();
  const Value colour = Arg(2);
  // Both arrays, hidden or not: a new colour shows a hidden light again.
  for (int k = 0; k < 3; ++k) Member(r, Lights_RGB)[b + k] = colour[k];
  for (int k = 0; k < 3; ++k) Member(r, Lights_RGBOld)[b + k] = colour[k];
}

// Most lit objects set their light's visibility every step, and it seldom changes, so an element
// that already holds the very value the write would store (the same real, bit for bit, with the
// same flags) is left as it is: nothing watches the elements of the light arrays, which hold plain
// reals, so that write would change nothing anyone can read. Elements outside the colour array,
// or of any other kind, are written as ever (the write grows the array or reports); every write
// goes through the room's member, as before.
BW_SCRIPT(Lighting_UpdateLight_Visible) {
  Value r;
  int32_t b;
  if (!LightEntry(*this, &r, &b)) return;
  const Value rgb = RoomMember(r, Lights_RGB);
  const bool held = b >= 0 && b + 3 <= Call(array_length, rgb).Int();
  const bool shown = Arg(2).Truthy();
  const Value saved = shown ? RoomMember(r, Lights_RGBOld) : Value();
  for (int k = 0; k < 3; ++k) {
    const Value colour = shown ? saved[b + k] : Value(0);
    if (!held || !HoldsSameReal(rgb[b + k], colour)) StoreElement(r, Lights_RGB, b + k, colour);
  }
}

}  // namespace bw::game::room_lights
