// The `__Vuderedos` script asset: the colour names and the sign text, a new piece's weighted
// colour, a lying piece's colour and the matching colour of its light, and its per-step float with
// the light's radius pulsing in time.

#include "game/core/routine.h"

namespace bw::game::vuderedos {

// Start-up publishes the names, the sign text and the three routines as globals. The drawn index
// then selects the item's look, and the light is coloured from the resulting frame. The names,
// weights and light colours share one order, 0 to 3, so they must change together.
BW_FUNCTION(choose);
BW_FUNCTION(dsin);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Vuderedo_PickIndex);
BW_FUNCTION(VuderedoMain_SetIndex);
BW_FUNCTION(Vuderedo_Update);

BW_VAR(VuderedoColorNames);
BW_VAR(VuderedoSignText);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(BaseY);
BW_VAR(SpriteY);
BW_VAR(t);
BW_BUILTIN_VAR(image_index);

BW_VAR_AS(Vuderedo_PickIndex_var, "Vuderedo_PickIndex");
BW_VAR_AS(VuderedoMain_SetIndex_var, "VuderedoMain_SetIndex");
BW_VAR_AS(Vuderedo_Update_var, "Vuderedo_Update");

namespace {

constexpr double kLightColours[4][3] = {{0.15, 0.5, 0.15}, {0.2, 0.2, 0.6}, {0.65, 0.25, 0.25}, {0.6, 0.5, 0.1}};

}  // namespace

BW_GLOBAL_SCRIPT(__Vuderedos) {
  Global(VuderedoColorNames) = Array({"Green", "Blue", "Red", "Gold"});
  Global(VuderedoSignText) = "Bring me the other half of this vuderedo piece and I shall grant you a reward.";
  Global(Vuderedo_PickIndex_var) = FunctionValue(Vuderedo_PickIndex);
  Global(VuderedoMain_SetIndex_var) = FunctionValue(VuderedoMain_SetIndex);
  Global(Vuderedo_Update_var) = FunctionValue(Vuderedo_Update);
}

BW_SCRIPT(Vuderedo_PickIndex) {
  // Twenty equal entries set the odds: ten 0s, five 1s, three 2s and two 3s give 50, 25, 15 and 10
  // percent.
  Return(Call(choose, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3));
}

BW_SCRIPT(VuderedoMain_SetIndex) {
  Call(Item_SetIndex, Arg(0));
  double r = 0, g = 0, b = 0;
  // Read after Item_SetIndex, so the light follows the piece's frame at that point, not Arg(0). A
  // frame matching none of 0 to 3 leaves the light black.
  const Value frame = Self(image_index);
  for (int i = 0; i < 4; ++i) {
    if (frame != Value(i)) continue;
    r = kLightColours[i][0];
    g = kLightColours[i][1];
    b = kLightColours[i][2];
    break;
  }
  Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(), Array({r, g, b}));
}

BW_SCRIPT(Vuderedo_Update) {
  // dsin takes degrees, so the sprite stays between BaseY - 8 (t = 90) and BaseY (t = 270).
  Self(SpriteY) = Self(BaseY).Get() - Value(4) * Call(dsin, Self(t).Get()) - Value(4);
  Self(t) = (Self(t).Get() + Value(5)) % Value(360);
  // Uses the height just set: the radius runs from 1 at the bottom to 1 + 8/30, about 1.27, at the
  // top.
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       Value(1) + (Self(BaseY).Get() - Self(SpriteY).Get()) / Value(30));
}

}  // namespace bw::game::vuderedos
