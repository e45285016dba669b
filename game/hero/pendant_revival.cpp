// The revival ending of the death sequence: the pendant rises over the fallen hero amid sparkles,
// a ring of beams (`oTavinRevive`) circles him while he glows in the star colours, the pendant
// shatters and leaves the bags, the screen fades to white and back (the death controller's Step
// blocks 6 to 9), and play resumes with the hero at full health.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::pendant_revival {

using asset::oTavin;
using asset::oTavinRevive;
using asset::sTavinRevive_Beam0;
using asset::sTavinRevive_Beam1;

constexpr int oPotExplosion = 256;  // the breaking effect
using asset::oSparkle;  // the one-shot sparkle effect
constexpr int sndPendant = 109;
constexpr int sndBreak = 111;
constexpr int sndReviveChime = 112;
constexpr int sndBeam = 113;

BW_VAR(PendantAni);
BW_VAR(PendantAni_Y);
BW_VAR(ReviveTavin);
BW_VAR(FadeToWhite);
BW_VAR(StarColorIndex);
BW_VAR(PaletteIndex);
BW_VAR(TavinDead);
BW_VAR(RotDist);
BW_VAR(RotSpeed);
BW_VAR(RotDir);
BW_VAR(RotAngle);
BW_VAR(BeamPosX);
BW_VAR(BeamPosY);
BW_VAR(BeamColor);
BW_VAR(BeamSprites);
BW_VAR(BeamSprite);
BW_VAR(BeamSoundDelay);
BW_VAR(BeamColorDelay);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(audio_play_sound);
BW_FUNCTION(instance_create_depth);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(irandom_range);
BW_FUNCTION(Inventory_DeleteItemIndex);
BW_FUNCTION(array_create);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);

BW_OBJECT_EVENT(oTavinDeath, Alarm, 5) {
  Self(PendantAni) = true;
  Self(alarm)[10] = 1;
  Call(audio_play_sound, sndPendant, 1, false);
}

// The sparkles around the pendant, every 15 steps while it is shown.
BW_OBJECT_EVENT(oTavinDeath, Alarm, 10) {
  Call(instance_create_depth, Member(oTavin, x) + Call(irandom_range, -2, 8),
       Self(PendantAni_Y) + Call(irandom_range, -10, -2), Self(depth) - 40, oSparkle);
  if (Self(PendantAni).Truthy()) Self(alarm)[10] = 15;
}

BW_OBJECT_EVENT(oTavinDeath, Alarm, 6) {
  Self(ReviveTavin) = true;
  Member(oTavin, StarColorIndex) = 0;
  Call(instance_create_depth, Member(oTavin, x) + 4, Member(oTavin, y) - 5, Self(depth) - 10, oTavinRevive);
  Self(alarm)[7] = 90;
}

BW_OBJECT_EVENT(oTavinDeath, Alarm, 7) {
  Call(instance_destroy, oTavinRevive);
  Self(ReviveTavin) = false;
  Self(alarm)[8] = 60;
}

// The pendant shatters and one Pendant of Revival leaves the bags.
BW_OBJECT_EVENT(oTavinDeath, Alarm, 8) {
  const Value shards = Call(instance_create_depth, Member(oTavin, x) + 3, Self(PendantAni_Y) - 7, Self(depth) - 20,
                            oPotExplosion);
  Member(shards, PaletteIndex) = 0;
  Call(audio_play_sound, sndBreak, 1, false);
  Self(PendantAni) = false;
  Call(Inventory_DeleteItemIndex, 34, 3);
  Self(alarm)[9] = 80;
}

BW_OBJECT_EVENT(oTavinDeath, Alarm, 9) {
  Self(FadeToWhite) = true;
  Call(audio_play_sound, sndReviveChime, 1, false);
}

BW_OBJECT_EVENT(oTavinRevive, Create, 0) {
  Self(image_speed) = 0;
  Global(TavinDead) = false;
  Self(RotDist) = 16;
  Self(RotSpeed) = 45;
  Self(RotDir) = 1;  // the angle grows: anticlockwise on screen
  Self(RotAngle) = 0;
  Self(BeamPosX) = Call(array_create, 4, 0);
  Self(BeamPosY) = Call(array_create, 4, 0);
  Self(BeamColor) = 0;
  Self(BeamSprites) = Array({sTavinRevive_Beam0, sTavinRevive_Beam1});
  Self(BeamSprite) = Value(Self(BeamSprites))[0];
  Self(BeamSoundDelay) = 14;
  Self(alarm)[0] = 1;
  Self(BeamColorDelay) = 8;
  Self(alarm)[1] = Self(BeamColorDelay);
}

BW_OBJECT_EVENT(oTavinRevive, Alarm, 0) {
  Call(audio_play_sound, sndBeam, 1, false);
  Self(alarm)[0] = Self(BeamSoundDelay);
}

BW_OBJECT_EVENT(oTavinRevive, Alarm, 1) {
  Self(BeamColor) = Self(BeamColor).Truthy() ? 0 : 1;
  Self(BeamSprite) = Value(Self(BeamSprites))[Self(BeamColor).Int()];
  Self(alarm)[1] = Self(BeamColorDelay);
}

BW_OBJECT_EVENT(oTavinRevive, Step, 0) {
  Self(RotAngle) += Self(RotDir) * Self(RotSpeed);
  if (Value(Self(RotAngle)) < 0) Self(RotAngle) += 360;
  if (Value(Self(RotAngle)) >= 360) Self(RotAngle) -= 360;
  for (int i = 0; i < 4; ++i) {
    const Value angle = Self(RotAngle) + Value(15 * i);
    Self(BeamPosX)[i] = Self(x) + Call(lengthdir_x, Self(RotDist), angle);
    Self(BeamPosY)[i] = Self(y) + Call(lengthdir_y, Self(RotDist), angle);
  }
}

BW_FUNCTION(draw_sprite);

// Four points 15 degrees apart, each showing its own frame of the current beam colour.
BW_OBJECT_EVENT(oTavinRevive, Draw, 0) {
  for (int i = 0; i < 4; ++i)
    Call(draw_sprite, Self(BeamSprite), i, Value(Self(BeamPosX))[i], Value(Self(BeamPosY))[i]);
}

}  // namespace bw::game::pendant_revival
