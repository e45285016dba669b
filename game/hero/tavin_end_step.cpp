// The hero's End Step event, the end of his frame, in this order: after the stairs descent it
// builds the next level (or the save level that lies before levels 4, 6, 8, 10 and 12), puts him
// at the new entrance door and writes the door's decoration tiles; it ends a warp once the mosaic
// is over; it notes whether the final boss is taking his items (and takes the cape off him then);
// and it updates his own light: lamp flicker, the fade through a door passage, star colours and
// hot rooms, published through `Lighting_UpdateTavinLight`.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::tavin_end_step {

using asset::oCape;
using asset::oDoor;

BW_VAR(InitNewDungeon);
BW_VAR(DescendingPhase);
BW_VAR(State);
BW_VAR(Warp_Engage);
BW_VAR(SorvaneTakingItems);
BW_VAR(Cape);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(StartDir);
BW_VAR(SaveLevel);
BW_VAR(TavinSpr_Descending_Bottom2);
BW_VAR(TavinSpr_Descending_Top2);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Decor_Lower);
BW_VAR(MosaicDo);
BW_VAR(Entrance);
BW_VAR(FloorLevel);
BW_VAR(Location);
BW_VAR(Lighting);
BW_VAR(LampStrength);
BW_VAR(LampFlickerDist);
BW_VAR(LampFlickerDir);
BW_VAR(LampMaxFlickerLen);
BW_VAR(LampFlickerMaxLen);
BW_VAR(LampLightMaxR);
BW_VAR(LampLightMaxG);
BW_VAR(LampLightMaxB);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(InDoorPassage);
BW_VAR(PassageOrientation);
BW_VAR(DoorPassage);
BW_VAR(BounceBack);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(StarLightIndex);
BW_VAR(StarLightColors);
BW_VAR(House_Leaving);
BW_VAR(Castle_Entering);
BW_VAR(Rooms);
BW_VAR(CurrentRoomIndex);
BW_VAR(ChallengeOptions);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(TemplateName);
BW_VAR(Heat);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(Time_PauseStart);
BW_FUNCTION(Time_PauseEnd);
BW_FUNCTION(Dungeon_IsSaveLevel);
BW_FUNCTION(Dungeon_InitSaveLevel);
BW_FUNCTION(Dungeon_InitLevel);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Sorvane_TakingItems);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Lighting_UpdateTavinLight);
BW_FUNCTION(random_range);
BW_FUNCTION(clamp);
BW_FUNCTION(abs);
BW_FUNCTION(floor);

// The door's decoration of the new level's entrance; the door is self, the hero other.
void EntranceDoorTiles(RoutineFrame& f, const Value& level, bool fromAbove) {
  f.Other(y) = f.Self(y) + (fromAbove ? 15 : 23);
  const Value tilemap = f.Self(FloorLevel) == 1 ? f.Global(TMID_Decor_Upper) : f.Global(TMID_Decor_Lower);
  const Value x0 = f.Self(x), y0 = f.Self(y);
  const Value location = f.Self(Location);
  const Value base = Value(4) + (level - 1) * 6;
  if (location == "Top") {
    f.Call(DrawTileBlock, tilemap, x0, y0 + 8, 70, base, 1, 2);
    f.Call(DrawTileBlock, tilemap, x0 + 24, y0 + 8, 71, base, 1, 2);
    f.Call(DrawTileBlock, tilemap, x0 + 8, y0 + 8, 58, base + 2, 2, 2);
  } else if (location == "Bottom") {
    const Value row = level == 13 ? Value(70) : base;
    f.Call(DrawTileBlock, tilemap, x0, y0, 72, row + 2, 1, 2);
    f.Call(DrawTileBlock, tilemap, x0 + 24, y0, 73, row + 2, 1, 2);
    f.Call(DrawTileBlock, tilemap, x0 + 8, y0, 60, row + 4, 2, 2);
  }
}

void LevelArrival(RoutineFrame& f) {
  f.Call(Time_PauseStart);
  const Value level = f.Member(f.Global(Level), Index);
  if (f.Call(Dungeon_IsSaveLevel, level + 1).Truthy() && !f.Global(SaveLevel).Truthy()) {
    // The save level lies between this level and the next; the number does not advance.
    f.Global(SaveLevel) = true;
    f.Call(Dungeon_InitSaveLevel, level);
  } else {
    f.Global(SaveLevel) = false;
    const Value next = level + 1;
    f.Call(Dungeon_InitLevel, next);
    // The build replaced the record held in Level.
    f.Member(f.Global(Level), Index) = next;
  }
  const bool fromAbove = f.Member(f.Global(Level), StartDir) == 1;
  f.Self(sprite_index) = fromAbove ? f.Global(TavinSpr_Descending_Bottom2) : f.Global(TavinSpr_Descending_Top2);
  const Value newLevel = f.Member(f.Global(Level), Index);
  for (With w(f, oDoor); w.Next();) {
    if (f.Self(Entrance).Truthy()) EntranceDoorTiles(f, newLevel, fromAbove);
  }
  if (f.Self(DescendingPhase) == 2) f.Self(alarm)[9] = 4;
  f.Call(Time_PauseEnd);
  f.Self(InitNewDungeon) = false;
}

