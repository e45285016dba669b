// `oBoss_Rovozaz`, a sand worm's head: it breaks out where its dirt mound stood, picks one of the
// three arcs and a heading that reaches no wall within the arc's length, releases its six body
// sections and its tail one by one from the same point, and is the only part that can be hit. It
// reports each registered hit, and its death, to the fight controller.

#include "game/core/routine.h"
#include "game/enemies/bosses/rovozaz_heading.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rovozaz_head {

// Flies one surfacing of a worm, from its break-out to its dive or its death. Create fixes path,
// heading and start velocity, and Alarm 0 copies them into each part it releases, so the parts
// trace the same arc one after another. Step reports hits to the controller, whose arrays are
// indexed by the worm's ID, then lets Rovozaz_Update set the climb rate before FaceTheFlight reads
// it. Energy has to go back to the controller, because the next head is given its energy from
// there.
BW_VAR(ID);
BW_VAR(IgnoreWalls);
BW_VAR(KnockBackEnabled);
BW_VAR(KnockBackIgnoreZRule);
BW_VAR(KnockBackIgnoreDestroy);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(Path);
BW_VAR(StartAngle);
BW_VAR(Angle);
BW_VAR(Speed);
BW_VAR(StartVX);
BW_VAR(StartVY);
BW_VAR(Time);
BW_VAR(SectionCount);
BW_VAR(SectionSpawnTime);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(y_base);
BW_VAR(Draw);
BW_VAR(Energy);
BW_VAR(Hit);
BW_VAR(Destroyed);
BW_VAR(BossCount);
BW_VAR(HeartSpawn_X);
BW_VAR(HeartSpawn_Y);
BW_VAR(DirtSplashInst);
BW_VAR(SectionInstList);
BW_VAR(FlashFrame);
BW_VAR(Hit_Started);
BW_VAR(Hit_TavinWeaponEffect);
BW_VAR(KnockBackDone);
BW_VAR(PreDestroyed);
BW_VAR(CanHurtTavin);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(collision_line);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Rovozaz_Update);

