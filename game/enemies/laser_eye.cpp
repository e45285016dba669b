// The laser eye's beam: a list of points from the eye towards the hero, of which only the newest
// are shown, each with a room light. The routines here reset the beam to its one point at the
// eye, draw the visible points, place the eye on its orbit around the head, end the beam where it
// struck and take its lights down.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::laser_eye {

BW_VAR(EyeA);
BW_VAR(EyeR);
BW_VAR(EyeX);
BW_VAR(EyeY);
BW_VAR(LaserPointsX);
BW_VAR(LaserPointsY);
BW_VAR(LaserPoints);
BW_VAR(LaserLength);
BW_VAR(LaserLights);
BW_VAR(Shooting);
BW_VAR(RoomIndex);
BW_VAR(FloorLevelStr);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(Beamos_Laser_Reset);
BW_FUNCTION(Beamos_Laser_MinPoint);
BW_FUNCTION(Beamos_DestroyLaserLights);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(dcos);
BW_FUNCTION(dsin);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);

namespace {
constexpr int sprBeamPiece = 137;
constexpr int oLaserHit = 18;
constexpr double kHeadHeight = 19;
}  // namespace

BW_SCRIPT(Beamos_Laser_Reset) {
  // Fresh arrays: whoever still holds the old ones keeps their points.
  Self(LaserPointsX) = 0;
  Self(LaserPointsY) = 0;
  Self(LaserPointsX) = Array({Self(EyeX).Get()});
  Self(LaserPointsY) = Array({Self(EyeY).Get()});
  Self(LaserPoints) = 1;
  Self(Shooting) = false;
}

BW_SCRIPT(Beamos_Laser_Draw) {
  for (Value i = Call(Beamos_Laser_MinPoint); i < Self(LaserPoints); i = i + 1) {
    const int32_t k = i.Int();
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprBeamPiece), 0, Self(LaserPointsX)[k].Get(),
         Self(LaserPointsY)[k].Get());
  }
}

// Both run every step: plain numbers, read once, in the order the sums were always taken.
BW_SCRIPT(Beamos_EyeX) {
  const double turn = Call(dcos, Value(0) - Self(EyeA).Get()).Real();
  Return(Self(x).Real() + 2 * Self(EyeR).Real() * turn);
}

BW_SCRIPT(Beamos_EyeY) {
  const double turn = Call(dsin, Value(0) - Self(EyeA).Get()).Real();
  Return((Self(y).Real() - kHeadHeight) + Self(EyeR).Real() * turn);
}

BW_SCRIPT(Beamos_Laser_Hit) {
  Call(instance_create_layer, Arg(0), Arg(1), Value("ObjsHigher_") + Self(FloorLevelStr).Get(), oLaserHit);
  Call(Beamos_DestroyLaserLights);
  Call(Beamos_Laser_Reset);
}

BW_SCRIPT(Beamos_Laser_MinPoint) {
  const Value first = Self(LaserPoints) - Self(LaserLength);
  Return(first > 0 ? first : Value(0));
}

BW_SCRIPT(Beamos_DestroyLaserLights) {
  auto count = [this] {
    const Value lights = Self(LaserLights).Get();
    return Call(is_array, lights).Truthy() ? Call(array_length, lights).Int() : 0;
  };
  for (int32_t i = 0; i < count(); ++i)
    Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LaserLights)[i].Get());
  Self(LaserLights) = Array({});
}

}  // namespace bw::game::laser_eye
