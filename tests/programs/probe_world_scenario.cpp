// brasswick_dungeonprobe -world: the dungeon's furniture in play (with -walk), set out with the
// game's own create routines, and what the test follows printed every frame.
// On level 0 (the castle): bombs in the bags, equipped; at frame 40 the hero is put below the
// castle wall door that the level build placed in the North room; every frame prints
// "probe world frame N level= castle=closed|opened castlex= castley= passage= hero= herox= heroy=
// bombs= blasts=".
// On any other floor, at frame 40 the hero is put in the floor's first "Upper gallery" as a switch
// room: its doors shut (frame 41) as a switch room's entry shuts them, a pot with coins in it
// above him, a push block to his left that carries the room's door-opening action with a floor
// switch in the cell it is pushed to, a crystal switch to his right and, up beyond the pot, a
// switch block of each colour. Every frame prints "probe world frame N pot= potstate= potx= poty=
// shatter= contents= blockx= moved= doors= active= blocks= hero= herox= heroy= room=" (the doors'
// states; each switch block's frame, r raised or l lowered). The enemies the level build placed in
// that room are removed when the hero is put there. At each frame given with -picture F
// it saves "blocks-F.png" and prints where the switch blocks lie in the view.

#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/main/asset_ids.h"

namespace bw::game::dungeon_probe {
void PutHeroInRoom(RoutineFrame& f, int roomIndex, const Value& hx, const Value& hy, const Value& fx, const Value& fy);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_world {

constexpr int kBombs = 5, kCoins = 40;
constexpr int kBomb = 19, kBombExplosion = 20;
constexpr int kSetupFrame = 40;
constexpr int kCastleWallDoor = 48;
constexpr int kOpenDoors = 1, kAnyDirection = 5;
constexpr int kEnemyParent = 130;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomCount);
BW_VAR(TemplateName);
BW_VAR(Template);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(SlotEquiped);
BW_VAR(ItemClass);
BW_VAR(State);
BW_VAR(Opened);
BW_VAR(Closed);
BW_VAR(Status);
BW_VAR(RoomIndex);
BW_VAR(Close);
BW_VAR(Action);
BW_VAR(Moved);
BW_VAR(AllowedDir);
BW_VAR(FloorLevel);
BW_VAR(Color);
BW_VAR(Raised);
BW_VAR(ImgIndex);
BW_VAR(X1);
BW_VAR(Y1);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(Corner_TL);
BW_VAR(Corner_TR);
BW_VAR(Corner_BL);
BW_VAR(Corner_BR);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(ActivatedDone);
BW_VAR(X);
BW_VAR(TMID);
BW_VAR(TMID_Walls_Upper);
BW_VAR(CurrentRoomIndex);
BW_VAR(Y);
BW_BUILTIN_VAR(id);
BW_FUNCTION(instance_destroy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(height);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_number);
BW_FUNCTION(array_length);
BW_FUNCTION(Item_Get);
BW_FUNCTION(Pot_Create);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(SwitchBlock_SetWalls);
BW_FUNCTION(screen_save);

namespace {

std::vector<int> g_saves;
int g_room = -1;
bool g_castleRun = false;  // the run began on level 0
Value g_pot = -4, g_block = -4, g_crystal = -4;
std::vector<Value> g_switchBlocks;

void Say(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}

void EquipFirst(RoutineFrame& f, int cls) {
  const Value inv = f.Global(Inventory);
  const Value bags = f.Member(inv, Bags);
  for (int b = 0; b < f.Call(array_length, bags).Int(); ++b) {
    const Value bag = bags[b];
    for (int s = 0; s < f.Member(bag, SlotCount).Int(); ++s)
      if (f.Member(f.Member(bag, Slots)[s], ItemClass) == cls) {
        f.Member(inv, SlotEquiped) = RoutineFrame::Array({b, s});
        return;
      }
  }
}

bool Castle(RoutineFrame& f) { return f.Member(f.Global(Level), Index) == 0; }

// The castle: every frame the door's state and the hero.
void CastleFrame(RoutineFrame& f, int frame) {
  std::string line = "probe world frame " + std::to_string(frame) + " level=" + Num(f.Member(f.Global(Level), Index));
  for (With w(f, kCastleWallDoor); w.Next();)
    line += std::string(" castle=") + (f.Self(Opened).Truthy() ? "opened" : "closed") + " castlex=" + Num(f.Self(x)) +
            " castley=" + Num(f.Self(y)) + " passage=" + std::to_string(!f.Self(Closed).Truthy());
  for (With w(f, asset::oTavin); w.Next();)
    line += " hero=" + Num(f.Self(State)) + " herox=" + Num(f.Self(x)) + " heroy=" + Num(f.Self(y));
  line += " bombs=" + Num(f.Call(instance_number, kBomb)) + " blasts=" + Num(f.Call(instance_number, kBombExplosion));
  Say(line);
}

}  // namespace

void SetSave(int frame) { g_saves.push_back(frame); }

void Place(RoutineFrame& f) {
  g_castleRun = Castle(f);
  if (!g_castleRun) return;
  f.Call(Item_Get, kBombs, 0, 4);
  EquipFirst(f, kBombs);
}

// The castle's second room, with the castle wall door (the hand-placed object of its template)
// in its top wall. The hero is put 96 pixels below the room's top, in the middle: the probe skips
// the walk there from the start rooms, which the first minutes' walk on the shipped program plays.
void ToTheCastleDoor(RoutineFrame& f) {
  const Value level = f.Global(Level);
  for (int r = 0; r < f.Member(level, RoomCount).Int(); ++r) {
    const Value room = f.Member(level, Rooms)[r];
    if (!(f.Member(room, TemplateName) == Value("North"))) continue;
    for (With w(f, kCastleWallDoor); w.Next();)
      Say("probe world castle door at " + Num(f.Self(x)) + "," + Num(f.Self(y)));
    const Value hx = f.Member(room, x) + Value(128), hy = f.Member(room, y) + Value(96);
    dungeon_probe::PutHeroInRoom(f, r, hx, hy, hx, hy);
    Say("probe world castle room " + std::to_string(r) + " hero at " + Num(hx) + "," + Num(hy));
    return;
  }
  Say("probe world the castle has no north room");
}

// A switch block of `colour` over the one 16 x 16 cell at (bx, by), raised unless its colour is
// the level's active one, with its walls set to match, as the level build gives a block.
Value SwitchBlock(RoutineFrame& f, const Value& bx, const Value& by, int colour) {
  const Value block = f.Call(instance_create_layer, bx, by, "Objs_Upper", asset::oSwitchBlock);
  const bool raised = f.Member(f.Global(Level), SwitchBlock_ActiveColor) != colour;
  f.Member(block, Color) = colour;
  f.Member(block, Raised) = raised;
  f.Member(block, ImgIndex) = raised ? 4 : 0;
  f.Member(block, X1) = bx;
  f.Member(block, Y1) = by;
  f.Member(block, X2) = bx + Value(15);
  f.Member(block, Y2) = by + Value(15);
  f.Member(block, Corner_TL) = true;
  f.Call(SwitchBlock_SetWalls, block);
  return block;
}

// The switch room: the floor's first gallery, the hero in its lower half and the furniture round
// him.
void SetOutTheSwitchRoom(RoutineFrame& f) {
  const Value level = f.Global(Level);
  for (int r = 0; r < f.Member(level, RoomCount).Int() && g_room < 0; ++r)
    if (f.Member(f.Member(level, Rooms)[r], TemplateName) == Value("Upper gallery")) g_room = r;
  if (g_room < 0) {
    Say("probe world the floor has no gallery");
    return;
  }
  const Value room = f.Member(level, Rooms)[g_room];
  // 112 pixels above the room's bottom edge: a gallery turned on its side is one cell tall, and the
  // hero must stand inside the room that alone is awake.
  const Value hx = f.Member(room, x) + Value(128), hy = f.Member(room, y) + f.Member(room, height) - Value(112);
  dungeon_probe::PutHeroInRoom(f, g_room, hx, hy, hx, hy);
  // The enemies the level build placed in the room go: the furniture alone moves in its pictures.
  for (With w(f, kEnemyParent); w.Next();)
    if (f.Self(RoomIndex) == g_room) f.Call(instance_destroy, f.Self(id).Get());
  // The pot's 2 x 2 cell above him, with coins in it.
  g_pot = f.Call(Pot_Create, g_room, hx - Value(8), hy - Value(48), kCoins, false);
  // The push block left of him, carrying the room's door-opening action, and the floor switch in
  // the cell it is pushed to.
  g_block = f.Call(instance_create_layer, hx - Value(40), hy - Value(12), "Objs_Upper", asset::oPushBlock);
  f.Member(g_block, Action) = kOpenDoors;
  f.Member(g_block, Moved) = false;
  f.Member(g_block, AllowedDir) = kAnyDirection;
  f.Member(g_block, FloorLevel) = 1;
  f.Member(g_block, TMID) = f.Global(TMID_Walls_Upper).Get();
  f.Call(instance_create_layer, hx - Value(56), hy - Value(12), "ObjsFloor_Upper", asset::oFloorSwitch);
  // The crystal to his right and a switch block of each colour above it, in the part of the view
  // the headless window shows.
  const Value init = RoutineFrame::NewStruct();
  f.Member(init, FloorLevel) = 1;
  g_crystal = f.Call(instance_create_layer, hx + Value(40), hy, "Objs_Upper", asset::oCrystalSwitch, init);
  g_switchBlocks = {SwitchBlock(f, hx + Value(14), hy - Value(80), 0), SwitchBlock(f, hx + Value(34), hy - Value(80), 1)};
  Say("probe world switch room " + std::to_string(g_room) + " hero at " + Num(hx) + "," + Num(hy));
}

// The room's open doors shut, as entering a switch room shuts them.
void ShutTheDoors(RoutineFrame& f) {
  for (With w(f, asset::oDoor); w.Next();)
    if (f.Self(RoomIndex) == g_room && f.Self(Status) == 0) f.Self(Close) = true;
}

void SwitchRoomFrame(RoutineFrame& f, int frame) {
  std::string line = "probe world frame " + std::to_string(frame);
  const bool pot = f.Call(instance_exists, g_pot).Truthy();
  line += " pot=" + std::to_string(pot);
  if (pot) line += " potstate=" + Num(f.Member(g_pot, State)) + " potx=" + Num(f.Member(g_pot, x)) + " poty=" + Num(f.Member(g_pot, y));
  line += " shatter=" + Num(f.Call(instance_number, asset::oPotExplosion)) + " contents=" +
          Num(f.Call(instance_number, f.Call(ObjIndexFromItemClass, kCoins)));
  if (f.Call(instance_exists, g_block).Truthy())
    line += " blockx=" + Num(f.Member(g_block, x)) + " moved=" + std::to_string(f.Member(g_block, Moved).Truthy());
  std::string doors;
  for (With w(f, asset::oDoor); w.Next();)
    if (f.Self(RoomIndex) == g_room) doors += (doors.empty() ? "" : ",") + Num(f.Self(Status));
  line += " doors=" + doors + " active=" + Num(f.Member(f.Global(Level), SwitchBlock_ActiveColor));
  std::string blocks;
  for (const Value& b : g_switchBlocks)
    blocks += (blocks.empty() ? "" : ",") + Num(f.Member(b, ImgIndex)) + (f.Member(b, Raised).Truthy() ? "r" : "l");
  line += " blocks=" + blocks;
  for (With w(f, asset::oTavin); w.Next();)
    line += " hero=" + Num(f.Self(State)) + " herox=" + Num(f.Self(x)) + " heroy=" + Num(f.Self(y));
  line += " room=" + Num(f.Global(CurrentRoomIndex));
  Say(line);
  for (int at : g_saves) {
    if (frame != at) continue;
    const std::string name = "blocks-" + std::to_string(frame) + ".png";
    f.Call(screen_save, name.c_str());
    std::string where;
    const Value camX = f.Member(asset::oCamera, X), camY = f.Member(asset::oCamera, Y);
    for (const Value& b : g_switchBlocks)
      where += " " + Num(f.Member(b, X1) - camX) + "," + Num(f.Member(b, Y1) - camY);
    Say("probe world saved " + name + " blocks in view at" + where);
  }
}

void Frame(RoutineFrame& f, int frame) {
  if (g_castleRun && frame == kSetupFrame) ToTheCastleDoor(f);
  if (g_castleRun) {
    CastleFrame(f, frame);
    return;
  }
  if (frame == kSetupFrame) SetOutTheSwitchRoom(f);
  if (frame == kSetupFrame + 1) ShutTheDoors(f);
  if (g_room >= 0) SwitchRoomFrame(f, frame);
}

}  // namespace bw::game::probe_world

namespace bw::game::dungeon_probe {

void WorldProbe_Place(RoutineFrame& f) { probe_world::Place(f); }
void WorldProbe_Frame(RoutineFrame& f, int frame) { probe_world::Frame(f, frame); }
void WorldProbe_Save(int frame) { probe_world::SetSave(frame); }

}  // namespace bw::game::dungeon_probe