// The hero's own light, last thing of the frame.
void LampLight(RoutineFrame& f) {
  const Value level = f.Global(Level);
  const Value room = Value(f.Member(level, Rooms))[f.Global(CurrentRoomIndex).Int()];
  const Value light = f.Member(Value(f.Member(f.Global(Inventory), ItemData))[24], Index);
  const bool noLight = light == -1;
  const bool hot = Value(f.Member(room, Heat)).Truthy();
  f.Self(Lighting) = f.Member(room, TemplateName) == "Arcade" ||
                     (f.Member(level, Index) == 0 && Value(f.Global(ChallengeOptions))[3] < 2) || hot || noLight;
  if ((f.Self(Lighting).Truthy() && !hot) || noLight) {
    f.Call(Lighting_UpdateTavinLight, Value(), 0, f.Array({0, 0, 0}));
    return;
  }
  const double hx = f.Self(x).Real(), hy = f.Self(y).Real();
  f.Call(Lighting_UpdateTavinLight, f.Array({hx, hy - 6}));

  // The flicker is a triangle wave up to a random peak and back to 0.
  f.Self(LampFlickerDist) += f.Self(LampFlickerDir) * 0.005;
  if (f.Self(LampFlickerDir) == 1 && Value(f.Self(LampFlickerDist)) >= Value(f.Self(LampMaxFlickerLen))) {
    f.Self(LampFlickerDist) = f.Self(LampMaxFlickerLen);
    f.Self(LampFlickerDir) = Value(0) - f.Self(LampFlickerDir);
    f.Self(LampMaxFlickerLen) = f.Call(random_range, 0.01, f.Self(LampFlickerMaxLen));
  } else if (f.Self(LampFlickerDir) == -1 && Value(f.Self(LampFlickerDist)) <= 0) {
    f.Self(LampFlickerDist) = 0;
    f.Self(LampFlickerDir) = Value(0) - f.Self(LampFlickerDir);
  }
  const int32_t n = light.Int();
  Value strength = Value(f.Self(LampStrength))[n + 1] + f.Self(LampFlickerDist);
  Value fade = 1;

  const bool inPassage = f.Self(InDoorPassage) != 0;
  if (inPassage) {
    // The light fades out over 28 pixels from either end and waits outside the nearer end.
    const double L = 28;
    const Value dp = f.Self(DoorPassage);
    const double d0 = dp[0].Real(), d1 = dp[1].Real(), d2 = dp[2].Real(), d3 = dp[3].Real();
    auto unit = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    double a, b, lx, ly;
    if (f.Self(PassageOrientation) == 1) {
      a = unit(1 - ((d2 + 7) - hx) / L);
      b = unit(1 - ((hx - d0) + 7) / L);
      lx = std::abs(hx - d2) < std::abs(hx - d0) ? d2 + 10 : d0 - 8;
      ly = hy - 6;
    } else {
      a = unit(1 - ((d3 - hy) + 15) / L);
      b = unit(1 - ((hy - d1) - 5) / L);
      lx = hx;
      ly = std::abs((hy - 6) - d3) < std::abs((hy - 6) - d1) ? d3 + 10 : d1 - 8;
    }
    fade = a + b;
    f.Call(Lighting_UpdateTavinLight, f.Array({lx, ly}));
    strength = strength * fade;
    if (f.Self(BounceBack).Truthy()) {
      f.Self(vx) = 0;
      f.Self(vy) = 0;
    }
  }
  const Value least = inPassage || noLight ? Value(0) : Value(0.4) - light * 0.075;
  if (f.Self(State) == 21) {
    strength = Value(f.Self(LampStrength))[3];
    const Value colour = Value(f.Self(StarLightColors))[f.Call(floor, f.Self(StarLightIndex)).Int()];
    VariableName* channels[3] = {&LampLightR, &LampLightG, &LampLightB};
    for (int i = 0; i < 3; ++i) {
      Value c = colour[i];
      if (c < 0) c = 1;
      f.Self(*channels[i]) = f.Call(clamp, c * fade, least, c);
    }
  } else if (hot) {
    const Value r = Value(f.Self(LampLightMaxR)) * 1.25, g = Value(f.Self(LampLightMaxG)) / 2,
                b = Value(f.Self(LampLightMaxB)) / 2;
    f.Self(LampLightR) = f.Call(clamp, r * fade, least, r);
    f.Self(LampLightG) = f.Call(clamp, g * fade, least, g);
    f.Self(LampLightB) = f.Call(clamp, b * fade, least, b);
  } else {
    f.Self(LampLightR) = f.Call(clamp, Value(f.Self(LampLightMaxR)) * fade, least, f.Self(LampLightMaxR));
    f.Self(LampLightG) = f.Call(clamp, Value(f.Self(LampLightMaxG)) * fade, least, f.Self(LampLightMaxG));
    f.Self(LampLightB) = f.Call(clamp, Value(f.Self(LampLightMaxB)) * fade, least, f.Self(LampLightMaxB));
  }
  if (f.Self(House_Leaving).Truthy() || f.Self(Castle_Entering).Truthy()) strength = 0;
  f.Call(Lighting_UpdateTavinLight, Value(), strength,
         f.Array({f.Self(LampLightR), f.Self(LampLightG), f.Self(LampLightB)}));
}

BW_OBJECT_EVENT(oTavin, Step, 2) {
  if (Self(InitNewDungeon).Truthy()) LevelArrival(*this);
  if (Self(State) == 25 && !Global(MosaicDo).Truthy()) {
    Self(Warp_Engage) = false;
    Call(UpdateState, 1);
  }
  Self(SorvaneTakingItems) = Call(Sorvane_TakingItems);
  // The cape's own Destroy event takes Cape back to false.
  if (Self(SorvaneTakingItems).Truthy() && Self(Cape).Truthy()) Call(instance_destroy, oCape);
  LampLight(*this);
}

}  // namespace bw::game::tavin_end_step
