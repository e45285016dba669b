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

BW_FUNCTION(array_pop);
BW_FUNCTION(array_push);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Visible);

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
  const Value r = Member(Global(Level), Rooms)[Arg(0).Int()];
  const int32_t b = 3 * Arg(1).Int();
  Member(r, Lights_Pos)[b] = Arg(2);
  Member(r, Lights_Pos)[b + 1] = Arg(3);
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

// Showing puts the kept colour back; hiding blacks the light out and keeps its colour aside.
BW_SCRIPT(Lighting_UpdateLight_Visible) {
  if (Arg(1) == -1) return;
  const Value r = Member(Global(Level), Rooms)[Arg(0).Int()];
  const int32_t b = 3 * Arg(1).Int();
  if (Arg(2).Truthy()) {
    for (int k = 0; k < 3; ++k) Member(r, Lights_RGB)[b + k] = Member(r, Lights_RGBOld)[b + k];
  } else {
    for (int k = 0; k < 3; ++k) Member(r, Lights_RGB)[b + k] = 0;
  }
}

}  // namespace bw::game::room_lights
