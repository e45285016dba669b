// brasswick_dungeonprobe -combat: the hero's fight in the entrance room of the floor built, set
// out with the game's own routines once the hero stands there (-walk):
// - at frame 40, once his walk in has ended, an enemy of a walking kind just above him (the rock
//   spitter, drawn as a plain 16 x 16 placeholder box), held at rest by the probe: idle with its
//   walking and volley timers stopped, so that it neither walks off nor fires, and put back at
//   rest when a knock-back ends (where its own Step would turn it to the hero and fire), holding
//   coins for its drop, with a wall block 6 pixels above it that the knock-back pushes it against;
// - the room's left doorway made a hidden secret door (status 8) with its partner, as the level
//   build makes a floor plan's secret door;
// - a bow, arrows and bombs in the bags; at the frames given with -equip F:C the probe equips the
//   first slot holding item class C, as the inventory screen's equip does.
// It prints the enemy's balance ("probe combat enemy ...") and every frame what the test follows
// ("probe combat frame N enemy= state= energy= x= y= vx= vy= drops= wallet= arrow= ... door= ...").
// Before it equips the bombs it saves the room with the doorway hidden ("hidden.png"), and eight
// frames after the secret door has opened "secret.png", each time printing where the door lies in
// the view.

#include <string>
#include <utility>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/main/asset_ids.h"

namespace bw::game::dungeon_probe {
// A frame whose picture is saved, drawn whole in a run that drops the frame's drawing.
void Probe_DrawFrame(int frame);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_combat {

constexpr int kWalker = 106;  // the rock spitter, a walking kind that fires volleys
constexpr int kCoins = 40;
constexpr int kBow = 7, kArrows = 1, kBombs = 5;
constexpr int kBoxSprite = 940;  // one of the data file's plain 16 x 16 placeholders, named by no entry
constexpr int kArrow = 15, kBomb = 19, kBombExplosion = 20;
constexpr int kHiddenSecretDoor = 8, kOpenSecretDoor = 9;
constexpr int kEnemyFrame = 40;  // once the hero's walk in through the entrance has ended
constexpr int kKnockRoom = 6;  // pixels between the enemy and the wall block behind it

BW_VAR(Level);
BW_VAR(RoomIndex_Entrance);
BW_VAR(Rooms);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(SlotEquiped);
BW_VAR(ItemClass);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(EnergyIndex);
BW_VAR(EnergyMax);
BW_VAR(KnockBackDone);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Status);
BW_VAR(SecretType);
BW_VAR(UpdateStatus);
BW_VAR(LinkedDoor);
BW_VAR(Location);
BW_VAR(Facing);
BW_VAR(X);
BW_VAR(Y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_number);
BW_FUNCTION(array_length);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Item_Get);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(ATTACK);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(screen_save);

