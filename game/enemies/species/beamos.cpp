// `oEnemy_Beamos`, the laser-eye statue: it never moves, and its eye circles its head. When the
// eye finds the hero in front of it, close and with no blocking wall between, the statue stops the
// eye, flashes through seven colours and fires a beam of lit points towards where he stood. An
// invisible wall over the body keeps everyone out of it.

#include <bit>
#include <cstdint>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_beamos {

using namespace species_frame;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Attack);
BW_VAR(FloorLevelStr);
BW_VAR(WallInst);
BW_VAR(EyeR);
BW_VAR(EyeA);
BW_VAR(EyeX);
BW_VAR(EyeY);
BW_VAR(EyePlacedX);
BW_VAR(EyePlacedY);
BW_VAR(EyePlacedA);
BW_VAR(EyePlacedR);
BW_VAR(EyeImgIndex);
BW_VAR(EyeMove);
BW_VAR(EyeMoveDelay);
BW_VAR(EyeLight);
BW_VAR(AngleToTavin);
BW_VAR(SightDistance);
BW_VAR(LaserPointSpacing);
BW_VAR(LaserPointsX);
BW_VAR(LaserPointsY);
BW_VAR(LaserPoints);
BW_VAR(LaserLights);
BW_VAR(LaserLength);
BW_VAR(Flashing);
BW_VAR(FlashColors);
BW_VAR(FlashColorIndex);
BW_VAR(FlashSpeed);
BW_VAR(CanShoot);
BW_VAR(CanShootDelay);
BW_VAR(Shooting);
BW_VAR(WallInit);
BW_VAR(ClosestWall);
BW_VAR(ClosestWallPosX);
BW_VAR(ClosestWallPosY);
BW_VAR(CheckForWater);
BW_VAR(RoomIndex);
BW_VAR(State);
BW_VAR(Hit_Started);
BW_VAR(StopWatch);
BW_VAR(Stoned);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColors);
BW_VAR(IsEnemy);
BW_VAR(BlockProjectiles);
BW_VAR(IsDoorEntrance);
BW_VAR(InView);
BW_VAR(Cape);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Beamos_EyeX);
BW_FUNCTION(Beamos_EyeY);
BW_FUNCTION(Beamos_Laser_Reset);
BW_FUNCTION(Beamos_Laser_MinPoint);
BW_FUNCTION(Beamos_Laser_Draw);
BW_FUNCTION(Beamos_Laser_Hit);
BW_FUNCTION(Beamos_DestroyLaserLights);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(Shield_Hit);
BW_FUNCTION(TavinHit);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_exists);
BW_FUNCTION(collision_point);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(point_distance);
BW_FUNCTION(point_direction);
BW_FUNCTION(angle_difference);
BW_FUNCTION(array_push);
BW_FUNCTION(array_length);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(abs);

namespace {
constexpr int sprEye = 136, sprPalette = 138;
constexpr int sndSpotted = 122, sndFired = 57;
constexpr double kEyeTurn = 6, kSightStep = 4, kAimRise = 6, kAimTolerance = 4, kShotLength = 60;
constexpr int kPointsPerStep = 3;

Value Rgb(double r, double g, double b) { return RoutineFrame::Array({r, g, b}); }

// The same number to the bit: the eye's place is a fixed sum of these, so equal inputs give the
// place it has already.
bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Places the eye on its orbit from where the statue stands and where the eye points, and notes
// those inputs beside the place.
void PlaceEye(RoutineFrame& f, double px, double py, double a, double r) {
  f.Self(EyeX) = f.Call(Beamos_EyeX);
  f.Self(EyeY) = f.Call(Beamos_EyeY);
  f.Self(EyePlacedX) = px;
  f.Self(EyePlacedY) = py;
  f.Self(EyePlacedA) = a;
  f.Self(EyePlacedR) = r;
}

// Every step the eye is placed anew. The place is a function of the statue's position, the eye's
// angle and its orbit alone, only the placement writes the two members it is kept in, and nothing
// watches them, so while none of those inputs has changed since the eye was last placed, placing
// it again would write the numbers already there: the statue stands still for nearly all of its
// life, and so does its eye between turns.
void FollowEye(RoutineFrame& f) {
  const double px = f.Self(x).Real(), py = f.Self(y).Real(), a = f.Self(EyeA).Real(), r = f.Self(EyeR).Real();
  if (!Same(px, f.Self(EyePlacedX).Real()) || !Same(py, f.Self(EyePlacedY).Real()) ||
      !Same(a, f.Self(EyePlacedA).Real()) || !Same(r, f.Self(EyePlacedR).Real()))
    PlaceEye(f, px, py, a, r);
}

// A wall of the wall family at the point, other than the statue's own, that stops sight and beam.
bool BlockingWallAt(RoutineFrame& f, const Value& px, const Value& py) {
  const Value w = f.Call(collision_point, px, py, asset::oWall, false, true);
  if (w == -4 || w == f.Self(WallInst)) return false;
  return f.Member(w, BlockProjectiles).Truthy() || f.Member(w, IsDoorEntrance).Truthy();
}

void DrawEye(RoutineFrame& f) {
  f.Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, sprPalette), f.Self(Index).Get());
  f.Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprEye), f.Self(EyeImgIndex).Get(), f.Self(EyeX).Get(),
         f.Self(EyeY).Get());
  f.Call(shader_reset);
}

