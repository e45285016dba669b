// `oCrystalSwitch`: a strike flips the level's switch-block colour, asks every switch block to
// re-check itself, and every lit crystal follows the new colour; struck, it stays deaf for 25
// steps. It throws off a sparkle near its top every 24 steps.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::crystal_switch {

BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(SparkleDelay);
BW_VAR(Hit);
BW_VAR(HitPause);
BW_VAR(LightID);
BW_VAR(WallInst);
BW_VAR(IsSwitchCrystal);
BW_VAR(RedColor);
BW_VAR(BlueColor);
BW_VAR(Toggle);
BW_VAR(Level);
BW_VAR(SwitchBlock_ActiveColor);

BW_FUNCTION(event_inherited);
BW_FUNCTION(irandom);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(Crystal_UpdateLightColor);
BW_FUNCTION(Lighting_DestroyLight);

namespace {
constexpr int32_t kCrystalSound = 85;
constexpr int32_t kSwitchBlock = 291;
constexpr int32_t kHitPauseSteps = 25;
}  // namespace

BW_OBJECT_EVENT(oCrystalSwitch, Create, 0) {
  Call(event_inherited);
  // A creator that gives no floor level leaves the crystal on the floor it stands on.
  if (!Call(variable_instance_exists, Self(id).Get(), "FloorLevel").Truthy())
    Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(SparkleDelay) = 24;
  Self(alarm)[1] = Self(SparkleDelay).Get();
  Self(Hit) = false;
  Self(HitPause) = false;
  Self(LightID) = -1;
  Self(WallInst) = -4;
  Self(IsSwitchCrystal) = false;
  Self(RedColor) = Array({1.2, 0.4, 0.4});
  Self(BlueColor) = Array({0.5, 0.5, 1.3});
}

BW_OBJECT_EVENT(oCrystalSwitch, Step, 0) {
  if (Self(Hit).Truthy() && !Self(visible).Truthy()) {
    Self(Hit) = false;
    return;
  }
  if (Self(Hit).Truthy() && !Self(HitPause).Truthy()) {
    const Value level = Global(Level);
    Member(level, SwitchBlock_ActiveColor) = Member(level, SwitchBlock_ActiveColor).Get().Truthy() ? 0 : 1;
    for (With w(*this, Value(kSwitchBlock)); w.Next();) Self(Toggle) = true;
    Self(Hit) = false;
    Self(HitPause) = true;
    Self(alarm)[0] = kHitPauseSteps;
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, kCrystalSound), 1, false);
  }
  if (Self(LightID).Get() != Value(-1) &&
      Self(image_index).Get() != Member(Global(Level), SwitchBlock_ActiveColor).Get())
    Call(Crystal_UpdateLightColor);
}

BW_OBJECT_EVENT(oCrystalSwitch, Alarm, 0) { Self(HitPause) = false; }

BW_OBJECT_EVENT(oCrystalSwitch, Alarm, 1) {
  Call(instance_create_layer, Self(x).Get() - Value(6) + Call(irandom, 12), Self(y).Get() - Value(14) + Call(irandom, 6),
       Value("ObjsHigher_") + Self(FloorLevelStr).Get(), asset::oSparkle);
  Self(alarm)[1] = Self(SparkleDelay).Get();
}

BW_OBJECT_EVENT(oCrystalSwitch, Destroy, 0) { Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightID).Get()); }

}  // namespace bw::game::crystal_switch
