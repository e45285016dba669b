// `oPitfall_Harry`, the platformer's hero: he runs left and right on the ground line, jumps on the
// "sword" verb with the direction of his take-off kept until he lands, never goes back past the
// window's furthest left edge, collects the treasures he touches and dies on touching a creature.
// The death flashes him twelve times before the cabinet takes the life. He draws himself into the
// cabinet's strip surface.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::pitfall_hero {

using asset::oPitfall_Enemy;
using asset::oPitfall_Treasure;
using asset::sndPitfall_Death;
using asset::sndPitfall_Jingle;
using asset::sndPitfall_Jump;
using asset::sndPitfall_Music;
using asset::sndPitfall_Pickup;
using asset::sPitfall_HarryAir;
using asset::sPitfall_HarryRun;
using asset::sPitfall_HarryStand;

BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(actionMoveLeft);
BW_VAR(actionMoveRight);
BW_VAR(actionJumping);
BW_VAR(Killed);
BW_VAR(KilledFlashCounter);
BW_VAR(KilledDone);
BW_VAR(Lives);
BW_VAR(State);
BW_VAR(CamXMin);
BW_VAR(HarryStartY);
BW_VAR(GameSurface);
BW_VAR(Music);
BW_VAR(Score);
BW_VAR(Points);
BW_VAR(Arcade_ActiveInst);
BW_VAR(ArcadeVP_Show);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_sprite_ext);

namespace {

constexpr int kPlaying = 4;
constexpr int kFlashSteps = 10, kFlashes = 12;
constexpr double kJumpSpeed = -1.5, kGravity = 0.1;

void Collect(RoutineFrame& f, const Value& cabinet, const Value& treasure) {
  f.Call(audio_play_sound, sndPitfall_Pickup, 1, false);
  if (f.Call(audio_is_playing, sndPitfall_Music).Truthy()) {
    f.Call(audio_stop_sound, f.Member(cabinet, Music));
    f.Member(cabinet, Music) = f.Call(audio_play_sound, sndPitfall_Jingle, 0.5, false);
  }
  f.Member(cabinet, Score) += f.Member(treasure, Points);
  f.Call(instance_destroy, treasure);
}

void Die(RoutineFrame& f, const Value& cabinet) {
  f.Call(audio_stop_sound, f.Member(cabinet, Music));
  f.Call(audio_play_sound, sndPitfall_Death, 1, false);
  f.Self(sprite_index) = sPitfall_HarryStand;
  f.Self(KilledFlashCounter) = kFlashes;
  f.Self(alarm)[0] = kFlashSteps;
  f.Self(Killed) = true;
}

}  // namespace

BW_OBJECT_EVENT(oPitfall_Harry, Create, 0) {
  Self(Dir) = 1;
  Self(vx) = 0;
  Self(vy) = 0;
  Self(actionMoveLeft) = false;
  Self(actionMoveRight) = false;
  Self(actionJumping) = false;
  Self(Killed) = false;
  Self(KilledFlashCounter) = kFlashes;
  Self(KilledDone) = false;
  Self(Lives) = 3;
}

BW_OBJECT_EVENT(oPitfall_Harry, Step, 0) {
  const Value cabinet = Global(Arcade_ActiveInst);
  if (Self(Killed).Truthy() || Member(cabinet, State) != kPlaying) return;
  Self(actionMoveLeft) = false;
  Self(actionMoveRight) = false;
  if (!Self(actionJumping).Truthy()) {
    if (Call(input_check, "left").Truthy()) Self(actionMoveLeft) = true;
    if (Call(input_check, "right").Truthy()) Self(actionMoveRight) = true;
    if (Call(input_check_pressed, "sword").Truthy()) {
      Self(actionJumping) = true;
      Self(vy) = kJumpSpeed;
      Call(audio_play_sound, sndPitfall_Jump, 1, false);
    }
  }
  // Running wins over the air: a take-off with a direction held keeps the running picture and
  // takes no gravity in that step; the take-off's vx is kept until the landing.
  if (Self(actionMoveRight).Truthy()) {
    Self(Dir) = 1;
    Self(vx) = 1;
    Self(sprite_index) = sPitfall_HarryRun;
  } else if (Self(actionMoveLeft).Truthy()) {
    Self(Dir) = -1;
    Self(vx) = -1;
    Self(sprite_index) = sPitfall_HarryRun;
  } else if (Self(actionJumping).Truthy()) {
    Self(vy) += kGravity;
    Self(sprite_index) = sPitfall_HarryAir;
  } else {
    Self(sprite_index) = sPitfall_HarryStand;
    Self(vx) = 0;
  }
  Self(x) += Self(vx);
  Self(y) += Self(vy);
  const Value leftWall = Member(cabinet, CamXMin) + 8;
  if (Self(x) < leftWall) Self(x) = leftWall;
  const Value ground = Member(cabinet, HarryStartY);
  if (Self(vy) != 0 && Self(y) >= ground) {
    Self(y) = ground;
    Self(actionJumping) = false;
    Self(vy) = 0;
  }
  const Value treasure = Call(instance_place, Self(x), Self(y), oPitfall_Treasure);
  if (treasure != -4) Collect(*this, cabinet, treasure);
  if (Call(instance_place, Self(x), Self(y), oPitfall_Enemy) != -4) Die(*this, cabinet);
}

// The death's flashing, every ten steps; it stops where it is once the arcade screen is gone.
BW_OBJECT_EVENT(oPitfall_Harry, Alarm, 0) {
  if (!Global(ArcadeVP_Show).Truthy()) return;
  Self(visible) = !Self(visible).Truthy();
  Self(KilledFlashCounter) -= 1;
  if (Self(KilledFlashCounter) == 0) {
    Self(KilledDone) = true;
    Self(visible) = true;
  } else {
    Self(alarm)[0] = kFlashSteps;
  }
}

BW_OBJECT_EVENT(oPitfall_Harry, Draw, 0) {
  Call(surface_set_target, Member(Global(Arcade_ActiveInst), GameSurface));
  Call(draw_sprite_ext, Self(sprite_index), Self(image_index), Self(x), Self(y), Self(Dir), 1, 0, 0xFFFFFF, 1);
  Call(surface_reset_target);
}

}  // namespace bw::game::pitfall_hero