// Looks along the eye for the hero: true when he stands in range, nearer than any blocking wall,
// and within a few degrees of where the eye points.
bool SeesHero(RoutineFrame& f) {
  const Value hero = Value(asset::oTavin);
  const Value ex = f.Self(EyeX), ey = f.Self(EyeY), a = f.Self(EyeA);
  const Value sight = f.Self(SightDistance), steps = sight / Value(kSightStep);
  f.Self(ClosestWall) = sight;
  // Nothing in the walk reads the last point looked at, so it is kept once the walk ends.
  Value px, py;
  for (int i = 1; Value(i) < steps; ++i) {
    px = ex + f.Call(lengthdir_x, kSightStep * i, a);
    py = ey + f.Call(lengthdir_y, kSightStep * i, a);
    if (BlockingWallAt(f, px, py)) {
      f.Self(ClosestWall) = f.Call(point_distance, ex, ey, px, py);
      break;
    }
  }
  if (!px.IsUndefined()) {
    f.Self(ClosestWallPosX) = px;
    f.Self(ClosestWallPosY) = py;
  }
  const Value ax = f.Member(hero, x).Get(), ay = f.Member(hero, y) - kAimRise;
  const Value d = f.Call(point_distance, ex, ey, ax, ay);
  f.Self(AngleToTavin) = f.Call(point_direction, ex, ey, ax, ay);
  return d <= f.Self(SightDistance) && d < f.Self(ClosestWall) &&
         f.Call(abs, f.Call(angle_difference, a, f.Self(AngleToTavin).Get())) <= kAimTolerance;
}

// The beam grows three points a step along the measured direction, hides the lights of the
// points no longer drawn, and ends at its head on the hero or a blocking wall.
void AdvanceBeam(RoutineFrame& f) {
  const Value room = f.Self(RoomIndex);
  const Value spacing = f.Self(LaserPointSpacing), angle = f.Self(AngleToTavin);
  Value nx, ny;
  for (int k = 0; k < kPointsPerStep; ++k) {
    const int32_t last = f.Self(LaserPoints).Int() - 1;
    nx = f.Self(LaserPointsX)[last].Get() + f.Call(lengthdir_x, spacing, angle);
    ny = f.Self(LaserPointsY)[last].Get() + f.Call(lengthdir_y, spacing, angle);
    f.Call(array_push, f.Self(LaserPointsX).Get(), nx);
    f.Call(array_push, f.Self(LaserPointsY).Get(), ny);
    f.Call(array_push, f.Self(LaserLights).Get(), f.Call(Lighting_CreateLight, room, nx, ny, 0.09, Rgb(0.9, 0.2, 0.2)));
    f.Self(LaserPoints) += 1;
  }
  const int32_t hidden = f.Call(Beamos_Laser_MinPoint).Int();
  for (int32_t i = 0; i < hidden; ++i)
    f.Call(Lighting_UpdateLight_Visible, room, f.Self(LaserLights)[i].Get(), false);
  if (f.Call(collision_point, nx, ny, asset::oTavin, false, true) != -4) {
    const Value statue = f.Self(id), attack = f.Self(Attack);
    for (With w(f, asset::oTavin); w.Next();)
      if (!f.Call(Shield_Hit, statue, nx, ny).Truthy()) f.Call(TavinHit, angle, 4, 16, attack);
    f.Call(Beamos_Laser_Hit, nx, ny);
  } else if (BlockingWallAt(f, nx, ny)) {
    f.Call(Beamos_Laser_Hit, nx, ny);
  }
}

