// A hand-placed shop: the shop instance over the object's rectangle and, by its kind, a walled
// counter (the specialised shops) or an open carpet floor counted in the level's shops and marked
// on its map (the shop of various goods). The blocker is the shop counter, which points to its
// shop and lets projectiles pass.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::hand_placed_shops {

using namespace template_objects;

BW_FUNCTION(GetShopType);
BW_FUNCTION(ds_list_add);

BW_VAR(RoomIndex);
BW_VAR(ShopW);
BW_VAR(ShopH);
BW_VAR(ShopType);
BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(ShopInst);
BW_VAR(BlockProjectiles);
BW_VAR(ShopCount);
BW_VAR(LargeMapItems);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);

constexpr int32_t kShop = 278;
constexpr int32_t kShopCounter = asset::oShopCounter;

// (room, pass): gid 85
BW_SCRIPT(ForcedObj_Shop) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value type = Call(GetShopType, o.ObjType);
  const Value preset = NewStruct();
  Member(preset, RoomIndex) = o.room;
  Member(preset, ShopW) = o.ObjW;
  Member(preset, ShopH) = o.ObjH;
  Member(preset, ShopType) = type;
  const Value shop = o.Create(o.PosX, o.PosY, o.Layer("ObjsFloor_"), kShop, preset);
  const Value layer = o.Layer("Objs_");
  const double tilesW = o.TilesW.Real(), tilesH = o.TilesH.Real();
  Value counter;
  if (!(type == 0)) {
    const Value walls = o.TmWalls;
    o.Stamp(walls, o.PosX, o.PosY, 82, 80);
    o.Stamp(walls, o.RightX, o.PosY, 84, 80);
    o.Stamp(walls, o.PosX, o.BottomY - 8, 82, 81, 1, 2);
    o.Stamp(walls, o.RightX, o.BottomY - 8, 84, 81, 1, 2);
    o.Stamp(walls, o.PosX, o.PosY + 8, 81, 81);
    o.Stamp(walls, o.RightX, o.PosY + 8, 80, 81);
    for (int i = 0; i < tilesW - 2; ++i) {
      const Value cx = o.PosX + 8 + 8 * i;
      o.Stamp(walls, cx, o.PosY, 83, 80);
      o.Stamp(walls, cx, o.PosY + 8, 85, 80);
      o.Stamp(walls, cx, o.BottomY - 8, 83, 81, 1, 2);
    }
    counter = o.Blocker(layer, o.PosX, o.PosY, Member(shop, TileW), Member(shop, TileH).Get() - 1, kShopCounter);
  } else {
    Call(ClearTileBlock, Global(TMID_Water_Upper), o.PosX, o.PosY, o.TilesW, o.TilesH, 0);
    Call(ClearTileBlock, Global(TMID_Water_Lower), o.PosX, o.PosY, o.TilesW, o.TilesH, 0);
    const Value floor = o.TmFloor;
    o.Stamp(floor, o.PosX, o.PosY, 15, 0);
    o.Stamp(floor, o.RightX, o.PosY, 17, 0);
    o.Stamp(floor, o.PosX, o.BottomY, 15, 2);
    o.Stamp(floor, o.RightX, o.BottomY, 17, 2);
    for (int i = 1; i < tilesW - 1; ++i) {
      o.Stamp(floor, o.PosX + 8 * i, o.PosY, 16, 0);
      o.Stamp(floor, o.PosX + 8 * i, o.BottomY, 16, 2);
    }
    for (int j = 1; j < tilesH - 1; ++j) {
      o.Stamp(floor, o.PosX, o.PosY + 8 * j, 15, 1);
      o.Stamp(floor, o.RightX, o.PosY + 8 * j, 17, 1);
    }
    for (int j = 1; j < tilesH - 1; ++j)
      for (int i = 1; i < tilesW - 1; ++i) o.Stamp(floor, o.PosX + 8 * i, o.PosY + 8 * j, 16, 1);
    Call(ds_list_add, Global(LargeMapItems), shop);
    counter = o.Blocker(layer, o.PosX + 8, o.PosY + 8, Member(shop, TileW).Get() - 2, Member(shop, TileH).Get() - 2,
                        kShopCounter);
    Member(Global(Level), ShopCount) += 1;
  }
  Member(counter, ShopInst) = shop;
  Member(counter, BlockProjectiles) = false;
}

}  // namespace bw::game::hand_placed_shops
