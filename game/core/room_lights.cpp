// The per-room light table of the `__PixelRender` script asset. Each room record of `Level.Rooms`
// keeps up to 48 lights as flat arrays of 144 reals (light i at 3i..3i+2: x, y, radius in
// `Lights_Pos`; red, green, blue in `Lights_RGB`), so the draw set-up hands a whole room to the
// shader with one upload per attribute. `Lights_RGBOld` keeps a hidden light's colour; freed
// indices wait on the `Lights_UnusedIndexes` stack below `Lights_LastIndex`. -1 is "no light".

#include "game/core/room_record.h"
#include "game/core/routine.h"
#include "runner/value/array_access.h"
#include "runner/value/gc.h"

namespace bw::game::room_lights {

using room_record::RoomObjectWhereItLies;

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
bool HoldsSameReal(const RValue* a, const RValue* v) {
  return a->kind == KIND_REAL && v->kind == KIND_REAL && a->flags == v->flags && a->i64 == v->i64;
}

// The record of room `room` in `Level.Rooms`; the room list is read whole once and indexed.
Value RoomRecord(int32_t room) {
  const Value rooms = RoutineFrame::Member(RoutineFrame::Global(Level), Rooms);
  return rooms[room];
}

// The record's own slot of member `array`, the slot its element writes store into; null when the
// record does not hold the member itself (the whole write then decides: an inherited accessor, a
// new member).
RValue* RoomOwnSlot(VxObjectBase* room, VariableName& array) {
  if (array.BoundToBuiltin()) return nullptr;
  return Member_FindOwn(room, array.Id(), array.Site());
}

// The room record's own array member `array` where it lies; null when the record does not hold
// one of its own (the whole access then decides, and reports).
ScriptArray* RoomArrayWhereItLies(VxObjectBase* room, VariableName& array) {
  const RValue* slot = RoomOwnSlot(room, array);
  return slot != nullptr && slot->Kind() == KIND_ARRAY ? slot->arr : nullptr;
}

// slot[i] = value as the record's element write stores it: the record on the owner stack while
// the element is stored.
void StoreOwnElement(VxObjectBase* room, RValue* slot, int32_t i, const Value& value) {
  GCRoots_Push(room);
  RValue_SetIndexed(slot, value.Raw(), room, i);
  GCRoots_PopOne();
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

// True when the light's three colour elements already hold exactly what Lighting_UpdateLight_Visible
// would store (the saved colour, or zeros), found where the record lies with no report on the
// way; the stamps the whole path's copies of the arrays take are taken. False otherwise, nothing
// changed.
bool VisibleAlreadyHeld(const ScriptFrame& f) {
  // Reals for the indices and a plain truth: read twice when the whole path follows, they report
  // nothing either time.
  const Value shownArg = f.Arg(2);
  const uint32_t kind = shownArg.Kind();
  if (f.Arg(0).Kind() != KIND_REAL || f.Arg(1).Kind() != KIND_REAL || (kind != KIND_REAL && kind != KIND_BOOL) ||
      f.Arg(1) == -1)
    return false;
  VxObjectBase* r = RoomObjectWhereItLies(f.Arg(0).Int());
  if (r == nullptr) return false;
  const int32_t b = 3 * f.Arg(1).Int();
  const bool shown = shownArg.Truthy();
  ScriptArray* rgb = RoomArrayWhereItLies(r, Lights_RGB);
  ScriptArray* saved = shown ? RoomArrayWhereItLies(r, Lights_RGBOld) : nullptr;
  if (rgb == nullptr || b < 0 || b + 3 > rgb->length || (shown && (saved == nullptr || b + 3 > saved->length)))
    return false;
  const Value zero(0);
  for (int k = 0; k < 3; ++k) {
    if (!HoldsSameReal(&rgb->elements[b + k], shown ? &saved->elements[b + k] : zero.Raw())) return false;
  }
  if (g_arrayCopyOnWrite) {
    ScriptArrayAdoptStamp(rgb);
    if (shown) ScriptArrayAdoptStamp(saved);
  }
  return true;
}

// Lighting_UpdateLight_Visible through the whole reads and writes, out of line: the change of
// visibility, or a table not as built.
[[gnu::noinline]] void ShowOrHideWhole(ScriptFrame& f) {
  Value r;
  int32_t b;
  if (!LightEntry(f, &r, &b)) return;
  const Value rgb = RoomMember(r, Lights_RGB);
  const bool held = b >= 0 && b + 3 <= f.Call(array_length, rgb).Int();
  const bool shown = f.Arg(2).Truthy();
  const Value saved = shown ? RoomMember(r, Lights_RGBOld) : Value();
  for (int k = 0; k < 3; ++k) {
    const Value colour = shown ? saved[b + k] : Value(0);
    if (!held || !HoldsSameReal(rgb[b + k].Raw(), colour.Raw())) StoreElement(r, Lights_RGB, b + k, colour);
  }
}

// The position and radius updates past their test for no light: elements 3 * argument 1 +
// `offset` on of the room's `Lights_Pos` set to `values` in turn, as the record's element writes
// store them. Every step's updates find the record where it lies and store into its own array;
// a table not as built takes the whole read and writes, out of line. Either way the record is
// read before the light's index, as the script reads them.
[[gnu::noinline]] void StorePositionsWhole(const ScriptFrame& f, int32_t room, int32_t offset,
                                           const Value* values, int32_t count) {
  const Value r = RoomRecord(room);
  const int32_t first = 3 * f.Arg(1).Int() + offset;
  for (int32_t k = 0; k < count; ++k) StoreElement(r, Lights_Pos, first + k, values[k]);
}
template <int32_t N>
void StorePositions(const ScriptFrame& f, int32_t offset, const Value (&values)[N]) {
  const int32_t room = f.Arg(0).Int();
  if (VxObjectBase* r = RoomObjectWhereItLies(room)) [[likely]] {
    if (RValue* pos = RoomOwnSlot(r, Lights_Pos)) [[likely]] {
      const int32_t first = 3 * f.Arg(1).Int() + offset;
      for (int32_t k = 0; k < N; ++k) StoreOwnElement(r, pos, first + k, values[k]);
      return;
    }
  }
  StorePositionsWhole(f, room, offset, values, N);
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

// Called every step by whatever carries a light, and by a flickering one for its radius.
BW_SCRIPT(Lighting_UpdateLight_Pos) {
  if (Arg(1) == -1) return;
  StorePositions(*this, 0, {Arg(2), Arg(3)});
}

BW_SCRIPT(Lighting_UpdateLight_Radius) {
  if (Arg(1) == -1) return;
  StorePositions(*this, 2, {Arg(2)});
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
//
// Most calls change nothing at all; those are answered where the record lies, reading what the
// whole reads would read (a plain truth in argument 2, both arrays the record's own and long
// enough) and leaving the stamps their copies would leave. Anything else takes the whole path.
BW_SCRIPT(Lighting_UpdateLight_Visible) {
  if (VisibleAlreadyHeld(*this)) [[likely]]
    return;
  ShowOrHideWhole(*this);
}

}  // namespace bw::game::room_lights