namespace {

Value g_enemy = -4;
Value g_secretDoor = -4;
int g_openedAt = -1;
std::vector<std::pair<int, int>> g_equips;  // (frame, item class)

void Say(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}

// The first bag slot that holds `cls`, equipped.
void Equip(RoutineFrame& f, int cls) {
  const Value inv = f.Global(Inventory);
  const Value bags = f.Member(inv, Bags);
  for (int b = 0; b < f.Call(array_length, bags).Int(); ++b) {
    const Value bag = bags[b];
    for (int s = 0; s < f.Member(bag, SlotCount).Int(); ++s) {
      if (f.Member(f.Member(bag, Slots)[s], ItemClass) != cls) continue;
      f.Member(inv, SlotEquiped) = RoutineFrame::Array({b, s});
      Say("probe combat equipped class " + std::to_string(cls) + " bag=" + std::to_string(b) + " slot=" +
          std::to_string(s));
      return;
    }
  }
  Say("probe combat class " + std::to_string(cls) + " is in no bag");
}

// The entrance room's left doorway hidden, with its partner: each door draws itself shut on its
// next step.
void HideTheLeftDoor(RoutineFrame& f) {
  const Value room = f.Member(f.Global(Level), RoomIndex_Entrance);
  for (With w(f, asset::oDoor); w.Next();) {
    if (f.Self(RoomIndex) != room || !(f.Self(Location) == Value("Left"))) continue;
    g_secretDoor = f.Self(id).Get();
  }
  if (g_secretDoor == -4) {
    Say("probe combat the entrance room has no left door");
    return;
  }
  for (const Value& door : {g_secretDoor, f.Member(g_secretDoor, LinkedDoor).Get()}) {
    if (door == -4) continue;
    f.Member(door, Status) = kHiddenSecretDoor;
    f.Member(door, SecretType) = 0;
    f.Member(door, UpdateStatus) = true;
  }
  Say("probe combat secret door at " + Num(f.Member(g_secretDoor, x)) + "," + Num(f.Member(g_secretDoor, y)));
}

// The window's picture, and where the secret door lies in the view.
void SavePicture(RoutineFrame& f, const char* name, int frame) {
  f.Call(screen_save, name);
  const Value camX = f.Member(asset::oCamera, X), camY = f.Member(asset::oCamera, Y);
  Say(std::string("probe combat saved ") + name + " at frame " + std::to_string(frame) + " door in view at " +
      Num(f.Member(g_secretDoor, x) - camX) + "," + Num(f.Member(g_secretDoor, y) - camY));
}

Value Count(RoutineFrame& f, int object) { return f.Call(instance_number, object); }

// The enemy at rest: idle, still, and with the timers of its walk and its volleys stopped.
void HoldAtRest(RoutineFrame& f) {
  for (With w(f, g_enemy); w.Next();) {
    f.Call(Enemy_UpdateState, 0);
    f.Self(vx) = 0;
    f.Self(vy) = 0;
    for (int a = 0; a <= 4; ++a) f.Self(alarm)[a] = -1;
  }
}

}  // namespace

void PlaceTheEnemy(RoutineFrame& f) {
  const Value entrance = f.Member(f.Global(Level), RoomIndex_Entrance);
  for (With w(f, asset::oTavin); w.Next();) {
    // Just above him, its box (origin at its top-left corner) over the left half of his.
    const Value ex = f.Self(x), ey = f.Self(y) - Value(26);
    // What the level's enemy placement hands an enemy before its Create event.
    const Value init = RoutineFrame::NewStruct();
    f.Member(init, FloorLevel) = f.Self(FloorLevel).Get();
    f.Member(init, ItemHolding) = kCoins;
    f.Member(init, RoomIndex) = entrance;
    f.Member(init, SectionID) = 0;
    g_enemy = f.Call(instance_create_layer, ex, ey, "Objs_Upper", kWalker, init);
    HoldAtRest(f);
    // A body to be seen and hit.
    f.Member(g_enemy, sprite_index) = Value::Asset(ASSET_SPRITE, kBoxSprite);
    f.Member(g_enemy, mask_index) = Value::Asset(ASSET_SPRITE, kBoxSprite);
    f.Member(g_enemy, visible) = true;
    // A block one tile wide over its left half: what the enemy drops lands clear of it.
    const Value wall = f.Call(WallObj_Create, "Objs_Upper", ex, ey - Value(16 + kKnockRoom), 1, 2);
    f.Member(wall, FloorLevel) = f.Self(FloorLevel).Get();
    Say("probe combat enemy object=" + std::to_string(kWalker) + " energyindex=" + Num(f.Member(g_enemy, EnergyIndex)) +
        " energymax=" + Num(f.Member(g_enemy, EnergyMax)) + " attack=" + Num(f.Call(ATTACK)) + " at=" + Num(ex) + "," +
        Num(ey) + " hero=" + Num(f.Self(x)) + "," + Num(f.Self(y)));
  }
}

void SetEquip(int frame, int cls) { g_equips.emplace_back(frame, cls); }