// The first free step raises the invisible wall over the body.
void RaiseWall(RoutineFrame& f) {
  f.Call(WallObj_Create, Value("ObjsHigher_") + f.Self(FloorLevelStr).Get(), f.Self(x) - 8, f.Self(y) - 16, 2, 2);
  f.Member(f.Self(WallInst).Get(), IsEnemy) = true;
  f.Self(WallInit) = false;
}

// A knock-back takes the wall away for good.
void DropWall(RoutineFrame& f) { f.Call(instance_destroy, f.Self(WallInst).Get()); }

// Ready to shoot: the eye looks for the hero while it is in the camera's view and he wears no
// cape; on sight it stops, the flash begins and the spotting sound plays.
void LookForHero(RoutineFrame& f) {
  if (f.CallMethod(f.Member(Value(asset::oCamera), InView).Get(), f.Self(EyeX).Get(), f.Self(EyeY).Get()).Truthy() &&
      !f.Member(Value(asset::oTavin), Cape).Truthy() && SeesHero(f)) {
    f.Self(Flashing) = true;
    f.Self(EyeMove) = false;
    f.Self(CanShoot) = false;
    f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndSpotted), 1, false);
    f.Self(alarm)[2] = f.Self(FlashSpeed).Get();
  }
}

}  // namespace

BW_OBJECT_EVENT(oEnemy_Beamos, Create, 0) {
  Call(event_inherited);
  const Value level = Member(Global(Level).Get(), Index);
  if (level == 9) {
    Self(Index) = 1;
    Self(Attack) = 2.75;
  } else if (level == 12) {
    Self(Index) = 2;
    Self(Attack) = 3.5;
  } else {
    Self(Index) = 0;
    Self(Attack) = 2;
  }
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(x).Get(), Self(y).Get());
  Self(WallInst) = -4;
  Self(EyeR) = 5;
  Self(EyeA) = 0;
  PlaceEye(*this, Self(x).Real(), Self(y).Real(), Self(EyeA).Real(), Self(EyeR).Real());
  Self(EyeImgIndex) = 0;
  Self(EyeMove) = true;
  Self(EyeMoveDelay) = 4;
  Self(EyeLight) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(EyeX).Get(), Self(EyeY).Get(), 0.18,
                        Rgb(0.6, 0.6, 0.6));
  Self(AngleToTavin) = 0;
  Self(SightDistance) = 140;
  Call(Beamos_Laser_Reset);
  Self(LaserPointSpacing) = 3;
  Self(LaserLights) = Array({});
  Self(LaserLength) = 25;
  Self(Flashing) = false;
  Self(FlashColors) = Array({Rgb(1, 0, 0), Rgb(0, 0, 1), Rgb(1, 0, 0), Rgb(0, 1, 0), Rgb(1, 0, 0), Rgb(0, 0, 1),
                             Rgb(1, 0, 0)});
  Self(FlashColorIndex) = 0;
  Self(FlashSpeed) = 2;
  Self(CanShoot) = false;
  Self(CanShootDelay) = 16;
  Self(Shooting) = false;
  Self(WallInit) = true;
  Self(alarm)[0] = Self(EyeMoveDelay).Get();
  Self(alarm)[1] = Self(CanShootDelay).Get();
  Self(ClosestWall) = 0;
  Self(ClosestWallPosX) = 0;
  Self(ClosestWallPosY) = 0;
  Self(CheckForWater) = true;
}

