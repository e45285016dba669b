// The top sword's beam: a projectile that flies straight on from the hero's facing, hits only
// after its first four steps, flies on through pots and bushes and dies on anything else it hits,
// a wall or the edge of the view; the spinning arc of four frames that shows it, with its two
// colours, repeating sound and light; and the flash left where the arc goes.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::sword_beam {

// Splits the beam into two instances that fly side by side: one moves and hits, the other draws,
// sounds and lights. The beam's Create makes the arc and hands it room, speed and floor, and both
// then add the same velocity in their own Step. Destroying the beam destroys the arc, and the
// arc's Destroy leaves the flash at its last centre. A change to speed or to pausing has to be
// made in both, or picture and hit point drift apart.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_BUILTIN_VAR(object_index);
BW_VAR(Paused);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(RoomIndex);
BW_VAR(OutsideCameraDestroy);
BW_VAR(WallCollided);
BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(AllowCollision);
BW_VAR(BeamEffectInst);
BW_VAR(AnimationEndDestroy);
BW_VAR(RotDist);
BW_VAR(RotSpeed);
BW_VAR(RotDir);
BW_VAR(RotAngle);
BW_VAR(BeamPosX);
BW_VAR(BeamPosY);
BW_VAR(BeamColor);
BW_VAR(BeamSprites);
BW_VAR(BeamSprite);
BW_VAR(BeamColorDelay);
BW_VAR(BeamSoundDelay);
BW_VAR(BeamSound);
BW_VAR(LightIndex);
BW_VAR(LightStartStrength);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(array_create);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_pause_sound);
BW_FUNCTION(audio_resume_sound);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(CheckProjectileCollision);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Radius);

constexpr int32_t kBush = 42, kPot = 255;
constexpr int32_t kBeamSprite0 = 739, kBeamSprite1 = 740;
constexpr int32_t kBeamSoundIndex = 166;

BW_OBJECT_EVENT(oSwordBeam, Create, 0) {
  Call(event_inherited);
  const Value hero(asset::oTavin);
  Self(x) = Member(hero, x).Get();
  // Starts 6 above the hero's y, so a hero at 200 launches it at 194.
  Call(ObjSetY, Member(hero, y).Get() - Value(6));
  Self(FloorLevel) = Member(hero, FloorLevel).Get();
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(OutsideCameraDestroy) = true;
  Self(Speed) = 4.5;
  const Value facing = Member(hero, Facing), speed = Self(Speed);
  // One axis is written and the other keeps the value it already had, so it must be 0 before this
  // for a straight flight.
  if (facing == 1) Self(vy) = Value(0) - speed;
  else if (facing == 2) Self(vy) = speed;
  else if (facing == 3) Self(vx) = Value(0) - speed;
  else if (facing == 4) Self(vx) = speed;
  Self(AllowCollision) = false;
  // Alarm 0 opens collision after four steps; until then the beam passes over whatever it meets.
  Self(alarm)[0] = 4;
  // The engine sets these on the new instance before its Create event runs, and the arc's Create
  // already reads Speed and RoomIndex.
  const Value init = NewStruct();
  Member(init, RoomIndex) = Self(RoomIndex).Get();
  Member(init, Speed) = Self(Speed).Get();
  Member(init, FloorLevel) = Self(FloorLevel).Get();
  Self(BeamEffectInst) =
      Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), asset::oSwordBeam_Effect, init);
}

BW_OBJECT_EVENT(oSwordBeam, Alarm, 0) { Self(AllowCollision) = true; }

BW_OBJECT_EVENT(oSwordBeam, Step, 0) {
  // The beam's own alarm is not held by a pause.
  if (Global(Paused).Truthy()) return;
  Self(x) = Self(x).Get() + Self(vx).Get();
  // The move starts from y_base, not y, and goes through ObjSetY, which the launch uses too.
  Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
  if (Self(AllowCollision).Truthy()) {
    const Value hit = Call(CheckProjectileCollision, Self(FloorLevel).Get());
    if (hit != -4) {
      const Value kind = Member(hit, object_index);
      // A pot or bush found here does not end the flight, and the step goes on to the parent's
      // part. Any other hit returns at once and skips it.
      if (kind != kPot && kind != kBush) {
        Call(instance_destroy);
        return;
      }
    }
  }
  Call(event_inherited);
  // Read after the parent's step has run.
  if (Self(WallCollided).Truthy()) Call(instance_destroy);
}

BW_OBJECT_EVENT(oSwordBeam, Destroy, 0) {
  Call(event_inherited);
  Call(instance_destroy, Self(BeamEffectInst).Get());
}

