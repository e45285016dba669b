// Shops: a free platform up to 20 tiles wide paved with the shop's floor frame,
// its water removed, the shop object made for the room with its size and type,
// marked on the level map, and a counter wall over its inside tied to the shop.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::special_shops {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(UnusedZone);
BW_VAR(AltarData);
BW_VAR(w);
BW_VAR(RoomIndex);
BW_VAR(ShopW);
BW_VAR(ShopH);
BW_VAR(ShopType);
BW_VAR(ShopInst);
BW_VAR(BlockProjectiles);
BW_VAR(LargeMapItems);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(PlatformVerify);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(WallObj_Create);

namespace {
constexpr int32_t oShop = 278;
constexpr int32_t kShopHeight = 64;
constexpr int32_t kWidestShop = 20;
}  // namespace

// (RoomIndex, IsInSection, UnusedZone): whether a shop was made.
BW_SCRIPT(SpawnShop) {
  const Value roomIndex = Arg(0), isInSection = Arg(1), unusedZone = Arg(2);
  // PlatformVerify leaves the platform it found in the AltarData global, so that record is read
  // below only once the call has answered true. A refusal leaves the room as it was, as nothing
  // has been drawn or created yet.
  if (!Call(PlatformVerify, roomIndex, isInSection, unusedZone, kWidestShop).Truthy()) {
    Return(false);
    return;
  }
  const Value data = Global(AltarData);
  const Value sx = Member(data, x), sy = Member(data, y), sw = Member(data, w);
  const Value sh = kShopHeight;
  // Pixels become 8-pixel tiles: a platform 160 wide gives tw 20, and the fixed height of 64 gives
  // th 8.
  const int32_t tw = (sw / Value(8)).Int(), th = kShopHeight / 8;
  const Value tilemap = Call(GetFloorLevelTMID, "Tiles_Floor", sx, sy);
  const Value floorName = Call(GetFloorLevelString, sx, sy);
  Call(ClearTileBlock, Global(TMID_Water_Upper).Get(), sx, sy, tw, th);
  Call(ClearTileBlock, Global(TMID_Water_Lower).Get(), sx, sy, tw, th);

  // Origin of the last column and row: with tw 20 and th 8 they lie 152 and 56 pixels past the
  // top-left corner.
  const Value sx2 = sx + Value((tw - 1) * 8), sy2 = sy + Value((th - 1) * 8);
  auto cell = [&](const Value &px, const Value &py, int32_t column, int32_t row) {
    Call(DrawTileBlock, tilemap, px, py, column, row, 1, 1);
  };
  cell(sx, sy, 15, 0);
  cell(sx2, sy, 17, 0);
  cell(sx, sy2, 15, 2);
  cell(sx2, sy2, 17, 2);
  // The edge runs start at 1 and stop one short of the end, so the corners drawn above keep their
  // own tiles.
  for (int32_t i = 1; i < tw - 1; ++i) {
    const Value cx = sx + Value(i * 8);
    cell(cx, sy, 16, 0);
    cell(cx, sy2, 16, 2);
  }
  for (int32_t j = 1; j < th - 1; ++j) {
    const Value cy = sy + Value(j * 8);
    cell(sx, cy, 15, 1);
    cell(sx2, cy, 17, 1);
  }
  for (int32_t j = 1; j < th - 1; ++j)
    for (int32_t i = 1; i < tw - 1; ++i) cell(sx + Value(i * 8), sy + Value(j * 8), 16, 1);

  // The fields go in with the creation call, so the shop's create event can already read them.
  Value vars = NewStruct();
  Member(vars, RoomIndex) = roomIndex;
  Member(vars, ShopW) = sw;
  Member(vars, ShopH) = sh;
  Member(vars, ShopType) = 0;
  const Value shop = Call(instance_create_layer, sx, sy, Value("ObjsFloor_") + floorName, oShop, vars);
  Call(ds_list_add, Global(LargeMapItems).Get(), shop);
  // The counter is inset by one tile on each side: a shop of 20 x 8 tiles gets a counter of 18 x
  // 6.
  const Value counter = Call(WallObj_Create, Value("Objs_") + floorName, sx + Value(8), sy + Value(8), tw - 2, th - 2,
                             Value(), Value(), asset::oShopCounter);
  Member(counter, ShopInst) = shop;
  Member(counter, BlockProjectiles) = false;
  // The shop has used up the zone it was given, so later reads of the room's UnusedZone find -1,
  // no zone.
  if (unusedZone != -1) Member(Member(Global(Level).Get(), Rooms).Get()[roomIndex.Int()], UnusedZone) = -1;
  Return(true);
}

}  // namespace bw::game::special_shops
