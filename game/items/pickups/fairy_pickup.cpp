// The fairy pickup (and __Fairy): it hovers over its shadow and wanders inside the room the hero
// was in when it appeared, turning every 15 to 45 steps, bouncing off a margin 16 pixels inside
// the room's edges and bobbing between heights 2 and 16. It drifts slowly and out of reach for its
// first 30 steps. Its Step, Draw and Alarm 0 are its own, not the parent's.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::fairy_pickup {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_VAR(FloorLevel);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(Get_Sound);
BW_VAR(Get_Allowed);
BW_VAR(z);
BW_VAR(z_min);
BW_VAR(z_max);
BW_VAR(y_base);
BW_VAR(Speed);
BW_VAR(ZSpeed);
BW_VAR(LastImageSpeed);
BW_VAR(Setup);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(NewZ);
BW_VAR(Dir);
BW_VAR(ContainX1);
BW_VAR(ContainY1);
BW_VAR(ContainX2);
BW_VAR(ContainY2);
BW_VAR(x2);
BW_VAR(y2);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Index);
BW_VAR(CurrentRoomIndex);
BW_VAR(Paused);
BW_VAR(Lighting);
BW_VAR(Palette);
BW_VAR(PaletteSpr);
BW_VAR(ShadowSpr);
BW_VAR(LargeMapItems);
BW_VAR(RoomSongIndex);
BW_VAR(Music_LevelSongIndex);
// The global variable shares its name with the script function declared below, so it needs a C++
// name of its own.
BW_VAR_AS(Fairy_NewDir_global, "Fairy_NewDir");

BW_FUNCTION(event_inherited);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(random_range);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(sign);
BW_FUNCTION(clamp);
BW_FUNCTION(floor);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjPause);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(instance_number);
BW_FUNCTION(Fairy_NewDir);

constexpr int32_t kFairy = 173;
constexpr int32_t kBothFloors = 2;
constexpr int32_t kFairySound = 107;
constexpr int32_t kFairySong = 13;
constexpr double kMargin = 16;

BW_GLOBAL_SCRIPT(__Fairy) { Global(Fairy_NewDir_global) = FunctionValue(Fairy_NewDir); }

BW_OBJECT_EVENT(oItem_Fairy, Create, 0) {
  Call(event_inherited);
  Self(FloorLevel) = kBothFloors;
  Self(layer) = Global(LayerID_ObjsHighest).Get();
  Self(Get_Sound) = Value::Asset(ASSET_SOUND, kFairySound);
  Self(z) = 8;
  Self(z_min) = 2;
  Self(z_max) = 16;
  // y_base does not change here; the call brings y in line with the new height. With y_base 600
  // and z 8, y becomes 592.
  Call(ObjSetY, Self(y_base).Get());
  Self(Speed) = 0.25;
  // Alarm 0 ends the slow start by setting Get_Allowed.
  Self(alarm)[0] = 30;
  Self(ZSpeed) = 0.2;
  // Step puts this speed back on every unpaused step, which restarts the animation after a pause
  // has stopped it.
  Self(LastImageSpeed) = Self(image_speed).Get();
  Self(Setup) = true;
  // This comes last because it reads Speed, ZSpeed, z and the height limits set above. It also
  // starts the alarm 1 chain.
  Call(Fairy_NewDir);
}

BW_SCRIPT(Fairy_NewDir) {
  const Value dir = Call(irandom, 360);
  // Until alarm 0 has set Get_Allowed, the speed stays at the 0.25 from Create; after that each
  // turn draws a new one.
  if (Self(Get_Allowed).Truthy()) Self(Speed) = Call(random_range, 0.5, 1);
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), dir);
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), dir);
  // NewZ only decides whether the fairy climbs or sinks; nothing stops it there. From z 8 with
  // NewZ 12, vz is 0.2, and 30 steps later z is 14. If NewZ equals z, vz is 0 and it flies level.
  Self(NewZ) = Call(irandom_range, Self(z_min).Get(), Self(z_max).Get());
  Self(vz) = Call(sign, Self(NewZ).Get() - Self(z).Get()) * Self(ZSpeed).Get();
  Self(Dir) = Self(vx) >= Value(0) ? 1 : -1;
  // Alarm 1 calls this script again, so each turn schedules the next one.
  Self(alarm)[1] = Call(irandom_range, 15, 45);
}

// The room is looked up at the time of the call, so Destroy may see a different room from the one
// whose bounds were stored at setup.
static Value HeroRoom() {
  return RoutineFrame::Member(RoutineFrame::Global(Level), Rooms)[RoutineFrame::Global(CurrentRoomIndex).Int()].Get();
}

