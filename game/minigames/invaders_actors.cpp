// The moving objects of the invaders game, in the controller's 128 x 112 picture: the aliens (a
// parent with four kinds that differ only in the period of their swing), which dive in from the
// top and then swing and drift down until a shot destroys them or they reach the ship or the
// ground line, which ends the game; the player's ship with its repeating gun; its shots; and the
// explosions. Each draws itself into the controller's picture.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::invaders_actors {

using asset::oZedazid_MiniArcade_Alien;
using asset::oZedazid_MiniArcade_Alien1;
using asset::oZedazid_MiniArcade_Alien2;
using asset::oZedazid_MiniArcade_Alien3;
using asset::oZedazid_MiniArcade_Alien4;
using asset::oZedazid_MiniArcade_Explosion;
using asset::oZedazid_MiniArcade_Game;
using asset::oZedazid_MiniArcade_Laser;
using asset::oZedazid_MiniArcade_Ship;

// Actors move themselves once a step and read the picture size and Level straight from the
// controller, so a change of Level alters aliens already in flight. A shot's Step looks for an
// alien, raises the controller's Score and removes both. An alien's Step looks for the ground line
// or the ship and starts the end of the game: it sets GameOver on the ship and the aliens, whose
// Steps then return at once, and arms the controller's alarm 4, which carries on. The controller
// has to exist first, since the ship's Create reads its members.
BW_VAR(GameW);
BW_VAR(GameH);
BW_VAR(GameCentre);
BW_VAR(GameSurface);
BW_VAR(Level);
BW_VAR(Score);
BW_VAR(GenerateAliens);
BW_VAR(FlyTimeX);
BW_VAR(FlyTimeY);
BW_VAR(Spawned);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(ClampBuffer);
BW_VAR(Pattern);
BW_VAR(GameOver);
BW_VAR(Shoot);
BW_VAR(GunActive);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_depth);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_place);
BW_FUNCTION(place_meeting);
BW_FUNCTION(input_check);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(choose);
BW_FUNCTION(random);
BW_FUNCTION(clamp);
BW_FUNCTION(sign);
BW_FUNCTION(sin);
BW_FUNCTION(cos);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_self);

namespace {

Value Sound(int32_t index) { return Value::Asset(ASSET_SOUND, index); }

void DrawIntoGame(RoutineFrame& f) {
  f.Call(surface_set_target, f.Member(oZedazid_MiniArcade_Game, GameSurface).Get());
  f.Call(draw_self);
  f.Call(surface_reset_target);
}

void FireShot(RoutineFrame& f) {
  f.Call(instance_create_depth, f.Self(x).Get(), f.Self(y) - 8, f.Self(depth) + 5, oZedazid_MiniArcade_Laser);
}

}  // namespace

BW_OBJECT_EVENT(oZedazid_MiniArcade_Alien, Create, 0) {
  Self(FlyTimeX) = 0;
  Self(FlyTimeY) = 0;
  Self(Spawned) = false;
  Self(vx) = 0;
  Self(vy) = 2;
  Self(ClampBuffer) = 5;
  Self(Pattern) = 1;
  Self(GameOver) = false;
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Alien1, Create, 0) {
  Call(event_inherited);
  Self(Pattern) = 1;
}
BW_OBJECT_EVENT(oZedazid_MiniArcade_Alien2, Create, 0) {
  // The parent's Create has to run first: it writes Pattern 1, which would overwrite the kind's
  // own number if it ran later.
  Call(event_inherited);
  Self(Pattern) = 2;
}
BW_OBJECT_EVENT(oZedazid_MiniArcade_Alien3, Create, 0) {
  Call(event_inherited);
  Self(Pattern) = 3;
}
BW_OBJECT_EVENT(oZedazid_MiniArcade_Alien4, Create, 0) {
  Call(event_inherited);
  Self(Pattern) = 4;
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Alien, Step, 0) {
  if (Self(GameOver).Truthy()) return;
  const Value level = Member(oZedazid_MiniArcade_Game, Level);
  if (Self(Spawned).Truthy()) {
    // Pattern stretches the swing: with FlyTimeX growing by 0.15 a step, a full cycle takes about
    // 84 steps for Pattern 1 and about 335 for Pattern 4.
    Self(vx) = Call(cos, Self(FlyTimeX) / (2 * Self(Pattern)));
    // The sine averages out over its cycle of about 63 steps, leaving a downward drift of 0.3 plus
    // 0.05 per level, so 0.45 pixels a step at Level 3.
    Self(vy) = Call(sin, Self(FlyTimeY) / 1.5) + 0.3 + level * 0.05;
    Self(FlyTimeX) = Self(FlyTimeX) + 0.15;
    Self(FlyTimeY) = Self(FlyTimeY) + 0.15;
    // With GameH 112 the ground test trips once y exceeds 99. It uses the position before this
    // step's move, while the ship test looks ahead by the new velocity.
    if (Self(y) > Member(oZedazid_MiniArcade_Game, GameH) - 13 ||
        Call(place_meeting, Self(x) + Self(vx), Self(y) + Self(vy), oZedazid_MiniArcade_Ship).Truthy()) {
      // The ship is destroyed: every alien stops and the controller runs the destruction sequence.
      const Value ship = oZedazid_MiniArcade_Ship;
      Call(audio_play_sound, Sound(asset::sndZedazid_Explosion), 1, false);
      Call(instance_create_depth, Member(ship, x).Get(), Member(ship, y).Get(), Member(ship, depth) - 5,
           oZedazid_MiniArcade_Explosion);
      // The ship is hidden, not destroyed, because the controller's alarm 4 still reads its
      // position to place the later explosions.
      Member(ship, visible) = false;
      Member(ship, GameOver) = true;
      Member(oZedazid_MiniArcade_Game, alarm)[4] = 4;
      Member(oZedazid_MiniArcade_Game, GenerateAliens) = false;
      // The loop includes the alien running this Step. With the flag set on all of them, no second
      // alien can start the sequence again.
      for (With w(*this, Value(oZedazid_MiniArcade_Alien)); w.Next();) Self(GameOver) = true;
    }
  } else {
    // The dive slows by 0.075 a step from 2 and ends on the 27th step, at a speed of -0.025. Until
    // then vx is 0, so the alien comes straight down.
    Self(vy) = Self(vy) - 0.075;
    if (Self(vy) <= 0) {
      Self(FlyTimeX) = Call(random, 6.28);
      Self(Spawned) = true;
    }
  }
  Self(x) = Self(x) + Self(vx) + Call(sign, Self(vx).Get()) * level * 0.015;
  Self(y) = Self(y) + Self(vy);
  const Value width = Member(oZedazid_MiniArcade_Game, GameW), margin = Self(ClampBuffer);
  if (Self(x) + Self(vx) < margin || Self(x) + Self(vx) > width - margin - 1) {
    Self(x) = Call(clamp, Self(x).Get(), margin, width - margin - 1);
    // The cosine divides this jump by twice the Pattern, so it moves Pattern 1 on by a quarter
    // cycle but Pattern 4 by only a sixteenth. The jump repeats each step while the swing still
    // points past the margin.
    Self(FlyTimeX) = Self(FlyTimeX) + 3.14;
  }
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Alien, Draw, 0) { DrawIntoGame(*this); }

