// brasswick_dungeonprobe -shop F (with -walk and -gallery NAME): a purchase in a shop the gallery
// template's shop object made. At frame 40 the player is given 500 rupees and the hero is put in
// the gallery's shop, below the first item for sale, facing up at the counter; the playback's keys
// do the rest. Every frame prints "probe shop frame N rupees= pending= hero= held= sold= box=
// owned= has= items= price=" (the player's rupees and the HUD's pending change, the hero's state and the
// class of the item he holds up or -1, the shop's sales, whether a dialogue box is open, the
// player's Amount of the item's class, whether the bags hold it, the shop items left and, while
// it is there, the item's price). At frame F it saves "shop-F.png"
// and prints where the box's frame lies in the view.

#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

namespace bw::game::dungeon_probe {
void PutHeroInRoom(RoutineFrame& f, int roomIndex, const Value& hx, const Value& hy, const Value& fx, const Value& fy);
int GalleryProbe_Room();
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_npcs {

constexpr int kRupees = 40;
constexpr int kSetupFrame = 40;
constexpr int kWallet = 500;

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(AddRupees);
BW_VAR(State);
BW_VAR(ItemHolding);
BW_VAR(Facing);
BW_VAR(Class);
BW_VAR(ItemsSold);
BW_VAR(Slots);
BW_VAR(RoomIndex);
BW_VAR(DB_Inst);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(ShopItem);
BW_VAR(Price_Modified);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_bottom);
BW_FUNCTION(instance_exists);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(screen_save);
BW_FUNCTION(instance_activate_object);
BW_FUNCTION(Inventory_ItemExists);

namespace {

int g_save = -1;
bool g_on = false;
Value g_shop = -4;
Value g_item = -4;  // the item the hero is put below
Value g_class = -1;

void Say(const std::string& line) { Console_Main()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  // Some classes keep one amount per index (an array): what the player has is told by "has=".
  if (v.Kind() == KIND_ARRAY) return "array";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}

// What the player has of a class; undefined for a class that keeps no amount (the sword's, say).
Value Player(RoutineFrame& f, const Value& cls) {
  const Value data = f.Member(f.Global(Inventory), ItemData)[cls.Int()].Get();
  if (!f.Call(variable_struct_exists, data, "Amount").Truthy()) return Value();
  return f.Member(data, Amount);
}

// The shop, its first item, and the hero below that item facing the counter.
void SetOutThePurchase(RoutineFrame& f) {
  // The level build leaves only the entrance room awake: the shop and its stock are woken to be
  // found (the hero's room change puts the rest of the floor to sleep again).
  f.Call(instance_activate_object, asset::oShop);
  f.Call(instance_activate_object, asset::oItem);
  // The gallery's shop, where the floor has others too (the mine's store).
  for (With w(f, asset::oShop); w.Next();)
    if (g_shop == -4 || f.Self(RoomIndex) == dungeon_probe::GalleryProbe_Room()) g_shop = f.Self(id).Get();
  if (g_shop == -4) {
    Say("probe shop the floor has no shop");
    return;
  }
  const Value inventory = f.Member(g_shop, Inventory);
  g_item = inventory[0];
  if (g_item == -4 || !f.Call(instance_exists, g_item).Truthy()) {
    Say("probe shop the shop has nothing for sale");
    g_shop = -4;
    return;
  }
  g_class = f.Member(g_item, Class);
  f.Member(f.Member(f.Global(Inventory), ItemData)[kRupees].Get(), Amount) = kWallet;
  const Value hx = f.Member(g_item, x), hy = f.Member(g_item, bbox_bottom) + Value(14);
  dungeon_probe::PutHeroInRoom(f, f.Member(g_shop, RoomIndex).Int(), hx, hy, hx, hy);
  for (With w(f, asset::oTavin); w.Next();) f.Self(Facing) = 1;
  Say("probe shop set out item class=" + Num(g_class) + " at " + Num(hx) + "," + Num(hy));
}

void ShopFrame(RoutineFrame& f, int frame) {
  std::string line = "probe shop frame " + std::to_string(frame) + " rupees=" + Num(Player(f, kRupees)) +
                     " pending=" + Num(f.Member(asset::oHUD, AddRupees));
  for (With w(f, asset::oTavin); w.Next();) {
    const Value held = f.Self(ItemHolding);
    line += " hero=" + Num(f.Self(State)) + " held=" +
            (held != -4 && f.Call(instance_exists, held).Truthy() ? Num(f.Member(held, Class)) : std::string("-1"));
  }
  line += " sold=" + Num(f.Member(g_shop, ItemsSold)) + " box=" +
          std::to_string(f.Call(instance_exists, f.Global(DB_Inst)).Truthy()) + " owned=" + Num(Player(f, g_class)) + " has=" + std::to_string(f.Call(Inventory_ItemExists, g_class).Truthy());
  int items = 0;
  for (With w(f, asset::oItem); w.Next();)
    if (f.Self(ShopItem).Truthy()) ++items;
  line += " items=" + std::to_string(items);
  if (f.Call(instance_exists, g_item).Truthy()) line += " price=" + Num(f.Member(g_item, Price_Modified));
  Say(line);
  if (frame != g_save) return;
  const std::string name = "shop-" + std::to_string(frame) + ".png";
  f.Call(screen_save, name.c_str());
  const Value box = f.Global(DB_Inst);
  if (f.Call(instance_exists, box).Truthy())
    Say("probe shop saved " + name + " box in view at " + Num(f.Member(box, x) - f.Member(asset::oCamera, X)) + "," +
        Num(f.Member(box, y) - f.Member(asset::oCamera, Y)));
  else
    Say("probe shop saved " + name + " without a box");
}

}  // namespace

}  // namespace bw::game::probe_npcs

namespace bw::game::dungeon_probe {

void ShopProbe_Ask(int pictureFrame) {
  probe_npcs::g_on = true;
  probe_npcs::g_save = pictureFrame;
}
bool ShopProbe_Asked() { return probe_npcs::g_on; }
void ShopProbe_Frame(RoutineFrame& f, int frame) {
  if (frame == probe_npcs::kSetupFrame) probe_npcs::SetOutThePurchase(f);
  if (frame >= probe_npcs::kSetupFrame && probe_npcs::g_shop != -4) probe_npcs::ShopFrame(f, frame);
}

}  // namespace bw::game::dungeon_probe
