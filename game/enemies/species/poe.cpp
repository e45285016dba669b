// `oEnemy_Poe`: a ghost floating 12 pixels up that passes through walls and drifts for ever along a
// closed curve stretched to its room, from a random point of it away from the doors. It carries a
// light. On level 4 it shows its second frame; on level 12 it is a stronger ghost with a frame per
// heading and its light hidden.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_poe {

using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(Attack);
BW_VAR(IgnoreWalls);
BW_VAR(Dir);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(RoomIndex);
BW_VAR(RoomFactorW);
BW_VAR(RoomFactorH);
BW_VAR(T);
BW_VAR(TInc);
BW_VAR(TDir);
BW_VAR(Frames);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(IsPoe);
BW_VAR(LightIndex);
BW_VAR(Setup);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(round);
BW_FUNCTION(irandom);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Poe_Update);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_UpdateLight_Pos);

namespace {
constexpr int sprPoe = 250, sprHeadingGhost = 165;
constexpr double kDoorClearance = 48;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Poe, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  const Value level = Global(Level).Get();
  const Value index = Member(level, Index);
  if (index == 4) {
    Self(image_index) = 1;
    Self(Attack) = 1;
  } else if (index == 12) {
    Self(sprite_index) = Value::Asset(ASSET_SPRITE, sprHeadingGhost);
    Self(Attack) = 2;
    Call(Enemy_SetEnergy, 6);
  } else {
    Self(image_index) = 0;
    Self(Attack) = 1.5;
    Call(Enemy_SetEnergy, 3);
  }
  Self(IgnoreWalls) = true;
  Self(Dir) = 1;
  Self(z) = 12;
  Call(ObjSetY, Self(y_base).Get());
  const Value room = Member(level, Rooms)[Self(RoomIndex).Int()];
  Self(RoomFactorW) = Member(room, GridW) == 2 ? 2 : 1;
  Self(RoomFactorH) = Member(room, GridH) == 2 ? 3 : 1;
  Self(T) = 0;
  Self(TInc) = 0.008;
  Self(TDir) = Call(choose, 1, -1);
  Self(Frames) = Call(round, 2 * M_PI / Self(TInc).Real());
  Call(Enemy_UpdateState, kWalking);
  Self(layer) = Global(LayerID_ObjsHighest).Get();
  Self(IsPoe) = Self(sprite_index) == Value::Asset(ASSET_SPRITE, sprPoe);
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.8,
                          RoutineFrame::Array({0.5, 0.45, 0.4}), Value());
  Call(Lighting_UpdateLight_Visible, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(IsPoe).Get());
  Self(Setup) = true;
}

// Its start: a random point of the curve, run on while it would start within 48 pixels of a door.
// Each run on is drawn anew, and a draw of 0 ends the search where it is.
BW_OBJECT_EVENT(oEnemy_Poe, Step, 1) {
  if (!Self(Setup).Truthy()) return;
  int n = Call(irandom, Self(Frames).Get()).Int();
  while (n > 0) {
    Call(Poe_Update);
    Self(x) = Self(x) + Self(vx);
    Call(ObjSetY, Self(y_base) + Self(vy));
    n -= 1;
    if (n <= 0 && Call(distance_to_object, asset::oDoor) < kDoorClearance) n += Call(irandom, 100).Int();
  }
  Self(Setup) = false;
}

BW_OBJECT_EVENT(oEnemy_Poe, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (species_frame::HoldStep(*this)) return;
  Call(Poe_Update);
}

BW_OBJECT_EVENT(oEnemy_Poe, Step, 2) {
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(x).Get(), Self(y).Get());
}

BW_OBJECT_EVENT(oEnemy_Poe, Draw, 0) {
  Call(Enemy_DrawShadow, Value(), Value());
  Call(Enemy_PixelRender, Value(), Value(), Value(), !Self(IsPoe).Truthy(), Value());
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(), Self(Dir).Get(), 1,
       0, 0xFFFFFF, 1);
  Call(shader_reset);
}

}  // namespace bw::game::species_poe
