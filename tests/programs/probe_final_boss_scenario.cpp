// brasswick_dungeonprobe -finalboss (with -level 13 and -walk): the end of the game. At frame 30 the
// probe prints where the final level's first two rooms, the gate and the boss are ("probe finalboss
// rooms ...") and puts the hero before the gate, which starts the crystal scene. Once the gate is
// open he is put in the boss's room below the boss; once the fight has begun the probe hits the
// boss with a bomb blast's hit record every 150 frames, when the boss can take one, and keeps his
// hearts full, until it is beaten. Every
// dialogue box is closed by the player's keys (the test plays them back). Every frame from 30 on
// prints "probe finalboss frame N scene=0|1 gate=beam|open boss=0|1 state= energy= intro=0|1
// gravity=0|1 balls= hero= ending=0|1 box=0|1 room= won= beaten=0|1"; the frames it saves are named
// in "probe finalboss saved NAME at frame N". When the title room's object starts, the probe prints
// "probe finalboss title at frame N" and ends the game. In a run that drops the frame's drawing,
// a picture asked for in an undrawn frame is saved of the next frame, which is drawn whole for it.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "platform/gl_no_raster.h"
#include "runner/base/consoles.h"
#include "runner/room/room_commands.h"
#include "runner/value/heap/compiled_code.h"
#include "tests/programs/routine_wrap.h"

namespace bw::game::dungeon_probe {

void PutHeroInRoom(RoutineFrame& f, int roomIndex, const Value& hx, const Value& hy, const Value& fx,
                   const Value& fy);
void Probe_DrawFrame(int frame);
bool Probe_DungeonEntered();
int ProbeFrame();

}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_final_boss {

constexpr int kStartFrame = 30;
constexpr int oSorvane_EnergyBall = 3, oSorvane_GravityBall = 4, oSorvane_NewBlueBall = 6;
constexpr int oFinalBoss = 24, oCrystalEnd = 54, oFinalBossGate = 136;
constexpr int kBombBlastClass = 5;  // the boss's own bombs are what hurts it
constexpr int kStanding = 2, kAttacking = 7;
constexpr int kHitEvery = 150;
constexpr int kHealth = 17, kMaxHealth = 18;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Index);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(Intro);
BW_VAR(GravityBall);
BW_VAR(ShowBeam);
BW_VAR(Hit);
BW_VAR(Hit_Allowed);
BW_VAR(CurrentRoomIndex);
BW_VAR(StatsToAdd);
BW_VAR(GameBeaten);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_VAR(Start);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_number);
BW_FUNCTION(Enemy_TavinWeaponHit);
BW_FUNCTION(screen_save);
BW_FUNCTION(room_get_name);

namespace {

bool g_inBossRoom = false;
int g_fightFrom = -1, g_lastHit = -1;
bool g_savedScene = false, g_savedBoss = false, g_savedGate = false;
std::vector<const char*> g_pendingSaves;  // asked for in an undrawn frame, saved in the next
test_probe::EventRoutine g_titleCreate = nullptr;

void Say(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}
std::string At(RoutineFrame& f, const Value& target) { return Num(f.Member(target, x)) + "," + Num(f.Member(target, y)); }
bool Exists(RoutineFrame& f, int object) { return f.Call(instance_exists, object).Truthy(); }

void Save(RoutineFrame& f, const char* name, int frame) {
  if (GlNoRaster_Enabled()) {
    g_pendingSaves.push_back(name);
    dungeon_probe::Probe_DrawFrame(frame + 1);
    return;
  }
  f.Call(screen_save, name);
  Say(std::string("probe finalboss saved ") + name + " at frame " + std::to_string(frame));
}

// Before the gate: the scene starts when the hero is at the line in front of it.
void ToTheGate(RoutineFrame& f) {
  const Value rooms = f.Member(f.Global(Level), Rooms);
  const Value room0 = rooms[0], room1 = rooms[1];
  Say("probe finalboss rooms level=" + Num(f.Member(f.Global(Level), Index)) + " room0=" + At(f, room0) +
      " room1=" + At(f, room1) + " gate=" + (Exists(f, oFinalBossGate) ? At(f, oFinalBossGate) : "none") +
      " boss=" + (Exists(f, oFinalBoss) ? At(f, oFinalBoss) : "none"));
  if (!Exists(f, oFinalBossGate)) return;
  const Value gx = f.Member(oFinalBossGate, x) + 34, gy = Value(1156);
  dungeon_probe::PutHeroInRoom(f, 0, gx, gy, gx, gy);
}

// The hero stands still through the fight: his hearts are refilled, so that the balls that hit him
// do not end the game before the boss falls.
void KeepTheHeroAlive(RoutineFrame& f) {
  const Value items = f.Member(f.Global(Inventory), ItemData);
  f.Member(items[kHealth], Amount) = f.Member(items[kMaxHealth], Amount).Get();
}

void ToTheBoss(RoutineFrame& f) {
  const Value room1 = f.Member(f.Global(Level), Rooms)[1];
  const Value hx = f.Member(room1, x) + 128, hy = f.Member(room1, y) + 190;
  dungeon_probe::PutHeroInRoom(f, 1, hx, hy, hx, hy);
  g_inBossRoom = true;
}

// A bomb blast on the boss when it can take one (standing or attacking: it shrugs blasts off while
// it charges, moves or is knocked back), from 150 frames into the fight and 150 frames apart, so
// that it has its balls out between the hits.
void HitTheBoss(RoutineFrame& f, int frame) {
  if (!Exists(f, oFinalBoss) || f.Member(oFinalBoss, Intro).Truthy()) return;
  if (g_fightFrom < 0) g_fightFrom = frame;
  if (frame < g_fightFrom + kHitEvery || (g_lastHit >= 0 && frame < g_lastHit + kHitEvery)) return;
  const Value state = f.Member(oFinalBoss, State);
  if ((state != kStanding && state != kAttacking) || f.Member(oFinalBoss, Hit).Truthy() ||
      !f.Member(oFinalBoss, Hit_Allowed).Truthy())
    return;
  const Value bx = f.Member(oFinalBoss, x).Get(), by = f.Member(oFinalBoss, y).Get();
  for (With w(f, oFinalBoss); w.Next();) f.Call(Enemy_TavinWeaponHit, kBombBlastClass, 0, f.Self(id).Get(), bx, by + 8, 90);
  g_lastHit = frame;
}

}  // namespace

