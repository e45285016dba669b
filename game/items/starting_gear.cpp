// The `__StartingGear` script asset: the icon of each of the eight starting-gear options, four
// values per option (sprite, subimage, x and y offset that line the differently sized icons up).

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::starting_gear {

BW_VAR(GearSprites);

namespace {

struct Icon {
  int32_t sprite, subimage, dx, dy;
};
// "None" shows the struck-through ring of no item.
constexpr int32_t sBonusItem_None = 1014;
constexpr Icon kIcons[] = {{sBonusItem_None, 0, 0, -1},  {466, 0, -1, -3}, {421, 0, 0, -1}, {440, 0, 0, -2},
                           {467, 0, 0, -2}, {464, 0, 0, -1},  {457, 0, 0, -2}, {461, 3, 0, 0}};

}  // namespace

BW_GLOBAL_SCRIPT(__StartingGear) {
  Value table;
  int32_t i = 0;
  for (const Icon& icon : kIcons) {
    table.Set(i++, Value::Asset(ASSET_SPRITE, icon.sprite));
    table.Set(i++, icon.subimage);
    table.Set(i++, icon.dx);
    table.Set(i++, icon.dy);
  }
  Global(GearSprites) = table;
}

}  // namespace bw::game::starting_gear