BW_OBJECT_EVENT(oSwordBeam_Effect, Create, 0) {
  Call(event_inherited);
  // The animation stands still because Draw picks the four frames itself.
  Self(image_speed) = 0;
  Self(AnimationEndDestroy) = false;
  Self(RotDist) = 16;
  Self(RotSpeed) = 45;
  Self(RotDir) = 1;
  Self(RotAngle) = 0;
  // All four frames start at the centre, so a Draw that comes before the first Step has positions
  // to use.
  Self(BeamPosX) = Call(array_create, 4, Self(x).Get());
  Self(BeamPosY) = Call(array_create, 4, Self(y).Get());
  Self(BeamColor) = 0;
  Self(BeamSprites) = Array({Value::Asset(ASSET_SPRITE, kBeamSprite0), Value::Asset(ASSET_SPRITE, kBeamSprite1)});
  Self(BeamSprite) = Self(BeamSprites)[Self(BeamColor).Get().Int()].Get();
  Self(BeamSoundDelay) = 14;
  // The sound starts after one step and then repeats every 14, while the colour changes every 8.
  Self(alarm)[0] = 1;
  Self(BeamColorDelay) = 8;
  Self(alarm)[1] = Self(BeamColorDelay).Get();
  Self(BeamSound) = -4;
  Self(vx) = 0;
  Self(vy) = 0;
  // The facing comes from the hero again, since the values handed over do not include it. It sets
  // the angle the arc starts from, and facing 4 alone turns it clockwise.
  const Value facing = Member(Value(asset::oTavin), Facing), speed = Self(Speed);
  if (facing == 1) {
    Self(vy) = Value(0) - speed;
  } else if (facing == 2) {
    Self(vy) = speed;
    Self(RotAngle) = 180;
  } else if (facing == 3) {
    Self(vx) = Value(0) - speed;
    Self(RotAngle) = 90;
  } else if (facing == 4) {
    Self(vx) = speed;
    Self(RotAngle) = 90;
    Self(RotDir) = -1;
  }
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 1, Array({0.7, 0.7, 0.7}), Value());
}

BW_OBJECT_EVENT(oSwordBeam_Effect, Alarm, 0) {
  Self(BeamSound) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kBeamSoundIndex), 1, false);
  Self(alarm)[0] = Self(BeamSoundDelay).Get();
}

BW_OBJECT_EVENT(oSwordBeam_Effect, Alarm, 1) {
  // The flip gives a truth value, which Int() turns into index 0 or 1 of the sprite pair.
  Self(BeamColor) = !Self(BeamColor).Truthy();
  Self(BeamSprite) = Self(BeamSprites)[Self(BeamColor).Get().Int()].Get();
  Self(alarm)[1] = Self(BeamColorDelay).Get();
}

BW_OBJECT_EVENT(oSwordBeam_Effect, Step, 0) {
  if (Global(Paused).Truthy()) {
    // Raises the alarms by as much as the engine lowers them, so sound and colour keep their
    // remaining time through a pause.
    Call(ObjIncAlarms);
    if (Self(BeamSound) != -4) Call(audio_pause_sound, Self(BeamSound).Get());
    return;
  }
  if (Self(BeamSound) != -4) Call(audio_resume_sound, Self(BeamSound).Get());
  Self(x) = Self(x).Get() + Self(vx).Get();
  Self(y) = Self(y).Get() + Self(vy).Get();
  // A turn of 45 per step leaves the range 0 to 360 by less than one circle, so a single
  // correction is enough: from 0 turning clockwise, -45 becomes 315.
  Self(RotAngle) = Self(RotAngle).Get() + Self(RotDir).Get() * Self(RotSpeed).Get();
  if (Self(RotAngle).Get() < 0) Self(RotAngle) = Self(RotAngle).Get() + Value(360);
  if (Self(RotAngle).Get() >= 360) Self(RotAngle) = Self(RotAngle).Get() - Value(360);
  for (int32_t i = 0; i < 4; ++i) {
    // The frames trail 15 degrees apart on a circle of radius 16; at angle 45 they sit at 45, 60,
    // 75 and 90. The sum may pass 360, which does not matter to lengthdir.
    const Value angle = Self(RotAngle).Get() + Value(i * 15);
    Self(BeamPosX)[i] = Self(x).Get() + Call(lengthdir_x, Self(RotDist).Get(), angle);
    Self(BeamPosY)[i] = Self(y).Get() + Call(lengthdir_y, Self(RotDist).Get(), angle);
  }
  // The light follows frame 0 on the circle, not the centre, so it must come after the loop.
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(BeamPosX)[0].Get(),
       Self(BeamPosY)[0].Get());
  const bool second = Self(BeamColor).Truthy();
  Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       second ? Array({0.2, 0.4, 0.7}) : Array({0.7, 0.4, 0.2}));
}

BW_OBJECT_EVENT(oSwordBeam_Effect, Draw, 0) {
  for (int32_t i = 0; i < 4; ++i)
    Call(draw_sprite, Self(BeamSprite).Get(), i, Self(BeamPosX)[i].Get(), Self(BeamPosY)[i].Get());
}

BW_OBJECT_EVENT(oSwordBeam_Effect, Destroy, 0) {
  const Value init = NewStruct();
  Member(init, FloorLevel) = Self(FloorLevel).Get();
  // Uses the arc's centre, which is not held to the circle its frames run on.
  Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), asset::oSwordBeamHit, init);
}

BW_OBJECT_EVENT(oSwordBeamHit, Create, 0) {
  Call(event_inherited);
  Self(LightStartStrength) = 1.75;
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(),
                          Self(LightStartStrength).Get(), Array({0.7, 0.4, 0.1}), Value());
}

// The light fades from its start towards 1.0 over the flash's animation.
BW_OBJECT_EVENT(oSwordBeamHit, Step, 0) {
  // Halfway through the animation this is 1.75 - 0.5 * 0.75 = 1.375. The index stays below the
  // number of frames, so 1.0 is approached from above.
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       Self(LightStartStrength).Get() - (Self(image_index).Get() / Self(image_number).Get()) * Value(0.75));
}

}  // namespace bw::game::sword_beam