BW_OBJECT_EVENT(oZedazid_MiniArcade_Ship, Create, 0) {
  Self(vx) = 0;
  Self(Shoot) = false;
  Self(GunActive) = false;
  Self(GameOver) = false;
  Self(x) = Member(oZedazid_MiniArcade_Game, GameCentre).Get();
  Self(y) = Member(oZedazid_MiniArcade_Game, GameH) - 6;
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Ship, Step, 0) {
  if (Self(GameOver).Truthy()) return;
  const bool left = Call(input_check, "left").Truthy();
  const bool right = Call(input_check, "right").Truthy();
  const bool fire = Call(input_check, "sword").Truthy();
  Self(vx) = 0;
  if (left) Self(vx) = -2;
  if (right) Self(vx) = 2;
  Self(x) = Self(x) + Self(vx);
  Self(x) = Call(clamp, Self(x).Get(), 5, Member(oZedazid_MiniArcade_Game, GameW) - 5);
  if (fire) {
    // GunActive turns true only on a step without the button, so a press held since before the
    // ship appeared fires nothing. Shoot limits Step to one shot per press; the alarm fires the
    // rest.
    if (Self(GunActive).Truthy() && !Self(Shoot).Truthy()) {
      FireShot(*this);
      Self(alarm)[0] = 12;
      Self(Shoot) = true;
    }
  } else {
    Self(GunActive) = true;
    Self(Shoot) = false;
    Self(alarm)[0] = -1;
  }
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Ship, Alarm, 0) {
  if (Self(GameOver).Truthy()) return;
  Self(alarm)[0] = 12;
  FireShot(*this);
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Ship, Draw, 0) { DrawIntoGame(*this); }

BW_OBJECT_EVENT(oZedazid_MiniArcade_Laser, Create, 0) {
  Self(vy) = -6;
  Call(audio_play_sound, Sound(asset::sndZedazid_HeroShot), 1, false);
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Laser, Step, 0) {
  Self(y) = Self(y) + Self(vy);
  const Value alien = Call(instance_place, Self(x).Get(), Self(y).Get(), oZedazid_MiniArcade_Alien);
  // -4 means no instance. Asking for the parent object finds every kind, but returns a single
  // alien, so a shot scores at most once.
  if (alien != -4) {
    Member(oZedazid_MiniArcade_Game, Score) = Member(oZedazid_MiniArcade_Game, Score) + 1;
    Call(instance_create_depth, Member(alien, x).Get(), Member(alien, y).Get(), Self(depth) - 5,
         oZedazid_MiniArcade_Explosion);
    Call(instance_destroy, alien);
    Call(instance_destroy);
    Call(audio_play_sound,
         Call(choose, Sound(asset::sndZedazid_Explosion), Sound(asset::sndZedazid_RobotShot),
              Sound(asset::sndZedazid_HeroDeath)),
         1, false);
  }
  if (Self(y) < 0) Call(instance_destroy);
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Laser, Draw, 0) { DrawIntoGame(*this); }

BW_OBJECT_EVENT(oZedazid_MiniArcade_Explosion, Other, 7) { Call(instance_destroy); }

BW_OBJECT_EVENT(oZedazid_MiniArcade_Explosion, Draw, 0) { DrawIntoGame(*this); }

}  // namespace bw::game::invaders_actors
