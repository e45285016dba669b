// `oRazi`, the creature of the gem pond: a fixed scene on its own alarms that pauses the game,
// shakes the view, surfaces with a ring of splashes, thanks the hero for the gems, leaves an item
// at its spot and dives again. What it pays is chosen in razi_trade.cpp.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::razi {

using asset::oCamera;
using asset::oTavin;

BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(Started);
BW_VAR(Emerged);
BW_VAR(Talking);
BW_VAR(Done);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(y_base);
BW_VAR(GemPrize);
BW_VAR(PrizeClass);
BW_VAR(PrizeIndex);
BW_VAR(ChallengeOptions);
BW_VAR(Paused);
BW_VAR(Facing);
BW_VAR(ShakeAmount);
BW_VAR(DB_Inst);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(UpdateState);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Razi_Splash);
BW_FUNCTION(PixelRender_Normal);

namespace {
constexpr int32_t sRazi_Rising1 = 898, sRazi_Rising2 = 899, sRazi = 900;
constexpr int32_t sndRumble = 137;
constexpr int kDarkest = 3;
}  // namespace

BW_OBJECT_EVENT(oRazi, Create, 0) {
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x), Self(y));
  Self(LightIndex) = -1;
  // In the deepest darkness it brings a light, dark until it is up.
  if (Global(ChallengeOptions)[3] == kDarkest) {
    Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex), Self(x), Self(y) - Value(8), 1, Array({0.5, 0.5, 0.5}));
    Call(Lighting_UpdateLight_Visible, Self(RoomIndex), Self(LightIndex), false);
  }
  Self(visible) = false;
  Self(sprite_index) = sRazi_Rising1;
  Self(alarm)[0] = 60;
  Self(Started) = false;
  Self(Emerged) = false;
  Self(Talking) = false;
  Self(Done) = false;
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x), Self(y));
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel));
  Self(y_base) = Self(y);
  Self(GemPrize) = 0;
  Self(PrizeClass) = 0;
  Self(PrizeIndex) = 0;
  for (With w(*this, oTavin); w.Next();) {
    Self(Facing) = 1;
    Call(UpdateState, 0, Value());
  }
  Global(Paused) = true;
}

BW_OBJECT_EVENT(oRazi, Alarm, 0) {
  Self(Started) = true;
  Member(oCamera, ShakeAmount) = 0.5;
  // The camera ends the shake by itself should the surfacing never cut it short.
  Member(oCamera, alarm)[0] = 500;
  Call(audio_play_sound, sndRumble, 1, true);
  Self(alarm)[1] = 60;
}

BW_OBJECT_EVENT(oRazi, Alarm, 1) {
  Self(sprite_index) = sRazi_Rising2;
  Self(alarm)[2] = 60;
}

BW_OBJECT_EVENT(oRazi, Alarm, 2) {
  Call(Razi_Splash);
  Self(sprite_index) = sRazi;
  Self(Emerged) = true;
  Member(oCamera, alarm)[0] = 1;
  Call(audio_stop_sound, sndRumble);
  Self(alarm)[3] = 80;
}

BW_OBJECT_EVENT(oRazi, Alarm, 5) {
  Self(image_index) = 1;
  Self(alarm)[6] = 30;
}

BW_OBJECT_EVENT(oRazi, Alarm, 6) {
  Call(Razi_Splash);
  Self(image_index) = 0;
  Self(alarm)[7] = 12;
}

BW_OBJECT_EVENT(oRazi, Alarm, 7) { Call(instance_destroy); }

BW_OBJECT_EVENT(oRazi, Step, 0) {
  if (Self(Done).Truthy()) return;
  if (Self(Emerged).Truthy() && !Self(Talking).Truthy()) {
    if (Self(image_index).Get() >= 1) {
      Self(image_index) = 1;
      Self(image_speed) = 0;
    }
    Call(Lighting_UpdateLight_Visible, Self(RoomIndex), Self(LightIndex), true);
  }
  if (Self(Talking).Truthy() && !Call(instance_exists, Global(DB_Inst)).Truthy()) {
    Self(Done) = true;
    Self(image_index) = 1;
    Self(alarm)[4] = 30;
  }
}

BW_OBJECT_EVENT(oRazi, Draw, 0) {
  if (Self(Started).Truthy()) Call(PixelRender_Normal);
}

BW_OBJECT_EVENT(oRazi, Destroy, 0) { Call(Lighting_DestroyLight, Self(RoomIndex), Self(LightIndex)); }

}  // namespace bw::game::razi
