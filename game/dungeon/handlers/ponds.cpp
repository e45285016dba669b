// The gem pond and the wishing pond: the pond water inside a rim of the level's wall tiles, a
// blocker that stops walkers but lets thrown things land in the water, and a sign below naming
// the pond. Only the gem pond goes on the level map.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::hand_placed_ponds {

using namespace template_objects;

BW_FUNCTION(SignCreate);
BW_FUNCTION(ds_list_add);

BW_VAR(RoomIndex);
BW_VAR(W);
BW_VAR(H);
BW_VAR(GID);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(LargeMapItems);

constexpr int32_t kPondWater = 145;

// (room, pass): gids 262 and 314
BW_SCRIPT(ForcedObj_Pond) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value preset = NewStruct();
  Member(preset, RoomIndex) = o.room;
  Member(preset, W) = o.ObjW - 16;
  Member(preset, H) = o.ObjH - 16;
  Member(preset, GID) = o.Gid;
  const Value water = o.Create(o.PosX + 8, o.PosY + 8, o.Layer("ObjsFloor_"), kPondWater, preset);
  auto rim = [&](int column, int offset, const Value& x, const Value& y) {
    o.Stamp(o.TmWalls, x, y, column, o.LevelBandRow() + offset);
  };
  rim(110, 1, o.PosX, o.PosY);
  rim(112, 1, o.RightX, o.PosY);
  rim(110, 3, o.PosX, o.BottomY);
  rim(112, 3, o.RightX, o.BottomY);
  for (int i = 0; i < o.TilesW.Real() - 2; ++i) {
    const Value cx = o.PosX + 8 + 8 * i;
    rim(111, 1, cx, o.PosY);
    rim(111, 3, cx, o.BottomY);
  }
  for (int j = 0; j < o.TilesH.Real() - 2; ++j) {
    const Value cy = o.PosY + 8 + 8 * j;
    rim(110, 2, o.PosX, cy);
    rim(112, 2, o.RightX, cy);
  }
  const Value wall = o.Blocker(o.Layer("Objs_"), o.PosX, o.PosY, o.TilesW, o.TilesH);
  Member(wall, BlockProjectiles) = false;
  Member(wall, BlockItems) = false;
  Value text = "";
  if (o.Gid == 262) {
    text = "-Razi's Gem Pond-^Throw in 2 gems to receive an item. No refunds!";
    Call(ds_list_add, Global(LargeMapItems), water);
  } else if (o.Gid == 314) {
    text = "-Wishing Pond-^Throw in a wishing stone and make a wish.";
  }
  Call(SignCreate, o.PosX + 24, o.PosY + o.ObjH + 16, text);
}

}  // namespace bw::game::hand_placed_ponds
