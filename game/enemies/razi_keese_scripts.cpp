// The Razi's splash as it comes out of the water (a ring of eight drops 16 pixels out, each told the
// angle it lies at, the splash at the centre and its sound) and the Keese's variant word, which
// names its sprites.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::razi_keese_scripts {

BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Angle);
BW_VAR(Type);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(audio_play_sound);

namespace {
constexpr int oRaziSplashDrop = 361;
constexpr int oRaziSplashCentre = 359;
constexpr int sndSplash = 174;
constexpr int kDrops = 8;
constexpr double kDropDistance = 16;
}  // namespace

BW_SCRIPT(Razi_Splash) {
  const double step = 360.0 / kDrops;
  const Value layer = Value("Objs_") + Self(FloorLevelStr).Get();
  // The splashes are drawn through the lighting of their floor level, which they have no way of
  // their own to know: each is given the Razi's, on whose layer it stands.
  for (int k = 0; k < kDrops; ++k) {
    const double angle = k * step;
    Value init = NewStruct();
    Member(init, Angle) = angle;
    Member(init, FloorLevel) = Self(FloorLevel).Get();
    Call(instance_create_layer, Self(x) + Call(lengthdir_x, kDropDistance, angle),
         Self(y) + Call(lengthdir_y, kDropDistance, angle), layer, oRaziSplashDrop, init);
  }
  Value centre = NewStruct();
  Member(centre, FloorLevel) = Self(FloorLevel).Get();
  Call(instance_create_layer, Self(x).Get(), Self(y).Get(), layer, oRaziSplashCentre, centre);
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndSplash), 1, false);
}

BW_SCRIPT(Keese_GetSpriteStr) { Return(Self(Type) == 0 ? "Keese" : "Chasupa"); }

}  // namespace bw::game::razi_keese_scripts
