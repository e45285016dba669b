// Waterfalls: `oWaterfall`, the falling sheet, cuts the ceiling above it, makes its foot and owns
// a looping water sound whose loudness follows the hero's distance. The sound fades out when a
// room transition leads away or the hero goes into a house, and back in when a transition leads
// into its room or he leaves a house. `oWaterfall_Base`, the foot, only draws.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::waterfall {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_height);
BW_VAR(W);
BW_VAR(H);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(SoundID);
BW_VAR(SoundPaused);
BW_VAR(SoundPlaying);
BW_VAR(SoundFadeIn);
BW_VAR(TavinLeavingHouse);
BW_VAR(Color);
BW_VAR(BaseInst);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(TMID_Tiles_Ceiling);
BW_VAR(TransitionRoomIndex);
BW_VAR(RoomTransition);
BW_VAR(House_Entering);

BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(audio_sound_get_gain);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(sprite_get_height);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(point_distance);
BW_FUNCTION(clamp);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender);

namespace {
constexpr int32_t kBase = 341;
constexpr int32_t kCamera = 43, kHero = 218;
constexpr int32_t kWaterSound = 175;
constexpr int32_t kFootSprite = 864, kPaletteSprite = 865;
constexpr int32_t kDarkLevel = 10;
// `kResumeGain` is both the volume a returning sound fades towards and the top of the range the
// distance volume is clamped to.
constexpr double kResumeGain = 0.6, kFadeMs = 600;

// The sheet and its foot share this drawing but measure their height differently, so the caller
// passes it. `shader_reset` comes last so that what draws next is not recoloured.
void DrawStretched(RoutineFrame& f, const Value& height) {
  f.Call(PixelRender, true, true, true, Value::Asset(ASSET_SPRITE, kPaletteSprite), f.Self(Color).Get(), false,
         RoutineFrame::Array({}), Value(), Value());
  f.Call(draw_sprite_stretched, f.Self(sprite_index).Get(), f.Self(image_index).Get(), f.Self(x).Get(), f.Self(y).Get(),
         f.Self(W).Get(), height);
  f.Call(shader_reset);
}
}  // namespace

BW_OBJECT_EVENT(oWaterfall, Create, 0) {
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x).Get(), Self(y).Get());
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  // The loop starts at gain 0 and is never restarted: later code just moves its gain, so `SoundID`
  // stays valid until Destroy.
  Self(SoundID) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kWaterSound), 1, true, 0);
  // Paused here means faded to silence. `SoundPaused` and `SoundPlaying` are opposites and change
  // together.
  Self(SoundPaused) = true;
  Self(SoundPlaying) = false;
  Self(SoundFadeIn) = false;
  Self(TavinLeavingHouse) = false;
  Self(Color) = Member(Global(Level), Index).Get() == Value(kDarkLevel) ? 1 : 0;
  // Two rows of the ceiling over the waterfall's width are emptied.
  for (int32_t i = 0; Value(i) < Self(W).Get() / Value(8); ++i) {
    // The loop runs while i is below W / 8, so a width of 24 clears columns at x, x + 8 and x +
    // 16.
    const Value px = Self(x).Get() + Value(8 * i);
    Call(tilemap_set_at_pixel, Global(TMID_Tiles_Ceiling).Get(), 0, px, Self(y).Get());
    Call(tilemap_set_at_pixel, Global(TMID_Tiles_Ceiling).Get(), 0, px, Self(y).Get() + Value(8));
  }
  // The sheet gives up the foot's height before `H` is used below. With H 80 and a foot 16 high,
  // the sheet is 64 high and the foot starts at y + 64.
  Self(H) -= Call(sprite_get_height, Value::Asset(ASSET_SPRITE, kFootSprite));
  const Value values = NewStruct();
  Member(values, W) = Self(W).Get();
  Member(values, H) = Self(H).Get();
  Member(values, Color) = Self(Color).Get();
  Self(BaseInst) = Call(instance_create_layer, Self(x).Get(), Self(y).Get() + Self(H).Get(), "ObjsFloor_Lower", kBase, values);
}

// End Step
BW_OBJECT_EVENT(oWaterfall, Step, 2) {
  const bool transition = Member(Value(kCamera), RoomTransition).Get() != Value(0);
  const bool intoThisRoom = Global(TransitionRoomIndex).Get() == Self(RoomIndex).Get();
  if (Self(SoundPaused).Truthy() && ((transition && intoThisRoom) || Self(TavinLeavingHouse).Truthy())) {
    // The fade aims at 0.6 whatever the distance. That lies above the 0.5 the distance formula can
    // reach, so the gain is sure to meet the target and end the fade-in.
    Call(audio_sound_gain, Self(SoundID).Get(), kResumeGain, kFadeMs);
    Self(SoundFadeIn) = true;
    Self(SoundPaused) = false;
    Self(SoundPlaying) = true;
    Self(TavinLeavingHouse) = false;
  }
  // A silent waterfall leaves here, so a fade-out in progress is not overwritten by the distance
  // volume.
  if (!Self(SoundPlaying).Truthy()) return;
  const Value distance = Call(point_distance, Self(x).Get() + Value(8), Self(y).Get() + Value(52),
                              Member(Value(kHero), x).Get(), Member(Value(kHero), y).Get());
  // The volume falls in a straight line: 0.5 at distance 0, 0.25 at 115, and silence from 230 on.
  const Value target = Call(clamp, Value(0.5) - distance / Value(460), 0, kResumeGain);
  if (Self(SoundFadeIn).Truthy()) {
    // While the fade-in runs, no other gain is set, since that would replace it.
    if (Call(audio_sound_get_gain, Self(SoundID).Get()) >= target) Self(SoundFadeIn) = false;
  } else {
    Call(audio_sound_gain, Self(SoundID).Get(), target, 0.1);
  }
  // This test comes after the distance volume so that the fade to 0 is the step's last word on the
  // gain.
  if ((transition && !intoThisRoom) || Member(Value(kHero), House_Entering).Truthy()) {
    Call(audio_sound_gain, Self(SoundID).Get(), 0, kFadeMs);
    Self(SoundPaused) = true;
    Self(SoundPlaying) = false;
  }
}

BW_OBJECT_EVENT(oWaterfall, Destroy, 0) {
  // A looping sound outlives the instance that started it, so it has to be stopped by hand.
  Call(audio_stop_sound, Self(SoundID).Get());
  Call(instance_destroy, Self(BaseInst).Get());
}

BW_OBJECT_EVENT(oWaterfall, Draw, 0) { DrawStretched(*this, Self(H).Get()); }

BW_OBJECT_EVENT(oWaterfall_Base, Draw, 0) { DrawStretched(*this, Self(sprite_height).Get()); }

}  // namespace bw::game::waterfall