void Place(RoutineFrame& f) {
  f.Call(Item_Get, kBow, 0);
  f.Call(Item_Get, kArrows, 0, 10);
  f.Call(Item_Get, kBombs, 0, 4);
  HideTheLeftDoor(f);
  const Value room = f.Member(f.Global(Level), Rooms)[f.Member(f.Global(Level), RoomIndex_Entrance).Int()];
  Say("probe combat room at " + Num(f.Member(room, x)) + "," + Num(f.Member(room, y)));
}

void Frame(RoutineFrame& f, int frame) {
  // A knock-back that ends with the enemy alive leaves it at rest again.
  if (f.Call(instance_exists, g_enemy).Truthy() && f.Member(g_enemy, KnockBackDone).Truthy()) HoldAtRest(f);
  if (frame == kEnemyFrame) PlaceTheEnemy(f);
  for (const auto& [at, cls] : g_equips) {
    if (frame != at) continue;
    // The hidden doorway's picture, before the bombs are taken out.
    if (cls == kBombs) SavePicture(f, "hidden.png", frame);
    Equip(f, cls);
  }

  std::string line = "probe combat frame " + std::to_string(frame);
  const bool alive = f.Call(instance_exists, g_enemy).Truthy();
  line += " enemy=" + std::to_string(alive);
  if (alive)
    line += " state=" + Num(f.Member(g_enemy, State)) + " energy=" + Num(f.Member(g_enemy, Energy)) + " x=" +
            Num(f.Member(g_enemy, x)) + " y=" + Num(f.Member(g_enemy, y)) + " vx=" + Num(f.Member(g_enemy, vx)) +
            " vy=" + Num(f.Member(g_enemy, vy));
  line += " drops=" + Num(Count(f, f.Call(ObjIndexFromItemClass, kCoins).Int())) + " wallet=" +
          Num(f.Member(f.Member(f.Global(Inventory), ItemData)[kCoins], Amount));
  for (With w(f, f.Call(ObjIndexFromItemClass, kCoins)); w.Next();)
    line += " coin=" + Num(f.Self(x)) + "," + Num(f.Self(y));
  line += " arrows=" + Num(Count(f, kArrow));
  for (With w(f, kArrow); w.Next();)
    line += " arrowx=" + Num(f.Self(x)) + " arrowy=" + Num(f.Self(y)) + " arrowvx=" + Num(f.Self(vx)) +
            " arrowvy=" + Num(f.Self(vy));
  line += " bombs=" + Num(Count(f, kBomb)) + " blasts=" + Num(Count(f, kBombExplosion));
  if (g_secretDoor != -4) line += " door=" + Num(f.Member(g_secretDoor, Status));
  for (With w(f, asset::oTavin); w.Next();)
    line += " hero=" + Num(f.Self(State)) + " herox=" + Num(f.Self(x)) + " heroy=" + Num(f.Self(y)) + " facing=" +
            Num(f.Self(Facing));
  Say(line);

  if (g_secretDoor != -4 && g_openedAt < 0 && f.Member(g_secretDoor, Status) == kOpenSecretDoor) {
    g_openedAt = frame;
    dungeon_probe::Probe_DrawFrame(g_openedAt + 8);
  }
  if (g_openedAt >= 0 && frame == g_openedAt + 8) SavePicture(f, "secret.png", frame);
}

}  // namespace bw::game::probe_combat

namespace bw::game::dungeon_probe {

void CombatProbe_Place(RoutineFrame& f) { probe_combat::Place(f); }
void CombatProbe_Frame(RoutineFrame& f, int frame) { probe_combat::Frame(f, frame); }
void CombatProbe_Equip(int frame, int cls) {
  probe_combat::SetEquip(frame, cls);
  if (cls == probe_combat::kBombs) Probe_DrawFrame(frame);  // the hidden doorway's picture
}

}  // namespace bw::game::dungeon_probe
