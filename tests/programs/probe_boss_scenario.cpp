// brasswick_dungeonprobe -boss N (with -walk): the boss fight of a boss floor, beaten by hits the
// probe makes. At frame N the hero is put in the boss room, alone awake, where the floor's boss
// stands, with the best sword and gloves in his bags ("probe boss level= room= entered attack="): "probe boss appeared object= x= y= room=" for each
// boss object there. From then on, every frame:
// - each part the hero's weapons can reach is struck with the sword as soon as it may be hit
//   ("probe boss hit frame= object= energy=", the energy before the stroke); the knights once the
//   fight is on, all but one together and then that one as the last knight; the hero's health is
//   kept full, so the long fight cannot end his run;
// - once no boss object is left, "probe boss gone frame="; the heart crystal's arrival ("probe
//   boss heartcrystal frame= x= y="), the heart container's ("probe boss container frame= x= y="),
//   which the hero is then put on so that he takes it, and its going ("probe boss container taken
//   frame="); the heart crystal's going ("probe boss heartcrystal gone frame=") and the boss
//   crystal's arrival ("probe boss crystal frame= x= y="), when the hero is put in the middle of the
//   room where it falls; the rest is the game's own: he takes it and holds it up, his step
//   opens the top door as the exit, and once it is open the probe walks him into it ("probe boss
//   exit open at frame N crystals=").
// At frame N + 300 the picture is saved as "boss.png".

#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/value/heap/compiled_code.h"

namespace bw::game::dungeon_probe {
// The main file's helpers.
void PutHeroInRoom(RoutineFrame& f, int roomIndex, const Value& hx, const Value& hy, const Value& fx, const Value& fy);
void WalkIntoDoor(RoutineFrame& f, int roomIndex, const Value& dx, const Value& dy, bool top);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_boss {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_Boss);
BW_VAR(Rooms);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR(SaveLevel);
BW_VAR(RoomIndex);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Hit_Allowed);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(BossesDefeated);
BW_VAR(ZidovLeft);
BW_VAR(ID);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(Enemy_TavinWeaponHit);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_number);
BW_FUNCTION(screen_save);
BW_FUNCTION(ATTACK);

namespace {

constexpr int oDoor = 65, oHUD = 150, oHeartCrystal = 40, oCrystal = 172, oHeartContainer = 180;
constexpr int oZidovController = 25, oKnight = 27, oRovozazController = 29, oRovozazHead = 35, oDozazidTail = 38,
              oDozazid = 39;
constexpr int kHealth = 17, kMaxHealth = 18, kGloves = 16, kSword = 44;
constexpr int kBestSword = 5, kBestGloves = 2;
constexpr int kFormation = 5, kLastKnight = 7, kKnockedBack = 10;
constexpr int kPictureAfter = 300;

int g_at = -1;
bool g_exitTaken = false, g_gone = false, g_heartCrystal = false, g_heartCrystalGone = false, g_container = false,
     g_containerTaken = false, g_crystal = false;

void Say(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}
std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : Num(v); }

void EnterTheBossRoom(RoutineFrame& f) {
  const Value level = f.Global(Level);
  const int roomIndex = f.Member(level, RoomIndex_Boss).Int();
  if (!f.Member(level, IsBossLevel).Truthy() || roomIndex < 0) {
    Say("probe boss level=" + Num(f.Member(level, Index)) + " has no boss");
    return;
  }
  const Value room = f.Member(level, Rooms)[roomIndex];
  const Value hx = f.Member(room, x) + 128, hy = f.Member(room, y) + 208;
  dungeon_probe::PutHeroInRoom(f, roomIndex, hx, hy, hx, hy);
  // The best sword and gloves in the bags, so that the fight takes fewer strokes.
  const Value items = f.Member(f.Global(Inventory), ItemData);
  f.Member(items[kSword], Index) = kBestSword;
  f.Member(items[kGloves], Index) = kBestGloves;
  Say("probe boss level=" + Num(f.Member(level, Index)) + " room=" + std::to_string(roomIndex) + " entered attack=" +
      Num(f.Call(ATTACK)));
  for (int object : {oZidovController, oKnight, oRovozazController, oDozazid})
    for (With w(f, Value(object)); w.Next();)
      Say("probe boss appeared object=" + std::to_string(object) + " x=" + Num(f.Self(x)) + " y=" + Num(f.Self(y)) +
          " room=" + Num(f.Self(RoomIndex)));
}

// One stroke on the instance when it may be hit.
void Strike(RoutineFrame& f, int frame) {
  if (!f.Self(Hit_Allowed).Truthy() || f.Self(State) == kKnockedBack) return;
  const Value target = f.Self(id);
  if (!f.Call(Enemy_TavinWeaponHit, 0, 0, target, f.Self(x).Get(), f.Self(y).Get(), 90).Truthy()) return;
  Say("probe boss hit frame=" + std::to_string(frame) + " object=" + Num(f.Self(object_index)) +
      " energy=" + Num(f.Self(Energy)));
}