void Frame(RoutineFrame& f, int frame) {
  // Nothing once the quit to the title has torn the run down.
  if (frame < kStartFrame || !Exists(f, asset::oTavin)) return;
  for (const char* name : std::exchange(g_pendingSaves, {})) Save(f, name, frame);
  if (frame == kStartFrame) ToTheGate(f);
  const bool scene = Exists(f, oCrystalEnd), boss = Exists(f, oFinalBoss);
  const bool open = Exists(f, oFinalBossGate) && !f.Member(oFinalBossGate, ShowBeam).Truthy();
  if (open && !g_inBossRoom) ToTheBoss(f);
  if (g_inBossRoom) {
    HitTheBoss(f, frame);
    KeepTheHeroAlive(f);
  }
  std::string line = "probe finalboss frame " + std::to_string(frame) + " scene=" + std::to_string(scene) +
                     " gate=" + (open ? "open" : "beam") + " boss=" + std::to_string(boss);
  if (boss)
    line += " state=" + Num(f.Member(oFinalBoss, State)) + " energy=" + Num(f.Member(oFinalBoss, Energy)) +
            " intro=" + std::to_string(f.Member(oFinalBoss, Intro).Truthy()) +
            " gravity=" + std::to_string(f.Member(oFinalBoss, GravityBall).Truthy());
  const int balls = f.Call(instance_number, oSorvane_EnergyBall).Int() + f.Call(instance_number, oSorvane_NewBlueBall).Int() +
                    f.Call(instance_number, oSorvane_GravityBall).Int();
  line += " balls=" + std::to_string(balls) + " hero=" + Num(f.Member(asset::oTavin, State)) +
          " ending=" + std::to_string(Exists(f, asset::oSorvane_End)) +
          " box=" + std::to_string(Exists(f, asset::oDialogueBox)) + " room=" + Num(f.Global(CurrentRoomIndex)) +
          " won=" + Num(f.Global(StatsToAdd)[1]) + " beaten=" + std::to_string(f.Global(GameBeaten).Truthy());
  Say(line);
  if (scene && !g_savedScene && f.Member(oCrystalEnd, Start).Truthy()) {
    g_savedScene = true;
    Save(f, "crystals.png", frame);
  }
  if (open && !g_savedGate) {
    g_savedGate = true;
    Save(f, "gate.png", frame);
  }
  if (boss && g_inBossRoom && !g_savedBoss && !f.Member(oFinalBoss, Intro).Truthy()) {
    g_savedBoss = true;
    Save(f, "boss.png", frame);
  }
}

// The title room's start after the dungeon's: the ending has handed the game back to the title.
void TitleCreateProbe(CInstance* self, CInstance* other) {
  g_titleCreate(self, other);
  if (!dungeon_probe::Probe_DungeonEntered()) return;
  Say("probe finalboss title at frame " + std::to_string(dungeon_probe::ProbeFrame()));
  Game_End();
}

void Wrap(std::vector<CompiledRoutineEntry>& table) {
  test_probe::WrapRoutine(table, "bws_Object_oTitle_Create_0", &g_titleCreate, &TitleCreateProbe);
}

}  // namespace bw::game::probe_final_boss

namespace bw::game::dungeon_probe {

void FinalBossProbe_Frame(RoutineFrame& f, int frame) { probe_final_boss::Frame(f, frame); }
void FinalBossProbe_Wrap(std::vector<CompiledRoutineEntry>& table) { probe_final_boss::Wrap(table); }

}  // namespace bw::game::dungeon_probe