// The begin step runs before the normal Step, so the bounds exist before the first bounce test.
// They are taken once and do not follow the hero into another room. A room from 256 to 511 gives
// 272 to 495.
BW_OBJECT_EVENT(oItem_Fairy, Step, 1) {
  if (!Self(Setup).Truthy()) return;
  const Value room = HeroRoom();
  Self(ContainX1) = Member(room, x).Get() + Value(kMargin);
  Self(ContainY1) = Member(room, y).Get() + Value(kMargin);
  Self(ContainX2) = Member(room, x2).Get() - Value(kMargin);
  Self(ContainY2) = Member(room, y2).Get() - Value(kMargin);
  Self(Setup) = false;
}

BW_OBJECT_EVENT(oItem_Fairy, Step, 0) {
  if (Global(Paused).Truthy()) {
    // Returning here skips all movement; the tests expect ObjPause to stop the animation and hold
    // the alarms.
    Call(ObjPause);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  Self(x) += Self(vx).Get();
  // The height is updated before ObjSetY, so that y is worked out from this step's z.
  Self(z) = Call(clamp, Self(z).Get() + Self(vz).Get(), Self(z_min).Get(), Self(z_max).Get());
  Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
  // Both bounce tests use the velocity the step moved with, since vx and vy may be reversed below.
  const Value vxNow = Self(vx), vyNow = Self(vy);
  // The direction counts as well as the position: a fairy outside the box but flying inwards is
  // left alone, where a test of position alone would turn it back out. With vx -1, x 270 moves to
  // 269, is clamped to 272 and leaves with vx 1.
  if ((vxNow < Value(0) && Self(x) < Self(ContainX1).Get()) || (vxNow > Value(0) && Self(x) > Self(ContainX2).Get())) {
    Self(x) = Call(clamp, Self(x).Get(), Self(ContainX1).Get(), Self(ContainX2).Get());
    Self(vx) = Value(0) - vxNow;
  }
  // The vertical test uses y_base, the ground position, because y also contains the height.
  if ((vyNow < Value(0) && Self(y_base) < Self(ContainY1).Get()) ||
      (vyNow > Value(0) && Self(y_base) > Self(ContainY2).Get())) {
    Call(ObjSetY, Call(clamp, Self(y_base).Get(), Self(ContainY1).Get(), Self(ContainY2).Get()));
    Self(vy) = Value(0) - vyNow;
  }
  // Dir is set again after a possible bounce, so the sprite faces the new way in the same step.
  // Zero counts as right.
  Self(Dir) = Self(vx) >= Value(0) ? 1 : -1;
}

// The speed itself does not change here; the next Fairy_NewDir picks the faster one.
BW_OBJECT_EVENT(oItem_Fairy, Alarm, 0) { Self(Get_Allowed) = true; }

BW_OBJECT_EVENT(oItem_Fairy, Alarm, 1) { Call(Fairy_NewDir); }

BW_OBJECT_EVENT(oItem_Fairy, Draw, 0) {
  const Value lit = Self(Lighting);
  Call(PixelRender_Dim, lit, lit, Self(Palette).Get(), Self(PaletteSpr).Get(), Self(Index).Get(), false, Array({}),
       Value(), Value());
  // The shadow is drawn first and at y_base, so it stays on the ground beneath the sprite while
  // the fairy bobs.
  Call(draw_sprite, Self(ShadowSpr).Get(), 0, Self(x).Get(), Self(y_base).Get());
  // Dir serves as the horizontal scale, so -1 mirrors the sprite.
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Call(floor, Self(y).Get()),
       Self(Dir).Get(), 1, 0, c_white, 1);
  Call(shader_reset);
}

// The last fairy of a room whose song is the fairies' own gives the room the level's song back.
BW_OBJECT_EVENT(oItem_Fairy, Destroy, 0) {
  Call(event_inherited);
  // The index is -1 for a fairy that is not on the map list, and then nothing is deleted.
  const Value at = Call(ds_list_find_index, Global(LargeMapItems).Get(), Self(id).Get());
  if (at != -1) Call(ds_list_delete, Global(LargeMapItems).Get(), at);
  const Value room = HeroRoom();
  // The fairy being destroyed still counts as an instance, so a count of 1 means that no other is
  // left.
  if (Call(instance_number, kFairy) <= Value(1) && Member(room, RoomSongIndex) == kFairySong)
    Member(room, RoomSongIndex) = Global(Music_LevelSongIndex)[Member(Global(Level), Index).Int()].Get();
}

}  // namespace bw::game::fairy_pickup