// The eye turns; its glow hides while it is on the far side of the head.
BW_OBJECT_EVENT(oEnemy_Beamos, Alarm, 0) {
  if (Self(EyeMove).Truthy()) {
    const Value a = (Self(EyeA).Int() + int(kEyeTurn)) % 360;
    Self(EyeA) = a;
    Self(EyeImgIndex) = (a + 15) / Value(30);
    Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(EyeLight).Get(), Self(EyeX).Get(), Self(EyeY).Get());
    Call(Lighting_UpdateLight_Visible, Self(RoomIndex).Get(), Self(EyeLight).Get(), a < 48 || a > 142);
  }
  Self(alarm)[0] = Self(EyeMoveDelay).Get();
}

BW_OBJECT_EVENT(oEnemy_Beamos, Alarm, 1) { Self(CanShoot) = true; }

// The charging flash; after its last colour the beam leaves the eye.
BW_OBJECT_EVENT(oEnemy_Beamos, Alarm, 2) {
  Self(FlashColorIndex) += 1;
  if (Self(FlashColorIndex) >= Call(array_length, Self(FlashColors).Get())) {
    Self(Flashing) = false;
    Self(FlashColorIndex) = 0;
    Call(Beamos_Laser_Reset);
    Self(Shooting) = true;
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndFired), 1, false);
    Self(alarm)[3] = kShotLength;
  } else {
    Self(alarm)[2] = Self(FlashSpeed).Get();
  }
}

// The end of a shot, whether or not the beam struck already.
BW_OBJECT_EVENT(oEnemy_Beamos, Alarm, 3) {
  Call(Beamos_DestroyLaserLights);
  Call(Beamos_Laser_Reset);
  Self(EyeMove) = true;
  Self(alarm)[1] = Self(CanShootDelay).Get();
}

BW_OBJECT_EVENT(oEnemy_Beamos, Destroy, 0) {
  Call(event_inherited);
  Call(Beamos_DestroyLaserLights);
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(EyeLight).Get());
  if (Call(instance_exists, Self(WallInst).Get()).Truthy()) Call(instance_destroy, Self(WallInst).Get());
}

BW_OBJECT_EVENT(oEnemy_Beamos, Step, 0) {
  Call(event_inherited);
  FollowEye(*this);
  // A knock-back takes the wall away for good; on that step the alarms run.
  if (Self(Hit_Started).Truthy() && Self(State) == kKnockBack) {
    DropWall(*this);
    return;
  }
  if (HoldStep(*this)) return;
  if (Self(WallInit).Truthy()) RaiseWall(*this);
  if (Self(CanShoot).Truthy()) LookForHero(*this);
  if (Self(Shooting).Truthy()) AdvanceBeam(*this);
}

// Eye, beam and body in depth order: the beam and eye behind the head while the eye faces away.
BW_OBJECT_EVENT(oEnemy_Beamos, Draw, 0) {
  const bool farSide = Self(EyeA) < 180;
  if (farSide) {
    if (Self(Shooting).Truthy()) Call(Beamos_Laser_Draw);
    DrawEye(*this);
  }
  const Value palette = Value::Asset(ASSET_SPRITE, sprPalette);
  if (!Self(StopWatch).Truthy() && !Self(Stoned).Truthy()) {
    if (Self(State) != kKnockBack) {
      const bool flashing = Self(Flashing).Truthy();
      Call(PixelRender_Dim, !flashing, !flashing, true, palette, Self(Index).Get(), flashing,
           Self(FlashColors)[Self(FlashColorIndex).Int()].Get());
    } else {
      Call(PixelRender_Dim, true, true, true, palette, Self(Index).Get(), true,
           Global(KnockBackColors)[Self(KnockBackColorFrame).Int()].Get());
    }
  } else {
    Call(Enemy_PixelRender);
  }
  Call(draw_self);
  Call(shader_reset);
  if (!farSide) {
    DrawEye(*this);
    if (Self(Shooting).Truthy() && !Self(StopWatch).Truthy()) Call(Beamos_Laser_Draw);
  }
}

}  // namespace bw::game::species_beamos
