// brasswick_dungeonprobe -items: the items of the dungeon in play, set in the entrance room with
// the game's own create routines once the hero stands there (-walk): a chest with a boomerang a
// little above the hero (Treasure_Create, with its wall), three coins to the right of where he
// stops against it (ItemSpawn, no spawn motion; the HUD counts them into the wallet), and at frame 50 a hole made in the lower floor
// far from him with an item dropped over it from above (ItemSpawn, spawn type 2). Every frame
// prints what the test follows ("probe items frame N risen= boomerang= wallet= dropped= sparkle=
// inventory= open="); once the inventory screen has stood open 20 frames it saves
// "inventory.png" and prints, per item in the central bag, where its picture's top-left corner
// lies in the view ("probe items slot ...") and the cursor's slot.

#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/main/asset_ids.h"

namespace bw::game::dungeon_probe {
// A frame whose picture is saved, drawn whole in a run that drops the frame's drawing.
void Probe_DrawFrame(int frame);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_items {

constexpr int kBoomerang = 6;
constexpr int kCoins = 40;
constexpr int kSmallMagic = 26;
constexpr int kDropFrame = 50;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Owns);
BW_VAR(Amount);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(SlotSelected);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Status);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(FloorLevel);
BW_VAR(z);
BW_VAR(Class);
BW_VAR(TMID_Floor_Lower);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_top);
BW_FUNCTION(Treasure_Create);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(instance_exists);
BW_FUNCTION(object_get_sprite);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Inventory_GetPosOffset);
BW_FUNCTION(sprite_get_xoffset);
BW_FUNCTION(sprite_get_yoffset);
BW_FUNCTION(screen_save);

namespace {

Value g_dropped = -4;
int g_openSince = -1;  // the frame from which the screen stood open
bool g_savedInventory = false;

void Say(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}

Value HeldState(RoutineFrame& f, int cls) { return f.Member(f.Member(f.Global(Inventory), ItemData)[cls], Owns)[0]; }

// A hole of 2 x 2 lower floor tiles with the item dropped from above over its middle.
void DropOverAHole(RoutineFrame& f) {
  const Value level = f.Global(Level);
  const Value room = f.Member(level, Rooms)[f.Member(level, RoomIndex_Entrance).Int()];
  const Value hx = f.Member(room, x) + Value(200), hy = f.Member(room, y) + Value(64);
  for (int dy = 0; dy < 16; dy += 8)
    for (int dx = 0; dx < 16; dx += 8) f.Call(tilemap_set_at_pixel, f.Global(TMID_Floor_Lower), 0, hx + Value(dx), hy + Value(dy));
  g_dropped = f.Call(ItemSpawn, kSmallMagic, hx + Value(8), hy + Value(12), 0, 2, 0);
  Say("probe items dropped at " + Num(hx + Value(8)) + "," + Num(hy + Value(12)) + " floor tile " +
      Num(f.Call(tilemap_get_at_pixel, f.Global(TMID_Floor_Lower), hx + Value(8), hy + Value(8))));
}

// The bag 5 items' pictures and the cursor, as the screen draws them: a slot's picture at the
// slot's place plus the screen's offset for that sprite (Inventory_GetPosOffset) plus (2, 1),
// less the sprite's origin.
void PrintTheBag(RoutineFrame& f) {
  const Value inv = f.Global(Inventory);
  const Value bag = f.Member(inv, Bags)[5];
  const Value slots = f.Member(bag, Slots);
  for (With w(f, asset::oInventory); w.Next();) {
    for (int s = 0; s < f.Member(bag, SlotCount).Int(); ++s) {
      const Value slot = slots[s];
      const Value cls = f.Member(slot, ItemClass);
      if (cls == -1) continue;
      const Value sprite = cls == 44 ? Value::Asset(ASSET_SPRITE, 470)
                                     : f.Call(object_get_sprite, f.Call(ObjIndexFromItemClass, cls));
      const Value offset = f.Call(Inventory_GetPosOffset, sprite);
      const Value left = f.Member(slot, X) + offset[0] + Value(2) - f.Call(sprite_get_xoffset, sprite);
      const Value top = f.Member(slot, Y) + offset[1] + Value(1) - f.Call(sprite_get_yoffset, sprite);
      Say("probe items slot " + std::to_string(s) + " class=" + Num(cls) + " index=" + Num(f.Member(slot, ItemIndex)) +
          " sprite=" + Num(sprite) + " at=" + Num(left) + "," + Num(top));
    }
  }
  const Value selected = f.Member(inv, SlotSelected);
  Say("probe items cursor bag=" + Num(selected[0]) + " slot=" + Num(selected[1]));
}

}  // namespace

void Place(RoutineFrame& f) {
  const Value level = f.Global(Level);
  const Value entrance = f.Member(level, RoomIndex_Entrance);
  for (With w(f, asset::oTavin); w.Next();) {
    // The chest and its wall 24 pixels up from the top of his box: walking up, he stops against
    // the wall with the chest where his action looks for one, 3 pixels above his box.
    const Value cx = f.Self(x) - Value(8), cy = f.Self(bbox_top) - Value(24 + 16);
    const Value chest = f.Call(Treasure_Create, entrance, cx, cy, kBoomerang, true, true, false, 2, 2);
    Say("probe items chest at " + Num(f.Member(chest, x)) + "," + Num(f.Member(chest, y)) + " hero " + Num(f.Self(x)) +
        "," + Num(f.Self(y)));
    // The coins to the right of where he stands then.
    for (int k = 0; k < 3; ++k)
      f.Call(ItemSpawn, kCoins, f.Self(x) + Value(20 + 12 * k), f.Self(y) - Value(18), 0, 0, f.Self(FloorLevel));
  }
}

void Frame(RoutineFrame& f, int frame) {
  if (frame == kDropFrame) DropOverAHole(f);
  // The boomerang risen out of the chest, while it is there: its height.
  std::string risen = "none";
  for (With w(f, f.Call(ObjIndexFromItemClass, kBoomerang)); w.Next();) risen = Num(f.Self(z));
  const Value inv = f.Global(Inventory);
  const bool screen = f.Call(instance_exists, asset::oInventory).Truthy();
  const bool open = screen && f.Member(f.Member(inv, Bags)[5], Status) == 2;
  Say("probe items frame " + std::to_string(frame) + " risen=" + risen + " boomerang=" +
      std::to_string(HeldState(f, kBoomerang).Truthy()) + " wallet=" +
      Num(f.Member(f.Member(inv, ItemData)[kCoins], Amount)) + " dropped=" +
      std::to_string(g_dropped != -4 && f.Call(instance_exists, g_dropped).Truthy()) + " sparkle=" +
      std::to_string(f.Call(instance_exists, asset::oSparkle).Truthy()) + " inventory=" + std::to_string(screen) +
      " open=" + std::to_string(open));
  if (open && g_openSince < 0) {
    g_openSince = frame;
    dungeon_probe::Probe_DrawFrame(g_openSince + 20);
  }
  // A few frames on, the bags around it have fanned out too.
  if (open && !g_savedInventory && frame >= g_openSince + 20) {
    g_savedInventory = true;
    f.Call(screen_save, "inventory.png");
    Say("probe items saved inventory.png at frame " + std::to_string(frame));
    PrintTheBag(f);
  }
}

}  // namespace bw::game::probe_items

namespace bw::game::dungeon_probe {

void ItemsProbe_Place(RoutineFrame& f) { probe_items::Place(f); }
void ItemsProbe_Frame(RoutineFrame& f, int frame) { probe_items::Frame(f, frame); }

}  // namespace bw::game::dungeon_probe
