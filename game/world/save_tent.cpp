// The save tent: the hero's action asks "Take a break? Save and quit?"; on yes the tent's fire
// place catches fire (once), the hero is put in the tent, the game pauses, and 25 steps later the
// save screen takes over. `oSaveTentFire` is the solid fire place below the tent.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::save_tent {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(TentFireInst);
BW_VAR(DB_Started);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(FireLit);
BW_VAR(AnimationEndDestroy);
BW_VAR(CanPause);
BW_VAR(Paused);
BW_VAR(LayerID_ObjsFloor_Upper);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(UpdateState);
BW_FUNCTION(PixelRender_Normal);

namespace {
constexpr int32_t kTentFire = 277;
constexpr int32_t kFireEffect = 137;
constexpr int32_t kHero = 218;
constexpr int32_t kSaveScreen = 275;
constexpr int32_t kCampFireSprite = 341;
constexpr int32_t kFireSound = 115;
constexpr int32_t kSaveDelay = 25;
}  // namespace

BW_OBJECT_EVENT(oSaveTent, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(TentFireInst) =
      Call(instance_create_layer, Self(x).Get() + Value(8), Self(y).Get() + Value(40), Self(layer).Get(), kTentFire);
  Self(DB_Started) = false;
}

BW_OBJECT_EVENT(oSaveTent, Step, 0) {
  if (!Self(DB_Started).Truthy()) return;
  if (Call(instance_exists, Global(DB_Inst).Get()).Truthy()) return;
  if (Global(DB_ExitCode).Get() == Value(1)) {
    const Value tentX = Self(x).Get(), tentY = Self(y).Get();
    for (With w(*this, Self(TentFireInst).Get()); w.Next();) {
      if (Self(FireLit).Truthy()) continue;
      const Value flames = Call(instance_create_layer, Self(x).Get() + Value(8), Self(y).Get() + Value(4),
                                Value("ObjsHigher_") + Self(FloorLevelStr).Get(), kFireEffect);
      Member(flames, sprite_index) = Value::Asset(ASSET_SPRITE, kCampFireSprite);
      Member(flames, AnimationEndDestroy) = false;
      Member(flames, CanPause) = false;
      Call(audio_play_sound, Value::Asset(ASSET_SOUND, kFireSound), 1, false);
      Self(FireLit) = true;
    }
    Self(alarm)[0] = kSaveDelay;
    for (With w(*this, Value(kHero)); w.Next();) {
      Self(x) = tentX + Value(16);
      Self(y) = tentY + Value(26);
      Self(layer) = Global(LayerID_ObjsFloor_Upper).Get();
      Call(UpdateState, 0, Value());
    }
    Global(Paused) = true;
  }
  Self(DB_Started) = false;
}

// The save screen saves, says so and offers to quit; it runs the pause from here on.
BW_OBJECT_EVENT(oSaveTent, Alarm, 0) {
  Call(instance_create_layer, Self(x).Get() - Value(12), Self(y).Get() - Value(100), "System", kSaveScreen);
}

BW_OBJECT_EVENT(oSaveTent, Draw, 0) { Call(PixelRender_Normal); }

BW_OBJECT_EVENT(oSaveTentFire, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Call(WallObj_Create, Value("Objs_") + Self(FloorLevelStr).Get(), Self(x).Get(), Self(y).Get(), 2, 2, Value(), Value(),
       Value());
  Self(FireLit) = false;
}

BW_OBJECT_EVENT(oSaveTentFire, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::save_tent
