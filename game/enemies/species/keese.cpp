// `oEnemy_Keese`, the bat: it rests until the hero comes within 32 pixels, takes off roughly
// towards him, flies a chain of arcs at 20 pixels up, then glides down and rests, unable to take
// off again for 60 steps. On the deep floors it is the stronger Chasupa.

#include <cmath>

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::keese {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Attack);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(IgnoreWalls);
BW_VAR(ContainInRoom);
BW_VAR(Speed);
BW_VAR(AngleDir);
BW_VAR(MaxZ);
BW_VAR(Land);
BW_VAR(CanFly);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(z);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Cape);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);

constexpr int oHero = 218;
constexpr double kTakeOffDistance = 32, kClimb = 0.5, kTurn = 3;

BW_OBJECT_EVENT(oEnemy_Keese, Create, 0) {
  Call(event_inherited);
  Self(Size) = 0;
  // Levels up to index 8 get type 0 and from index 9 type 1; the attack on the next line follows
  // from it.
  Self(Type) = Member(Global(Level).Get(), Index) > 8 ? 1 : 0;
  Self(Attack) = Self(Type) == 0 ? 0.25 : 1.5;
  Self(IgnoreWalls) = true;
  Self(ContainInRoom) = true;
  Self(Speed) = 1;
  Self(AngleDir) = 0;
  Self(MaxZ) = 20;
  Self(Land) = false;
  Call(Enemy_UpdateState, kStanding);
  // This has to come after the change to standing, which clears CanFly and starts the 60-step
  // wait, as it does on a landing.
  Self(CanFly) = true;  // a bat just placed may take off at once
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) - 2;
  Self(InWaterSprYOffset) = -2;
}

BW_OBJECT_EVENT(oEnemy_Keese, Alarm, 0) { Self(CanFly) = true; }

// Only marks the descent as due; the Step event does the sinking and clears the mark on touchdown.
BW_OBJECT_EVENT(oEnemy_Keese, Alarm, 1) { Self(Land) = true; }

// Re-arms itself, so the arcs follow one another for as long as it flies. At 3 degrees a step, a
// draw of 5 to 45 steps bends the path by about 15 to 135 degrees. The same sense may be drawn
// twice running, which simply lengthens the arc.
BW_OBJECT_EVENT(oEnemy_Keese, Alarm, 2) {
  Self(AngleDir) = Call(choose, -1, 1);
  Self(alarm)[2] = Call(irandom_range, 5, 45);
}

BW_OBJECT_EVENT(oEnemy_Keese, Step, 0) {
  Call(event_inherited);
  // Land and z are left alone, so a bat hit while gliding down goes on sinking: z 10 becomes 9.5
  // in this same step.
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (HoldStep(*this)) return;
  const Value state = Self(State);
  if (state == kStanding) {
    if (Self(CanFly).Truthy() && Call(distance_to_object, oHero) <= kTakeOffDistance && !Member(oHero, Cape).Truthy())
      Call(Enemy_UpdateState, kWalking);
  } else if (state == kWalking) {
    // The reversal comes before the turn: heading 270 becomes 450, wraps to 90, and only then
    // bends by 3 degrees.
    if (Self(WallCollide_X).Truthy() || Self(WallCollide_Y).Truthy()) Self(Dir) = std::fmod(Self(Dir).Real() + 180, 360.0);
    // fmod keeps the sign, so Dir can be negative: 1 with a turn of -3 gives -2, not 358.
    Self(Dir) = std::fmod((Self(Dir) + Self(AngleDir) * kTurn).Real(), 360.0);
    Self(vx) = Call(lengthdir_x, Self(Speed).Get(), Self(Dir).Get());
    Self(vy) = Call(lengthdir_y, Self(Speed).Get(), Self(Dir).Get());
    if (Self(Land).Truthy()) {
      Self(z) = Self(z) - kClimb;
      if (Self(z) <= 0) {
        Self(z) = 0;
        // Cleared before the state change, because over a hole that call sends it straight back
        // into flight, which has to begin with a climb.
        Self(Land) = false;
        Call(Enemy_UpdateState, kStanding);
      }
    } else if (Self(z) < Self(MaxZ)) {
      // Steps of 0.5 meet 20 exactly, so the climb from the ground takes 40 steps and never
      // overshoots.
      Self(z) = Self(z) + kClimb;
    }
  }
}

BW_OBJECT_EVENT(oEnemy_Keese, Draw, 0) {
  // The shadow goes first so that the bat is painted over it.
  Call(Enemy_DrawShadow);
  Call(event_inherited);
}

}  // namespace bw::game::keese
