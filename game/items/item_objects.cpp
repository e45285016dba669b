// The fixed tables between item classes and their item objects, the carried items that become
// world objects when put down, the bag each bag class stands for, the offset of an item's amount
// text and whether a class and variant name a real item. Every lookup compares by the script's
// equality and answers its "nothing" value (-1, or -4 for objects) when no key matches.

#include <iterator>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::item_objects {

namespace {

// The item object of each class 0-50.
constexpr int32_t kClassObject[] = {159, 160, 161, 164, 162, 163, 165, 166, 167, 168, 169, 172, 173,
                                    174, 176, 177, 178, 179, 180, 181, 184, 182, 183, 186, 187, 188,
                                    190, 189, 191, 192, 193, 194, 195, 196, 197, 199, 200, 201, 202,
                                    203, 204, 205, 206, 207, 208, 209, 210, 211, 171, 175, 198};

struct Pair {
  int32_t carried, world;
};
constexpr Pair kCarried[] = {{asset::oItem_Orb, asset::oOrb},
                             {asset::oItem_Gem, asset::oGem},
                             {asset::oItem_Bombs, asset::oBomb},
                             {asset::oItem_WishStone, asset::oWishStone}};

constexpr Pair kBags[] = {{49, 1}, {4, 2}, {50, 3}, {15, 4}};

// Classes whose variant index selects the item.
constexpr int kIndexedClasses[] = {13, 14, 16, 23, 33, 34, 35, 36, 38, 39, 41, 44, 46};

bool Is(const Value& v, int32_t key) { return v == Value(key); }

}  // namespace

BW_SCRIPT(ItemClassFromObjIndex) {
  for (int32_t k = 0; k < int32_t(std::size(kClassObject)); ++k)
    if (Is(Arg(0), kClassObject[k])) return Return(k);
  Return(-1);
}

BW_SCRIPT(ObjIndexFromItemClass) {
  for (int32_t k = 0; k < int32_t(std::size(kClassObject)); ++k)
    if (Is(Arg(0), k)) return Return(Value::Asset(ASSET_OBJECT, kClassObject[k]));
  Return(-1);
}

BW_SCRIPT(ObjFromItem) {
  for (const Pair& p : kCarried)
    if (Is(Arg(0), p.carried)) return Return(Value::Asset(ASSET_OBJECT, p.world));
  Return(-4);
}

BW_SCRIPT(ItemFromObj) {
  for (const Pair& p : kCarried)
    if (Is(Arg(0), p.world)) return Return(Value::Asset(ASSET_OBJECT, p.carried));
  Return(-4);
}

BW_SCRIPT(ItemClassToInventoryBag) {
  for (const Pair& p : kBags)
    if (Is(Arg(0), p.carried)) return Return(p.world);
  Return(-1);
}

BW_SCRIPT(Item_AmountOffsetX) {
  if (Is(Arg(0), 40)) return Return(0);
  for (int32_t k : {1, 27, 33, 35})
    if (Is(Arg(0), k)) return Return(1);
  Return(2);
}

BW_SCRIPT(Item_Valid) {
  for (int32_t k : kIndexedClasses)
    if (Is(Arg(0), k)) return Return(!Is(Arg(1), -1));
  Return(true);
}

}  // namespace bw::game::item_objects
