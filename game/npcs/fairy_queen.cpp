// `oFairy_Queen`, the scene of a stone dropped into the wish pond: the wish is shown, the camera
// glides up while the song fades into the fairy song, the queen fades in with her light, grants
// the wish, fades out as the camera glides down to two new items, and the camera glides back
// before the game goes on. The queen drives it all from her Step and alarms, paused or not, and
// leaves at the end. A draw that allows no item class makes no item in its place.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::fairy_queen {

using asset::oCamera;
using asset::oDialogueBox;
using asset::oTavin;

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_alpha);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(MoveCamera1);
BW_VAR(MoveCamera2);
BW_VAR(MoveCamera3);
BW_VAR(CameraStartY);
BW_VAR(Start);
BW_VAR(Spawning);
BW_VAR(SpawnItems);
BW_VAR(ItemInst1);
BW_VAR(ItemInst2);
BW_VAR(Lighting);
BW_VAR(Override);
BW_VAR(Y);
BW_VAR(Paused);
BW_VAR(CurrentRoomY);

BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(UpdateState);
BW_FUNCTION(MsgBox);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(Probs_RandomItemClass);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(draw_self);

namespace {
constexpr int kIdle = 0, kStanding = 1;
constexpr int kQueenSource = 13, kFadeInSpawn = 10;
constexpr int kJingle = 172;
constexpr int kFairySong = 13, kWishRoomSong = 15;
}  // namespace

BW_OBJECT_EVENT(oFairy_Queen, Create, 0) {
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get() - Value(8), 1,
                          Array({0.8, 0.8, 0.8}));
  Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(), Array({0, 0, 0}));
  Self(image_alpha) = 0;
  Self(MoveCamera1) = false;
  Self(MoveCamera2) = false;
  Self(MoveCamera3) = false;
  Self(CameraStartY) = Member(oCamera, Y).Get();
  Self(Start) = false;
  Self(Spawning) = false;
  Self(SpawnItems) = false;
  Self(ItemInst1) = -4;
  Self(ItemInst2) = -4;
  Global(Paused) = true;
  Self(alarm)[0] = 40;
}

BW_OBJECT_EVENT(oFairy_Queen, Alarm, 0) {
  Call(MsgBox, "I wish for some new items.");
  Self(Start) = true;
}

BW_OBJECT_EVENT(oFairy_Queen, Alarm, 1) { Self(Spawning) = true; }

BW_OBJECT_EVENT(oFairy_Queen, Alarm, 2) {
  Call(MsgBox,
       "Young traveller, you have risked\\your life to bring me that stone,\\your wish is now granted.\\May these "
       "help you along your\\path.");
  Self(MoveCamera2) = true;
}

BW_OBJECT_EVENT(oFairy_Queen, Alarm, 3) {
  Self(MoveCamera3) = true;
  Call(Music_Fade, 0, 60, kWishRoomSong);
}

// The light follows the queen's opacity.
void UpdateLight(RoutineFrame& f) {
  const Value g = f.Self(image_alpha).Get() * Value(0.8);
  f.Call(Lighting_UpdateLight_RGB, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), RoutineFrame::Array({g, g, g}));
}

// One of the two items: none when the draw allowed no class.
Value SpawnItem(RoutineFrame& f, double dx) {
  const Value cls = f.Call(Probs_RandomItemClass, kQueenSource);
  if (cls == -1) return -4;
  return f.Call(ItemSpawn, cls, f.Self(x).Get() + Value(dx), f.Self(y).Get() + Value(140), kQueenSource, kFadeInSpawn, 0);
}

BW_OBJECT_EVENT(oFairy_Queen, Step, 0) {
  const Value camera = oCamera;
  if (Self(Start).Truthy() && !Call(instance_exists, oDialogueBox).Truthy()) {
    for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kIdle);
    Global(Paused) = true;
    Self(Start) = false;
    Self(MoveCamera1) = true;
    Member(camera, Override) = true;
  }
  if (Self(MoveCamera1).Truthy()) {
    Member(camera, Y) -= 1;
    if (Member(camera, Y) <= Global(CurrentRoomY).Get() + Value(16)) {
      Call(Music_Fade, 0, 80, kFairySong);
      Self(alarm)[1] = 80;
      Self(MoveCamera1) = false;
    }
  }
  if (Self(Spawning).Truthy()) {
    Self(image_alpha) += 0.01;
    if (Self(image_alpha) >= 1) {
      Self(image_alpha) = 1;
      Self(Spawning) = false;
      Self(alarm)[2] = 45;
    }
    UpdateLight(*this);
  }
  if (Self(MoveCamera2).Truthy() && !Call(instance_exists, oDialogueBox).Truthy()) {
    for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kIdle);
    Global(Paused) = true;
    Member(camera, Y) += 1;
    Self(image_alpha) -= 0.01;
    if (Self(image_alpha) <= 0) Self(image_alpha) = 0;
    UpdateLight(*this);
    if (Member(camera, Y) >= Global(CurrentRoomY).Get() + Value(140)) {
      Self(SpawnItems) = true;
      Self(MoveCamera2) = false;
    }
  }
  if (Self(SpawnItems).Truthy()) {
    Self(ItemInst1) = SpawnItem(*this, -40);
    Self(ItemInst2) = SpawnItem(*this, 40);
    Call(audio_play_sound, kJingle, 1, false);
    Self(alarm)[3] = 180;
    Self(SpawnItems) = false;
  }
  if (Self(MoveCamera3).Truthy()) {
    Member(camera, Y) -= 1;
    if (Member(camera, Y) <= Self(CameraStartY)) {
      Member(camera, Y) = Self(CameraStartY).Get();
      Member(Self(ItemInst1).Get(), Lighting) = true;
      Member(Self(ItemInst2).Get(), Lighting) = true;
      for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kStanding);
      Global(Paused) = false;
      Member(camera, Override) = false;
      Self(MoveCamera3) = false;
      Call(instance_destroy, Self(id).Get());
    }
  }
}

BW_OBJECT_EVENT(oFairy_Queen, Draw, 0) { Call(draw_self); }

BW_OBJECT_EVENT(oFairy_Queen, Destroy, 0) {
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
}

}  // namespace bw::game::fairy_queen