namespace {

constexpr int oBoss_Rovozaz_Body = 28, oBoss_Rovozaz_C = 29, oBoss_Rovozaz_Rock = 33, oBoss_Rovozaz_Tail = 34,
              oLastKillCleared = 47, oWall = 337;
constexpr int sndKilled = 61, sndHit = 62;
// kSections counts what follows the head, six body sections and the tail, so a complete worm has
// eight entries in its SectionInstList.
constexpr int kFlying = 5, kSections = 7;
// Tied to Speed and to the path steps in Rovozaz_Update: path #2 gains 0.015 a step, so it is run
// through in about 67 steps, some 50 pixels of ground at 0.75 a step.
constexpr double kReach[] = {107, 122, 52};  // each arc's ground length, path #0, #1, #2
constexpr double kWallMargin = 24;

Value PathAsset(int k) { return Value::Asset(ASSET_PATH, k); }

int PathNumber(const Value& path) {
  for (int k = 0; k < 3; ++k)
    if (path == PathAsset(k)) return k;
  return -1;
}

// The headings (every 5 degrees, none pointing down the screen) whose line of the arc's length and
// a margin meets no wall; with `walls` false, every such heading.
Value Headings(RoutineFrame& f, bool walls) {
  // The caller owns this list and has to destroy it.
  const Value list = f.Call(ds_list_create);
  const int path = PathNumber(f.Self(Path).Get());
  const double reach = (path >= 0 ? kReach[path] : 0) + kWallMargin;
  const Value sx = f.Self(StartX), sy = f.Self(StartY);
  for (int i = 0; i < 360 / 5; ++i) {
    const int a = 5 * i;
    // Angle 270 points down the screen; leaving out 240 to 300 drops 13 of the 72 headings and
    // keeps 59.
    if (a >= 240 && a <= 300) continue;
    // collision_line gives -4 (noone) when it meets nothing, so any other result rules the heading
    // out.
    if (walls && f.Call(collision_line, sx, sy, sx + f.Call(lengthdir_x, reach, a), sy + f.Call(lengthdir_y, reach, a),
                        oWall, false, true) != -4)
      continue;
    f.Call(ds_list_add, list, a);
  }
  return list;
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Rovozaz, Create, 0) {
  Call(event_inherited);
  Self(IgnoreWalls) = true;
  Self(KnockBackEnabled) = false;
  Self(KnockBackIgnoreZRule) = true;
  Self(KnockBackIgnoreDestroy) = true;
  Self(StartX) = Self(x).Get();
  Self(StartY) = Self(y).Get();
  Self(Path) = Call(choose, PathAsset(0), PathAsset(1), PathAsset(2));
  Value list = Headings(*this, true);
  // With no open heading, the shortest arc is flown whatever the walls; that list has 59 entries,
  // so the pick below cannot run on an empty one. The first list is destroyed before its handle is
  // overwritten, or it would leak.
  if (Call(ds_list_size, list) == 0) {
    Call(ds_list_destroy, list);
    Self(Path) = PathAsset(2);
    list = Headings(*this, false);
  }
  Self(StartAngle) = Call(ds_list_find_value, list, Call(irandom, Call(ds_list_size, list) - 1));
  Call(ds_list_destroy, list);
  Self(Angle) = Self(StartAngle).Get();
  Self(Speed) = 0.75;
  Self(StartVX) = Call(lengthdir_x, Self(Speed).Get(), Self(Angle).Get());
  Self(StartVY) = Call(lengthdir_y, Self(Speed).Get(), Self(Angle).Get());
  Self(vx) = Self(StartVX).Get();
  Self(vy) = Self(StartVY).Get();
  Self(Time) = 0;
  Self(SectionCount) = 0;
  Self(SectionSpawnTime) = 8;
  // One part every 8 steps, at 0.75 pixels a step, puts the parts about 6 pixels of ground apart.
  Self(alarm)[0] = Self(SectionSpawnTime).Get();
  Call(Enemy_UpdateState, kFlying);
}

BW_OBJECT_EVENT(oBoss_Rovozaz, Alarm, 0) {
  // The tail's release sets the alarm once more; that last firing ends here and does not set it
  // again.
  if (Self(SectionCount) >= kSections) return;
  const bool tail = Self(SectionCount) == kSections - 1;
  Value init = NewStruct();
  Member(init, FloorLevel) = 1;
  Member(init, ItemHolding) = -4;
  Member(init, SectionID) = 0;
  Member(init, RoomIndex) = 0;
  const Value section = Call(instance_create_layer, Self(StartX).Get(), Self(StartY).Get(), "Objs_Upper",
                             tail ? oBoss_Rovozaz_Tail : oBoss_Rovozaz_Body, init);
  const int worm = Self(ID).Int();
  Member(section, ID) = worm;
  Member(section, vx) = Self(StartVX).Get();
  Member(section, vy) = Self(StartVY).Get();
  Member(section, Angle) = Self(StartAngle).Get();
  Member(section, Path) = Self(Path).Get();
  const Value controller(oBoss_Rovozaz_C);
  // The worm can be beaten while parts are still to come. They still join the list, which
  // Rovozaz_SectionDestroy works through from its end.
  if (Member(controller, Destroyed)[worm].Truthy()) Member(section, Draw) = false;
  Call(ds_list_add, Member(controller, SectionInstList)[worm].Get(), section);
  Self(SectionCount) = Self(SectionCount) + 1;
  if (tail) Call(instance_destroy, Member(controller, DirtSplashInst)[worm].Get());
  Self(alarm)[0] = Self(SectionSpawnTime).Get();
}

BW_OBJECT_EVENT(oBoss_Rovozaz, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(PreDestroyed).Truthy()) Call(Enemy_UpdateState, kFlying);
  if (Global(Paused).Truthy()) {
    Self(image_speed) = 0;
    Call(ObjIncAlarms);
    return;
  }
  const Value controller(oBoss_Rovozaz_C);
  const int worm = Self(ID).Int();
  // While the controller's Hit is set for this worm, further hits are neither reported nor
  // sounded; the Destroyed test keeps BossCount from dropping twice for one worm.
  if (Self(Hit_Started).Truthy() && Self(Hit_TavinWeaponEffect) > 0 && !Member(controller, Hit)[worm].Truthy() &&
      !Member(controller, Destroyed)[worm].Truthy()) {
    Member(controller, Hit)[worm] = true;
    Member(controller, Energy)[worm] = Self(Energy).Get();
    int sound = sndHit;
    if (Self(Energy) <= 0.05) {
      // The controller's alarms are shared out by worm number: n for the next surfacing, n + 3 for
      // a hit or death, n + 7 for the bursting sections. These ranges stay apart for worms 0 to 2;
      // a worm 3 would surface on worm 0's hit alarm.
      Member(controller, alarm)[worm + 3] = 120;
      Member(controller, Destroyed)[worm] = true;
      Member(controller, BossCount) = Member(controller, BossCount) - 1;
      Member(controller, HeartSpawn_X) = Self(x).Get();
      Member(controller, HeartSpawn_Y) = Self(y_base).Get();
      Self(CanHurtTavin) = false;
      Self(vx) = 0;
      Self(vy) = 0;
      Self(vz) = 0;
      if (Member(controller, BossCount) <= 0) {
        for (With w(*this, Value(oBoss_Rovozaz_Rock)); w.Next();) Call(instance_destroy);
        for (With w(*this, Value(oLastKillCleared)); w.Next();) Call(instance_destroy);
      }
      // Releasing the tail destroys the splash but leaves its id in this slot, so the instance may
      // already be gone.
      const Value splash = Member(controller, DirtSplashInst)[worm];
      if (Call(instance_exists, splash).Truthy()) Call(instance_destroy, splash);
      sound = sndKilled;
    } else {
      Member(controller, alarm)[worm + 3] = 40;
    }
    Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, sound));
  }
  Self(image_index) = Member(controller, Hit)[worm].Truthy() ? Member(controller, FlashFrame).Get() : Value(0);
  // A beaten head must not reach Rovozaz_Update, which could end its dive and destroy it before
  // its turn to burst. The frame is chosen above this return, so a beaten head can still show
  // FlashFrame.
  if (Member(controller, Destroyed)[worm].Truthy()) return;
  Self(vx) = Self(StartVX).Get();
  Self(vy) = Self(StartVY).Get();
  Call(Rovozaz_Update);
  rovozaz_heading::FaceTheFlight(*this, Angle, vx, vy, vz);
}

BW_OBJECT_EVENT(oBoss_Rovozaz, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(PixelRender, true, true, false, -4, 0, false, 0);
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(), 1, 1,
       Self(Angle).Get(), 0xFFFFFF, 1);
  Call(shader_reset);
}

}  // namespace bw::game::rovozaz_head
