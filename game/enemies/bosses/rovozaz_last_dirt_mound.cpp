// `oBoss_Rovozaz_Dirt2`, the last dirt mound: it churns for 60 unpaused steps, then the worm's
// head bursts out with the energy the worm has left, over a splash of sand and among a ring of
// rocks (four, eight for the last worm), and the mound is gone.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rovozaz_last_dirt_mound {

// Brings one worm back to the surface. Create starts the rumble and the countdown, Step keeps
// sound and animation in line with the pause, and the alarm builds the head, its list, the splash
// and the rocks before it removes the mound, whose Destroy event stops the rumble. ID picks the
// worm's slots in the controller's arrays, so it has to be right before the alarm fires.
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(ID);
BW_VAR(Sound);
BW_VAR(SoundPaused);
BW_VAR(LastImageSpeed);
BW_VAR(Paused);
BW_VAR(EnergyIndex);
BW_VAR(Energy);
BW_VAR(SectionInstList);
BW_VAR(DirtSplashInst);
BW_VAR(BossCount);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjPauseSound);
BW_FUNCTION(ObjPause);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(PixelRender_Normal);

namespace {

constexpr int oBoss_Rovozaz_C = 29, oBoss_Rovozaz_DirtSplash = 32, oBoss_Rovozaz_Rock = 33, oBoss_Rovozaz = 35;
constexpr int sndRumble = 137, sndBurst1 = 144, sndBurst2 = 145;
constexpr double kRockSpeed = 2.25;

// dx and dy are not normalised: a rock thrown along one axis flies at 2.25 pixels a step, a
// diagonal one at about 3.18.
void ThrowRock(RoutineFrame& f, double dx, double dy) {
  const Value rock = f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y).Get(), "ObjsFloor_Upper", oBoss_Rovozaz_Rock);
  RoutineFrame::Member(rock, vx) = dx * kRockSpeed;
  RoutineFrame::Member(rock, vy) = dy * kRockSpeed;
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt2, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  // A default; a worm number written after creation replaces it in time, as the alarm reads it
  // only later.
  Self(ID) = 0;
  Call(ObjSetImageSpeed, Self(image_speed).Get());
  Self(Sound) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndRumble), 1, false);
  Self(SoundPaused) = false;
  Self(alarm)[0] = 60;
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt2, Step, 0) {
  Self(SoundPaused) = Call(ObjPauseSound, Self(Sound).Get(), Self(SoundPaused).Get());
  if (Global(Paused).Truthy()) Call(ObjPause);
  else Self(image_speed) = Self(LastImageSpeed).Get();
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt2, Alarm, 0) {
  const Value controller(oBoss_Rovozaz_C);
  const int worm = Self(ID).Int();
  Value init = NewStruct();
  Member(init, ID) = Self(ID).Get();
  Member(init, FloorLevel) = 1;
  Member(init, ItemHolding) = -4;
  Member(init, SectionID) = 0;
  Member(init, RoomIndex) = 0;
  const Value head = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), "Objs_Upper", oBoss_Rovozaz, init);
  // Set after creation, so these values replace whatever the head's Create event gave them.
  Member(head, EnergyIndex) = Member(controller, EnergyIndex).Get();
  Member(head, Energy) = Member(controller, Energy)[worm].Get();
  const Value list = Member(controller, SectionInstList)[worm];
  // Drops the entries of the previous surfacing but keeps the list itself. The head has to be
  // entry 0, because Rovozaz_SectionDestroy counts the kill when it reaches that entry. No new
  // section is lost here, since the head releases its first one 8 steps later.
  Call(ds_list_clear, list);
  Call(ds_list_add, list, head);
  Member(controller, DirtSplashInst)[worm] =
      Call(instance_create_layer, Self(x).Get(), Self(y).Get(), "ObjsFloor_Upper", oBoss_Rovozaz_DirtSplash);
  Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, sndBurst1));
  Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, sndBurst2));
  ThrowRock(*this, 1, -1);
  ThrowRock(*this, -1, -1);
  ThrowRock(*this, 1, 1);
  ThrowRock(*this, -1, 1);
  // BossCount falls as each worm is beaten, so 1 means that this worm is the last.
  if (Member(controller, BossCount) == 1) {
    ThrowRock(*this, 1, 0);
    ThrowRock(*this, -1, 0);
    ThrowRock(*this, 0, 1);
    ThrowRock(*this, 0, -1);
  }
  Call(instance_destroy);
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt2, Draw, 0) { Call(PixelRender_Normal); }

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt2, Destroy, 0) { Call(audio_stop_sound, Self(Sound).Get()); }

}  // namespace bw::game::rovozaz_last_dirt_mound