void StrikeTheBoss(RoutineFrame& f, int frame) {
  // The knights once the fight is on: all but one together, then that one as the last knight.
  if (f.Call(instance_exists, oZidovController).Truthy()) {
    const bool lastOnly = f.Member(Value(oZidovController), ZidovLeft) <= 1;
    double survivor = -1;
    for (With w(f, Value(oKnight)); w.Next();)
      if (f.Self(Energy) > 0 && f.Self(ID).Real() > survivor) survivor = f.Self(ID).Real();
    for (With w(f, Value(oKnight)); w.Next();) {
      if (!(f.Self(Energy) > 0) || !(f.Self(State) == kFormation || f.Self(State) == kLastKnight)) continue;
      if (!lastOnly && f.Self(ID) == survivor) continue;
      Strike(f, frame);
    }
  }
  for (int object : {oRovozazHead, oDozazidTail})
    for (With w(f, Value(object)); w.Next();) Strike(f, frame);
}

void FollowTheReward(RoutineFrame& f, int frame) {
  int parts = 0;
  for (int object = oZidovController; object <= oDozazid; ++object) parts += f.Call(instance_number, object).Int();
  if (!g_gone && parts == 0) {
    g_gone = true;
    Say("probe boss gone frame=" + std::to_string(frame));
  }
  if (!g_heartCrystal) {
    for (With w(f, Value(oHeartCrystal)); w.Next();) {
      g_heartCrystal = true;
      Say("probe boss heartcrystal frame=" + std::to_string(frame) + " x=" + Num(f.Self(x)) + " y=" + Num(f.Self(y)));
    }
  }
  if (g_heartCrystal && !g_heartCrystalGone && !f.Call(instance_exists, oHeartCrystal).Truthy()) {
    g_heartCrystalGone = true;
    Say("probe boss heartcrystal gone frame=" + std::to_string(frame));
  }
  if (!g_crystal) {
    for (With w(f, Value(oCrystal)); w.Next();) {
      g_crystal = true;
      Say("probe boss crystal frame=" + std::to_string(frame) + " x=" + Num(f.Self(x)) + " y=" + Num(f.Self(y)));
    }
    // The crystal falls into the middle of the room: the hero waits for it there.
    if (g_crystal) {
      const Value level = f.Global(Level);
      const int roomIndex = f.Member(level, RoomIndex_Boss).Int();
      const Value room = f.Member(level, Rooms)[roomIndex];
      const Value cx = f.Member(room, x) + 128, cy = f.Member(room, y) + 128;
      dungeon_probe::PutHeroInRoom(f, roomIndex, cx, cy, cx, cy);
    }
  }
  const bool container = f.Call(instance_exists, oHeartContainer).Truthy();
  if (!g_container && container) {
    for (With w(f, Value(oHeartContainer)); w.Next();) {
      g_container = true;
      Say("probe boss container frame=" + std::to_string(frame) + " x=" + Num(f.Self(x)) + " y=" + Num(f.Self(y)));
    }
  }
  if (g_container && !g_containerTaken) {
    if (!container) {
      g_containerTaken = true;
      Say("probe boss container taken frame=" + std::to_string(frame));
      return;
    }
    const Value level = f.Global(Level);
    const int roomIndex = f.Member(level, RoomIndex_Boss).Int();
    for (With w(f, Value(oHeartContainer)); w.Next();) {
      const Value cx = f.Self(x), cy = f.Self(y);
      dungeon_probe::PutHeroInRoom(f, roomIndex, cx, cy, cx, cy);
      break;
    }
  }
}

// Once the hero's step has opened the boss room's top door as the exit, he walks into it.
void WalkOutOfTheBossRoom(RoutineFrame& f, int frame) {
  if (g_exitTaken || f.Global(SaveLevel).Truthy()) return;
  const Value level = f.Global(Level);
  for (With w(f, Value(oDoor)); w.Next();) {
    if (f.Self(RoomIndex) != f.Member(level, RoomIndex_Boss) || Text(f.Self(Location)) != "Top" ||
        f.Self(Status) != 4)
      continue;
    g_exitTaken = true;
    const Value dx = f.Self(x), dy = f.Self(y);
    Say("probe boss exit open at frame " + std::to_string(frame) + " crystals=" + Num(f.Member(oHUD, BossesDefeated)));
    dungeon_probe::WalkIntoDoor(f, f.Member(level, RoomIndex_Boss).Int(), dx, dy, true);
    return;
  }
}

}  // namespace

void Frame(RoutineFrame& f, int frame) {
  if (frame == g_at) EnterTheBossRoom(f);
  if (frame <= g_at || g_exitTaken) return;
  const Value health = f.Member(f.Global(Inventory), ItemData)[kHealth];
  f.Member(health, Amount) = f.Member(f.Member(f.Global(Inventory), ItemData)[kMaxHealth], Amount).Get();
  StrikeTheBoss(f, frame);
  FollowTheReward(f, frame);
  WalkOutOfTheBossRoom(f, frame);
  if (frame == g_at + kPictureAfter) {
    f.Call(screen_save, "boss.png");
    Say("probe saved boss.png at frame " + std::to_string(frame));
  }
}

void Ask(int frame) { g_at = frame; }
bool Asked() { return g_at >= 0; }

}  // namespace bw::game::probe_boss

namespace bw::game::dungeon_probe {

void BossProbe_Ask(int frame) { probe_boss::Ask(frame); }
int BossProbe_PictureFrame() { return probe_boss::g_at + probe_boss::kPictureAfter; }
bool BossProbe_Asked() { return probe_boss::Asked(); }
void BossProbe_Frame(RoutineFrame& f, int frame) { probe_boss::Frame(f, frame); }

}  // namespace bw::game::dungeon_probe
